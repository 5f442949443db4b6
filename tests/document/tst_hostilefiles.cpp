// Hostile and damaged files, each small and made here from the program's own
// writer with one value changed, opened by the readers in a child process
// under a time and memory bound. A file that opens is also painted on a
// board-sized canvas inside the same bound.
#include "DocTestPages.h"
#include "SampleFigures.h"
#include "tests/common/DrawCostLessons.h"

#include "document/CFileOpen.h"
#include "document/CFileSave.h"
#include "document/DocStream.h"
#include "document/OrnamentationFigure.h"
#include "document/TPageAttrList.h"
#include "instruments/InstrumentKinds.h"
#include "instruments/Tables.h"
#include "services/TkbNowSystemConfig.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QtEndian>
#include <QtTest>

#include <algorithm>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define LUMENTA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMENTA_ASAN 1
#endif
#endif

namespace {

constexpr qint64 kMemoryBound = 512ll << 20;
// Processor time, so that a loaded machine does not fail the test; the wall
// clock only stops a child that hangs.
constexpr double kTimeBoundSeconds = 2.0;
constexpr int kWallBackstopMs = 20000;

QByteArray be(double v)
{
    QByteArray out(8, '\0');
    qToBigEndian(v, out.data());
    return out;
}

QByteArray be32(qint32 v)
{
    QByteArray out(4, '\0');
    qToBigEndian(v, out.data());
    return out;
}

// Replaces the first occurrence of `from` after `after`; empty when absent,
// so that a fixture that no longer finds its value fails loudly.
QByteArray patched(const QByteArray &bytes, const QByteArray &from, const QByteArray &to, qsizetype after = 0)
{
    const qsizetype at = bytes.indexOf(from, after);
    if (at < 0)
        return QByteArray();
    QByteArray out = bytes;
    out.replace(at, from.size(), to);
    return out;
}

QByteArray objectBytes(FigureContainer *fc)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const bool written = CFileSave::writeObject(&buffer, fc);
    delete fc;
    return written ? bytes : QByteArray();
}

using DrawCost::lessonBytes;
using DrawCost::lessonWith;
using DrawCost::pageWith;
using DrawCost::placed;
using DrawCost::chartSquashedFlat;
using DrawCost::farPlaneShape;
using DrawCost::farStraightLines;
using DrawCost::groupOfCrossingStrokes;
using DrawCost::jumpingStroke;
using DrawCost::lessonWithAll;
using DrawCost::tableOfUncoveredText;

Symbol *symbol(const QString &text, double points)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(points);
    return new Symbol(text, Qt::darkBlue, Qt::yellow, font, 40, 50);
}

RowBrush *rowBrush(int colours, int width, int points)
{
    QList<QColor> list;
    for (int i = 0; i < colours; ++i)
        list << QColor::fromHsv((i * 37) % 360, 200, 200);
    auto *brush = new RowBrush(list, width);
    brush->toDraw_MouseDown(nullptr, QPointF(0, 0));
    for (int i = 1; i < points; ++i)
        brush->toDraw_MouseMove(nullptr, QPointF(i * 7 % 1900, 300 + (i * 13) % 500), nullptr);
    brush->toDraw_MouseUp(nullptr, QPointF(1, 1));
    return brush;
}

Pencil *pencilThrough(const QList<QPointF> &points, int width)
{
    return DocTest::makePencil(points, Qt::black, width);
}

// A gradient fill with a style and stop count no other record shares.
void gradient(CFillAttributeClass *fill)
{
    fill->setFillStyle(4);
    QList<QColor> colours{Qt::red, Qt::green, Qt::blue};
    QList<float> positions{0.0f, 0.5f, 1.0f};
    fill->setGradientFillAttri(6, &colours, &positions, 3);
}
const QByteArray kGradientHead = be32(6) + be32(3);

void paintPages(TPageAttrList &doc)
{
    QImage board(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&board);
    for (int i = 0; i < doc.getCount(); ++i) {
        board.fill(Qt::white);
        for (FigureContainer *fc : *doc.getPageAttr(i)->getFCList())
            fc->toDraw(&painter, true, nullptr);
    }
}

// Runs in the child: reads (and paints what opened); the exit code tells
// which. Fonts and the offscreen platform are already set up by the parent.
[[noreturn]] void readInChild(const QByteArray &bytes, bool lesson)
{
#ifndef LUMENTA_ASAN
    long pages = 0;
    if (FILE *statm = fopen("/proc/self/statm", "r")) {
        if (fscanf(statm, "%ld", &pages) != 1)
            pages = 0;
        fclose(statm);
    }
    const rlim_t limit = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + rlim_t(kMemoryBound);
    struct rlimit bound = {limit, limit};
    setrlimit(RLIMIT_AS, &bound);
#endif
    alarm(kWallBackstopMs / 1000 + 5);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    bool opened = false;
    if (lesson) {
        TPageAttrList doc;
        opened = CFileOpen::readDocument(&buffer, &doc, nullptr);
        if (opened)
            paintPages(doc);
    } else {
        FigureContainer *fc = CFileOpen::readObject(&buffer);
        opened = fc != nullptr;
        if (fc) {
            TPageAttrList doc;
            doc.AddPage(pageWith(fc));
            paintPages(doc);
        }
    }
    _exit(opened ? 10 : 20);
}

} // namespace

class TestHostileFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void openUnderBounds_data();
    void openUnderBounds();
    void readerBoundsHoldOnTheirEdges();
};

void TestHostileFiles::initTestCase()
{
    // Tables are instruments: their records are read once their kind is known.
    registerInstrumentKinds();
    // Warm the font database up in the parent, so that children only read.
    QPainterPath p;
    p.addText(QPointF(), QFont(QStringLiteral("DejaVu Sans")), QStringLiteral("W"));
    QVERIFY(!p.isEmpty());
}

void TestHostileFiles::openUnderBounds_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("lesson");
    QTest::addColumn<bool>("opens");

    auto row = [](const char *name, const QByteArray &bytes, bool lesson, bool opens) {
        QTest::newRow(name) << bytes << lesson << opens;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();

    // What the writer makes opens: the fixtures below differ from these only
    // in the value they change.
    row("lesson as written", lessonBytes(DocTest::makeLessonPage(4)), true, true);
    row("object as written", objectBytes(placed(DocTest::sampleFigure(25))), false, true);

    // A symbol's stored font is bounded like every other stored value.
    const QByteArray sym = objectBytes(placed(symbol(QStringLiteral("A"), 11.5)));
    row("symbol point size huge", patched(sym, be(11.5), be(1e9)), false, false);
    row("symbol point size not a number", patched(sym, be(11.5), be(nan)), false, false);
    const QByteArray symLesson = lessonWith(placed(symbol(QStringLiteral("A"), 11.5)));
    row("symbol point size huge in a lesson", patched(symLesson, be(11.5), be(1e9)), true, false);
    {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(37);
        auto *s = new Symbol(QStringLiteral("B"), Qt::red, Qt::red, font, 0, 0);
        const QByteArray bytes = objectBytes(placed(s));
        row("symbol pixel size huge", patched(bytes, be32(37), be32(5000000)), false, false);
        row("symbol pixel size negative", patched(bytes, be32(37), be32(-16711680)), false, false);
    }
    // Measuring a big but sane symbol costs neither gigabytes nor seconds.
    row("symbol of 8 letters at 900 pt", objectBytes(placed(symbol(QString(8, QLatin1Char('W')), 900))),
        false, true);
    row("symbol longer than any symbol", objectBytes(placed(symbol(QString(33, QLatin1Char('W')), 12))), false,
        false);

    // A decorative figure repeats its text once per stored glyph width along
    // each side. A font whose letter spacing piles the letters up (no tool
    // sets one) stacked a long run's every copy in view, each painted at full
    // size: 1,849 copies of "@" at 224 pt a side took 11.9 s a draw.
    {
        auto decorated = [](qreal percent, int stretch = 0) {
            QFont font(QStringLiteral("DejaVu Sans"));
            font.setPointSize(224);
            if (percent > 0)
                font.setLetterSpacing(QFont::PercentageSpacing, percent);
            if (stretch > 0)
                font.setStretch(stretch);
            auto *r = new OrnamentationRectangle(QStringLiteral("@"), QColor(200, 40, 40), font);
            r->toDraw_MouseDown(nullptr, QPointF(6, 35));
            r->toDraw_MouseMove(nullptr, QPointF(1700, 1000), nullptr);
            r->toDraw_MouseUp(nullptr, QPointF(1700, 1000));
            const QByteArray written = lessonWith(placed(r));
            // The glyph as thin as the reader takes it: as many copies a side
            // as the side has pixels.
            return patched(written, be(r->getGlyphWidth()), be(1.0));
        };
        row("decorative rectangle whose font piles its letters up", decorated(0.125), true, false);
        row("decorative rectangle of a pixel's glyph width paints in time", decorated(0), true, true);
        row("decorative rectangle whose letters close up to a quarter paints in time",
            decorated(DocStream::MinFontSpacingPercent), true, true);
        // So does a font squeezed to a sliver of its width (no font style is
        // narrower than ultra-condensed): 331 copies of "@" at 304 pt a side
        // took 1.2 s a draw.
        row("decorative rectangle whose font is squeezed to a sliver", decorated(0, 1), true, false);
        row("decorative rectangle in an ultra-condensed font paints in time",
            decorated(0, DocStream::MinFontStretch), true, true);
    }
    // A decorative rectangle turned on the page clips each run to its side
    // as a slanted outline, which the painter filled at a cost growing with
    // the side's whole length: a side half a million pixels long crossing the
    // board took most of a second a draw for the few hundred copies in view.
    {
        auto turned = [](float angle, const QString &text = QStringLiteral("B")) {
            QFont font(QStringLiteral("DejaVu Sans"));
            font.setPointSize(14);
            auto *r = new OrnamentationRectangle(text, QColor(60, 60, 60), font);
            r->toDraw_MouseDown(nullptr, QPointF(960 - 499000, 500));
            r->toDraw_MouseMove(nullptr, QPointF(960 + 499000, 580), nullptr);
            r->toDraw_MouseUp(nullptr, QPointF(960 + 499000, 580));
            r->toRotate(angle, QPointF(960, 540));
            return placed(r);
        };
        TPageAttr *page = pageWith(turned(0.4f));
        page->getFCList()->append(turned(1.2f));
        page->getFCList()->append(turned(-0.9f));
        row("decorative rectangles turned across the board paint in time", lessonBytes(page), true, true);
        // Turned past a quarter, such a rectangle once got a frame mirrored
        // off it, half a million pixels further out: its lesson, written by
        // the program itself, did not open again.
        TPageAttr *far = pageWith(turned(2.0f));
        far->getFCList()->append(turned(-2.5f));
        far->getFCList()->append(turned(3.1f));
        row("decorative rectangles turned past a quarter across the board reopen", lessonBytes(far), true, true);
        // Right-to-left letters are clipped alike.
        const QString hebrew = QStringLiteral("\u05d0");
        TPageAttr *rtl = pageWith(turned(0.4f, hebrew));
        rtl->getFCList()->append(turned(1.2f, hebrew));
        rtl->getFCList()->append(turned(-0.9f, hebrew));
        row("right-to-left decorative rectangles turned across the board paint in time", lessonBytes(rtl), true,
            true);
        // A letter no installed font has sent the painter looking through
        // every font for each copy: laid out whole, a side of 100,000 copies
        // took half a second a draw (the object reader's fuzzer found one).
        // Such a side is drawn from the copies that show, as other texts are.
        {
            const QString mandaic = QStringLiteral("\u0842");
            const float turns[] = {0.4f, 1.2f, -0.9f, 0.0f, 0.7f, -0.3f, 2.0f, -1.4f};
            TPageAttr *unknown = pageWith(turned(turns[0], mandaic));
            for (int i = 1; i < 8; ++i)
                unknown->getFCList()->append(turned(turns[i], mandaic));
            QFont font(QStringLiteral("DejaVu Sans"));
            font.setPointSize(14);
            // The missing letter's box is as wide as it is high: the stored
            // width comes just before the height.
            const OrnamentationRectangle probe(mandaic, Qt::black, font);
            const QByteArray glyph = be(probe.getGlyphWidth()) + be(probe.getGlyphHeight());
            // As many copies a side as the reader takes.
            QByteArray bytes = lessonBytes(unknown);
            int thinned = 0;
            for (qsizetype at = bytes.indexOf(glyph); at >= 0; at = bytes.indexOf(glyph, at + 16), ++thinned)
                bytes.replace(at, 8, be(1.0));
            row("decorative rectangles of a letter no font has, turned across the board, paint in time",
                thinned == 8 ? bytes : QByteArray(), true, true);
        }
        // So are texts of length variants, of which the painter draws one piece.
        const QString variants = QStringLiteral("BB\u009cB");
        TPageAttr *pieces = pageWith(turned(0.4f, variants));
        pieces->getFCList()->append(turned(1.2f, variants));
        pieces->getFCList()->append(turned(-0.9f, variants));
        row("decorative rectangles of length variants turned across the board paint in time", lessonBytes(pieces),
            true, true);
    }

    // The row brush: width, colour count and colour count x points.
    const QByteArray brush = objectBytes(placed(rowBrush(3, 977, 6)));
    row("row brush width overflows", patched(brush, be32(977) + be32(3), be32(0x40000000) + be32(3)), false, false);
    row("row brush negative width", patched(brush, be32(977) + be32(3), be32(-5) + be32(3)), false, false);
    row("row brush with more colours than any bar", objectBytes(placed(rowBrush(17, 4, 4))), false, false);
    row("row brush of 16 colours x 62,501 points", objectBytes(placed(rowBrush(16, 2, 62501))), false, false);
    row("row brush at every bound paints in time", lessonWith(placed(rowBrush(16, 1000, 40))), true, true);

    // What the reader accepts paints a board-sized page in time, however far
    // off the board its points lie and however wide and many-coloured its
    // strokes: each of these once took seconds a draw. (The row brush at the
    // reader's limit, 62,500 points, is in the drawing-cost benchmark.)
    row("pencil through a point far off the board paints in time", DrawCost::lessonWith(DrawCost::farPencil()),
        true, true);
    row("fountain pen through a point far off the board paints in time",
        DrawCost::lessonWith(DrawCost::farFountainPen()), true, true);
    row("row pen through a point far off the board paints in time", DrawCost::lessonWith(DrawCost::farRowPen()),
        true, true);
    row("elastic line through a point far off the board paints in time",
        DrawCost::lessonWith(DrawCost::farElasticLine()), true, true);
    row("fill figure through a point far off the board paints in time", DrawCost::lessonWith(DrawCost::farFill()),
        true, true);
    row("row brush of 3 points x 16 colours at the widest pen paints in time",
        DrawCost::lessonWith(DrawCost::widestRowBrush()), true, true);
    row("row brush scribble of 4,000 points x 16 colours paints in time",
        DrawCost::lessonWith(DrawCost::scribbledRowBrush(4000, 8)), true, true);

    // Tables: no tool makes more rows or columns than the table bar offers,
    // and a grid of 300 x 300 cells took seconds a draw. A record claiming
    // more, its cell count agreeing, is damaged; the largest grid a tool
    // makes opens and paints in time.
    {
        const int most = TkbNowSystemConfig::MaxTableSide;
        auto grid = [most]() {
            auto *t = new Tables(Qt::black, 2, most, most);
            t->toDraw_MouseDown(nullptr, QPointF(100, 100));
            t->toDraw_MouseMove(nullptr, QPointF(1800, 1000), nullptr);
            t->toDraw_MouseUp(nullptr, QPointF(1800, 1000));
            return placed(t);
        };
        const QByteArray sides = be32(most) + be32(most);
        const QByteArray table = lessonWith(grid());
        row("table as large as the table bar offers paints in time", table, true, true);
        row("table of 40 x 10 cells, more rows than any bar", patched(table, sides, be32(2 * most) + be32(most / 2)),
            true, false);
        row("table of 1 x 400 cells, more columns than any bar", patched(table, sides, be32(1) + be32(most * most)),
            true, false);
        row("table object of 400 x 1 cells", patched(objectBytes(grid()), sides, be32(most * most) + be32(1)), false,
            false);
    }

    // Versions: the link fields' version code and the picture record round them.
    const QByteArray lesson = lessonWith(DocTest::makeLine(10, 10));
    const QByteArray version = be(DocStream::FormatVersion);
    const qsizetype afterMagic = 4 + 26;
    row("lesson version infinite", patched(lesson, version, be(inf), afterMagic), true, false);
    row("lesson version beyond float", patched(lesson, version, be(1e39), afterMagic), true, false);
    row("lesson version not a number", patched(lesson, version, be(nan), afterMagic), true, false);
    row("lesson version negative", patched(lesson, version, be(-4.62), afterMagic), true, false);
    const QByteArray picture = objectBytes(placed(DocTest::sampleFigure(24)));
    row("picture object version beyond float", patched(picture, version, be(1e39)), false, false);
    row("picture object version zero", patched(picture, version, be(0)), false, false);

    // Coordinates, sizes, widths and angles.
    const QList<QPointF> path{QPointF(12.25, 40), QPointF(60, 41), QPointF(90, 80)};
    const QByteArray stroke = lessonWith(placed(pencilThrough(path, 6)));
    row("stroke point not a number", patched(stroke, be(12.25), be(nan)), true, false);
    row("stroke point infinite", patched(stroke, be(12.25), be(-inf)), true, false);
    row("stroke point beyond any board", patched(stroke, be(12.25), be(3e7)), true, false);
    row("stroke point at the coordinate bound paints in time",
        patched(stroke, be(12.25), be(-DocStream::MaxStoredReal)), true, true);
    {
        auto *line = new StraightLine(Qt::red, 5, 2, 6, QStringLiteral("cm"), 1, true, 0);
        line->toDraw_MouseDown(nullptr, QPointF(12.25, 40));
        line->toDraw_MouseMove(nullptr, QPointF(300, 200), nullptr);
        const QByteArray bytes = objectBytes(placed(line));
        row("arrow-capped line point not a number", patched(bytes, be(12.25), be(nan)), false, false);
        // The readout beside the line: its unit name and decimal places.
        const qsizetype unit = bytes.indexOf(QByteArray::fromHex("00000004") + QByteArray("\0c\0m", 4));
        row("line readout with a billion decimals",
            unit < 0 ? QByteArray() : patched(bytes, be32(1), be32(1000000000), unit + 8), false, false);
        auto *named = new StraightLine(Qt::red, 5, 0, 0, QString(33, QLatin1Char('m')), 1, true, 0);
        named->toDraw_MouseDown(nullptr, QPointF(1, 1));
        named->toDraw_MouseMove(nullptr, QPointF(90, 9), nullptr);
        row("line unit longer than any unit", objectBytes(placed(named)), false, false);
    }
    const QByteArray wide = lessonWith(placed(pencilThrough(path, 977)));
    row("pen width huge", patched(wide, be32(977), be32(3000000)), true, false);
    row("widest pen over the widest board paints in time",
        patched(patched(wide, be32(977), be32(DocStream::MaxPenWidth)), be(12.25), be(-DocStream::MaxStoredReal)),
        true, true);
    {
        auto *pen = new Pen(Qt::blue, 9);
        pen->toDraw_MouseDown(nullptr, QPointF(10, 10));
        for (int i = 1; i < 6; ++i)
            pen->toDraw_MouseMove(nullptr, QPointF(10 + 30 * i, 10 + 5 * i), nullptr);
        pen->toDraw_MouseUp(nullptr, QPointF(0, 0));
        const QList<float> widths = pen->getSegmentWidths();
        const QByteArray bytes = objectBytes(placed(pen));
        row("fountain pen segment width huge",
            widths.isEmpty() ? QByteArray() : patched(bytes, be(widths.last()), be(1e6)), false, false);
    }
    const QByteArray framed = objectBytes(placed(DocTest::sampleFigure(24)));
    row("picture frame scale infinite", patched(framed, be(-1.0), be(inf)), false, false);
    row("picture frame drawn beyond any board", patched(framed, be(-1.0), be(-9e5)), false, false);

    // A reader's false ends the read: a negative gradient-stop count in a
    // page's fill, in a page log's fill record and in a container's figure.
    auto *filledPage = new TPageAttr(Qt::white);
    {
        CFillAttributeClass fill(false);
        gradient(&fill);
        filledPage->toSetFillAttri(&fill);
    }
    const QByteArray negative = be32(6) + be32(-2);
    row("page fill with a negative stop count", patched(lessonBytes(filledPage), kGradientHead, negative), true,
        false);
    auto *loggedPage = new TPageAttr(Qt::white);
    {
        CFillAttributeClass fill(false);
        gradient(&fill);
        loggedPage->getPlayWorkList()->append(new CWorkPageFill(&fill));
    }
    row("page log fill with a negative stop count", patched(lessonBytes(loggedPage), kGradientHead, negative), true,
        false);
    {
        QPainterPath region;
        region.addRect(QRectF(0, 0, 30, 30));
        CFillAttributeClass fill(false);
        gradient(&fill);
        const QByteArray bytes = lessonWith(placed(new FillFigure(region, &fill)));
        row("figure fill with a negative stop count", patched(bytes, kGradientHead, negative), true, false);
        row("figure fill with an oversized stop count", patched(bytes, kGradientHead, be32(6) + be32(100000)),
            true, false);
    }

    // Strokes of the kinds drawn through the painting library cost by the
    // ink they lay: the readers take none wider than a tool makes, and one
    // as wide through thousands of points jumping across the board paints
    // without antialiasing, in time.
    for (const char *kind : {"row pen", "elastic line", "fountain pen", "writing brush"}) {
        const QString k = QString::fromLatin1(kind);
        row(qPrintable(k + QStringLiteral(" as wide as a tool makes, 2,000 points jumping across the board")),
            lessonWith(jumpingStroke(k, 2000, FreehandPen::MaxToolWidth)), true, true);
        row(qPrintable(k + QStringLiteral(" a pixel wider than any tool makes")),
            lessonWith(jumpingStroke(k, 20, FreehandPen::MaxToolWidth + 1)), true, false);
        row(qPrintable(k + QStringLiteral(" 1000 pixels wide, points jumping across the board")),
            lessonWith(jumpingStroke(k, 2000, 1000)), true, false);
    }
    row("fill figure through points jumping across the board paints in time",
        lessonWith(jumpingStroke(QStringLiteral("fill figure"), 2000, 0)), true, true);
    row("fill figure through 2,000 short zigzag edges paints in time", lessonWith(DrawCost::zigzagFill(2000)), true,
        true);
    {
        // A segment (or piece) is widest on a stroke of width 1 rescaled to
        // the widest tool width: that opens, anything wider does not.
        auto *pen = new Pen(Qt::blue, 1);
        pen->toDraw_MouseDown(nullptr, QPointF(10, 10));
        for (int i = 1; i < 6; ++i)
            pen->toDraw_MouseMove(nullptr, QPointF(10 + i, 10), nullptr);
        pen->toDraw_MouseUp(nullptr, QPointF(16, 10));
        pen->setPenWidth(FreehandPen::MaxToolWidth);
        const QByteArray penBytes = lessonWith(placed(pen));
        row("fountain pen rescaled to the widest tool width", penBytes, true, true);
        row("fountain pen segment wider than rescaling makes",
            patched(penBytes, be(Pen::MaxSegmentWidth), be(Pen::MaxSegmentWidth + 0.5)), true, false);
        auto *brush = new BrushPen(Qt::blue, 1);
        brush->toDraw_MouseDown(nullptr, QPointF(10, 10));
        for (int i = 1; i < 14; ++i)
            brush->toDraw_MouseMove(nullptr, QPointF(10, 10), nullptr);
        brush->toDraw_MouseUp(nullptr, QPointF(10, 10));
        brush->setPenWidth(FreehandPen::MaxToolWidth);
        const QList<float> pieces = brush->getPieceWidths();
        const float widest = pieces.isEmpty() ? 0 : *std::max_element(pieces.cbegin(), pieces.cend());
        const QByteArray brushBytes = lessonWith(placed(brush));
        row("writing brush rescaled to the widest tool width", brushBytes, true, true);
        row("writing brush piece wider than rescaling makes",
            widest < BrushPen::MaxPieceWidth * 0.9f
                ? QByteArray()
                : patched(brushBytes, be(widest), be(BrushPen::MaxPieceWidth + 0.5)),
            true, false);
    }
    // What a tool can make, or moving and scaling can, that reaches far off
    // the board or piles up in one place, paints in time.
    row("40 straight lines 1000 pixels wide to a far point paint in time",
        lessonWithAll(farStraightLines(40, 1000)), true, true);
    for (int style = 31; style <= 45; ++style)
        row(qPrintable(QStringLiteral("plane shape %1 to a far point paints in time").arg(style)),
            lessonWith(farPlaneShape(style, FreehandPen::MaxToolWidth)), true, true);
    row("chart of 100,000 ticks squashed flat paints in time", lessonWith(chartSquashedFlat()), true, true);
    // Cells of text no font has, as long as the old page budget for laying
    // out text let open and longer: what text costs refuses nothing.
    row("table of 400 cells of 1,600 letters no font has paints in time", lessonWith(tableOfUncoveredText(1600)),
        true, true);
    row("table of 400 cells of 2,000 letters no font has opens and paints in time",
        lessonWith(tableOfUncoveredText(2000)), true, true);
    row("group of 2,000 thin strokes crossing the board paints in time", lessonWith(groupOfCrossingStrokes(2000)),
        true, true);
    row("group of 2,000 strokes of 20 points jumping across the board paints in time",
        lessonWith(DrawCost::groupOfJumpingStrokes(2000)), true, true);
}

void TestHostileFiles::openUnderBounds()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, lesson);
    QFETCH(bool, opens);
    QVERIFY2(!bytes.isEmpty(), "the fixture no longer finds the value it changes");
    QVERIFY2(bytes.size() < (2 << 20), "fixtures stay small");

    QElapsedTimer clock;
    clock.start();
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0)
        readInChild(bytes, lesson);
    int status = 0;
    struct rusage usage = {};
    pid_t done = 0;
    while ((done = wait4(child, &status, WNOHANG, &usage)) == 0 && clock.elapsed() < kWallBackstopMs)
        usleep(2000);
    if (done == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        QFAIL(qPrintable(QStringLiteral("still reading or painting after %1 ms").arg(kWallBackstopMs)));
    }
    const double cpu = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    QVERIFY2(cpu < kTimeBoundSeconds, qPrintable(QStringLiteral("%1 s of processor time").arg(cpu)));
    QVERIFY2(WIFEXITED(status),
             qPrintable(QStringLiteral("the reader died with signal %1").arg(WTERMSIG(status))));
    QVERIFY2(WEXITSTATUS(status) == 10 || WEXITSTATUS(status) == 20,
             qPrintable(QStringLiteral("the reader ended with %1").arg(WEXITSTATUS(status))));
    QCOMPARE(WEXITSTATUS(status) == 10, opens);
}

void TestHostileFiles::readerBoundsHoldOnTheirEdges()
{
    // The checks sit exactly on the bounds: the largest sane values pass.
    QVERIFY(DocStream::saneReal(DocStream::MaxStoredReal));
    QVERIFY(DocStream::saneReal(-DocStream::MaxStoredReal));
    QVERIFY(!DocStream::saneReal(std::nextafter(DocStream::MaxStoredReal, 1e300)));
    QVERIFY(DocStream::saneVersion(DocStream::FormatVersion));
    QVERIFY(!DocStream::saneVersion(0.0));
    QCOMPARE(DocStream::versionCode100(std::numeric_limits<float>::infinity()), 0);
    QCOMPARE(DocStream::versionCode100(DocStream::FormatVersion), 462);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(DocStream::MaxFontSize);
    QVERIFY(DocStream::saneFont(font));
    font.setPointSizeF(DocStream::MaxFontSize + 1);
    QVERIFY(!DocStream::saneFont(font));
    font.setPointSize(12);
    font.setLetterSpacing(QFont::AbsoluteSpacing, DocStream::MaxFontSpacing * 2);
    QVERIFY(!DocStream::saneFont(font));
    // Letters pulled together: a quarter of their advance, or back by the
    // font's size, at the most.
    font.setLetterSpacing(QFont::PercentageSpacing, DocStream::MinFontSpacingPercent);
    QVERIFY(DocStream::saneFont(font));
    font.setLetterSpacing(QFont::PercentageSpacing, std::nextafter(DocStream::MinFontSpacingPercent, 0.0));
    QVERIFY(!DocStream::saneFont(font));
    font.setLetterSpacing(QFont::PercentageSpacing, 0);
    QVERIFY(DocStream::saneFont(font));
    font.setLetterSpacing(QFont::AbsoluteSpacing, -12);
    QVERIFY(DocStream::saneFont(font));
    font.setLetterSpacing(QFont::AbsoluteSpacing, -12.5);
    QVERIFY(!DocStream::saneFont(font));
    // Stretched no narrower than ultra-condensed; 0 is any stretch.
    font = QFont(QStringLiteral("DejaVu Sans"));
    for (int stretch : {0, DocStream::MinFontStretch, 100, 4000})
        QVERIFY2(DocStream::saneFont((font.setStretch(stretch), font)), qPrintable(QString::number(stretch)));
    for (int stretch : {1, DocStream::MinFontStretch - 1, 4001})
        QVERIFY2(!DocStream::saneFont((font.setStretch(stretch), font)), qPrintable(QString::number(stretch)));
}

QTEST_MAIN(TestHostileFiles)
#include "tst_hostilefiles.moc"
