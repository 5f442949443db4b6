/*
 * Checks plane shapes by dragging them out as a user would, then comparing their corners, outline
 * paths, bounds and painted pixels with values worked out by hand. A helper plays press, move and
 * release and hands back a finished shape; the tests then ask it for numbers or paint it into an
 * image and probe single pixels. Geometry is kept in local coordinates that start at zero, with
 * mirroring held in separate scale signs, so several tests look at both local and board positions.
 * The last test has no hand-made values: it compares a clipped drawing with an uncut recording of
 * the same shape.
 */
#include "document/CFillAttributeClass.h"
#include "document/GeometryPlaneSolid.h"
#include "tests/common/RecordedPaint.h"
#include "tests/document/FigureTestUtil.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPicture>
#include <QtTest>
#include <memory>

using namespace FigureTestUtil;

namespace {
// The caller owns the returned shape. `sides` matters to the polygon test, which passes 4 to get a
// square; the other tests mostly keep the default.
GeometryPlaneSolid *framed(int style, QPointF from, QPointF to, int sides = 5, int width = 2)
{
    GeometryPlaneSolid *g = new GeometryPlaneSolid(Qt::black, width, style, false, sides, "cm", 3, false);
    g->toDraw_MouseDown(nullptr, from);
    g->toDraw_MouseMove(nullptr, to, nullptr);
    g->toDraw_MouseUp(nullptr, to);
    g->getDrawPointsAndScanf();
    return g;
}

// Returns the path's raw elements, so a closed polygon of n corners gives n + 1 points. On a
// curved path the list would hold control points too, so it suits straight outlines only.
QList<QPointF> pathPoints(const QPainterPath &path)
{
    QList<QPointF> pts;
    for (int i = 0; i < path.elementCount(); ++i)
        pts << QPointF(path.elementAt(i).x, path.elementAt(i).y);
    return pts;
}

// Compares the axes separately and strictly: with the default eps, a point off by 0.0009 in both x
// and y still passes.
bool near(QPointF a, QPointF b, double eps = 1e-3)
{
    return qAbs(a.x() - b.x()) < eps && qAbs(a.y() - b.y()) < eps;
}

// Sets style 1 because a shape's initial fill has style 0, which leaves the inside unpainted. The
// caller owns the result.
CFillAttributeClass *solidFill(QColor c)
{
    CFillAttributeClass *f = new CFillAttributeClass(false);
    f->setFillStyle(1);
    f->setColorFillColor(c);
    return f;
}
} // namespace

// Qt Test calls a slot ending in _data first and then runs its partner once per row, so the two
// names must stay in step.
class TestPlaneShape : public QObject
{
    Q_OBJECT

private slots:
    void pressWithoutMove();
    void mirroredDrag();
    void rotationWraps();
    void regularFlagAndFill();
    void erasing();
    void polygonOutlines_data();
    void polygonOutlines();
    void arcNumbers();
    void fanAndPolygon();
    void radiusCircleDiscKeepsColour();
    void emptyFillLeavesInside();
    void ownFrame();
    void everyStyleDrawsInsideItsFrame_data();
    void everyStyleDrawsInsideItsFrame();
    void farShapeDrawsAsTheWholeShape_data();
    void farShapeDrawsAsTheWholeShape();
};

void TestPlaneShape::pressWithoutMove()
{
    // A press alone already gives four corners, 0.1 apart, in the order pressed corner, below it,
    // opposite, beside it. A click therefore has a frame that is not empty and leaves a visible
    // dot.
    GeometryPlaneSolid g(Qt::black, 2, 37, false, 5, "cm", 3, false);
    g.toDraw_MouseDown(nullptr, QPointF(50, 60));
    QCOMPARE(g.getCount(), 4);
    QCOMPARE(g.getPoint(0), QPointF(50, 60));
    QCOMPARE(g.getPoint(1), QPointF(50, 60.1));
    QCOMPARE(g.getPoint(2), QPointF(50.1, 60.1));
    QCOMPARE(g.getPoint(3), QPointF(50.1, 60));
    QImage img = whiteCanvas();
    {
        // The inner scope ends the painter before the image's pixels are read.
        QPainter p(&img);
        g.toDraw(&p, nullptr);
    }
    QVERIFY(!isWhite(img, 50, 60));
    QVERIFY(isWhite(img, 60, 60));
}

void TestPlaneShape::mirroredDrag()
{
    // Dragging left and down gives x scale -1 and y scale 1 while the local corners stay positive.
    // Local (60, 60) lands at 100 - 60 = 40 and 100 + 60 = 160.
    QScopedPointer<GeometryPlaneSolid> g(framed(34, QPointF(100, 100), QPointF(40, 160)));
    QCOMPARE(g->getPoint(1), QPointF(100, 160));
    QCOMPARE(g->getPoint(2), QPointF(40, 160));
    QCOMPARE(g->getPoint(3), QPointF(40, 100));
    QCOMPARE(g->getLocalCorner(0), QPointF(0, 0));
    QCOMPARE(g->getLocalCorner(1), QPointF(0, 60));
    QCOMPARE(g->getLocalCorner(2), QPointF(60, 60));
    QCOMPARE(g->getLocalCorner(3), QPointF(60, 0));
    QCOMPARE(g->getXScale(), -1.0f);
    QCOMPARE(g->getYScale(), 1.0f);
    // The region to repaint starts one pen width outside the leftmost corner: 40 - 2 = 38.
    QCOMPARE(g->getDrawRegion().left(), 40.0 - 2);

    QScopedPointer<CFillAttributeClass> red(solidFill(Qt::red));
    g->set2DFillAttri(red.data());
    QImage img = whiteCanvas();
    {
        QPainter p(&img);
        g->toDraw(&p, nullptr);
    }
    // Right angle at (100, 160): inside near it, outside across the hypotenuse.
    QVERIFY(isColour(img, 95, 150, Qt::red));
    // The hypotenuse is the line x + y = 200. This point sums to 156 and lies outside, while (95,
    // 150) sums to 245 and lies inside; without the mirroring the filled side would be elsewhere.
    QVERIFY(isWhite(img, 48, 108));
    QVERIFY(isColour(img, 100, 130, Qt::black));
}

void TestPlaneShape::rotationWraps()
{
    QScopedPointer<GeometryPlaneSolid> g(framed(37, QPointF(0, 0), QPointF(50, 50)));
    // Turns add up in radians: 3 + 3 = 6 is kept as 6 - 2π, about -0.283, so repeated turning does
    // not let the angle grow without limit.
    g->toRotate(3, QPointF(25, 25));
    g->toRotate(3, QPointF(25, 25));
    QVERIFY(qAbs(g->getAngle() - float(6 - 2 * M_PI)) < 1e-5);
    QVERIFY(qAbs(g->getAngle() + 0.283f) < 1e-3);
}

void TestPlaneShape::regularFlagAndFill()
{
    QScopedPointer<GeometryPlaneSolid> g(framed(37, QPointF(0, 0), QPointF(50, 50)));
    g->setIsRightShow(true);
    // The flag does not take on a style 37 shape, even when asked for.
    QVERIFY(!g->IsRightShow());
    QScopedPointer<CFillAttributeClass> mine(solidFill(Qt::green));
    g->set2DFillAttri(mine.data());
    // Changing the caller's fill after handing it over must not reach the shape, which keeps its
    // own copy. That is why the tests can free their fills independently.
    mine->setColorFillColor(Qt::blue);
    QCOMPARE(g->getFillAttri()->getColorFillColor(), QColor(Qt::green));
    // Even a shape built without arguments has one fill, of style 0, so its fill can be read
    // straight away.
    GeometryPlaneSolid none;
    QVERIFY(!none.getEmpty());
    QCOMPARE(none.getFillCount(), 1);
    QCOMPARE(none.getFillAttri()->getFillStyle(), 0);
}

void TestPlaneShape::erasing()
{
    QScopedPointer<GeometryPlaneSolid> g(framed(37, QPointF(10, 10), QPointF(60, 60)));
    QList<BaseFigure *> pieces;
    QPainterPath three;
    // At x = 60 the slanted lower edge is at 70 - 15 * 60 / 70, about 57.1, so the corner (60, 60)
    // stays outside while the other three are covered. Three corners are not enough to erase the
    // shape.
    three.addPolygon(QPolygonF({QPointF(0, 0), QPointF(70, 0), QPointF(70, 55), QPointF(0, 70)}));
    three.closeSubpath();
    QPainterPath all;
    all.addRect(QRectF(0, 0, 80, 80));
    QVERIFY(!g->toEraserPath(&three, &pieces, false));
    // With the last argument true, even a path covering the whole shape does not erase it; the
    // next call differs only in that argument.
    QVERIFY(!g->toEraserPath(&all, &pieces, true));
    QVERIFY(g->toEraserPath(&all, &pieces, false));
    QVERIFY(pieces.isEmpty());
}

void TestPlaneShape::polygonOutlines_data()
{
    QTest::addColumn<int>("style");
    // Points are compared by index, so the first vertex and the direction round the outline count
    // as well as the positions.
    QTest::addColumn<QList<QPointF>>("vertices");  // in a 100 x 50 frame
    QTest::newRow("33") << 33 << QList<QPointF>{{50, 0}, {0, 50}, {100, 50}};
    QTest::newRow("34") << 34 << QList<QPointF>{{0, 0}, {0, 50}, {100, 50}};
    QTest::newRow("35") << 35 << QList<QPointF>{{25, 0}, {0, 50}, {75, 50}, {100, 0}};
    QTest::newRow("36") << 36 << QList<QPointF>{{0, 25}, {50, 50}, {100, 25}, {50, 0}};
    QTest::newRow("37") << 37 << QList<QPointF>{{0, 0}, {0, 50}, {100, 50}, {100, 0}};
    QTest::newRow("38") << 38 << QList<QPointF>{{25, 0}, {0, 50}, {100, 50}, {75, 0}};
    QTest::newRow("39") << 39 << QList<QPointF>{{0, 0}, {0, 50}, {100, 50}, {50, 0}};
    // A regular pentagon stretched to the frame: the side corners lie at 0.381966 of the height
    // (50 * 0.381966 = 19.0983) and the bottom ones at 0.190983 of the width (100 * 0.190983 =
    // 19.0983). The equal numbers come from the 2:1 frame.
    QTest::newRow("40") << 40
                        << QList<QPointF>{{50, 0}, {0, 19.0983}, {19.0983, 50}, {80.9017, 50}, {100, 19.0983}};
    QTest::newRow("41") << 41 << QList<QPointF>{{25, 0}, {0, 25}, {25, 50}, {75, 50}, {100, 25}, {75, 0}};
    // The even entries are the pentagon's corners from style 40 in the same order; the odd ones
    // are the inner notches between them.
    QTest::newRow("42") << 42
                        << QList<QPointF>{{50, 0},        {38.1966, 19.0983}, {0, 19.0983},   {30.9017, 30.9017},
                                          {19.0983, 50},  {50, 38.1966},      {80.9017, 50},  {69.0983, 30.9017},
                                          {100, 19.0983}, {61.8034, 19.0983}};
}

void TestPlaneShape::polygonOutlines()
{
    QFETCH(int, style);
    QFETCH(QList<QPointF>, vertices);
    QScopedPointer<GeometryPlaneSolid> g(framed(style, QPointF(0, 0), QPointF(100, 50)));
    const QList<QPointF> pts = pathPoints(g->outlinePath(style));
    QCOMPARE(pts.size(), vertices.size() + 1);
    for (int i = 0; i < vertices.size(); ++i)
        QVERIFY2(near(pts.at(i), vertices.at(i)), qPrintable(QString("vertex %1").arg(i)));
    QVERIFY(near(pts.last(), vertices.first()));
}

void TestPlaneShape::arcNumbers()
{
    QRect rect;
    int start = 0, span = 0;
    QScopedPointer<GeometryPlaneSolid> flat(framed(43, QPointF(0, 0), QPointF(200, 50)));
    QVERIFY(flat->arcGeometry(&rect, &start, &span));
    // The circle passes through the top middle and both lower corners: radius (100² + 50²) / (2 *
    // 50) = 125, so the box is 250 wide and starts at 100 - 125 = -25.
    QCOMPARE(rect, QRect(-25, 0, 250, 250));
    // Angles are in sixteenths of a degree. The right end lies atan(75 / 100) = 36.87 degrees
    // above the centre's level, and 36.87 * 16 = 589.9 is cut to 589. The span, 106.26 * 16, gives
    // 1700; deriving it from the cut start would give 1702.
    QCOMPARE(start, 589);
    QCOMPARE(span, 1700);

    QScopedPointer<GeometryPlaneSolid> even(framed(43, QPointF(0, 0), QPointF(100, 50)));
    QVERIFY(even->arcGeometry(&rect, &start, &span));
    // With the height half the width, the radius is 50 and the arc is exactly a half circle: 180 *
    // 16 = 2880.
    QCOMPARE(rect, QRect(0, 0, 100, 100));
    QCOMPARE(start, 0);
    QCOMPARE(span, 2880);

    // A frame without height has no finite radius, so the call reports failure and its outputs are
    // not looked at.
    QScopedPointer<GeometryPlaneSolid> thin(framed(43, QPointF(0, 0), QPointF(200, 0)));
    QVERIFY(!thin->arcGeometry(&rect, &start, &span));

    // The flat arc touches (100, 0) and ends at the far corners, never filled.
    QScopedPointer<CFillAttributeClass> red(solidFill(Qt::red));
    flat->set2DFillAttri(red.data());
    QImage img = whiteCanvas(220, 80);
    {
        QPainter p(&img);
        // Moves the arc's top to (110, 10) and its left end to (10, 60), which the pixels below
        // probe.
        flat->toMove(10, 10);
        flat->toDraw(&p, nullptr);
    }
    QVERIFY(!isWhite(img, 110, 10));
    QVERIFY(!isWhite(img, 12, 58));
    QVERIFY(isWhite(img, 110, 40));
}

void TestPlaneShape::fanAndPolygon()
{
    QScopedPointer<GeometryPlaneSolid> tall(framed(44, QPointF(0, 0), QPointF(100, 100)));
    const QPainterPath fan = tall->outlinePath(44);
    QVERIFY(near(fan.elementAt(0), QPointF(50, 100)));
    // The radius equals the height, 100, and the half width of 50 is 100 * sin(30°), so the fan
    // opens 60 degrees and its right end is at y = 100 - 86.6 = 13.4.
    QVERIFY(near(fan.elementAt(1), QPointF(100, 100 - 100 * std::sin(M_PI / 3)), 1e-2));
    const QRectF fb = fan.boundingRect();
    QVERIFY2(qAbs(fb.top()) < 0.05 && qAbs(fb.left()) < 0.05 && qAbs(fb.right() - 100) < 0.05,
             qPrintable(QString("%1 %2 %3 %4").arg(fb.left()).arg(fb.top()).arg(fb.right()).arg(fb.bottom())));

    // A circle of radius 50 about the bottom centre would only cover x from 50 to 150, so a wide
    // frame checks that the outline still fills the full 200.
    QScopedPointer<GeometryPlaneSolid> wide(framed(44, QPointF(0, 0), QPointF(200, 50)));
    const QRectF wb = wide->outlinePath(44).boundingRect();
    QVERIFY(near(wb.topLeft(), QPointF(0, 0), 1e-2) && near(wb.bottomRight(), QPointF(200, 50), 1e-2));

    QScopedPointer<GeometryPlaneSolid> square(framed(45, QPointF(0, 0), QPointF(100, 100), 4));
    const QList<QPointF> pts = pathPoints(square->outlinePath(45));
    QCOMPARE(pts.size(), 5);
    // This style starts at the bottom middle and runs clockwise on screen, the opposite way to the
    // fixed polygons.
    const QPointF want[4] = {{50, 100}, {0, 50}, {50, 0}, {100, 50}};
    for (int i = 0; i < 4; ++i)
        QVERIFY2(near(pts.at(i), want[i], 1e-4), qPrintable(QString("vertex %1").arg(i)));
}

void TestPlaneShape::radiusCircleDiscKeepsColour()
{
    const QColor grey(200, 200, 200);
    GeometryPlaneSolid g(grey, 4, 32, false, 5, "cm", 3, false);
    g.toDraw_MouseDown(nullptr, QPointF(20, 20));
    // No release follows: the shape is painted as it looks in the middle of a drag.
    g.toDraw_MouseMove(nullptr, QPointF(180, 180), nullptr);
    g.setPageBackColor(grey);
    g.setAntiColor(true);
    QImage img(200, 200, QImage::Format_ARGB32);
    // The canvas differs from both the pen's 200 and its inverse, 255 - 200 = 55, so disc,
    // inverted lines and bare canvas can be told apart.
    img.fill(QColor(100, 100, 100));
    {
        QPainter p(&img);
        g.toDraw(&p, nullptr);
    }
    QVERIFY(isColour(img, 100, 100, grey, 10));           // centre disc
    QVERIFY(isColour(img, 20, 100, QColor(55, 55, 55), 10));  // outline, inverted
    QVERIFY(isColour(img, 140, 100, QColor(55, 55, 55), 10)); // radius, inverted
    QVERIFY(isColour(img, 100, 60, QColor(100, 100, 100), 2)); // no fill
}

void TestPlaneShape::emptyFillLeavesInside()
{
    QScopedPointer<GeometryPlaneSolid> g(framed(37, QPointF(20, 20), QPointF(180, 180)));
    QImage img = whiteCanvas();
    {
        QPainter p(&img);
        g->toDraw(&p, nullptr);
    }
    QVERIFY(isWhite(img, 100, 100));
    QVERIFY(!isWhite(img, 20, 100));
}

void TestPlaneShape::ownFrame()
{
    QScopedPointer<GeometryPlaneSolid> g(framed(37, QPointF(100, 100), QPointF(40, 160)));
    const RDefineRectStruct r = g->getMoreMsgRect();
    // This rectangle starts at the pressed corner and extends to positive sizes, ignoring the
    // mirroring; it only describes the shape together with the scale signs. getRectF(0) gives the
    // place on the board.
    QCOMPARE(r.rect, QRectF(100, 100, 60, 60));
    QCOMPARE(r.xscale, -1.0f);
    QCOMPARE(r.yscale, 1.0f);
    QCOMPARE(g->getRectF(0), QRectF(40, 100, 60, 60));
    // The margin is one pen width (2) at the left and top, and two (4) at the right and bottom: 38
    // + 66 = 104 against the corner at 100.
    QCOMPARE(g->getRectF(1), QRectF(38, 98, 66, 66));
}

void TestPlaneShape::everyStyleDrawsInsideItsFrame_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QPointF>("to");
    for (int style = 31; style <= 45; ++style) {
        QTest::addRow("%d down right", style) << style << QPointF(170, 140);
        // Dragging up and left mirrors both axes, so scale signs are tried along with the style.
        QTest::addRow("%d up left", style) << style << QPointF(30, 40);
    }
}

void TestPlaneShape::everyStyleDrawsInsideItsFrame()
{
    QFETCH(int, style);
    QFETCH(QPointF, to);
    QScopedPointer<GeometryPlaneSolid> g(framed(style, QPointF(100, 90), to, 6, 3));
    QScopedPointer<CFillAttributeClass> red(solidFill(Qt::red));
    g->set2DFillAttri(red.data());
    // Turned before the bounds are asked for, so the rectangle must hold the rotated shape.
    g->toRotate(0.3f, QPointF(100, 90));
    QImage img = whiteCanvas();
    {
        QPainter p(&img);
        g->toDraw(&p, nullptr);
    }
    // Without this, a style that painted nothing would pass the bounds check below.
    QVERIFY(inkCount(img) > 50);
    // One extra pixel per side allows for smoothed edges.
    const QRectF bounds = g->getRectF(1).adjusted(-1, -1, 1, 1);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (!isWhite(img, x, y))
                QVERIFY2(bounds.contains(x, y), qPrintable(QString("%1,%2").arg(x).arg(y)));
}

void TestPlaneShape::farShapeDrawsAsTheWholeShape_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");
    // Qt Test requires streamed values to have the column's exact type, so rows must give 0.0
    // rather than 0.
    QTest::addColumn<double>("turn");
    for (int style = 31; style <= 45; ++style) {
        QTest::addRow("style %d, a corner far off", style) << style << QPointF(150, 120) << QPointF(26000, 19000)
                                                          << 0.0;
        // Both corners are off the board but on opposite sides of it, so the board lies within the
        // frame.
        QTest::addRow("style %d, turned, both corners far off", style)
            << style << QPointF(-21000, -15000) << QPointF(23000, 17000) << 0.3;
    }
}

// A shape reaching far off the board is cut to what shows before it is
// filled and stroked: it looks as the whole shape does (here drawn into a
// picture, which cuts nothing, and played back). Straight outlines come out
// the same; curves are flattened on the device, within a level or so.
void TestPlaneShape::farShapeDrawsAsTheWholeShape()
{
    QFETCH(int, style);
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    QFETCH(double, turn);
    std::unique_ptr<GeometryPlaneSolid> g(framed(style, from, to, 7, 9));
    g->setPenColor(QColor(30, 90, 20, 200));
    // Pen and fill are both see-through, so an area painted twice, or a stroke overlapping the
    // fill differently, changes the colour.
    std::unique_ptr<CFillAttributeClass> fill(solidFill(QColor(250, 200, 0, 160)));
    g->set2DFillAttri(fill.get());
    if (turn != 0)
        g->toRotate(float(turn), QPointF(400, 300));
    const QSize size(800, 600);
    const RecordedPaint painted = paintDirectAndRecorded(g.get(), size);
    const QImage &reference = painted.recorded;
    const QImage &cut = painted.direct;
    int worst = 0, differing = 0;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const QRgb a = reference.pixel(x, y), b = cut.pixel(x, y);
            // The largest difference in one colour channel decides: (30, 90, 20) against (33, 90,
            // 20) gives 3 and counts as differing.
            const int d = qMax(qMax(qAbs(qRed(a) - qRed(b)), qAbs(qGreen(a) - qGreen(b))), qAbs(qBlue(a) - qBlue(b)));
            worst = qMax(worst, d);
            differing += d > 2;
        }
    // Up to 60 of the 480,000 pixels may differ; `worst` only informs the message and does not
    // fail the test.
    QVERIFY2(differing <= 60, qPrintable(QStringLiteral("%1 pixels differ by more than 2 levels, by up to %2")
                                             .arg(differing)
                                             .arg(worst)));
}

QTEST_MAIN(TestPlaneShape)
#include "tst_planeshape.moc"
