// Strokes and fill figures through many long segments (points jumping across
// the board, which no hand leaves) are painted in ways that cost by rows:
// the fountain pen and the writing brush in bands of rows, the fill figure
// through a mask of the pixels it covers. Each is held here to the painting
// it replaced, over generated strokes and regions (degenerate ones included)
// and under the painters the board uses (shifted, scaled, clipped); strokes
// a hand leaves are held to the old painting as well.

#include "document/BandedFill.h"
#include "document/BrushPen.h"
#include "document/FillFigure.h"
#include "document/PaintSwitches.h"
#include "document/RowBands.h"
#include "document/Pen.h"
#include "document/WindingMask.h"
#include "tests/common/DrawCostLessons.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRandomGenerator>
#include <QThread>
#include <QtTest>
#include <cmath>
#include <functional>
#include <memory>

namespace {

// How a page's painter is set up before a figure is drawn.
enum class Setup { Plain, Clipped, Scaled, Window, Small, Large, ViewOff };
constexpr int kSetups = 7;

void prepare(QPainter &p, Setup setup)
{
    switch (setup) {
    case Setup::Plain:
        break;
    case Setup::Clipped:
        p.setClipRect(QRect(130, 70, 900, 410));
        break;
    case Setup::Scaled:
        p.translate(-37.5, 12.25);
        p.scale(0.75, 0.75);
        break;
    case Setup::Window:
        p.setWindow(0, 0, 1600, 900);
        p.setClipRect(QRect(100, 100, 1000, 500));
        break;
    case Setup::Small:
        // Thin pens become lines of a pixel, painted another way.
        p.scale(0.3, 0.3);
        break;
    case Setup::Large:
        p.translate(600, 320);
        p.scale(2.5, 2.5);
        p.translate(-600, -320);
        break;
    case Setup::ViewOff:
        // A window set but the view transform turned off: bands must not
        // turn it back on.
        p.setWindow(0, 0, 1600, 900);
        p.setViewTransformEnabled(false);
        p.translate(-20.25, 10.5);
        break;
    }
}

QImage painted(BaseFigure *figure, Setup setup, QSize size = QSize(1200, 640))
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(250, 246, 235));
    QPainter p(&image);
    prepare(p, setup);
    figure->toDraw(&p, nullptr);
    return image;
}

// `count` points: jumping across a 1200 x 640 board and past its edges, or
// a hand's scribble of short steps.
QList<QPointF> generatedPoints(QRandomGenerator &random, int count, bool jumping)
{
    QList<QPointF> points;
    QPointF at(600, 320);
    for (int i = 0; i < count; ++i) {
        if (jumping) {
            at = QPointF(-100 + 1400 * random.generateDouble(), -80 + 800 * random.generateDouble());
            // Now and then a point on a pixel's centre or corner, or the
            // point before again.
            const int pick = random.bounded(8);
            if (pick == 0)
                at = QPointF(std::floor(at.x()) + 0.5, std::floor(at.y()) + 0.5);
            else if (pick == 1)
                at = QPointF(std::floor(at.x()), std::floor(at.y()));
            else if (pick == 2 && !points.isEmpty())
                at = points.last();
        } else {
            at += QPointF(random.bounded(-12, 13), random.bounded(-9, 10));
        }
        points << at;
    }
    return points;
}

QColor generatedColour(QRandomGenerator &random)
{
    const int alphas[] = {255, 220, 128, 30};
    return QColor(random.bounded(256), random.bounded(256), random.bounded(256), alphas[random.bounded(4)]);
}

// While alive, draws on this thread go without one way of painting.
PaintSwitches without(bool PaintSwitches::*way)
{
    PaintSwitches switches;
    switches.*way = false;
    return switches;
}

struct BandsOff : PaintSwitches::Use
{
    BandsOff() : Use(without(&PaintSwitches::rowBands)) {}
};

struct StripsOff : PaintSwitches::Use
{
    StripsOff() : Use(without(&PaintSwitches::rowStrips)) {}
};

// Writing brush figures for comparing strips of rows on threads with one
// thread, each kind of many long segments.
enum class BrushFigure { Jumping, MixedWidths, Degenerate, NearThinLines, DegenerateInReach };
constexpr int kBrushFigures = 5;

std::unique_ptr<BrushPen> generatedBrush(QRandomGenerator &random, BrushFigure kind)
{
    const QColor colour = generatedColour(random);
    if (kind == BrushFigure::Degenerate || kind == BrushFigure::DegenerateInReach) {
        // Points as a file may hold them, beyond what a hand leaves: runs of
        // one point (pieces of no length), points on pixel centres and
        // corners, and now and then one far off the board: farther than
        // bands serve, or not.
        const double farOff = kind == BrushFigure::Degenerate ? 8000.0 : 400.0;
        auto brush = std::make_unique<BrushPen>(colour, QList<int>{3, 8, 20}.at(random.bounded(3)));
        for (const QPointF &p : generatedPoints(random, 480 + random.bounded(200), true)) {
            const int pick = random.bounded(16);
            const QPointF at = pick == 0 ? p * 40.0 : pick == 1 ? p * farOff : p;
            for (int i = pick == 2 ? 4 : 1; i > 0; --i)
                brush->MustAddPoint(at);
        }
        return brush;
    }
    // Drawn as a hand draws: the tool picks each piece's width, 3 after a
    // jump and up to 20 along a run of short moves.
    QList<QPointF> points;
    const int count = 800 + random.bounded(300);
    while (points.size() < count) {
        if (kind == BrushFigure::Jumping || random.bounded(6) > 0 || points.isEmpty()) {
            points << generatedPoints(random, 1, true);
            continue;
        }
        for (int run = random.bounded(4, 12); run > 0; --run)
            points << points.last() + QPointF(random.bounded(-5, 6), random.bounded(-4, 5));
    }
    auto brush = std::make_unique<BrushPen>(colour, 20);
    DrawCost::drawn(brush.get(), points);
    // The tool lays each point midway from the last, which halves a jump:
    // spread out again, most jumps are long segments, reaching well past
    // the board.
    brush->toExtend(3.0f, 3.0f, QPointF(600, 320));
    // Widths scaled with the pen: 3 to 20 becomes 0.45 to 3, around the
    // two device pixels under which a pen is a thin line.
    if (kind == BrushFigure::NearThinLines)
        brush->setPenWidth(3);
    return brush;
}

struct MaskOff : PaintSwitches::Use
{
    MaskOff() : Use(without(&PaintSwitches::throughMask)) {}
};

// Pixels whose centre lies farther than `margin` from every edge of the
// polygons and whose colours differ; the painting library places edges on a
// grid of 1/64 pixel, so a centre on an edge may fall either way.
int differencesOffEdges(const QImage &a, const QImage &b, const QList<QPolygonF> &polygons, double margin,
                        int *onEdges = nullptr, int levels = 0)
{
    int off = 0, on = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb pa = a.pixel(x, y), pb = b.pixel(x, y);
            if (std::abs(qRed(pa) - qRed(pb)) <= levels && std::abs(qGreen(pa) - qGreen(pb)) <= levels
                && std::abs(qBlue(pa) - qBlue(pb)) <= levels && std::abs(qAlpha(pa) - qAlpha(pb)) <= levels)
                continue;

            const QPointF c(x + 0.5, y + 0.5);
            bool near = false;
            for (const QPolygonF &polygon : polygons) {
                for (int i = 0; i < polygon.size() && !near; ++i) {
                    const QPointF p = polygon.at(i), q = polygon.at((i + 1) % polygon.size());
                    const QPointF d = q - p;
                    const double length2 = QPointF::dotProduct(d, d);
                    const double t = length2 > 0 ? qBound(0.0, QPointF::dotProduct(c - p, d) / length2, 1.0) : 0;
                    const QPointF e = c - (p + t * d);
                    near = std::hypot(e.x(), e.y()) <= margin;
                }
                if (near)
                    break;
            }
            (near ? on : off) += 1;
        }
    if (onEdges)
        *onEdges = on;
    return off;
}

} // namespace

class TestLongSegments : public QObject
{
    Q_OBJECT

private slots:
    void strokesPaintAsBefore_data();
    void strokesPaintAsBefore();
    void bandedOutlinesFillAsWhole_data();
    void bandedOutlinesFillAsWhole();
    void maskCoversAsTheScanConverter_data();
    void maskCoversAsTheScanConverter();
    void maskRefusesHugeBoxes();
    void fillFiguresPaintAsBefore_data();
    void fillFiguresPaintAsBefore();
    void zigzagFillsPaintAsBefore_data();
    void zigzagFillsPaintAsBefore();
    void brushStripsPaintAsOneThread_data();
    void brushStripsPaintAsOneThread();
    void brushStripsOnlyWhereAllPiecesBand_data();
    void brushStripsOnlyWhereAllPiecesBand();
};

void TestLongSegments::strokesPaintAsBefore_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("jumping");
    QTest::addColumn<int>("setup");
    QTest::addColumn<int>("seeds");
    for (const char *kind : {"fountain pen", "writing brush"})
        for (int setup = 0; setup < kSetups; ++setup) {
            QTest::addRow("%s, jumping, setup %d", kind, setup) << QString::fromLatin1(kind) << true << setup << 6;
            QTest::addRow("%s, by hand, setup %d", kind, setup) << QString::fromLatin1(kind) << false << setup << 3;
        }
}

void TestLongSegments::strokesPaintAsBefore()
{
    // Bands of rows only pick the rows each call paints: jumping strokes
    // (hundreds of long segments), the same scaled up from a hand's size,
    // and a hand's scribbles all paint the pixels they did in one call.
    QFETCH(QString, kind);
    QFETCH(bool, jumping);
    QFETCH(int, setup);
    QFETCH(int, seeds);
    for (int seed = 1; seed <= seeds; ++seed) {
        QRandomGenerator random(quint32(seed * 7919 + setup));
        const int width = QList<int>{1, 3, 8, 20}.at(random.bounded(4));
        const QColor colour = generatedColour(random);
        const int count = jumping ? 260 + random.bounded(500) : 200 + random.bounded(400);
        const QList<QPointF> points = generatedPoints(random, count, jumping);
        std::unique_ptr<FreehandPen> stroke(kind == QLatin1String("fountain pen")
                                                ? static_cast<FreehandPen *>(new Pen(colour, width))
                                                : static_cast<FreehandPen *>(new BrushPen(colour, width)));
        DrawCost::drawn(stroke.get(), points);
        if (!jumping && seed == seeds) {
            // A hand's stroke scaled up until its steps are long.
            stroke->toExtend(40, 30, stroke->getPoint(0));
        }
        const QImage banded = painted(stroke.get(), Setup(setup));
        QImage whole;
        {
            BandsOff off;
            whole = painted(stroke.get(), Setup(setup));
        }
        QVERIFY2(banded == whole, qPrintable(QStringLiteral("%1, seed %2, width %3").arg(kind).arg(seed).arg(width)));
        // Something was painted: the comparison holds ink, not two blanks.
        QImage blankPage(whole.size(), whole.format());
        blankPage.fill(QColor(250, 246, 235));
        QVERIFY2(whole != blankPage, qPrintable(QStringLiteral("%1, seed %2").arg(kind).arg(seed)));
    }
}

void TestLongSegments::bandedOutlinesFillAsWhole_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<int>("setup");
    const char *shapes[] = {"jumping",         "zero length",       "repeated points", "flat and upright",
                            "reaching far off", "tiny and collinear", "wide"};
    for (int shape = 0; shape < 7; ++shape)
        for (int setup = 0; setup < kSetups; ++setup)
            QTest::addRow("%s, setup %d", shapes[shape], setup) << shape << setup;
}

void TestLongSegments::bandedOutlinesFillAsWhole()
{
    // A writing brush piece's outline filled band by band, each band given
    // only the parts that reach it, gets the pixels of one fill of the
    // whole outline, see-through pieces laid over each other included.
    QFETCH(int, shape);
    QFETCH(int, setup);
    QRandomGenerator random(quint32(shape * 100 + setup + 1));
    const QSize size(1200, 640);
    QImage banded(size, QImage::Format_ARGB32_Premultiplied), whole(size, QImage::Format_ARGB32_Premultiplied);
    banded.fill(QColor(250, 246, 235));
    whole.fill(QColor(250, 246, 235));
    QPainter pb(&banded), pw(&whole);
    for (QPainter *p : {&pb, &pw}) {
        prepare(*p, Setup(setup));
        // The writing brush's nib frame.
        p->setTransform(BrushPen::nibFrame(), true);
        p->setRenderHint(QPainter::Antialiasing, false);
    }
    int usable = 0;
    for (int piece = 0; piece < 40; ++piece) {
        QPointF q[4];
        for (QPointF &p : q)
            p = QPointF(-100 + 1400 * random.generateDouble(), -80 + 800 * random.generateDouble());
        switch (shape) {
        case 1:
            q[1] = q[2] = q[3] = q[0];
            break;
        case 2:
            q[1] = q[0];
            q[3] = q[2];
            break;
        case 3:
            q[1].setY(q[0].y());
            q[2].setX(q[1].x());
            q[3] = random.bounded(2) ? QPointF(q[2].x(), q[0].y()) : QPointF(q[0].x(), q[2].y());
            break;
        case 4:
            q[random.bounded(4)] *= random.bounded(2) ? 40.0 : 8000.0;
            break;
        case 5:
            for (int i = 1; i < 4; ++i)
                q[i] = q[0] + QPointF(i * 0.3, i * 0.2);
            break;
        default:
            break;
        }
        const qreal width = shape == 6 ? 30 + random.bounded(370) : QList<qreal>{3, 5.5, 8, 20}.at(random.bounded(4));
        QPen pen(QBrush(generatedColour(random)), width, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin);
        QPainterPath path(BrushPen::toNibFrame(q[0]));
        path.cubicTo(BrushPen::toNibFrame(q[1]), BrushPen::toNibFrame(q[2]), BrushPen::toNibFrame(q[3]));
        const QPainterPath outline = QPainterPathStroker(pen).createStroke(path);
        const QColor colour = pen.color();
        pw.fillPath(outline, colour);
        const BandedFill parts(outline, &pb);
        if (parts.fill(&pb, colour)) {
            ++usable;
        } else {
            // Only an outline reaching past what the painting library fills
            // uncut is refused; it is filled whole.
            QVERIFY(shape == 4);
            pb.fillPath(outline, colour);
        }
    }
    pb.end();
    pw.end();
    QVERIFY(usable > 0);
    QCOMPARE(banded, whole);
    QImage blankPage(size, whole.format());
    blankPage.fill(QColor(250, 246, 235));
    if (shape != 1 && shape != 5)
        QVERIFY(whole != blankPage);
}

void TestLongSegments::maskCoversAsTheScanConverter_data()
{
    QTest::addColumn<int>("shape");
    QTest::newRow("jumping across and past the box") << 0;
    QTest::newRow("on pixel centres and corners") << 1;
    QTest::newRow("flat, upright and repeated edges") << 2;
    QTest::newRow("several self-crossing parts") << 3;
    QTest::newRow("tiny and collinear") << 4;
    QTest::newRow("well off the box") << 5;
}

void TestLongSegments::maskCoversAsTheScanConverter()
{
    // Against the painting library's fill without antialiasing (non-zero
    // winding): the same pixels, but for centres lying on an edge.
    QFETCH(int, shape);
    for (int seed = 1; seed <= 12; ++seed) {
        QRandomGenerator random(quint32(shape * 1000 + seed));
        QList<QPolygonF> polygons;
        const int parts = shape == 3 ? 2 + random.bounded(4) : 1;
        for (int k = 0; k < parts; ++k) {
            QPolygonF polygon;
            const int n = shape == 4 ? random.bounded(1, 5) : random.bounded(3, 400);
            for (int i = 0; i < n; ++i) {
                QPointF p(-60 + 520 * random.generateDouble(), -40 + 380 * random.generateDouble());
                if (shape == 1)
                    p = QPointF(std::floor(p.x()) + (random.bounded(2) ? 0.5 : 0),
                                std::floor(p.y()) + (random.bounded(2) ? 0.5 : 0));
                if (shape == 2 && i > 0) {
                    const QPointF last = polygon.last();
                    const int pick = random.bounded(3);
                    p = pick == 0 ? QPointF(p.x(), last.y()) : pick == 1 ? QPointF(last.x(), p.y()) : last;
                }
                if (shape == 4)
                    p = QPointF(200 + 3 * random.generateDouble(), 150 + i * 0.7);
                if (shape == 5 && i % 3 == 0)
                    p *= 9.0;
                polygon << p;
            }
            polygons << polygon;
        }
        const QRect box(random.bounded(-20, 40), random.bounded(-20, 40), 420, 300);
        const QImage mask = WindingMask::cover(polygons, box);
        QCOMPARE(mask.size(), box.size());
        QImage reference(box.size(), QImage::Format_ARGB32_Premultiplied);
        reference.fill(Qt::transparent);
        {
            QPainter p(&reference);
            p.translate(-box.left(), -box.top());
            QPainterPath path;
            for (const QPolygonF &polygon : polygons) {
                path.addPolygon(polygon);
                path.closeSubpath();
            }
            path.setFillRule(Qt::WindingFill);
            p.fillPath(path, Qt::white);
        }
        QList<QPolygonF> inBox;
        for (const QPolygonF &polygon : polygons)
            inBox << polygon.translated(-box.left(), -box.top());
        QCOMPARE(differencesOffEdges(mask, reference, inBox, 1.0 / 32, nullptr), 0);
        // Not two empty pictures.
        if (shape == 0 || shape == 3) {
            QImage empty(box.size(), mask.format());
            empty.fill(Qt::transparent);
            QVERIFY(mask != empty);
        }
    }
}

void TestLongSegments::maskRefusesHugeBoxes()
{
    // A box past 2^25 pixels gets no mask (the fill figure then fills as
    // before); one just under it does.
    const QList<QPolygonF> square{QPolygonF(QRectF(10, 10, 100, 100))};
    QVERIFY(WindingMask::cover(square, QRect(0, 0, 8192, 4097)).isNull());
    QVERIFY(!WindingMask::cover(square, QRect(0, 0, 8192, 4096)).isNull());
    QVERIFY(WindingMask::cover(square, QRect(0, 0, 0, 10)).isNull());
}

void TestLongSegments::fillFiguresPaintAsBefore_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("setup");
    for (int setup = 0; setup < 4; ++setup) {
        QTest::addRow("colour, setup %d", setup) << 1 << setup;
        QTest::addRow("gradient, setup %d", setup) << 4 << setup;
        QTest::addRow("hatch, setup %d", setup) << 2 << setup;
    }
}

void TestLongSegments::fillFiguresPaintAsBefore()
{
    // A fill figure of many long edges paints as the painting library's own
    // fill did (colour, gradient or hatch), but for centres on an edge and a
    // gradient's colours, laid down a level apart at most (its steps are
    // rounded once more on the mask); a region traced by hand is not touched.
    QFETCH(int, style);
    QFETCH(int, setup);
    for (const bool jumping : {true, false}) {
        QRandomGenerator random(quint32(style * 100 + setup + jumping));
        const QList<QPointF> points = generatedPoints(random, jumping ? 700 : 400, jumping);
        CFillAttributeClass fill(false);
        fill.setFillStyle(style);
        fill.setColorFillColor(QColor(40, 110, 60, 220));
        FillFigure figure(DrawCost::closedRegion(points), &fill);
        const QImage masked = painted(&figure, Setup(setup));
        QImage before;
        {
            MaskOff off;
            before = painted(&figure, Setup(setup));
        }
        if (!jumping) {
            QCOMPARE(masked, before);
            continue;
        }
        // The region as the device sees it.
        QImage probe(1, 1, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&probe);
        prepare(p, Setup(setup));
        const QPolygonF onDevice = p.combinedTransform().map(QPolygonF(points));
        p.end();
        QCOMPARE(differencesOffEdges(masked, before, {onDevice}, 1.0 / 32, nullptr, style == 4 ? 1 : 0), 0);
        QImage blankPage(masked.size(), masked.format());
        blankPage.fill(QColor(250, 246, 235));
        QVERIFY(masked != blankPage);
    }
}

void TestLongSegments::zigzagFillsPaintAsBefore_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("setup");
    for (int setup = 0; setup < kSetups; ++setup) {
        QTest::addRow("colour, setup %d", setup) << 1 << setup;
        QTest::addRow("gradient, setup %d", setup) << 4 << setup;
        QTest::addRow("hatch, setup %d", setup) << 2 << setup;
    }
}

void TestLongSegments::zigzagFillsPaintAsBefore()
{
    // A region traced back and forth in thousands of short edges, antialiased
    // (the mask turned off), is filled in tiles of whole pixels, each given
    // the edges cut to it. It paints the pixels the whole region did but
    // for those an edge passes through, whose antialiasing moves with the
    // library's rounding of a cut end to 1/64 pixel: a few levels at most
    // (a hatch's or gradient's pixels beside such an edge too).
    // The regions: zigzags of random reach and slant, two of them crossing,
    // over and past the board.
    QFETCH(int, style);
    QFETCH(int, setup);
    for (int seed = 1; seed <= 3; ++seed) {
        QRandomGenerator random(quint32(style * 100 + setup * 10 + seed));
        QPainterPath region;
        QList<QPolygonF> parts;
        for (int part = 0; part < seed % 2 + 1; ++part) {
            const int edges = 1500 + random.bounded(1500);
            const double reach = 150 + random.bounded(240);
            const QPointF from(random.bounded(-100, 200), random.bounded(-80, 400));
            const double across = (1300.0 + random.bounded(300)) / edges;
            QPolygonF zigzag{from};
            for (int i = 1; i <= edges; ++i)
                zigzag << from + QPointF(i * across + random.bounded(3), (i % 2) * reach + random.bounded(5));
            region.addPolygon(zigzag);
            region.closeSubpath();
            parts << zigzag;
        }
        CFillAttributeClass fill(false);
        fill.setFillStyle(style);
        fill.setColorFillColor(QColor(40, 110, 60, 220));
        FillFigure figure(region, &fill);
        QImage tiles;
        {
            PaintSwitches noMask;
            noMask.throughMask = false;
            const PaintSwitches::Use use(noMask);
            tiles = painted(&figure, Setup(setup));
        }
        QImage whole;
        {
            PaintSwitches untiled;
            untiled.fillTiles = false;
            untiled.throughMask = false;
            const PaintSwitches::Use use(untiled);
            whole = painted(&figure, Setup(setup));
        }
        // A pixel no edge passes through has the colour of its neighbours
        // in the whole region's picture (a hatch's lines apart).
        int worst = 0, offEdges = 0;
        const int levels = style == 4 ? 1 : 0;
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x) {
                const QRgb a = tiles.pixel(x, y), b = whole.pixel(x, y);
                const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                        std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
                worst = std::max(worst, d);
                if (d <= levels)
                    continue;
                bool edge = false;
                for (int dy = -1; dy <= 1 && !edge; ++dy)
                    for (int dx = -1; dx <= 1 && !edge; ++dx)
                        edge = whole.valid(x + dx, y + dy) && whole.pixel(x + dx, y + dy) != b;
                offEdges += !edge;
            }
        // A few where an edge runs along a pixel's border, and beside a
        // hatch's lines at a large scale (hundreds of the 768,000, where a
        // misplaced tile differs in thousands).
        QVERIFY2(offEdges <= 1000, qPrintable(QStringLiteral("seed %1: %2 pixels off the edges").arg(seed).arg(offEdges)));
        QVERIFY2(worst <= 12, qPrintable(QStringLiteral("seed %1: %2 levels apart").arg(seed).arg(worst)));
        QImage blankPage(whole.size(), whole.format());
        blankPage.fill(QColor(250, 246, 235));
        QVERIFY(whole != blankPage);
    }
}

void TestLongSegments::brushStripsPaintAsOneThread_data()
{
    // strips: 1 they must run, 0 they must not, -1 either.
    QTest::addColumn<int>("figure");
    QTest::addColumn<int>("setup");
    QTest::addColumn<bool>("pixmap");
    QTest::addColumn<int>("strips");
    const char *figures[] = {"jumping", "mixed widths", "degenerate", "near thin lines",
                             "degenerate within reach"};
    for (int figure = 0; figure < kBrushFigures; ++figure) {
        for (int setup = 0; setup < kSetups + 2; ++setup) {
            const bool pixmap = setup >= kSetups;
            const Setup s = pixmap ? (setup == kSetups ? Setup::Plain : Setup::Clipped) : Setup(setup);
            // A clip off whole pixels (the window's) and thin lines keep
            // to one thread; a small scale makes most pieces thin lines.
            int strips = s == Setup::Window ? 0 : 1;
            if (BrushFigure(figure) == BrushFigure::NearThinLines)
                strips = s == Setup::Large ? -1 : 0;
            // Pieces reaching millions of device pixels off are filled
            // whole, on one thread (but for the smallest scale's).
            else if (BrushFigure(figure) == BrushFigure::Degenerate)
                strips = s == Setup::Small ? -1 : 0;
            else if (s == Setup::Small)
                strips = -1;
            QTest::addRow("%s, %s setup %d", figures[figure], pixmap ? "pixmap," : "image,", int(s))
                << figure << int(s) << pixmap << strips;
        }
    }
}

void TestLongSegments::brushStripsPaintAsOneThread()
{
    // Strips of rows painted on threads of their own, each over the same
    // pixels, blend every pixel as one thread does: two generated figures
    // (see-through ones overlapping) under each painter, on an image and on
    // a pixmap, the same pixels with strips on and off.
    QFETCH(int, figure);
    QFETCH(int, setup);
    QFETCH(bool, pixmap);
    QFETCH(int, strips);
    const QSize size(1200, 640);
    const auto paint = [&](QPaintDevice *device, const QList<BrushPen *> &brushes) {
        QPainter p(device);
        prepare(p, Setup(setup));
        for (BrushPen *brush : brushes)
            brush->toDraw(&p, nullptr);
    };
    const auto drawn = [&](const QList<BrushPen *> &brushes) {
        if (pixmap) {
            QPixmap page(size);
            page.fill(QColor(250, 246, 235));
            paint(&page, brushes);
            return page.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        }
        QImage page(size, QImage::Format_ARGB32_Premultiplied);
        page.fill(QColor(250, 246, 235));
        paint(&page, brushes);
        return page;
    };
    for (int seed = 1; seed <= 2; ++seed) {
        QRandomGenerator random(quint32(seed * 104729 + figure * 31 + setup + 7 * pixmap));
        std::unique_ptr<BrushPen> first = generatedBrush(random, BrushFigure(figure));
        std::unique_ptr<BrushPen> second = generatedBrush(random, BrushFigure(figure));
        const QList<BrushPen *> brushes{first.get(), second.get()};
        const quint64 before = RowBands::stripsOffThread();
        const QImage shared = drawn(brushes);
        const quint64 offThread = RowBands::stripsOffThread() - before;
        QImage one;
        {
            StripsOff off;
            one = drawn(brushes);
        }
        QCOMPARE(RowBands::stripsOffThread() - before, offThread);
        const QString where = QStringLiteral("seed %1, %2 strips off the calling thread").arg(seed).arg(offThread);
        QVERIFY2(shared == one, qPrintable(where));
        // Strips really ran, on more than one thread (the calling thread
        // paints one of them), where they should.
        if (strips == 1 && QThread::idealThreadCount() > 1)
            QVERIFY2(offThread > 0, qPrintable(where));
        if (strips == 0)
            QVERIFY2(offThread == 0, qPrintable(where));
        QImage blankPage(size, one.format());
        blankPage.fill(QColor(250, 246, 235));
        QVERIFY2(one != blankPage, qPrintable(where));
    }
}

void TestLongSegments::brushStripsOnlyWhereAllPiecesBand_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("far");
    QTest::addColumn<bool>("strips");
    // A piece reaching past some four million device pixels is filled
    // whole, not in bands: at five times the board's scale a point a
    // million pixels off reaches that far.
    QTest::newRow("scale 5, points a million off") << 5.0 << 1e6 << false;
    QTest::newRow("scale 1, points ten million off") << 1.0 << 1e7 << false;
    QTest::newRow("scale 1, points a million off") << 1.0 << 1e6 << true;
    QTest::newRow("scale 5, no point off") << 5.0 << 0.0 << true;
}

void TestLongSegments::brushStripsOnlyWhereAllPiecesBand()
{
    // A writing brush whose pieces cannot all be banded is painted on one
    // thread: a piece filled whole fills its one outline, which the
    // painting library writes into on its first fill, so strips filling it
    // at once would race (a thread sanitiser build reports it). Where every
    // piece bands, strips run. Either way the picture is one thread's.
    QFETCH(double, scale);
    QFETCH(double, far);
    QFETCH(bool, strips);
    QRandomGenerator random(quint32(scale * 1000 + std::log10(far + 1)));
    BrushPen brush(QColor(30, 90, 200, 128), 8);
    const QList<QPointF> points = generatedPoints(random, 700, true);
    for (int i = 0; i < points.size(); ++i)
        brush.MustAddPoint(far > 0 && i % 40 == 20 ? points.at(i) + QPointF(far, far / 3) : points.at(i));
    const QSize size(1200, 640);
    const auto drawn = [&] {
        QImage page(size, QImage::Format_ARGB32_Premultiplied);
        page.fill(QColor(250, 246, 235));
        QPainter p(&page);
        p.translate(600, 320);
        p.scale(scale, scale);
        p.translate(-600, -320);
        brush.toDraw(&p, nullptr);
        return page;
    };
    const quint64 before = RowBands::stripsOffThread();
    const QImage shared = drawn();
    const quint64 offThread = RowBands::stripsOffThread() - before;
    QImage one;
    {
        StripsOff off;
        one = drawn();
    }
    QCOMPARE(shared, one);
    if (!strips)
        QCOMPARE(offThread, quint64(0));
    else if (QThread::idealThreadCount() > 1)
        QVERIFY(offThread > 0);
    QImage blankPage(size, one.format());
    blankPage.fill(QColor(250, 246, 235));
    QVERIFY(one != blankPage);
}

QTEST_MAIN(TestLongSegments)
#include "tst_longsegments.moc"
