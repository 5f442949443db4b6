/*
 * Feeds synthetic pen strokes to PencilAutoAmend and checks which regular figure replaces them.
 * The helpers build the point lists and wrap a Pencil in a FigureContainer; getAutoAmendObject
 * then returns a container and sets a flag that tells whether a shape was found. On success the
 * container holds one new figure, on failure it is the very container passed in. Either way the
 * test frees what it gets back. getCornerCounts and getShapeKind are read after that call to see
 * how the decision was reached.
 */
#include "document/ElasticLine.h"
#include "document/FigureContainer.h"
#include "document/GeometryPlaneSolid.h"
#include "document/Pencil.h"
#include "document/PencilAutoAmend.h"
#include "document/StraightLine.h"
#include "tests/document/FigureTestUtil.h"

#include <QtMath>
#include <QtTest>

using namespace FigureTestUtil;

namespace {
// An unusual, translucent colour, so a result that carries it must have taken it from the stroke.
const QColor kInk(10, 120, 200, 200);

// Page colour and anti-colour are set here so that straightStroke can check that they pass to the
// new figure. The points go in through AddPoint, without any mouse handling.
FigureContainer *stroke(const QList<QPointF> &points, int startArrow = 0, int endArrow = 0)
{
    Pencil *pencil = new Pencil(3, kInk, startArrow, endArrow);
    pencil->setPageBackColor(Qt::yellow);
    pencil->setAntiColor(true);
    for (const QPointF &p : points)
        pencil->AddPoint(p);
    return new FigureContainer(pencil);
}

// Points every `step` along a polyline through the given corners.
QList<QPointF> along(const QList<QPointF> &corners, double step)
{
    QList<QPointF> pts{corners.first()};
    for (int i = 1; i < corners.size(); ++i) {
        const QPointF a = corners.at(i - 1);
        const QPointF b = corners.at(i);
        const double len = std::hypot(b.x() - a.x(), b.y() - a.y());
        // Each leg is cut into whole steps, so the spacing is only close to `step`: a leg of 141.4
        // at step 20 gets 7 steps of 20.2. The minimum of 1 keeps a corner that lies less than
        // half a step away from being dropped.
        const int n = qMax(1, int(std::round(len / step)));
        for (int k = 1; k <= n; ++k)
            pts << a + (b - a) * (double(k) / n);
    }
    return pts;
}

// A parabola of 21 points from (0, 100) to (200, 100) whose top is at (100, 100 - height), so
// `height` is the largest distance from the chord.
QList<QPointF> bow(double height)
{
    QList<QPointF> pts;
    for (int x = 0; x <= 200; x += 10)
        pts << QPointF(x, 100 - height * (1 - std::pow((x - 100) / 100.0, 2)));
    return pts;
}

// Gives null unless there is exactly one figure. dynamic_cast passes null on, so the callers'
// QVERIFY catches a wrong count as well as a wrong type.
BaseFigure *onlyFigure(FigureContainer *c)
{
    return c->getABFList().size() == 1 ? c->getABFList().first() : nullptr;
}
} // namespace

// The shape kinds expected below are 0 for nothing found, 1 line, 2 ellipse, 3 rectangle, 4
// triangle, 5 open polyline and 6 arc.
class TestPencilAutoAmend : public QObject
{
    Q_OBJECT

private slots:
    void straightStroke();
    void bowBecomesArcOrLine_data();
    void bowBecomesArcOrLine();
    void unrecognisedStrokes_data();
    void unrecognisedStrokes();
    void rectangle();
    void triangle();
    void openPolyline();
    void ellipse();
};

void TestPencilAutoAmend::straightStroke()
{
    FigureContainer *c = stroke(along({{10, 50}, {190, 60}}, 5), 2, 5);
    PencilAutoAmend amend(c);
    bool recognised = false;
    QScopedPointer<FigureContainer> result(amend.getAutoAmendObject(recognised));
    QVERIFY(recognised);
    QCOMPARE(amend.getCornerCounts().first(), 2);
    QCOMPARE(amend.getShapeKind(), 1);
    StraightLine *line = dynamic_cast<StraightLine *>(onlyFigure(result.data()));
    QVERIFY(line);
    // The line runs between the first and last points of the stroke, without any fitting to the
    // points in between.
    QCOMPARE(line->getPoint(0), QPointF(10, 50));
    QCOMPARE(line->getPoint(1), QPointF(190, 60));
    QCOMPARE(line->getPenColor(), kInk);
    QCOMPARE(line->getPenWidth(), 3);
    QCOMPARE(line->getStartArrow(), 2);
    QCOMPARE(line->getEndArrow(), 5);
    // A pencil stroke is given no unit or dash here, so these are values the new line has to start
    // with.
    QCOMPARE(line->getUnit(), QString("cm"));
    QCOMPARE(line->getLineDash(), 0);
    QVERIFY(line->getAntiColor());
    QCOMPARE(line->getPageBackColor(), QColor(Qt::yellow));
}

void TestPencilAutoAmend::bowBecomesArcOrLine_data()
{
    QTest::addColumn<double>("height");
    QTest::addColumn<int>("kind");
    // Both bows have the same chord of 200, so the height alone decides: the limit between line
    // and arc lies somewhere from 15 to 25.
    QTest::newRow("25 from the chord") << 25.0 << 6;
    QTest::newRow("15 from the chord") << 15.0 << 1;
}

void TestPencilAutoAmend::bowBecomesArcOrLine()
{
    QFETCH(double, height);
    QFETCH(int, kind);
    PencilAutoAmend amend(stroke(bow(height)));
    bool recognised = false;
    QScopedPointer<FigureContainer> result(amend.getAutoAmendObject(recognised));
    QVERIFY(recognised);
    QCOMPARE(amend.getShapeKind(), kind);
    if (kind != 6) {
        QVERIFY(dynamic_cast<StraightLine *>(onlyFigure(result.data())));
        return;
    }
    GeometryPlaneSolid *arc = dynamic_cast<GeometryPlaneSolid *>(onlyFigure(result.data()));
    QVERIFY(arc);
    QCOMPARE(arc->getShapeStyle(), 43);
    QCOMPARE(arc->getCount(), 4);
    // The apex is the stroke point farthest from the chord: 100 - 25 = 75 at x = 100.
    QCOMPARE(amend.getArcApex(), QPointF(100, 75));
    // The arc runs over the apex to both ends of the stroke.
    QImage img = whiteCanvas(220, 140);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter p(&img);
        arc->toDraw(&p, nullptr);
    }
    QVERIFY(!isWhite(img, 100, 75));
    // The curve is steep near its ends, so any one of three neighbouring pixels counts as reaching
    // them.
    QVERIFY(!isWhite(img, 3, 98) || !isWhite(img, 2, 99) || !isWhite(img, 1, 99));
    QVERIFY(!isWhite(img, 197, 98) || !isWhite(img, 198, 99) || !isWhite(img, 199, 99));
    // The middle of the chord stays white, so the arc is neither closed nor filled.
    QVERIFY(isWhite(img, 100, 100));
    QVERIFY(isWhite(img, 100, 60));
}

void TestPencilAutoAmend::unrecognisedStrokes_data()
{
    QTest::addColumn<QList<QPointF>>("points");
    QTest::newRow("two points") << QList<QPointF>{{0, 0}, {100, 100}};
    // The farthest point, (60, 55), is about 11.2 from the start.
    QTest::newRow("within 13 of the start") << QList<QPointF>{{50, 50}, {55, 52}, {58, 47}, {52, 58}, {60, 55}};
}

void TestPencilAutoAmend::unrecognisedStrokes()
{
    QFETCH(QList<QPointF>, points);
    FigureContainer *c = stroke(points);
    PencilAutoAmend amend(c);
    // Starts as true, so the check below proves that the call cleared it.
    bool recognised = true;
    FigureContainer *result = amend.getAutoAmendObject(recognised);
    QVERIFY(!recognised);
    // The result is the same object as c, so it must be deleted only once.
    QCOMPARE(result, c);
    QCOMPARE(amend.getShapeKind(), 0);
    QVERIFY(amend.getCornerCounts().first() <= 1);
    delete result;
}

void TestPencilAutoAmend::rectangle()
{
    // Starts mid-edge; a step of 30 degrees out and back adds two 22.5-degree turns.
    QList<QPointF> pts{{100, 0}, {120, 0}};
    pts << along({{140, -11.547}, {200, -11.547}, {200, 100}, {0, 100}, {0, 0}, {100, 0}}, 20);
    PencilAutoAmend amend(stroke(pts));
    bool recognised = false;
    QScopedPointer<FigureContainer> result(amend.getAutoAmendObject(recognised));
    QVERIFY(recognised);
    const QList<int> counts = amend.getCornerCounts();
    QCOMPARE(counts.at(0), 5);
    // The first count still sees a plain rectangle with 5; the small step in the top edge shows up
    // in the second one. The message prints all the counts because the kind depends on them.
    QVERIFY2(counts.at(1) == 6 || counts.at(1) == 7, qPrintable(QString("%1 %2 %3 %4 %5").arg(counts[0]).arg(counts[1]).arg(counts[2]).arg(counts[3]).arg(counts[4])));
    QCOMPARE(amend.getShapeKind(), 3);
    GeometryPlaneSolid *rect = dynamic_cast<GeometryPlaneSolid *>(onlyFigure(result.data()));
    QVERIFY(rect);
    QCOMPARE(rect->getShapeStyle(), 37);
    // Points 0 and 2 are opposite corners of the stroke's bounding box, so the raised part of the
    // top edge sets y to -11.547.
    QCOMPARE(rect->getPoint(0), QPointF(0, -11.547));
    QCOMPARE(rect->getPoint(2), QPointF(200, 100));
    QCOMPARE(rect->getUnit(), QString("cm"));
    QCOMPARE(rect->getDigit(), 3);
    QCOMPARE(rect->getSideCount(), 7);
}

void TestPencilAutoAmend::triangle()
{
    // Starts and ends in the middle of the base, so the start is not a corner of the drawn
    // triangle.
    const QList<QPointF> pts = along({{100, 100}, {0, 100}, {100, 0}, {200, 100}, {100, 100}}, 20);
    PencilAutoAmend amend(stroke(pts));
    bool recognised = false;
    QScopedPointer<FigureContainer> result(amend.getAutoAmendObject(recognised));
    QVERIFY(recognised);
    QCOMPARE(amend.getCornerCounts().mid(0, 3), (QList<int>{4, 4, 4}));
    QCOMPARE(amend.getShapeKind(), 4);
    ElasticLine *tri = dynamic_cast<ElasticLine *>(onlyFigure(result.data()));
    QVERIFY(tri);
    QVERIFY(tri->getIsClose());
    QCOMPARE(tri->getCount(), 3);
    // Corner entries are the far ends of the first steps in the new directions.
    QCOMPARE(tri->getPoint(0), QPointF(100, 100));
    // The leg from (0, 100) to (100, 0) has 7 steps, so this entry is about (14.29, 85.71), one
    // step past the true corner.
    QCOMPARE(tri->getPoint(1), pts.at(pts.indexOf(QPointF(0, 100)) + 1));
    QCOMPARE(tri->getPoint(2), pts.at(pts.indexOf(QPointF(100, 0)) + 1));
}

void TestPencilAutoAmend::openPolyline()
{
    // A staircase with five right-angle turns whose end is far from its start, so it must not be
    // closed.
    const QList<QPointF> pts = along({{0, 0}, {40, 0}, {40, 40}, {80, 40}, {80, 80}, {120, 80}, {120, 120}}, 20);
    PencilAutoAmend amend(stroke(pts));
    bool recognised = false;
    QScopedPointer<FigureContainer> result(amend.getAutoAmendObject(recognised));
    QVERIFY(recognised);
    QCOMPARE(amend.getShapeKind(), 5);
    ElasticLine *line = dynamic_cast<ElasticLine *>(onlyFigure(result.data()));
    QVERIFY(line);
    QVERIFY(!line->getIsClose());
    // First point, five corner entries, then the stroke's own end.
    QCOMPARE(line->getCount(), 7);
    QCOMPARE(line->getPoint(0), QPointF(0, 0));
    QCOMPARE(line->getPoint(6), QPointF(120, 120));
}

void TestPencilAutoAmend::ellipse()
{
    QList<QPointF> pts;
    // 22 points on a circle of radius 70 about (100, 100), turning about 16.4 degrees at each
    // point. The last one stops a step short of the first, so the stroke has a gap of about 20.
    const double step = 2 * M_PI / 22;
    for (int i = 0; i < 22; ++i)
        pts << QPointF(100 + 70 * std::cos(i * step), 100 + 70 * std::sin(i * step));
    PencilAutoAmend amend(stroke(pts));
    bool recognised = false;
    QScopedPointer<FigureContainer> result(amend.getAutoAmendObject(recognised));
    QVERIFY(recognised);
    const QList<int> counts = amend.getCornerCounts();
    QVERIFY2(amend.getShapeKind() == 2, qPrintable(QString("%1 %2 %3 %4 %5").arg(counts[0]).arg(counts[1]).arg(counts[2]).arg(counts[3]).arg(counts[4])));
    GeometryPlaneSolid *e = dynamic_cast<GeometryPlaneSolid *>(onlyFigure(result.data()));
    QVERIFY(e);
    QCOMPARE(e->getShapeStyle(), 31);
    // Points 11 and 0 lie exactly at the left and right extremes, 100 - 70 and 100 + 70. The top
    // and bottom fall between two points, so the sampled height is a little under 140.
    QVERIFY(qAbs(e->getPoint(0).x() - 30) < 1e-6);
    QVERIFY(qAbs(e->getPoint(2).x() - 170) < 1e-6);
}

QTEST_MAIN(TestPencilAutoAmend)
#include "tst_pencilautoamend.moc"
