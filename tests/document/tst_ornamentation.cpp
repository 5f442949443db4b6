#include "document/OrnamentationFigure.h"
#include "tests/document/FigureTestUtil.h"

#include <QPainterPath>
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
} // namespace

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
};

void TestOrnamentation::glyphMeasure()
{
    // The measuring image starts black and the text is drawn in black, so every
    // string measures as an empty glyph: 1 + 10 each way.
    OrnamentationLine line("*", Qt::red, decoFont());
    QCOMPARE(line.getGlyphWidth(), 11.0f);
    QCOMPARE(line.getGlyphHeight(), 11.0f);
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
    rect.toDraw_MouseMove(nullptr, QPointF(100, 180), nullptr);
    QCOMPARE(rect.getFrameWidth(), 60.0f);
    QCOMPARE(rect.getXScale(), -1.0f);
    QCOMPARE(rect.getFrameHeight(), 80.0f);
    QCOMPARE(rect.getYScale(), 1.0f);
    QCOMPARE(rect.getDrawRegion(), QRectF(40 - 44, 100 - 44, 60 + 88, 80 + 88));
}

void TestOrnamentation::lineRun()
{
    OrnamentationLine line("*", Qt::red, decoFont());
    drag(line, QPointF(50, 150), QPointF(250, 150));
    QCOMPARE(line.runText(), QString("*").repeated(12));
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
    QCOMPARE(line.getFrameWidth(), 100.0f);
    QCOMPARE(line.getXScale(), 2.0f);
    QCOMPARE(line.getYScale(), 1.0f);
    QCOMPARE(line.getMoreMsgRect().rect, QRectF(10, 20, 200, 50));

    OrnamentationRectangle rect("*", Qt::red, decoFont());
    drag(rect, QPointF(100, 0), QPointF(150, 50));
    rect.toRotate(4, QPointF(0, 0));
    const float step = float(4 - 2 * M_PI);
    QVERIFY(qAbs(rect.getAngle() - step) < 1e-5);
    QVERIFY(qAbs(rect.getX() - 100 * std::cos(step)) < 1e-3);
    QVERIFY(qAbs(rect.getY() - 100 * std::sin(step)) < 1e-3);

    OrnamentationRectangle mirrored("*", Qt::red, decoFont());
    drag(mirrored, QPointF(100, 100), QPointF(40, 160));
    const RDefineRectStruct r = mirrored.getMoreMsgRect();
    QCOMPARE(r.xscale, -1.0f);
    QCOMPARE(r.rect, QRectF(100, 100, 60, 60));
}

void TestOrnamentation::drawingIgnoresAntiColour()
{
    OrnamentationRectangle rect("#", Qt::black, decoFont());
    drag(rect, QPointF(40, 40), QPointF(260, 260));
    const QImage before = render(rect);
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
    QPainterPath diagonal;
    diagonal.addRect(QRectF(0, 0, 20, 20));
    diagonal.addRect(QRectF(90, 50, 20, 20));
    QPainterPath all;
    all.addRect(QRectF(0, 0, 120, 80));
    QList<BaseFigure *> pieces;
    QVERIFY(line.toEraserPath(&diagonal, &pieces, false));
    QVERIFY(!rect.toEraserPath(&diagonal, &pieces, false));
    QVERIFY(rect.toEraserPath(&all, &pieces, false));
    QVERIFY(!rect.toEraserPath(&all, &pieces, true));
    QVERIFY(pieces.isEmpty());
}

QTEST_MAIN(TestOrnamentation)
#include "tst_ornamentation.moc"
