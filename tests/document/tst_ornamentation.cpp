/*
 * Checks the figures that draw a text repeated along a line or around a rectangle: their measures,
 * mirroring, stretching, turning and erasing, and above all how their long runs are painted. The
 * main method is comparison: paintRun() draws a run with RepeatedRun::drawWhole and again with
 * RepeatedRun::draw under the same painter state, and the two images must agree in every pixel. A
 * second method puts TextCounter in place of the image; its engine adds up the characters handed
 * to it, which shows how much of a run was laid out. Runs travel through the data tables as
 * RunCase values.
 */
#include "document/OrnamentationFigure.h"
#include "document/RepeatedRun.h"
#include "tests/document/FigureTestUtil.h"

#include <QPaintEngine>
#include <QPainterPath>
#include <QRandomGenerator>
#include <numeric>
#include <QtMath>
#include <QtTest>

using namespace FigureTestUtil;

namespace {
QFont decoFont()
{
    QFont f("DejaVu Sans");
    f.setPointSize(10);
    return f;
}

// Makes a whole mouse stroke. The move is what gives the figure its size: with a press and a
// release alone the frame width stays 0, as clickWithoutDrag() checks. Being a template, it takes
// the figure classes as well as their common base.
template <typename T>
void drag(T &figure, QPointF from, QPointF to)
{
    figure.toDraw_MouseDown(nullptr, from);
    figure.toDraw_MouseMove(nullptr, to, nullptr);
    figure.toDraw_MouseUp(nullptr, to);
}

QImage render(BaseFigure &figure, int w = 300, int h = 300)
{
    QImage img = whiteCanvas(w, h);
    QPainter p(&img);
    figure.toDraw(&p, nullptr);
    p.end();
    return img;
}

// A paint device that counts the characters of the text it is asked to draw.
class TextCounter : public QPaintDevice
{
public:
    // Counts the text passed to the paint engine, whether or not it would land on the page or
    // inside a clip. That makes it a measure of work, which an image cannot give: text far outside
    // an image costs layout time and leaves no pixel.
    explicit TextCounter(QSize size) : m_engine(this), m_size(size) {}
    QPaintEngine *paintEngine() const override { return &m_engine; }
    qint64 characters() const { return m_engine.characters; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            // A fixed resolution, through which fonts sized in points are turned into pixels: 10
            // points are 10 * 96 / 72 = 13.3 pixels. The counts therefore do not depend on the
            // screen of the machine running the test.
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    struct Engine : QPaintEngine
    {
        // With all features claimed, the painter passes its work on instead of emulating parts of
        // it, and text arrives as text items, the one call that is counted.
        explicit Engine(TextCounter *) : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        // The lines under or through a text come as polygons; the engine's
        // own fallbacks for them call each other without end.
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath &) override {}
        void drawTextItem(const QPointF &, const QTextItem &item) override { characters += item.text().size(); }
        Type type() const override { return QPaintEngine::User; }
        qint64 characters = 0;
    };
    mutable Engine m_engine;
    QSize m_size;
};

// One case of a long run: the painter's transform and clip, the run's text,
// font and rectangle, and the canvas it lands on.
struct RunCase
{
    QString text;
    QFont font;
    QRect rect;
    int copies;
    // Maps the run's own coordinates, in which the rectangle is given, to the canvas. The tables
    // use it to slide a chosen stretch of a long run into view.
    QTransform transform;
    QRectF clip; // none when empty
    bool blank = false; // the run lies off the canvas
    // An image's painter takes the line's direction from the text; the
    // board's widgets lay lines out left to right.
    Qt::LayoutDirection direction = Qt::LayoutDirectionAuto;
};

// Both ways of painting a run start from this one state: antialiasing, pen, font, direction,
// transform and clip are set here, so a difference between two images of one case comes from
// `run`.
QImage paintRun(const RunCase &c, QSize canvas, OrnamentationFigure::RunPainter run)
{
    QImage img = whiteCanvas(canvas.width(), canvas.height());
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QBrush(QColor(30, 60, 200)), 1, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
    p.setFont(c.font);
    p.setLayoutDirection(c.direction);
    p.setTransform(c.transform);
    // The clip is set after the transform and is therefore in the run's coordinates. With the run
    // shifted by -6000, a clip from x = 6300 and 70 wide leaves the canvas columns 300 to 369.
    if (!c.clip.isEmpty())
        p.setClipRect(c.clip);
    run(&p, c.rect, c.text, c.copies);
    p.end();
    return img;
}

// Where two drawings differ, for the failure message.
QString firstDifference(const QImage &a, const QImage &b)
{
    // Counts over the whole image but keeps only the first place, row by row from the top. The
    // loops take their size from `a`, so both images must be of one size; equal images give 0 and
    // (-1, -1).
    int count = 0;
    QPoint first(-1, -1);
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                if (count++ == 0)
                    first = QPoint(x, y);
            }
    return QStringLiteral("%1 pixels differ, the first at (%2, %3)").arg(count).arg(first.x()).arg(first.y());
}

QFont pixelFont(int pixels)
{
    QFont f("DejaVu Sans");
    f.setPixelSize(pixels);
    return f;
}

QFont pointFont(qreal points, const char *family = "DejaVu Sans")
{
    QFont f(family);
    f.setPointSizeF(points);
    return f;
}

// The width the painter gives a whole run on the test canvas.
qreal runWidth(const QString &text, const QFont &font, int copies)
{
    // The image is only there to give the painter a device and its resolution. The 100 by 20
    // rectangle does not limit the result, as no wrapping is asked for: the rectangle returned
    // grows with the text. The whole run is laid out for this.
    QImage img(8, 8, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    p.setFont(font);
    return p.boundingRect(QRectF(0, 0, 100, 20), 0, text.repeated(copies)).width();
}
// The font of the decorative rectangles the object reader's fuzzer found:
// underlined, in a family no one has (the nearest one stands in).
QFont fuzzedFont()
{
    QFont f = pointFont(10, "DejaVu Sa");
    f.setUnderline(true);
    return f;
}

// The painter's transform that puts the point `fraction` of the way along
// the whole run at `x` on the canvas, 100 pixels down.
QTransform along(const RunCase &c, qreal fraction, qreal x)
{
    // The run starts at rect.x(), so the point lies at rect.x() + fraction * width, and the shift
    // takes that to x. With rect.x() = 20, a width of 400000, fraction 0.5 and x = 320, the shift
    // is 320 - 20 - 200000 = -199700, and 200020 lands on 320. The transform already in `c` is not
    // read, so a caller may overwrite it with the result.
    return QTransform::fromTranslate(x - c.rect.x() - fraction * runWidth(c.text, c.font, c.copies), 100);
}
} // namespace

Q_DECLARE_METATYPE(RunCase)

class TestOrnamentation : public QObject
{
    Q_OBJECT

private slots:
    void glyphMeasure();
    void clickWithoutDrag();
    void dragBackKeepsWidthAndSign();
    void lineRun();
    void rectangleRunsFollowMirroring_data();
    void rectangleRunsFollowMirroring();
    void extendRotateAndFrame();
    void drawingIgnoresAntiColour();
    void erasing();
    void runDrawsWhatTheWholeRunDraws_data();
    void runDrawsWhatTheWholeRunDraws();
    void keptRunsMakeWayForNewOnes();
    void figureDrawsWhatItsWholeRunsDraw_data();
    void figureDrawsWhatItsWholeRunsDraw();
    void longRunLaysOutOnlyWhatShows_data();
    void longRunLaysOutOnlyWhatShows();
    void generatedRightToLeftRunsDrawWhatTheWholeRunDraws();
    void runWithNoHeightLaysNothingOut_data();
    void runWithNoHeightLaysNothingOut();
};

void TestOrnamentation::glyphMeasure()
{
    // The measuring image starts black and the text is drawn in black, so every
    // string measures as an empty glyph: 1 + 10 each way.
    OrnamentationLine line("*", Qt::red, decoFont());
    QCOMPARE(line.getGlyphWidth(), 11.0f);
    QCOMPARE(line.getGlyphHeight(), 11.0f);
    // Three wide letters measure the same 11 as one star, for the reason given above: here the
    // measure does not grow with the text.
    OrnamentationRectangle rect("WWW", Qt::red, decoFont());
    QCOMPARE(rect.getGlyphWidth(), 11.0f);
    QCOMPARE(rect.getXScale(), 1.0f);
    QCOMPARE(rect.getYScale(), 1.0f);
    QVERIFY(OrnamentationLine().getEmpty());
}

void TestOrnamentation::clickWithoutDrag()
{
    OrnamentationLine line("*", Qt::red, decoFont());
    line.toDraw_MouseDown(nullptr, QPointF(100, 100));
    line.toDraw_MouseUp(nullptr, QPointF(100, 100));
    QCOMPARE(line.getFrameWidth(), 0.0f);
    QCOMPARE(inkCount(render(line)), 0);
    // A press and a release leave neither size nor ink, yet the figure does not count as empty, so
    // a blank picture must not be taken for an empty figure.
    QVERIFY(!line.getEmpty());
    OrnamentationRectangle rect("*", Qt::red, decoFont());
    rect.toDraw_MouseDown(nullptr, QPointF(100, 100));
    QCOMPARE(inkCount(render(rect)), 0);
}

void TestOrnamentation::dragBackKeepsWidthAndSign()
{
    OrnamentationRectangle rect("*", Qt::red, decoFont());
    rect.toDraw_MouseDown(nullptr, QPointF(100, 100));
    rect.toDraw_MouseMove(nullptr, QPointF(40, 160), nullptr);
    // Back at the starting column the horizontal distance is 0. Width 60 and scale -1 are kept
    // from the move before, while the height follows the new vertical distance of 80.
    rect.toDraw_MouseMove(nullptr, QPointF(100, 180), nullptr);
    QCOMPARE(rect.getFrameWidth(), 60.0f);
    QCOMPARE(rect.getXScale(), -1.0f);
    QCOMPARE(rect.getFrameHeight(), 80.0f);
    QCOMPARE(rect.getYScale(), 1.0f);
    // Mirrored sideways, the frame lies left of the start: x from 40 to 100, y from 100 to 180.
    // The draw region reaches 44 further on each of the four sides, which makes it 148 by 168.
    QCOMPARE(rect.getDrawRegion(), QRectF(40 - 44, 100 - 44, 60 + 88, 80 + 88));
}

void TestOrnamentation::lineRun()
{
    OrnamentationLine line("*", Qt::red, decoFont());
    drag(line, QPointF(50, 150), QPointF(250, 150));
    QCOMPARE(line.runText(), QString("*").repeated(12));
    // The rectangle is relative to the start of the line: from (50, 150) it covers x 70 to 225 and
    // y 126 to 137 on the canvas. The counting window below, x 60 to 239 and y 110 to 149,
    // surrounds it, and comparing its ink with that of the whole image shows that nothing is drawn
    // outside.
    QCOMPARE(line.runRect(), QRect(20, -24, 156, 12));
    const QImage img = render(line);
    int ink = 0;
    for (int y = 110; y < 150; ++y)
        for (int x = 60; x < 240; ++x)
            ink += isWhite(img, x, y) ? 0 : 1;
    QVERIFY(ink > 20);
    QCOMPARE(inkCount(img), ink);

    OrnamentationLine mirrored("*", Qt::red, decoFont());
    drag(mirrored, QPointF(50, 150), QPointF(250, 140));
    // The stroke first goes up to 140, which turns the vertical scale negative, and then returns
    // to the height it started from, all but a ten-millionth. The sign stays -1, and the run lies
    // 11 higher than that of the line above: -35 against -24.
    mirrored.toDraw_MouseMove(nullptr, QPointF(250, 150.0000001), nullptr);
    QCOMPARE(mirrored.getYScale(), -1.0f);
    QCOMPARE(mirrored.runRect().top(), -35);
}

void TestOrnamentation::rectangleRunsFollowMirroring_data()
{
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<int>("top");
    QTest::newRow("down right") << QPointF(250, 250) << 0;
    QTest::newRow("up left") << QPointF(50, 50) << 0;
    // Mirroring in one direction moves the run by its own height, 12, to the other side of the
    // zero line. Mirroring in both amounts to a half turn, so up left gives 0 just like down
    // right.
    QTest::newRow("up right") << QPointF(250, 50) << -12;
}

void TestOrnamentation::rectangleRunsFollowMirroring()
{
    QFETCH(QPointF, to);
    QFETCH(int, top);
    OrnamentationRectangle rect("*", Qt::blue, decoFont());
    drag(rect, QPointF(150, 150), to);
    for (int side = 0; side < 4; ++side)
        QCOMPARE(rect.sideRect(side).top(), top);
    // Sides 1 and 3 run 100 - 66 = 34 long (3 copies), sides 2 and 4 100 - 11 = 89 (8 copies).
    QCOMPARE(rect.sideText(0), QString("***"));
    QCOMPARE(rect.sideText(1), QString("********"));
    QCOMPARE(rect.sideRect(0), QRect(33, top, 34, 12));
    QCOMPARE(rect.sideRect(1), QRect(0, top, 94, 12));
    const QImage img = render(rect);
    // The 15 pixels of margin leave room for glyphs that reach past the frame. The loop samples
    // every second pixel both ways, a quarter of the image.
    const QRectF frame = rect.getRectF(0).adjusted(-15, -15, 15, 15);
    QVERIFY(inkCount(img) > 40);
    for (int y = 0; y < img.height(); y += 2)
        for (int x = 0; x < img.width(); x += 2)
            if (!isWhite(img, x, y))
                QVERIFY(frame.contains(x, y));
}

void TestOrnamentation::extendRotateAndFrame()
{
    OrnamentationLine line("*", Qt::red, decoFont());
    drag(line, QPointF(10, 20), QPointF(110, 70));
    line.toExtend(2, 1, QPointF(10, 20));
    // Extending changes the scale and leaves the frame width at 100. The rectangle reported below
    // multiplies the two: 100 * 2 = 200 wide and 50 * 1 = 50 high.
    QCOMPARE(line.getFrameWidth(), 100.0f);
    QCOMPARE(line.getXScale(), 2.0f);
    QCOMPARE(line.getYScale(), 1.0f);
    QCOMPARE(line.getMoreMsgRect().rect, QRectF(10, 20, 200, 50));

    OrnamentationRectangle rect("*", Qt::red, decoFont());
    drag(rect, QPointF(100, 0), QPointF(150, 50));
    rect.toRotate(4, QPointF(0, 0));
    // An angle of 4 radians is more than half a turn and is kept as 4 - 2 * pi, about -2.28, which
    // is the same direction. The corner at (100, 0) turns about the origin to about (-65.4,
    // -75.7). The tolerances allow for storage as float.
    const float step = float(4 - 2 * M_PI);
    QVERIFY(qAbs(rect.getAngle() - step) < 1e-5);
    QVERIFY(qAbs(rect.getX() - 100 * std::cos(step)) < 1e-3);
    QVERIFY(qAbs(rect.getY() - 100 * std::sin(step)) < 1e-3);

    OrnamentationRectangle mirrored("*", Qt::red, decoFont());
    drag(mirrored, QPointF(100, 100), QPointF(40, 160));
    // The starting corner and a positive size are reported; that the figure lies to the left of
    // that corner shows only in xscale.
    const RDefineRectStruct r = mirrored.getMoreMsgRect();
    QCOMPARE(r.xscale, -1.0f);
    QCOMPARE(r.rect, QRectF(100, 100, 60, 60));
}

void TestOrnamentation::drawingIgnoresAntiColour()
{
    OrnamentationRectangle rect("#", Qt::black, decoFont());
    drag(rect, QPointF(40, 40), QPointF(260, 260));
    const QImage before = render(rect);
    // A black figure on a page declared black is a case where an adapted colour would show. The
    // picture has to stay what it was before the three settings.
    rect.setAntiColor(true);
    rect.setPageBackColor(Qt::black);
    rect.toSetWindowMode(true);
    QCOMPARE(render(rect), before);
}

void TestOrnamentation::erasing()
{
    OrnamentationLine line("*", Qt::red, decoFont());
    drag(line, QPointF(10, 10), QPointF(100, 60));
    OrnamentationRectangle rect("*", Qt::red, decoFont());
    drag(rect, QPointF(10, 10), QPointF(100, 60));
    // The two squares cover (10, 10) and (100, 60), the ends of the line and two opposite corners
    // of the rectangle. That is enough to erase the line but not the rectangle, whose other
    // corners, (100, 10) and (10, 60), stay uncovered.
    QPainterPath diagonal;
    diagonal.addRect(QRectF(0, 0, 20, 20));
    diagonal.addRect(QRectF(90, 50, 20, 20));
    QPainterPath all;
    all.addRect(QRectF(0, 0, 120, 80));
    QList<BaseFigure *> pieces;
    QVERIFY(line.toEraserPath(&diagonal, &pieces, false));
    QVERIFY(!rect.toEraserPath(&diagonal, &pieces, false));
    QVERIFY(rect.toEraserPath(&all, &pieces, false));
    // With the last argument true, even a path over the whole rectangle does not erase it. None of
    // the four calls hands back a piece: in these cases the figure goes as a whole or stays.
    QVERIFY(!rect.toEraserPath(&all, &pieces, true));
    QVERIFY(pieces.isEmpty());
}

void TestOrnamentation::runDrawsWhatTheWholeRunDraws_data()
{
    QTest::addColumn<RunCase>("run");
    const QFont star = pointFont(14);
    const QRect longRect(20, -10, 60000, 16);
    auto at = [](qreal x, qreal y) { return QTransform::fromTranslate(x, y); };
    // The turn acts first and the shift after it, so the run pivots about its own origin, and (x,
    // y) is where that origin lands on the canvas.
    auto turned = [](qreal x, qreal y, qreal degrees) { return QTransform().translate(x, y).rotate(degrees); };
    QTest::newRow("long run, start on the page")
        << RunCase{"\u2605", star, longRect, 4000, at(100, 200), {}};
    QTest::newRow("long run, its middle on the page")
        << RunCase{"\u2605", star, longRect, 4000, at(-25000, 200), {}};
    // The rectangle ends at 20 + 40000 = 40020, which the shift brings to 320, the middle column
    // of the canvas 640 wide.
    QTest::newRow("long run, its end on the page")
        << RunCase{"\u2605", star, QRect(20, -10, 40000, 16), 4000, at(-39700, 200), {}};
    QTest::newRow("run wider than its rectangle, the rectangle's end on the page")
        << RunCase{"*", star, QRect(0, 0, 5000, 16), 2000, at(-4800, 100), {}};
    QTest::newRow("run narrower than its rectangle")
        << RunCase{"\u2605", star, QRect(0, -20, 90000, 60), 600, at(-3000, 100), {}};
    QTest::newRow("rotated 30 degrees")
        << RunCase{"\u2605", star, longRect, 4000, turned(-2000, -1000, 30), {}};
    QTest::newRow("rotated 90 degrees")
        << RunCase{"ab*", star, longRect, 3000, turned(200, -9000, 90), {}};
    QTest::newRow("rotated 197 degrees")
        << RunCase{"\u2605", star, longRect, 4000, turned(5000, 1700, 197), {}};
    // Here x becomes 9000 - x, so the canvas shows the stretch from 8360 to 9000, running
    // backwards.
    QTest::newRow("mirrored")
        << RunCase{"abc", star, longRect, 3000, QTransform(-1, 0, 0, 1, 9000, 150), {}};
    QTest::newRow("mirrored and turned upside down")
        << RunCase{"W.", star, longRect, 3000, QTransform(-1, 0, 0, -1, 9000, 1200).rotate(7), {}};
    QTest::newRow("scaled up 3.5")
        << RunCase{"\u2605", star, longRect, 4000, QTransform(3.5, 0, 0, 3.5, -9000, 100), {}};
    // At a tenth of the size the canvas spans ten times as much of the run: x * 0.1 - 1000 lies
    // between 0 and 640 for x from 10000 to 16400.
    QTest::newRow("scaled down 0.1")
        << RunCase{"\u2605", star, QRect(20, -10, 400000, 16), 30000, QTransform(0.1, 0, 0, 0.1, -1000, 100), {}};
    QTest::newRow("scaled unevenly and sheared")
        << RunCase{"xy", star, longRect, 4000, QTransform(0.7, 0.02, -0.2, 2.4, -2000, 100), {}};
    // Repeated, the text reads AVAV: the V of one copy and the A of the next can be kerned too, so
    // the width of a copy measured alone does not give the place of the next one.
    QTest::newRow("kerned pair across copies")
        << RunCase{"AV", pointFont(20, "Liberation Serif"), longRect, 2500, at(-7000, 100), {}};
    // The last f of a copy meets the fi of the next, and a font with an ffi ligature joins them
    // across the seam. A part that began right at the seam would then draw other glyphs than the
    // whole run.
    QTest::newRow("ligature across copies")
        << RunCase{"fi f", pointFont(18, "DejaVu Serif"), longRect, 2000, at(-7000, 100), {}};
    QTest::newRow("trailing space")
        << RunCase{"* ", star, longRect, 3000, at(-6000, 100), {}};
    QTest::newRow("combining mark")
        << RunCase{"e\u0301o", star, longRect, 3000, at(-6000, 100), {}};
    QTest::newRow("right to left")
        << RunCase{"\u05d0\u05d1 ", star, longRect, 3000, at(-6000, 100), {}};
    QTest::newRow("right to left, its end on the page")
        << RunCase{"\u05d0\u05d1 ", star, QRect(20, -10, 40000, 16), 3000, at(-39700, 100), {}};
    // Far along a run, a small error in the width taken for one copy adds up: a hundredth of a
    // pixel over 10000 copies is 100 pixels.
    QTest::newRow("kerned pair, far along the run")
        << RunCase{"xo", pointFont(10), QRect(20, -10, 200000, 16), 12000, at(-150000, 100), {}};
    QTest::newRow("three characters, far along the run")
        << RunCase{"AVo", pointFont(10, "Liberation Serif"), QRect(20, -10, 200000, 16), 9000, at(-150000, 100), {}};
    QTest::newRow("five characters, far along the run")
        << RunCase{"AVoTy", pointFont(10, "Liberation Serif"), QRect(20, -10, 300000, 16), 6000, at(-150000, 100), {}};
    QTest::newRow("right to left, far along the run")
        << RunCase{"\u05d0\u05d1", star, QRect(20, -10, 300000, 16), 9000, at(-150000, 100), {}};
    QTest::newRow("right to left after a letter, far along the run")
        << RunCase{"a\u05d0\u05d1", star, QRect(20, -10, 300000, 16), 9000, at(-150000, 100), {}};
    QTest::newRow("right to left, the end of a long run")
        << RunCase{"\u05d0\u05d1", star, QRect(20, -10, 300000, 16), 9000, at(-202000, 100), {}};
    // Right-to-left copies with no left-to-right letter show from the last
    // copy to the first; long runs of them are drawn in part.
    const QRect wide(20, -10, 2000000, 16);
    const QFont underlined = fuzzedFont();
    const QList<RunCase> reversed = {
        {"\u05d0\u05d1 ", star, wide, 40000, {}, {}},
        {"!\u05d0\u05d1!", star, wide, 30000, {}, {}},
        {"\u0628\u064a\u0628", pointFont(14), wide, 20000, {}, {}},
        {"\u05d0 12 ", star, wide, 15000, {}, {}},
        {"\u0627\u0661\u0662", pointFont(14), wide, 15000, {}, {}},
        {"\u0643\u064e", pointFont(14), wide, 10000, {}, {}},
        {"\u0842", star, wide, 20000, {}, {}},
        // Left-to-right letters inside copies that start right to left.
        {"\u05d0\u05d1 ab", star, wide, 20000, {}, {}},
        {"\u0628a\u0628", pointFont(14), wide, 20000, {}, {}},
        {"\u05d0 a1 ", star, wide, 15000, {}, {}},
        {"\ufd2a\uf62b", underlined, wide, 50000, {}, {}},
        {"\u05d0\u05d1,", star, wide, 20000, {}, {}},
        {"\u05d0a1%", star, wide, 15000, {}, {}},
    };
    // Matched to the runs by position: the loop below goes by the number of runs and reads the
    // name at the same index, so a run added above needs its name here in the same place.
    const char *names[] = {"letters and a space", "marks at both ends", "joined Arabic",
                           "digits between spaces", "Arabic-Indic digits", "Arabic with a vowel mark",
                           "a letter no font has", "a Latin word", "joined Arabic around a Latin letter",
                           "a Latin letter and a digit", "letters no font has, both ways, underlined",
                           "a trailing comma", "a Latin letter, a digit and a trailing percent sign"};
    // Each run on lines that take their direction from the text and on
    // left-to-right ones, with its ends and middle on the page.
    auto alongTheRun = [&](const char *kind, const QList<RunCase> &runs, const char *const *runNames) {
        // Each run gives 2 directions times 4 places, 8 rows: the 13 runs above make 104 rows, and
        // the 5 kept ones further down make 40.
        for (int i = 0; i < runs.size(); ++i) {
            for (const Qt::LayoutDirection direction : {Qt::LayoutDirectionAuto, Qt::LeftToRight}) {
                RunCase c = runs.at(i);
                c.direction = direction;
                const QByteArray name = QByteArray(kind) + runNames[i]
                                      + (direction == Qt::LeftToRight ? ", on a left-to-right line" : "");
                c.transform = at(100, 100);
                QTest::newRow(name + ", its left end on the page") << c;
                // The first two uses of along() bring the middle of the run, and then a point 97
                // percent along it, to column 320, half the canvas. The last puts the right end at
                // column 500, which leaves 140 columns beyond it where stray glyphs would show.
                c.transform = along(c, 0.5, 320);
                QTest::newRow(name + ", its middle on the page") << c;
                c.transform = along(c, 0.97, 320);
                QTest::newRow(name + ", near its right end") << c;
                c.transform = along(c, 1, 500);
                QTest::newRow(name + ", its right end on the page") << c;
            }
        }
    };
    alongTheRun("right to left, ", reversed, names);
    // Right-to-left runs whose copies do not lay out alike, drawn whole
    // from a layout kept between draws: a digit or a tab beside the letters,
    // nine letters no font has (their copies meet the text engine's items
    // too seldom), an unbalanced embedding and brackets beside a
    // left-to-right letter.
    const QList<RunCase> kept = {
        {"1\u05d0\u05d1", star, wide, 20000, {}, {}},
        {"\u05d0\u05d1\t", star, wide, 20000, {}, {}},
        {"\u0842\u0843\u0844\u0845\u0846\u0847\u0848\u0849\u084a", star, wide, 5000, {}, {}},
        {"\u202e\u05d0b", star, wide, 10000, {}, {}},
        {"\u05d0(a)", star, wide, 20000, {}, {}},
    };
    const char *keptNames[] = {"a leading digit", "a tab", "nine letters no font has",
                               "an unbalanced override", "a Latin letter in brackets"};
    alongTheRun("drawn whole, ", kept, keptNames);
    // Lines under, over and through the text, drawn with each line.
    for (const int line : {0, 1, 2}) {
        QFont decorated = star;
        decorated.setUnderline(line == 0);
        decorated.setOverline(line == 1);
        decorated.setStrikeOut(line == 2);
        const RunCase c{"1\u05d0\u05d1", decorated, wide, 20000, {}, {}};
        QTest::newRow(line == 0 ? "drawn whole, underlined, its middle on the page"
                      : line == 1 ? "drawn whole, overlined, its middle on the page"
                                  : "drawn whole, struck out, its middle on the page")
            << RunCase{c.text, c.font, c.rect, c.copies, along(c, 0.5, 320), {}};
    }
    // A run too wide for the painter's line goes on to the next, which the
    // rectangle cuts off; a run with line breaks fills the rectangle's height.
    for (const bool struck : {false, true}) {
        QFont big = pointFont(160);
        big.setStrikeOut(struck);
        QTest::newRow(struck ? "drawn whole, one letter no font has, too wide for one line, struck out"
                             : "drawn whole, one letter no font has, too wide for one line")
            << RunCase{"\u0842", big, QRect(20, -10, 20000000, 300), 100000, at(100, 20), {}};
    }
    QTest::newRow("drawn whole, an unbalanced override with line breaks")
        << RunCase{"\u202eab\ncd", star, QRect(20, -10, 60000, 40), 2000, at(100, 100), {}};
    QTest::newRow("drawn whole, a leading digit, turned across the canvas")
        << RunCase{"1\u05d0\u05d1", star, QRect(0, 0, 400000, 16), 20000, turned(-20000, -8000, 21.7), {}};
    QTest::newRow("drawn whole, a leading digit, in a rectangle it overflows")
        << RunCase{"1\u05d0\u05d1", star, QRect(20, -10, 3000, 16), 20000, at(100, 100), {}};
    {
        // The whole run is clipped to its rectangle only when it overflows it.
        const QString pair = "\u05d0\u05d1";
        const qreal w = runWidth(pair, star, 9000);
        // One width just below the run's and one that just holds it: a run of 150000.4 pixels
        // gives 149999 and 150001. The shift puts the right end of the run, 20 + w, at column 500,
        // so that the edge where the two cases can differ is in view.
        for (const int width : {int(std::floor(w)) - 1, int(std::ceil(w))}) {
            for (const Qt::LayoutDirection direction : {Qt::LayoutDirectionAuto, Qt::LeftToRight}) {
                RunCase c{pair, star, QRect(20, -10, width, 16), 9000, at(-(20 + w) + 500, 100), {}};
                c.direction = direction;
                QTest::newRow(qPrintable(QStringLiteral("right to left, rectangle %1 px against a run of %2 px%3")
                                             .arg(width)
                                             .arg(w)
                                             .arg(direction == Qt::LeftToRight ? ", left to right" : "")))
                    << c;
            }
        }
    }
    // Repeats of one letter make the same run as the letter alone.
    QTest::newRow("right to left, nine of a letter no font has, its middle on the page")
        << RunCase{QString(9, QChar(0x0842)), star, wide, 11000, along({QString(9, QChar(0x0842)), star, wide, 11000, {}, {}}, 0.5, 320), {}};
    QTest::newRow("nine stars, their run far along")
        << RunCase{QString(9, QChar(0x2605)), star, wide, 11000, at(-300000, 100), {}};
    QTest::newRow("right to left, mirrored and scaled")
        << RunCase{"\u05d0\u05d1 ", star, wide, 40000, QTransform(-1.5, 0, 0, 1.5, 225300, 100), {}};
    QTest::newRow("right to left, turned across the canvas")
        << RunCase{"\u0628\u064a\u0628", pointFont(14), wide, 20000, turned(-20000, -8000, 21.7), {}};
    QTest::newRow("Arabic, far along the run")
        << RunCase{"\u0644\u0627\u0645", pointFont(14, "DejaVu Sans"), QRect(20, -10, 300000, 16), 9000, at(-150000, 100), {}};
    QTest::newRow("mixed directions")
        << RunCase{"a \u05d0\u05d1 1", star, longRect, 2000, at(-6000, 100), {}};
    QTest::newRow("Chinese")
        << RunCase{"\u82b1\u6735", pointFont(16, "Noto Sans CJK SC"), longRect, 2000, at(-6000, 100), {}};
    QTest::newRow("tab")
        << RunCase{"a\tb", star, longRect, 2000, at(-6000, 100), {}};
    // A copy does not end its line: repeated, the text gives the lines ab, cdab, cdab and so on
    // with a last cd, so the seams fall inside lines.
    QTest::newRow("line break")
        << RunCase{"ab\ncd", star, QRect(20, -10, 60000, 40), 2000, at(100, 100), {}};
    // U+009C parts a text into variants of different length for the painter to choose from.
    // Repeated, the copies do not stay whole: the string splits into long, then slong again and
    // again, and a last s.
    QTest::newRow("length variants")
        << RunCase{"long\u009cs", star, longRect, 2000, at(100, 100), {}};
    // The override opened in each copy is not closed, so the embedding levels mount up from copy
    // to copy until they reach the limit of the bidirectional algorithm; early and late copies are
    // not on the same level.
    QTest::newRow("unbalanced embedding")
        << RunCase{"\u202eab", star, QRect(20, -10, 6000, 16), 200, at(-600, 100), {}};
    QTest::newRow("balanced isolate")
        << RunCase{"\u2067\u05d0b\u2069c", star, longRect, 2000, at(-6000, 100), {}};
    QTest::newRow("pixel-size font that fits its rectangle")
        << RunCase{"g\u00c5", pixelFont(20), QRect(20, -10, 60000, 30), 2000, at(-6000, 100), {}};
    // A turned rectangle clips as a slanted outline, cut to what can show:
    // the pixels on the canvas are clipped as by the whole rectangle.
    auto across = [turned](qreal length, qreal degrees) {
        const qreal a = qDegreesToRadians(degrees);
        // Puts the middle of the run on the centre of the canvas, (320, 180): the point length / 2
        // along it turns to length / 2 times cosine and sine, which the shift takes off again. At
        // 0 degrees and a length of 300000 the shift across is 320 - 150000 = -149680.
        return turned(320 - length / 2 * std::cos(a), 180 - length / 2 * std::sin(a), degrees);
    };
    QTest::newRow("turned, reaching far past the canvas both ways")
        << RunCase{"B", star, QRect(0, 0, 534265, 16), 48560, across(534265, 22.9), {}};
    QTest::newRow("turned steeply, reaching far past the canvas both ways")
        << RunCase{"\u2605", star, QRect(0, -3, 300001, 16), 20000, across(300001, -67.1), {}};
    // The left matrix acts first: x becomes 300000 - x, which turns the run end for end within its
    // own length, so across() still centres it.
    QTest::newRow("turned and mirrored, reaching far past the canvas")
        << RunCase{"ab", star, QRect(0, 0, 300000, 16), 9000,
                   QTransform(-1, 0, 0, 1, 300000, 0) * across(300000, 151.7), {}};
    // The point (200000, 0), close to the middle of the rectangle, comes to 0.7 * 200000 - 139680
    // = 320 and 0.31 * 200000 - 61820 = 180, the centre of the canvas.
    QTest::newRow("sheared, reaching far past the canvas")
        << RunCase{"xo", star, QRect(20, -10, 400000, 16), 12000, QTransform(0.7, 0.31, -0.2, 2.4, -139680, -61820), {}};
    QTest::newRow("turned and clipped by the painter, reaching far past the canvas")
        << RunCase{"\u2605", star, QRect(0, 0, 300000, 16), 20000, across(300000, 33.3), QRectF(149800, -30, 400, 60)};
    QTest::newRow("right to left, turned, reaching far past the canvas")
        << RunCase{"\u05d0\u05d1", star, QRect(0, 0, 400000, 16), 30000, across(400000, -38.2), {}};
    QTest::newRow("few copies of a long text, turned, reaching far past the canvas")
        << RunCase{QString("abcdefghij").repeated(1000), star, QRect(0, 0, 300000, 16), 3, across(300000, 71.9), {}};
    QTest::newRow("length variants, turned, reaching far past the canvas")
        << RunCase{"long\u009cs", star, QRect(0, 0, 300000, 16), 20000, turned(300, 150, 12.4), {}};
    QTest::newRow("length variants of a long first piece, turned")
        << RunCase{QString("long").repeated(200) + QChar(0x9c) + "s", star, QRect(0, 0, 300000, 16), 3,
                   turned(100, 150, -8.6), {}};
    QTest::newRow("lines turned, reaching far past the canvas")
        << RunCase{"ab\ncd", star, QRect(-100, -10, 300000, 40), 2000, turned(300, 100, 12.5), {}};
    QTest::newRow("clipped by the painter")
        << RunCase{"\u2605", star, longRect, 4000, at(-6000, 100), QRectF(6300, -50, 70, 60)};
    // Shifted down by 900, below a canvas 360 high: the one row of this table where an empty
    // picture is expected.
    QTest::newRow("off the page")
        << RunCase{"\u2605", star, longRect, 4000, at(-6000, 900), {}, true};
    QTest::newRow("short run")
        << RunCase{"\u2605", star, QRect(20, -10, 300, 16), 3, at(50, 100), {}};
    QTest::newRow("one copy wider than the page")
        << RunCase{QString("abcdefghij").repeated(40), star, longRect, 20, at(-3000, 100), {}};
}

void TestOrnamentation::runDrawsWhatTheWholeRunDraws()
{
    QFETCH(RunCase, run);
    const QSize canvas(640, 360);
    const QImage whole = paintRun(run, canvas, RepeatedRun::drawWhole);
    // Two empty images would be equal as well. This check sees to it that a row compares drawn
    // text, except where the row itself says that the run is off the canvas.
    QCOMPARE(inkCount(whole) == 0, run.blank);
    const QImage part = paintRun(run, canvas, RepeatedRun::draw);
    QVERIFY2(part == whole, qPrintable(firstDifference(part, whole)));
}

// Runs drawn whole are kept laid out between draws, a bounded number of
// them: more runs than are kept, drawn in turn and then again, still draw
// what their whole runs draw, whichever were kept and whichever laid out anew.
void TestOrnamentation::keptRunsMakeWayForNewOnes()
{
    const QSize canvas(640, 120);
    QList<RunCase> runs;
    for (int i = 0; i < 24; ++i) {
        // A leading digit: copies that do not lay out alike, drawn whole.
        RunCase c{QString::number(i % 10) + "\u05d0\u05d1", pointFont(10 + i % 5), QRect(20, -10, 2000000, 16),
                  1400 + 37 * i, QTransform::fromTranslate(-100 * i, 60), {}};
        runs << c;
    }
    // Fonts alike but for their kerning lay the run out apart.
    QFont unkerned = pointFont(14);
    unkerned.setKerning(false);
    const RunCase kerned{"\u202eAVAV", pointFont(14), QRect(20, -10, 2000000, 16), 2000,
                         QTransform::fromTranslate(-3000, 60), {}};
    RunCase plain = kerned;
    plain.font = unkerned;
    // Shows first that kerning changes the picture. Were these two alike, the rounds below could
    // not tell whether a layout kept for one font had been used for the other.
    QVERIFY(paintRun(kerned, canvas, RepeatedRun::drawWhole) != paintRun(plain, canvas, RepeatedRun::drawWhole));
    runs << kerned << plain;
    for (int round = 0; round < 2; ++round) {
        for (const RunCase &c : std::as_const(runs)) {
            const QImage whole = paintRun(c, canvas, RepeatedRun::drawWhole);
            const QImage part = paintRun(c, canvas, RepeatedRun::draw);
            QVERIFY(inkCount(whole) > 0);
            QVERIFY2(part == whole, qPrintable(QStringLiteral("round %1, %2 copies: %3")
                                                   .arg(round)
                                                   .arg(c.copies)
                                                   .arg(firstDifference(part, whole))));
        }
    }
}

void TestOrnamentation::figureDrawsWhatItsWholeRunsDraw_data()
{
    QTest::addColumn<bool>("rectangle");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");
    // The turn is in radians and is made, like the stretch, about (320, 180), the centre of the
    // canvas. The page column is a transform set on the painter before the figure is drawn, so the
    // figure's own placement has to build on it.
    QTest::addColumn<float>("turn");
    QTest::addColumn<QPointF>("stretch");
    QTest::addColumn<QTransform>("page");
    const QTransform none;
    QTest::newRow("line across the page")
        << false << "\u2605" << QPointF(-30000, 100) << QPointF(40000, 300) << 0.0f << QPointF(1, 1) << none;
    QTest::newRow("line turned")
        << false << "*+" << QPointF(300, 200) << QPointF(90000, 200) << 2.5f << QPointF(1, 1) << none;
    QTest::newRow("line mirrored once")
        << false << "ab" << QPointF(60000, 300) << QPointF(-50000, 290) << 0.0f << QPointF(1, -1) << none;
    QTest::newRow("line stretched")
        << false << "\u2605" << QPointF(100, 100) << QPointF(500, 150) << 0.0f << QPointF(200, 1) << none;
    QTest::newRow("short line")
        << false << "\u2605" << QPointF(100, 100) << QPointF(400, 120) << 0.0f << QPointF(1, 1) << none;
    QTest::newRow("rectangle around the page")
        << true << "\u2605" << QPointF(-20000, 100) << QPointF(20000, 20000) << 0.0f << QPointF(1, 1) << none;
    QTest::newRow("rectangle partly off the page")
        << true << "\u2605 " << QPointF(100, 120) << QPointF(90000, 70000) << 0.0f << QPointF(1, 1) << none;
    QTest::newRow("rectangle dragged up and right")
        << true << "AV" << QPointF(-30000, 300) << QPointF(30000, -30000) << 0.0f << QPointF(1, 1) << none;
    QTest::newRow("rectangle dragged up and left, turned")
        << true << "xo" << QPointF(40000, 40000) << QPointF(200, 150) << -0.7f << QPointF(1, 1) << none;
    QTest::newRow("rectangle stretched and mirrored")
        << true << "\u2605" << QPointF(100, 100) << QPointF(400, 300) << 0.3f << QPointF(-3, 2) << none;
    QTest::newRow("rectangle on a zoomed page")
        << true << "\u2605" << QPointF(50, 50) << QPointF(40000, 40000) << 0.0f << QPointF(1, 1)
        << QTransform(1.8, 0, 0, 1.8, -30, -20);
    QTest::newRow("rectangle on a mirrored page")
        << true << "\u2605" << QPointF(-9000, 50) << QPointF(9000, 40000) << 0.0f << QPointF(1, 1)
        << QTransform(-1, 0, 0, 1, 640, 0);
    // The stroke is centred on (320, 180), with y from 170 to 190, so turning about that point
    // keeps the long sides running across the canvas.
    QTest::newRow("rectangle turned, its long sides crossing the page")
        << true << "B" << QPointF(320 - 260000, 170) << QPointF(320 + 260000, 190) << 0.4f << QPointF(1, 1) << none;
    QTest::newRow("rectangle turned on a zoomed page")
        << true << "\u2605" << QPointF(320 - 200000, 150) << QPointF(320 + 200000, 230) << -1.1f << QPointF(1, 1)
        << QTransform(1.8, 0, 0, 1.8, -250, -140);
    QTest::newRow("line turned across the page")
        << false << "*" << QPointF(320 - 250000, 180 - 90000) << QPointF(320 + 250000, 180 + 90000) << 0.0f
        << QPointF(1, 1) << none;
    QTest::newRow("small rectangle")
        << true << "ab" << QPointF(100, 100) << QPointF(300, 250) << 0.0f << QPointF(1, 1) << none;
}

void TestOrnamentation::figureDrawsWhatItsWholeRunsDraw()
{
    QFETCH(bool, rectangle);
    QFETCH(QString, text);
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    QFETCH(float, turn);
    QFETCH(QPointF, stretch);
    QFETCH(QTransform, page);
    // The colour is partly transparent at alpha 220: a copy drawn twice comes out darker than one
    // drawn once, which an opaque colour would hide.
    OrnamentationLine line(text, QColor(200, 30, 30, 220), decoFont());
    OrnamentationRectangle rect(text, QColor(200, 30, 30, 220), decoFont());
    // The cast gives both arms one type. Without it the two figure classes offer no common type,
    // and the reference could not be bound to either.
    OrnamentationFigure &figure = rectangle ? static_cast<OrnamentationFigure &>(rect) : line;
    drag(figure, from, to);
    figure.toRotate(turn, QPointF(320, 180));
    figure.toExtend(float(stretch.x()), float(stretch.y()), QPointF(320, 180));
    // The reference goes straight to drawRuns() with the painter of whole runs, while the other
    // picture comes from toDraw(), so the comparison takes in toDraw() itself and not only the run
    // painter.
    auto paint = [&](bool whole) {
        QImage img = whiteCanvas(640, 360);
        QPainter p(&img);
        p.setTransform(page);
        if (whole)
            rectangle ? rect.drawRuns(&p, RepeatedRun::drawWhole) : line.drawRuns(&p, RepeatedRun::drawWhole);
        else
            figure.toDraw(&p, nullptr);
        p.end();
        return img;
    };
    const QImage whole = paint(true);
    const QImage part = paint(false);
    QVERIFY(inkCount(whole) > 20);
    QVERIFY2(part == whole, qPrintable(firstDifference(part, whole)));
}

void TestOrnamentation::longRunLaysOutOnlyWhatShows_data()
{
    QTest::addColumn<bool>("rectangle");
    QTest::addColumn<QString>("text");
    QTest::newRow("line") << false << "\u2605";
    QTest::newRow("rectangle") << true << "\u2605";
    QTest::newRow("rectangle of two characters") << true << "ab";
    QTest::newRow("rectangle of right-to-left letters") << true << "\u05d0\u05d1";
    QTest::newRow("rectangle of a right-to-left and a left-to-right letter") << true << "\u05d0a";
    QTest::newRow("line of letters no font has, both ways") << false << "\ufd2a\uf62b";
    QTest::newRow("line of a letter no font has") << false << "\u0842";
    QTest::newRow("line of nine of a letter no font has") << false << QString(9, QChar(0x0842));
}

void TestOrnamentation::longRunLaysOutOnlyWhatShows()
{
    // Runs of 100,000 characters per side reaching far beyond a board-size page.
    QFETCH(bool, rectangle);
    QFETCH(QString, text);
    OrnamentationLine line(text, Qt::black, decoFont());
    OrnamentationRectangle rect(text, Qt::black, decoFont());
    OrnamentationFigure &figure = rectangle ? static_cast<OrnamentationFigure &>(rect) : line;
    qint64 runChars = 0;
    if (rectangle) {
        drag(figure, QPointF(-600000, -600000), QPointF(600000, 600000));
        for (int side = 0; side < 4; ++side)
            runChars += rect.sideText(side).size();
    } else {
        drag(figure, QPointF(-600000, 500), QPointF(600000, 501));
        runChars = line.runText().size();
    }
    // Makes sure that the figure holds long runs. With short ones the limit on characters further
    // down would be met without showing anything.
    QVERIFY(runChars >= 99000);
    if (rectangle) // the page sits on a corner of the rectangle: two runs cross it
        figure.toMove(600000 + 100, 600000 + 100);
    TextCounter page(QSize(1920, 1080));
    QPainter p(&page);
    figure.toDraw(&p, nullptr);
    p.end();
    // What shows is a few hundred characters; the text engine shapes a long
    // run in items of 4,096 characters, and the part drawn starts on an item.
    QVERIFY(page.characters() > 0);
    // At most 5595 characters may reach the engine, against the 99000 or more that the figure
    // holds. The lower bound before it rules out passing by drawing nothing.
    QVERIFY2(page.characters() < 4096 + 1500, qPrintable(QString::number(page.characters())));
}

// Runs of generated copies that start right to left, on a line that takes
// its direction from them, with left-to-right letters, digits of both kinds,
// neutral and combining marks, separators and letters no font has anywhere
// after the first letter: whichever way each is drawn, in part or whole,
// what shows is what the whole run shows, near its middle and its end.
void TestOrnamentation::generatedRightToLeftRunsDrawWhatTheWholeRunDraws()
{
    // A fixed seed gives the same texts each time, so a failure can be repeated. The numbers are
    // drawn in sequence: one draw more or fewer in the loop changes the texts that follow it.
    QRandomGenerator random(20261214);
    const QStringList starts = {"\u05d0", "\u0628", "\u0645", "\ufd2a", " \u05d1"};
    const QStringList pools = {"\u05d0\u05d1\u05e9", "\u0628\u0644\u0645\u0627", "abAVfi", "12",
                               "\u0661\u0662", " !-.", "\u05b4\u064e\u0301", ",%", "\uf62b\u0842"};
    QFont underlined = pointFont(12);
    underlined.setUnderline(true);
    const QList<QFont> fonts = {pointFont(14), pointFont(11, "Liberation Serif"), underlined};
    int ink = 0;
    for (int i = 0; i < 24; ++i) {
        // Later pieces are appended, and the insertion further down begins at position 1, so the
        // first character chosen here stays in front.
        QString text = starts.at(int(random.bounded(starts.size())));
        const int more = 1 + int(random.bounded(3));
        for (int k = 0; k < more; ++k) {
            const QString &pool = pools.at(int(random.bounded(pools.size())));
            text += pool.at(int(random.bounded(pool.size())));
        }
        // Three texts in four hold a left-to-right letter; one in three ends
        // in a separator or terminator.
        if (i % 4 != 3)
            text.insert(1 + int(random.bounded(text.size())), QString("aVf\uf62b").at(int(random.bounded(4))));
        if (i % 3 == 1)
            text += QString(",%+").at(int(random.bounded(3)));
        // Enough copies for three blocks of the text engine's items.
        const int copies = int(3 * std::lcm(qint64(text.size()), qint64(4096)) / text.size() + random.bounded(500));
        // The count above rests on the least common multiple, the length after which copies and
        // items of 4096 characters line up again. For 3 characters that is 12288, or 4096 copies,
        // and three such blocks take 12288 copies; for 4 characters it is 4096, or 1024 copies,
        // and three blocks take 3072. Up to 499 further copies vary where the run ends.
        RunCase c{text, fonts.at(i % fonts.size()), QRect(20, -10, 4000000, 16), copies, {}, {}};
        for (const qreal fraction : {0.5, 0.985}) {
            c.transform = along(c, fraction, 320);
            const QImage whole = paintRun(c, QSize(640, 200), RepeatedRun::drawWhole);
            const QImage part = paintRun(c, QSize(640, 200), RepeatedRun::draw);
            ink += inkCount(whole) > 0;
            // Percent-encoding keeps the message readable, as right-to-left and combining
            // characters could appear reordered or merged in the output.
            QVERIFY2(part == whole, qPrintable(QStringLiteral("text %1 (%2), %3 copies, at %4: %5")
                                                   .arg(i)
                                                   .arg(QString::fromLatin1(text.toUtf8().toPercentEncoding()))
                                                   .arg(copies)
                                                   .arg(fraction)
                                                   .arg(firstDifference(part, whole))));
        }
    }
    // 24 texts at 2 places each: every reference picture had ink, so none of the comparisons was
    // between two blank images.
    QCOMPARE(ink, 48);
}

void TestOrnamentation::runWithNoHeightLaysNothingOut_data()
{
    QTest::addColumn<RunCase>("run");
    const QFont underlined = fuzzedFont();
    const QFont star = pointFont(14);
    auto turned = [](qreal degrees) { return QTransform().translate(-500, 100).rotate(degrees); };
    // One of each way a run is drawn: in part (copies alike, reversed, on
    // lines), whole from a kept layout and whole with length variants.
    const QList<RunCase> runs = {
        {"\u2605", star, QRect(20, 0, 200000, 0), 20000, {}, {}, true},
        {"\u05d0\u05d1 ", star, QRect(20, 0, 2000000, 0), 40000, {}, {}, true},
        {"ab\ncd", star, QRect(20, 0, 60000, 0), 2000, {}, {}, true},
        {"\ufd2a\uf62b", underlined, QRect(0, 0, 131106, 0), 50000, {}, {}, true},
        {"long\u009cs", star, QRect(20, 0, 60000, 0), 2000, {}, {}, true},
    };
    const char *names[] = {"stars", "right to left", "lines", "letters no font has, mixed directions, underlined",
                           "length variants"};
    for (int i = 0; i < runs.size(); ++i) {
        // The two angles try both an upright rectangle and one whose clip is a slanted line
        // without area.
        for (const qreal degrees : {0.0, 20.0}) {
            RunCase c = runs.at(i);
            c.transform = turned(degrees);
            QTest::newRow(qPrintable(QStringLiteral("%1, turned %2 degrees").arg(names[i]).arg(degrees))) << c;
        }
    }
}

// The painter clips a run to a rectangle with no height, which holds none of
// it: nothing shows, and nothing is laid out to find that out.
void TestOrnamentation::runWithNoHeightLaysNothingOut()
{
    QFETCH(RunCase, run);
    const QSize canvas(1920, 1080);
    const QImage whole = paintRun(run, canvas, RepeatedRun::drawWhole);
    // The reference itself has to be blank; equality in the next check then means that the partial
    // drawing leaves no ink either.
    QCOMPARE(inkCount(whole), 0);
    QVERIFY(paintRun(run, canvas, RepeatedRun::draw) == whole);
    auto laidOut = [&](OrnamentationFigure::RunPainter painted) {
        TextCounter page(canvas);
        QPainter p(&page);
        p.setFont(run.font);
        p.setTransform(run.transform);
        painted(&p, run.rect, run.text, run.copies);
        p.end();
        return page.characters();
    };
    // The counting device sees the whole run, clip or not.
    QVERIFY(laidOut(RepeatedRun::drawWhole) > 0);
    // The 0 means something only beside the count above: the same run, with the same font and
    // transform, does reach the engine when it is drawn whole.
    QCOMPARE(laidOut(RepeatedRun::draw), 0);
}

QTEST_MAIN(TestOrnamentation)
#include "tst_ornamentation.moc"
