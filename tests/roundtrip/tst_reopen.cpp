// What the board writes, it must open again: every kind of object the
// program can make, with ordinary and degenerate geometry (flat, zero length,
// a single point, coincident points, far off the page, rotated, scaled flat),
// is saved through the program's own writer, opened through its reader and
// saved once more; the second file must equal the first byte for byte.
//
// The seed of every run is printed; LUMENTA_REOPEN_SEED=<n> replays one, and
// LUMENTA_REOPEN_ROUNDS=<n> runs more rounds than the default.

#include "document/CFileOpen.h"
#include "document/CFileSave.h"
#include "document/CWorkObject.h"
#include "document/CWorkPage.h"
#include "document/DocStream.h"
#include "document/FigureContainer.h"
#include "document/PageEdit.h"
#include "document/Pencil.h"
#include "document/RecordDigest.h"
#include "document/TPageAttr.h"
#include "document/TPageAttrList.h"
#include "instruments/AngleLabel.h"
#include "instruments/Animation.h"
#include "instruments/DimensionLabel.h"
#include "instruments/Dividers.h"
#include "instruments/InstrumentKinds.h"
#include "instruments/MediaPlay.h"
#include "instruments/PieBar.h"
#include "instruments/Protractor.h"
#include "instruments/RightTriangle.h"
#include "instruments/Ruler.h"
#include "instruments/Tables.h"
#include "services/TkbNowSystemConfig.h"
#include "tests/common/MediaFixtures.h"
#include "tests/document/DocTestPages.h"
#include "tests/document/SampleFigures.h"

#include <QBuffer>
#include <QtEndian>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <functional>

namespace {

// The shapes of input a teacher's hand can give a tool.
enum Geometry {
    // Values run from 0 without gaps, because the everyKindReopens rounds pick a geometry as round
    // % GeometryCount and geometryName uses the value as an index. A new geometry goes before
    // GeometryCount, with its name at the same place in the table.
    Ordinary,
    Horizontal,
    Vertical,
    ZeroLength, // press and release on one spot, perhaps with moves between
    SinglePoint, // press and release, nothing between
    Coincident, // several points, some of them on top of each other
    Far, // far off the page, as after dragging and zooming
    GeometryCount
};

// Text for failure messages. The table must keep the order of the enum, since nothing but position
// ties a name to its value; a number outside the enum gives "?" instead of reading past the table.
const char *geometryName(int g)
{
    static const char *names[] = {"ordinary", "horizontal", "vertical", "zero-length",
                                  "single-point", "coincident", "far"};
    return g >= 0 && g < GeometryCount ? names[g] : "?";
}

// The kinds of object, each made the way its tool makes it.
enum Kind {
    // The order matters beyond the names: a group picks its members from the unbroken range
    // KPencil to KSymbol, so a kind inserted between those two becomes a possible group member.
    KPencil,
    KPen,
    KBrush,
    KRowPen,
    KRowBrush,
    KLine,
    KOrnamentLine,
    KOrnamentRect,
    KShape,
    KElastic,
    KPie,
    KBar,
    KTable,
    KText,
    KFill,
    KPicture,
    // Last of the kinds a group may hold. The kinds after it are made as containers of their own
    // classes, or are groups themselves, and are left out of grouping.
    KSymbol,
    KRuler,
    KProtractor,
    KTriangle45,
    KTriangle30,
    KDividers,
    KAngleLabel,
    KDimensionLabel,
    KFlash,
    KAudioVideo,
    KAnimation,
    KGroup,
    KindCount
};

// Also supplies the row names of everyKindReopens, so each kind needs its own text here, in enum
// order.
const char *kindName(int k)
{
    static const char *names[] = {"pencil", "pen", "brush", "row pen", "row brush", "line",
                                  "ornament line", "ornament rectangle", "plane shape",
                                  "elastic line", "pie chart", "bar chart", "table", "text",
                                  "fill", "picture", "symbol", "ruler", "protractor",
                                  "set square 45", "set square 30", "dividers", "angle label",
                                  "dimension label", "flash", "audio/video", "animation", "group"};
    return k >= 0 && k < KindCount ? names[k] : "?";
}

// Makes random objects and then handles them as a user would. Every choice is drawn from the one
// generator passed in, so a seed replays a run only while the sequence of draws stays the same:
// adding, removing or moving a draw changes everything made after it.
class Maker
{
public:
    // The generator is borrowed, not owned, and must outlive the Maker; the tests keep both on the
    // stack, generator first.
    Maker(QRandomGenerator *rng, const QString &gif) : m_rng(rng), m_gif(gif) {}

    // generateDouble answers from 0 up to but not including 1, so the result starts at low and
    // stays under high: real(-50, 1970) with a draw of 0.5 gives 960.
    double real(double low, double high) { return low + (high - low) * m_rng->generateDouble(); }
    // bounded(n) answers 0 to n - 1, hence the + 1 that lets the upper end come up: integer(0, 6)
    // asks for bounded(7). highInclusive must not be below low.
    int integer(int low, int highInclusive) { return low + int(m_rng->bounded(highInclusive - low + 1)); }
    bool chance(double p) { return m_rng->generateDouble() < p; }

    // A place to start from: on the board, or far away.
    QPointF origin(int g)
    {
        if (g == Far) {
            // Far off the board, yet within what panning and the deepest
            // zoom reach: stored coordinates stay within the readers' bound
            // even after the page is zoomed in to its limit.
            const double reach = 8.0e4;
            // The two coordinates are drawn apart, so an object may be far off in one direction
            // only, and now and then a "far" one still lands on the board.
            return QPointF(real(-reach, reach), real(-reach, reach));
        }
        // The range reaches 50 beyond each edge of a 1920 by 1080 board, so objects that start
        // slightly outside it are covered too.
        return QPointF(real(-50, 1970), real(-50, 1130));
    }

    // The pointer's path for one stroke or drag of the given geometry.
    QList<QPointF> path(int g, int n)
    {
        // The origin is the first point in every geometry, so the result is never empty and
        // callers may use first() and last() without asking. Apart from SinglePoint, which ignores
        // n, the path has n points.
        const QPointF o = origin(g);
        QList<QPointF> points{o};
        switch (g) {
        case SinglePoint:
            return points;
        case ZeroLength:
            // n copies of one point: when drawn, this is a press, n - 1 moves that go nowhere, and
            // a release. SinglePoint differs in having no moves.
            for (int i = 1; i < n; ++i)
                points << o;
            return points;
        default:
            break;
        }
        // A far path strays at most 20,000 from an origin at most 80,000 out, so its points stay
        // within 100,000 of zero in each direction.
        const double span = g == Far ? real(1, 2.0e4) : real(1, 800);
        for (int i = 1; i < n; ++i) {
            QPointF p;
            switch (g) {
            // Steps are even parts of the span: with span 400 and n = 4 the points lie 100, 200
            // and 300 from the origin. One in five is thrown to the other side, so the stroke
            // doubles back on itself. y is copied and not computed, which keeps the height exactly
            // zero.
            case Horizontal: p = QPointF(o.x() + span * i / n * (chance(0.2) ? -1 : 1), o.y()); break;
            case Vertical: p = QPointF(o.x(), o.y() + span * i / n * (chance(0.2) ? -1 : 1)); break;
            // Half the points repeat the one before, so runs of equal points appear in the middle
            // of a stroke as well as at its start.
            case Coincident: p = chance(0.5) ? points.last() : o + QPointF(real(-span, span), real(-span, span)); break;
            default: p = o + QPointF(real(-span, span), real(-span, span)); break;
            }
            points << p;
        }
        return points;
    }

    // Alpha is random as well, so translucent and fully transparent colours go through the file
    // too.
    QColor colour()
    {
        return QColor(integer(0, 255), integer(0, 255), integer(0, 255), integer(0, 255));
    }

    // Qt keeps a font's size either in points or in pixels and reports -1 for the one not set.
    // Choosing between them sends both forms through the writer and reader.
    QFont font()
    {
        static const char *families[] = {"DejaVu Sans", "Liberation Serif", "Noto Sans CJK SC"};
        QFont f(QString::fromLatin1(families[integer(0, 2)]));
        if (chance(0.5))
            f.setPointSize(integer(1, 200));
        else
            f.setPixelSize(integer(1, 300));
        f.setBold(chance(0.3));
        f.setItalic(chance(0.3));
        return f;
    }

    // Feeds a figure's mouse-drawing operations the way the canvas does.
    void draw(BaseFigure *f, const QList<QPointF> &points)
    {
        // The figures' mouse operations take a painter, so they get one on a tiny image that is
        // thrown away. Only the points the figure collects matter, and what falls outside the 8 by
        // 8 pixels is clipped. The image is declared first so that it outlives the painter.
        QImage scratch(8, 8, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&scratch);
        f->toDraw_MouseDown(&painter, points.first());
        // Starts at the second point because the press has used the first. A path of one point has
        // no moves and becomes a press and a release on the same spot.
        for (int i = 1; i < points.size(); ++i)
            f->toDraw_MouseMove(&painter, points.at(i), nullptr);
        f->toDraw_MouseUp(&painter, points.last());
    }

    // The same sequence sent through the container instead of the bare figure. Tables are drawn
    // this way because make then asks the container whether anything came of the drag.
    void drawContainer(FigureContainer *c, const QList<QPointF> &points)
    {
        QImage scratch(8, 8, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&scratch);
        c->toDraw_MouseDown(&painter, points.first());
        for (int i = 1; i < points.size(); ++i)
            c->toDraw_MouseMove(&painter, points.at(i), nullptr);
        c->toDraw_MouseUp(&painter, points.last());
    }

    // A two-point drag: press at the first point, release at the second.
    QList<QPointF> drag(int g)
    {
        // With two points a level or upright drag covers half the drawn span: a span of 600 gives
        // 300.
        QList<QPointF> p = path(g, 2);
        // SinglePoint yields one point only. Doubling it gives the drag both its ends, so callers
        // may read at(0) and at(1) whatever the geometry.
        if (p.size() < 2)
            p << p.first();
        return p;
    }

    // Wraps a figure that is already complete. Draw or fill the figure before calling this, so
    // that setRect works on its final points.
    FigureContainer *placed(BaseFigure *f)
    {
        auto *c = new FigureContainer(f);
        c->setRect();
        return c;
    }

    // Answers a new container that belongs to the caller, or null for a number that is no kind.
    // The figure gets its colours, widths and styles at random, while g decides where it lies and
    // how degenerate it is.
    FigureContainer *make(int kind, int g)
    {
        // Drawn before the switch, so it uses up a random number even for kinds that never look at
        // n.
        const int n = g == SinglePoint ? 1 : integer(2, 12);
        switch (kind) {
        case KPencil: {
            auto *p = new Pencil(integer(1, 60), colour(), integer(0, 6), integer(0, 6));
            draw(p, path(g, n));
            return placed(p);
        }
        case KPen: {
            // Freehand strokes are no wider than a tool makes them; changing
            // a stroke's width afterwards rescales its segments.
            auto *p = new Pen(colour(), integer(0, FreehandPen::MaxToolWidth));
            // The width given at construction may be 0, while the later change starts at 1, so a
            // zero-width stroke is tested only as it was first made or after it has been given a
            // new width.
            draw(p, path(g, n));
            if (chance(0.5))
                p->setPenWidth(integer(1, FreehandPen::MaxToolWidth));
            return placed(p);
        }
        case KBrush: {
            auto *p = new BrushPen(colour(), integer(0, FreehandPen::MaxToolWidth));
            draw(p, path(g, n));
            if (chance(0.5))
                p->setPenWidth(integer(1, FreehandPen::MaxToolWidth));
            return placed(p);
        }
        case KRowPen: {
            auto *p = new RowPen(colour(), integer(0, FreehandPen::MaxToolWidth));
            draw(p, path(g, n));
            return placed(p);
        }
        case KRowBrush: {
            QList<QColor> colours;
            // The number of colours is drawn once, in the loop's start. A draw in the condition
            // would be repeated at every pass and change the count while looping. The other
            // countdown loops here rely on the same form.
            for (int i = integer(1, 7); i > 0; --i)
                colours << colour();
            auto *p = new RowBrush(colours, integer(1, 60));
            draw(p, path(g, n));
            return placed(p);
        }
        case KLine: {
            auto *l = new StraightLine(colour(), integer(1, 60), integer(0, 6), integer(0, 6),
                                       QStringLiteral("cm"), integer(0, 4), chance(0.5), integer(0, 5));
            draw(l, drag(g));
            return placed(l);
        }
        case KOrnamentLine:
        case KOrnamentRect: {
            // Either two plain characters or one from outside Latin-1, so text that does not fit
            // in single bytes is stored as well.
            const QString text = chance(0.5) ? QStringLiteral("*+") : QString(QChar(0x2605));
            // The casts are needed because the two branches have different pointer types, and the
            // conditional operator does not look for a shared base class by itself.
            OrnamentationFigure *o = kind == KOrnamentLine
                ? static_cast<OrnamentationFigure *>(new OrnamentationLine(text, colour(), font()))
                : static_cast<OrnamentationFigure *>(new OrnamentationRectangle(text, colour(), font()));
            draw(o, drag(g));
            return placed(o);
        }
        case KShape: {
            // The style range takes in 31 and 37, which the flat drawings test uses for its
            // ellipses and rectangles. The other ranges cover both settings of each switch.
            auto *s = new GeometryPlaneSolid(colour(), integer(1, 60), integer(31, 45), chance(0.5),
                                             integer(3, 12), QStringLiteral("mm"), integer(0, 4), chance(0.5));
            draw(s, drag(g));
            if (chance(0.5)) {
                CFillAttributeClass fill(false);
                fill.setFillStyle(1);
                fill.setColorFillColor(colour());
                s->set2DFillAttri(&fill);
            }
            return placed(s);
        }
        case KElastic: {
            auto *e = new ElasticLine(colour(), integer(0, FreehandPen::MaxToolWidth), integer(0, 3));
            // Points are added directly and not through mouse operations, so the shape of the path
            // reaches the figure as it is, including a closed line of one point.
            for (const QPointF &p : path(g, n))
                e->AddPoint(p);
            e->setIsClose(chance(0.5));
            return placed(e);
        }
        case KPie:
        case KBar: {
            const QPointF at = origin(g);
            // Only ordinary charts vary in size. The other geometries keep a fixed 350 so that
            // their effect comes from the position and the values.
            const float side = g == Ordinary ? float(real(1, 600)) : 350.0f;
            auto *chart = new PieBar(QStringLiteral("Chart"), kind == KPie ? 0 : 1, float(at.x()), float(at.y()),
                                     side, side, colour(), chance(0.5), integer(0, 2));
            // At least one item, so no chart is without data. With eight items the coincident case
            // adds up to 999,999 + 7 = 1,000,006, which leaves each small item about a millionth
            // of the whole; the zero-length case has a total of 0.
            const int items = integer(1, 8);
            for (int i = 0; i < items; ++i) {
                // Zero values and one value that dwarfs the others are what
                // the data editor lets a teacher type.
                const float value = g == ZeroLength ? 0.0f
                    : g == Coincident               ? (i == 0 ? 999999.0f : 1.0f)
                                                    : float(integer(0, 1000));
                chart->AddPieItemOrBarItem(kind == KPie ? 0 : 1, value, colour(), QStringLiteral("Item %1").arg(i));
            }
            return placed(chart);
        }
        case KTable: {
            // A drag without extent across or down leaves no grid, and the
            // tool keeps no table; a flat table comes from scaling one flat.
            for (;;) {
                // Rows and columns are drawn anew on every try, up to the largest table the
                // program's configuration allows.
                auto *t = new Tables(colour(), integer(1, 20), integer(1, TkbNowSystemConfig::MaxTableSide),
                                     integer(1, TkbNowSystemConfig::MaxTableSide));
                auto *c = new FigureContainer(t);
                drawContainer(c, drag(g));
                // An empty container means that the drag left no table. It is deleted and the loop
                // tries again, so make never hands out an empty table.
                if (!c->IsEmpty()) {
                    c->setRect();
                    return c;
                }
                delete c;
                // A level, upright or zero-length drag would fail every time, so the retry needs a
                // geometry with extent. g is this call's own copy: the caller's note still names
                // the geometry first asked for, even though the table was drawn as ordinary or
                // far.
                g = chance(0.5) ? Ordinary : Far;
            }
        }
        case KText: {
            auto *pic = new QPicture();
            QSize frame(integer(0, 900), integer(0, 400));
            // The degenerate cases carry over to the frame: horizontal loses its height, vertical
            // its width, and zero-length both. The random sizes can also be 0 by themselves.
            if (g == Horizontal || g == ZeroLength)
                frame.setHeight(0);
            if (g == Vertical || g == ZeroLength)
                frame.setWidth(0);
            // An empty frame keeps a picture without any drawing in it. The inner block ends the
            // painter before the picture is handed on, since a recording is complete only once its
            // painter has ended.
            if (frame.width() > 0 && frame.height() > 0) {
                QPainter p(pic);
                p.drawText(QRect(QPoint(0, 0), frame), QStringLiteral("text"));
            }
            const QPointF at = origin(g);
            return placed(new StringText(QStringLiteral("<p>text</p>"), pic, float(at.x()), float(at.y()), frame));
        }
        case KFill: {
            QPainterPath region;
            const QList<QPointF> p = drag(g);
            // normalized() turns a drag made up or to the left the right way round, and the extra
            // pixel keeps a flat one from having no area: (300, 400) to (100, 400) becomes 201 by
            // 1 with its corner at (100, 400).
            region.addRect(QRectF(p.at(0), p.at(1)).normalized().adjusted(0, 0, 1, 1));
            CFillAttributeClass fill(false);
            // Colour and hatch are both filled in whichever style is drawn, so the settings the
            // style does not use are present when the object is saved.
            fill.setFillStyle(integer(1, 2));
            fill.setColorFillColor(colour());
            fill.setHatchFillAttri(integer(0, 5), colour(), colour(), float(real(0, 10)), integer(1, 30),
                                   integer(1, 30), integer(0, 3));
            return placed(new FillFigure(region, &fill));
        }
        case KPicture: {
            QImage img(integer(1, 40), integer(1, 40), QImage::Format_ARGB32);
            img.fill(colour());
            const QPointF at = origin(g);
            return placed(new Photograph(QPixmap::fromImage(img), float(at.x()), float(at.y())));
        }
        case KSymbol: {
            const QPointF at = origin(g);
            // The single space is a symbol that leaves no ink, the degenerate case for this kind.
            const QString text = chance(0.5) ? QString(QChar(0x263A)) : QStringLiteral(" ");
            return placed(new Symbol(text, colour(), colour(), font(), float(at.x()), float(at.y())));
        }
        case KRuler:
        case KProtractor:
        case KTriangle45:
        case KTriangle30: {
            const QPointF at = origin(g);
            // The constructors take float. Near 80,000 a float can only step by 1/128, so far
            // positions are already rounded here, before anything is saved. The protractor goes
            // further and drops the fraction: x = 150.8 gives a left edge of -50.
            const float x = float(at.x()), y = float(at.y());
            FigureContainer *c = nullptr;
            if (kind == KRuler)
                c = new Ruler(colour(), QStringLiteral("mm"), integer(0, 4), x, y, 420, 75);
            else if (kind == KProtractor)
                c = new Protractor(colour(), float(int(x) - 200), float(int(y) - 200), 400, 200, integer(0, 1));
            else if (kind == KTriangle45)
                c = new RightTriangle45(colour(), QStringLiteral("cm"), integer(0, 4), x, y, 242, 242);
            else
                c = new RightTriangle30(colour(), QStringLiteral("cm"), integer(0, 4), x, y, 242,
                                        RightTriangle30::PlacedHeight);
            // These kinds are containers themselves and do not pass through placed(), so they need
            // their own setRect call.
            c->setRect();
            return c;
        }
        case KDividers:
        case KAngleLabel:
        case KDimensionLabel: {
            FigureContainer *c = nullptr;
            if (kind == KDividers)
                c = new Dividers(colour(), integer(1, 20), QStringLiteral("mm"), integer(0, 4), integer(0, 1));
            else if (kind == KAngleLabel)
                c = new AngleLabel(colour(), integer(1, 20), integer(0, 4));
            else
                c = new DimensionLabel(colour(), integer(1, 20), QStringLiteral("cm"), integer(0, 4));
            // Each press places the next point; the label is finished after
            // its last one.
            const QList<QPointF> points = path(g == SinglePoint ? ZeroLength : g, 3);
            QImage scratch(8, 8, QImage::Format_ARGB32_Premultiplied);
            QPainter painter(&scratch);
            // Stops when the label says it is finished or when the three points run out, so a
            // label that never finishes cannot hang the test. SinglePoint is swapped for
            // ZeroLength above because one point would give only one press.
            for (int i = 0; i < points.size() && !c->isFinish(); ++i) {
                c->toDraw_MouseDown(&painter, points.at(i));
                c->toDraw_MouseUp(&painter, points.at(i));
            }
            c->setRect();
            return c;
        }
        case KFlash:
        case KAudioVideo:
        case KAnimation: {
            // Only the animation is given a file made for this run. The flash and audio/video
            // objects get fixed paths that the test does not create, so for them the stored path
            // is what makes the round trip.
            const QPointF at = origin(g);
            FigureContainer *c = nullptr;
            if (kind == KFlash)
                c = new FlashPlay(QStringLiteral("/lessons/film.swf"), float(at.x()), float(at.y()));
            else if (kind == KAudioVideo)
                c = new AudioVideoPlay(QStringLiteral("/lessons/film.avi"), float(at.x()), float(at.y()));
            else
                c = new Animation(m_gif, float(at.x()), float(at.y()));
            c->setRect();
            return c;
        }
        case KGroup: {
            // Objects of the plain kinds grouped into one.
            FigureContainer *group = make(integer(KPencil, KSymbol), g);
            // One to three more objects join the first, which makes two to four in all. The range
            // excludes KGroup, so the recursion goes one level deep and ends.
            for (int i = integer(1, 3); i > 0; --i) {
                // Half of the members share the group's geometry and the rest take any, so a flat
                // or far object can end up beside an ordinary one.
                FigureContainer *other = make(integer(KPencil, KSymbol), chance(0.5) ? g : integer(0, GeometryCount - 1));
                group->toCombination(other);
                // The container is deleted only after toCombination has taken what it needs from
                // it; the group alone is passed on.
                delete other;
            }
            return group;
        }
        default:
            return nullptr;
        }
    }

    // What a teacher then does to the object: rotate it, drag it, scale it
    // (flat, to nothing, mirrored), flip it. Answers a note of what was done.
    QString handle(FigureContainer *c, int g)
    {
        // None to four steps, applied one after another, so a later step works on what the earlier
        // ones left: an object may be scaled flat and then rotated. With no steps the note stays
        // empty and the object is saved as drawn.
        QString done;
        for (int step = integer(0, 4); step > 0; --step) {
            switch (integer(0, 5)) {
            case 0: {
                const float a = float(real(-7, 7));
                c->toRotate(a);
                done += QStringLiteral(" rotate %1").arg(a);
                break;
            }
            case 1: {
                // Far objects move by up to 10,000 and the others by up to 2,000, in each
                // direction and at each step.
                const double reach = g == Far ? 1.0e4 : 2000;
                const float dx = float(real(-reach, reach)), dy = float(real(-reach, reach));
                c->toMove(dx, dy);
                done += QStringLiteral(" move %1,%2").arg(dx).arg(dy);
                break;
            }
            case 2: {
                // Drag the scale handle so that the frame goes flat, or to a
                // point, or across itself.
                const QRectF r = c->getMySizeRect1();
                // An earlier step may have mirrored the frame and left a negative size. The
                // absolute values keep the lower limit at -10 or less, always under the upper
                // limit of 300.
                const double w = std::fabs(r.width()), h = std::fabs(r.height());
                const int how = integer(0, 3);
                // how selects the result: 0 takes away the height, 1 the width, 3 both, and 2
                // leaves both random. For a frame of 120 by 80 and how = 1, dx is -120 and dy lies
                // between -170 and 300; any dy under -80 pulls the frame across itself.
                const float dx = how == 1 || how == 3 ? float(-r.width()) : float(real(-w * 2 - 10, 300));
                const float dy = how == 0 || how == 3 ? float(-r.height()) : float(real(-h * 2 - 10, 300));
                c->toExtend(dx, dy);
                done += QStringLiteral(" scale %1,%2").arg(dx).arg(dy);
                break;
            }
            case 3: {
                const bool leftRight = chance(0.5);
                QList<FigureContainer *> list{c};
                int at[1] = {0};
                // Flips through the same work object the program uses, which expects a list and
                // the indexes of the objects in it. Here that is a list of one and index 0.
                CWorkTurnHV(1, at, leftRight).toTurnHV(&list);
                done += leftRight ? QStringLiteral(" flip-h") : QStringLiteral(" flip-v");
                break;
            }
            case 4: {
                // These flags are part of what is varied but are not added to the note, so a
                // failure message does not show them.
                c->setLocked(chance(0.5));
                c->setBackground(chance(0.2));
                break;
            }
            default: {
                const float dx = float(real(-50, 50)), dy = float(real(-50, 50));
                c->toExtend(dx, dy);
                done += QStringLiteral(" nudge %1,%2").arg(dx).arg(dy);
                break;
            }
            }
        }
        // Each entry begins with a space, so callers put the note straight after the geometry
        // name.
        return done;
    }

private:
    QRandomGenerator *m_rng;
    QString m_gif;
};

// An empty result means that the writer refused. Both sides of each comparison come from this
// function, so they can only be equal if the writer gives the same bytes for the same content
// every time.
QByteArray lessonBytes(TPageAttrList *doc)
{
    CFileSave saver;
    saver.toSetPageList(doc);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    if (!saver.writeDocument(&out))
        return QByteArray();
    return out.data();
}

// Reads a lesson's bytes back as the board opens a file.
bool lessonOpens(const QByteArray &lesson, TPageAttrList *back)
{
    // The data must be set before the buffer is opened, because QBuffer ignores setData on an open
    // buffer.
    QBuffer in;
    in.setData(lesson);
    in.open(QIODevice::ReadOnly);
    QString password;
    return CFileOpen::readDocument(&in, back, &password);
}

// The counterpart of lessonBytes for a file holding one object, again with an empty array for
// failure.
QByteArray objectBytes(FigureContainer *c)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    if (!CFileSave::writeObject(&out, c))
        return QByteArray();
    return out.data();
}

// Where two lessons differ: the first object whose record changed, for the
// failure message.
QString firstDifference(TPageAttrList *a, TPageAttrList *b)
{
    // Pairs pages and objects by position and stops at the shorter side. A missing page or object
    // is therefore not reported as such, and the answer is then either a later difference or
    // "outside the objects".
    for (int p = 0; p < a->getCount() && p < b->getCount(); ++p) {
        const QList<QList<FigureContainer *> *> lists{a->getPageAttr(p)->getFCList(),
                                                       a->getPageAttr(p)->getLabelFCList()};
        const QList<QList<FigureContainer *> *> others{b->getPageAttr(p)->getFCList(),
                                                        b->getPageAttr(p)->getLabelFCList()};
        for (int l = 0; l < 2; ++l) {
            for (int i = 0; i < lists[l]->size() && i < others[l]->size(); ++i) {
                const QByteArray x = DocTest::bytesOf(lists[l]->at(i));
                const QByteArray y = DocTest::bytesOf(others[l]->at(i));
                if (x == y)
                    continue;
                // If one record is the beginning of the other, the search stops at the shorter
                // length: for 40 and 32 bytes with equal starts, at is 32 and the hex text of the
                // shorter one is empty.
                qsizetype at = 0;
                while (at < x.size() && at < y.size() && x[at] == y[at])
                    ++at;
                // The type is read from the first two bytes of the record, high byte first. Up to
                // 16 bytes from the first difference are shown for each side.
                return QStringLiteral("page %1, list %2, object %3 (type %4), byte %5: %6 / %7")
                    .arg(p)
                    .arg(l)
                    .arg(i)
                    .arg(int(qFromBigEndian<qint16>(x.constData())))
                    .arg(at)
                    .arg(QString::fromLatin1(x.mid(at, 16).toHex()), QString::fromLatin1(y.mid(at, 16).toHex()));
            }
        }
    }
    // Every object compared was equal, so the difference lies in something else the lesson stores,
    // such as page settings or the log, or in the number of objects.
    return QStringLiteral("outside the objects");
}

// A variable that is missing or not a number fails to convert and gives a fresh random seed. 0 is
// accepted as a seed.
quint64 seedOfRun()
{
    bool ok = false;
    const quint64 given = qEnvironmentVariable("LUMENTA_REOPEN_SEED").toULongLong(&ok);
    return ok ? given : QRandomGenerator::global()->generate64();
}

// Zero, negative and unreadable values fall back to the caller's default, so a wrong setting
// cannot turn a test into one that checks nothing.
int roundsOfRun(int fallback)
{
    bool ok = false;
    const int given = qEnvironmentVariableIntValue("LUMENTA_REOPEN_ROUNDS", &ok);
    return ok && given > 0 ? given : fallback;
}

} // namespace

// The seed and the animation file are made once in initTestCase and shared by the tests. Each test
// builds its own generator from the seed, so running one test alone replays the same objects as
// running them all.
class tst_Reopen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void flatDrawingsReopen_data();
    void flatDrawingsReopen();
    void everyKindReopens_data();
    void everyKindReopens();
    void lessonOfEverythingReopens();
    void zoomStopsWhereLessonsStopOpening();

private:
    // Holds the animation file that m_gif names. The directory is removed together with the test
    // object, so the file is there for as long as any test runs.
    QTemporaryDir m_dir;
    QString m_gif;
    quint64 m_seed = 0;
};

void tst_Reopen::initTestCase()
{
    // The board reads every container kind: instruments, labels and media.
    registerInstrumentKinds();
    registerMediaKinds();
    // If the file cannot be made, the check ends initTestCase early and QtTest runs none of the
    // tests, so no animation is ever built on an empty path.
    m_gif = MediaFixtures::animatedGif(m_dir.filePath(QStringLiteral("a.gif")));
    QVERIFY2(!m_gif.isEmpty(), "ffmpeg could not make the animation fixture");
    m_seed = seedOfRun();
    qInfo("seed %llu (replay with LUMENTA_REOPEN_SEED=%llu)", m_seed, m_seed);
}

// What a teacher draws flat with the tools, one object per lesson and per
// object file: each opens again as it was saved.
void tst_Reopen::flatDrawingsReopen_data()
{
    QTest::addColumn<int>("tool"); // 0 line, 1 pencil, 2 plane shape
    QTest::addColumn<int>("style");
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");
    QTest::newRow("horizontal line") << 0 << 0 << QPointF(300, 400) << QPointF(900, 400);
    QTest::newRow("vertical line") << 0 << 0 << QPointF(500, 200) << QPointF(500, 800);
    QTest::newRow("zero-length line") << 0 << 0 << QPointF(640, 360) << QPointF(640, 360);
    // With equal ends the pencil gets no move at all, so this stroke consists of a press and a
    // release.
    QTest::newRow("pencil dot") << 1 << 0 << QPointF(700, 500) << QPointF(700, 500);
    QTest::newRow("horizontal pencil stroke") << 1 << 0 << QPointF(100, 500) << QPointF(800, 500);
    QTest::newRow("flat rectangle") << 2 << 37 << QPointF(200, 600) << QPointF(800, 600);
    QTest::newRow("flat ellipse") << 2 << 31 << QPointF(200, 700) << QPointF(900, 700);
    QTest::newRow("upright ellipse") << 2 << 31 << QPointF(1000, 100) << QPointF(1000, 900);
    // Half a pixel high: not flat, but thin enough for rounding to matter.
    QTest::newRow("thin ellipse") << 2 << 31 << QPointF(200, 900) << QPointF(900, 900.5);
    QTest::newRow("rectangle to a point") << 2 << 37 << QPointF(50, 50) << QPointF(50, 50);
}

void tst_Reopen::flatDrawingsReopen()
{
    QFETCH(int, tool);
    QFETCH(int, style);
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    BaseFigure *figure = nullptr;
    if (tool == 0)
        figure = new StraightLine(Qt::blue, 4, 0, 2, QStringLiteral("cm"), 1, true, 0);
    else if (tool == 1)
        figure = new Pencil(6, Qt::red, 0, 0);
    else
        figure = new GeometryPlaneSolid(Qt::darkGreen, 3, style, false, 5, QStringLiteral("mm"), 1, false);
    QImage scratch(8, 8, QImage::Format_ARGB32_Premultiplied);
    {
        // The inner block ends the painter before the figure is wrapped and saved.
        QPainter painter(&scratch);
        figure->toDraw_MouseDown(&painter, from);
        // A pencil dot skips the move. Lines and shapes get it even at zero length, since the move
        // is how they are given their second point.
        if (to != from || tool != 1)
            figure->toDraw_MouseMove(&painter, to, nullptr);
        figure->toDraw_MouseUp(&painter, to);
    }
    auto *c = new FigureContainer(figure);
    c->setRect();

    const QByteArray object = objectBytes(c);
    QBuffer objectIn;
    objectIn.setData(object);
    objectIn.open(QIODevice::ReadOnly);
    // The reader's result is owned here and may be null, so it is checked before it is written
    // again.
    QScopedPointer<FigureContainer> backObject(CFileOpen::readObject(&objectIn));
    QVERIFY2(backObject, "the object file does not open");
    QCOMPARE(objectBytes(backObject.data()), object);

    TPageAttrList doc;
    auto *page = new TPageAttr(Qt::white);
    // The object has been written alone by now and goes into the lesson unchanged. c is still used
    // further down, so doc must stay alive until the end of the test.
    page->getFCList()->append(c);
    doc.AddPage(page);
    const QByteArray lesson = lessonBytes(&doc);
    TPageAttrList back;
    QVERIFY2(lessonOpens(lesson, &back), "the lesson does not open");
    QCOMPARE(back.getPageAttr(0)->getFCList()->size(), 1);
    QCOMPARE(lessonBytes(&back), lesson);
    // It opens whole: the same frame, and it scales without leaving the board.
    FigureContainer *read = back.getPageAttr(0)->getFCList()->first();
    QCOMPARE(read->getMySizeRect1(), c->getMySizeRect1());
    // Scaling by new size over old would divide by zero on a flat frame, and an infinite or
    // undefined size would show up in the checks below. The largest drawing in the rows is 800
    // long, so 2,000 leaves plenty of room for a sound result.
    read->toExtend(40, 30);
    const QRectF r = read->getMySizeRect1();
    QVERIFY(std::isfinite(r.width()) && std::isfinite(r.height()));
    QVERIFY(std::fabs(r.width()) < 2000 && std::fabs(r.height()) < 2000);
}

void tst_Reopen::everyKindReopens_data()
{
    QTest::addColumn<int>("kind");
    // One row per kind, so a failure in one does not stop the others and a single kind can be run
    // by its name.
    for (int k = 0; k < KindCount; ++k)
        QTest::newRow(kindName(k)) << k;
}

// Each kind alone, many times over with every geometry: as a lesson and as a
// single-object file.
void tst_Reopen::everyKindReopens()
{
    QFETCH(int, kind);
    // Each kind gets its own stream of random numbers, independent of which other rows run. kind +
    // 1 is never 0, so even the first kind does not start from the bare seed that the mixed
    // lessons use. The product may wrap, which is well defined for unsigned numbers.
    QRandomGenerator rng(m_seed ^ (quint64(kind + 1) * 0x9E3779B97F4A7C15ull));
    Maker make(&rng, m_gif);
    // Animations and groups get half the rounds. 60 rounds go through the seven geometries eight
    // times and then the first four once more; 30 rounds go through them four times and then the
    // first two.
    const int rounds = roundsOfRun(kind == KAnimation || kind == KGroup ? 30 : 60);
    for (int round = 0; round < rounds; ++round) {
        const int g = round % GeometryCount;
        FigureContainer *c = make.make(kind, g);
        QVERIFY(c);
        const QString done = make.handle(c, g);
        // Holds all that is needed to find the case again: kind, geometry, handling, seed and
        // round. It is built before the first save so that every check below can use it.
        const QString what = QStringLiteral("%1, %2,%3 (seed %4, round %5)")
                                 .arg(QString::fromLatin1(kindName(kind)), QString::fromLatin1(geometryName(g)), done)
                                 .arg(m_seed)
                                 .arg(round);

        // The single-object file.
        const QByteArray object = objectBytes(c);
        // Tells a writer that refuses apart from a reader that does, which the next check reports.
        QVERIFY2(!object.isEmpty(), qPrintable(QStringLiteral("not written: ") + what));
        {
            QBuffer in;
            in.setData(object);
            in.open(QIODevice::ReadOnly);
            QScopedPointer<FigureContainer> back(CFileOpen::readObject(&in));
            QVERIFY2(back, qPrintable(QStringLiteral("object file does not open: ") + what));
            QVERIFY2(objectBytes(back.data()) == object,
                     qPrintable(QStringLiteral("object file opens changed: ") + what));
        }

        // The lesson, with the object's creation in the page's log.
        TPageAttrList doc;
        auto *page = new TPageAttr(Qt::white);
        page->getFCList()->append(c);
        // The log entry refers to the same object as the page's list, so the lesson carries it
        // both as content and as history.
        page->getPlayWorkList()->append(new CWorkCreate(c));
        doc.AddPage(page);
        const QByteArray lesson = lessonBytes(&doc);
        QVERIFY2(!lesson.isEmpty(), qPrintable(QStringLiteral("not written: ") + what));
        TPageAttrList back;
        QVERIFY2(lessonOpens(lesson, &back),
                 qPrintable(QStringLiteral("lesson does not open: ") + what));
        QCOMPARE(back.getCount(), 1);
        QCOMPARE(back.getPageAttr(0)->getFCList()->size(), 1);
        QVERIFY2(lessonBytes(&back) == lesson, qPrintable(QStringLiteral("lesson opens changed: ") + what));

        // Undo shares the objects of a page as shown with its history while
        // they are unchanged, and tells a change by their digests: showing
        // the page must change nothing of what a copy of them carries.
        FigureContainer *shown = back.getPageAttr(0)->getFCList()->first();
        // The pencil must qualify. Without this check the digest test below could be skipped for
        // every kind and still pass unnoticed.
        if (kind == KPencil)
            QVERIFY2(PageEdit::keepsItsRecordWhenShown(shown), qPrintable(what));
        // The other kinds may answer no, and then there is nothing to compare. The round ends here
        // with its file checks already made.
        if (!PageEdit::keepsItsRecordWhenShown(shown))
            continue;
        RecordDigest digest;
        // Taken after the lesson was written and before anything is drawn, so only the drawing and
        // the queries below can account for a difference.
        const quint64 before = digest.of(shown);
        {
            QImage board(1920, 1080, QImage::Format_ARGB32_Premultiplied);
            board.fill(Qt::white);
            QPainter painter(&board);
            back.getPageAttr(0)->toDrawCanvas(&painter);
        }
        // The answers are dropped. The calls are here because asking for a frame or a region could
        // also store something in the object, and the digest would then differ.
        shown->getDragType(100, 100);
        shown->getOnDrawSizeRect();
        shown->getDrawRegion();
        QVERIFY2(digest.of(shown) == before, qPrintable(QStringLiteral("showing the page changed it: ") + what));
    }
}

// Whole lessons: several pages of mixed objects, with the page zoomed to its
// limits, dragged far, and a log of what was done.
void tst_Reopen::lessonOfEverythingReopens()
{
    QRandomGenerator rng(m_seed);
    Maker make(&rng, m_gif);
    const int rounds = roundsOfRun(12);
    for (int round = 0; round < rounds; ++round) {
        TPageAttrList doc;
        // Grows with each object, so a failure names everything in the lesson up to that point in
        // the order it was made.
        QString what = QStringLiteral("seed %1, round %2:").arg(m_seed).arg(round);
        for (int p = make.integer(1, 3); p > 0; --p) {
            auto *page = new TPageAttr(Qt::white);
            for (int i = make.integer(1, 10); i > 0; --i) {
                const int kind = make.integer(0, KindCount - 1);
                const int g = make.integer(0, GeometryCount - 1);
                FigureContainer *c = make.make(kind, g);
                QVERIFY(c);
                // handle does its work while this note is put together, so taking it out of the
                // text would also leave the objects unhandled. It runs before the object joins its
                // page.
                what += QStringLiteral(" [%1 %2%3]")
                            .arg(QString::fromLatin1(kindName(kind)), QString::fromLatin1(geometryName(g)),
                                 make.handle(c, g));
                (make.chance(0.2) ? page->getLabelFCList() : page->getFCList())->append(c);
                page->getPlayWorkList()->append(new CWorkCreate(c));
                // Index 0 for the two entries below, which record a scaling and a rotation of the
                // page's first object. They are only written to the log and not carried out, so
                // their values need not match what the object looks like.
                int at[1] = {0};
                page->getPlayWorkList()->append(new CWorkExtend(1, float(make.real(-500, 500)),
                                                                float(make.real(-500, 500)), at));
                page->getPlayWorkList()->append(new CWorkRotate(1, float(make.real(-7, 7)), at));
            }
            // Zoom to the page's limits, either way, about a random point.
            const bool in = make.chance(0.5);
            // Every step on a page goes the same way, so up to eight of them add up towards the
            // limit. A refused zoom ends the loop before it is logged, and the log holds only
            // zooms that happened.
            for (int z = make.integer(0, 8); z > 0; --z) {
                const QPointF at(make.real(0, 1920), make.real(0, 1080));
                if (in ? !page->ZoomInForPoint(at) : !page->ZoomOutForPoint(at))
                    break;
                page->getPlayWorkList()->append(new CWorkPageZoomInOut(in ? 0 : 1, at));
            }
            const float dx = float(make.real(-1.0e4, 1.0e4)), dy = float(make.real(-1.0e4, 1.0e4));
            // The drag comes after the zoom and takes the already enlarged page up to 10,000
            // further each way. The log entry gets the same two distances.
            page->PageMove(dx, dy, make.chance(0.5));
            page->getPlayWorkList()->append(new CWorkPageDrag(dx, dy));
            doc.AddPage(page);
        }
        const QByteArray lesson = lessonBytes(&doc);
        QVERIFY2(!lesson.isEmpty(), qPrintable(QStringLiteral("not written: ") + what));
        TPageAttrList back;
        QVERIFY2(lessonOpens(lesson, &back),
                 qPrintable(QStringLiteral("lesson does not open: ") + what));
        // Checked before the bytes, so a lost page is reported as a count and not as a difference
        // somewhere in the file.
        QCOMPARE(back.getCount(), doc.getCount());
        QVERIFY2(lessonBytes(&back) == lesson,
                 qPrintable(QStringLiteral("lesson opens changed (%1): ").arg(firstDifference(&doc, &back)) + what));
    }
}

// Zooming in takes objects further from the zoom point: a page panned far
// away and then zoomed in would store coordinates no reader accepts. The zoom
// stops first, and the lesson still opens.
void tst_Reopen::zoomStopsWhereLessonsStopOpening()
{
    TPageAttrList doc;
    auto *page = new TPageAttr(Qt::white);
    auto *line = new StraightLine(Qt::blue, 4, 0, 0, QStringLiteral("cm"), 1, false, 0);
    line->toDraw_MouseDown(nullptr, QPointF(-150000, 400));
    line->toDraw_MouseMove(nullptr, QPointF(-149000, 400), nullptr);
    auto *far = new FigureContainer(line);
    far->setRect();
    page->getFCList()->append(far);
    doc.AddPage(page);
    // Six tries are more than either page here needs, so the loop ends because the page refuses
    // and not because the count runs out. The exact value checked below fails if the zoom stops a
    // step early as well as a step late.
    for (int i = 0; i < 6 && page->getCanZoomIn(); ++i)
        page->ZoomInForPoint(QPointF(960, 540));
    // 150,000 px off the board: each zoom takes it half as far again; two
    // (to about 340,000) stay within half the readers' bound, a third
    // (510,000) would not.
    QCOMPARE(page->getZoomScaleValue(), 4.0f);
    QVERIFY(std::fabs(far->getMySizeRect1().x()) < DocStream::MaxStoredReal / 2);
    // Saved at the limit the zoom allowed, which is the furthest out this page can bring the line
    // by zooming.
    const QByteArray lesson = lessonBytes(&doc);
    TPageAttrList back;
    QVERIFY(lessonOpens(lesson, &back));
    // A page near the board zooms all the way in.
    auto *near = new TPageAttr(Qt::white);
    auto *stroke = new FigureContainer(new Pencil(4, Qt::red, 0, 0));
    near->getFCList()->append(stroke);
    for (int i = 0; i < 6 && near->getCanZoomIn(); ++i)
        near->ZoomInForPoint(QPointF(960, 540));
    // Reaching 8 here shows that the stop at 4 above came from the distant line and not from the
    // ordinary limit of the zoom.
    QCOMPARE(near->getZoomScaleValue(), 8.0f);
    // This page was never added to a document, so the test deletes it itself.
    delete near;
}

// Supplies main() with the application object that pixmaps and fonts need before they can be used.
QTEST_MAIN(tst_Reopen)
#include "tst_reopen.moc"
