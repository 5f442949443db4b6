/*
 * Checks freehand strokes from input to ink. A stroke gets its points from mouse calls, AddPoint
 * or a stored record; its widths, bounds, eraser pieces, bands or painted pixels are then compared
 * with worked-out values or with a second stroke built another way. Painting goes into a white
 * image that is probed for ink. The tests share no state: each builds its own figures, and the
 * helpers that make strokes return objects the caller owns. Generated strokes and curves come from
 * seeded random numbers, so a failing case can be run again.
 */
#include "document/BrushPen.h"
#include "document/CurveBounds.h"
#include "document/ElasticLine.h"
#include "document/Pen.h"
#include "document/RowBrush.h"
#include "document/RowPen.h"
#include "document/TCustomMath.h"
#include "tests/document/FigureTestUtil.h"

#include <QPainterPath>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QtTest>

#include <cmath>
#include <memory>

using namespace FigureTestUtil;

// Qt Test runs the private slots as tests. A slot ending in _data is no test itself: it fills the
// table for the slot of the same name without the suffix, which then runs once for each row. Since
// the class is declared in a .cpp, the moc output has to be included at the end.
class TestFreehandPens : public QObject
{
    Q_OBJECT

private slots:
    void penRawWidth_data();
    void penRawWidth();
    void penSmoothingAndDuplicates();
    void penSingleClickAndScaling();
    void penRectAndAlpha();
    void penDrawsSqueezedNib();
    void penEraserPiecesKeepTheirWidths();
    void penPiecesKeepTheStrokesWidths_data();
    void penPiecesKeepTheStrokesWidths();
    void penShortWidthListDrawsWithLastWidth();

    void brushFirstStep();
    void brushWidthTargets();
    void brushSingleClickAndShortStroke();
    void brushWidthScalingAndEraser();
    void brushNibFrameMapsBack();

    void rowPenClickAlphaAndBounds();
    void rowPenNibThickness();
    void rowPenEraserSplits();

    void rowBrushStraightBands();
    void rowBrushCorners();
    void rowBrushClickAndAttributes();
    void rowBrushEraserAndWindowMode();
    void rowBrushDrawsBands();
    void intersectTest();
    void strokesFollowTheirContainer_data();
    void strokesFollowTheirContainer();
    void rowBrushBandsTurnWithThePath();
    void rowBrushLaysOutBandsOnceWhenWanted();
    void rowBrushBandsFollowThePathAtTheReset();
    void rowBrushBandDependsOnItsPathAlone();
    void rowBrushBoundsAreThoseOfItsBandCurves();
    void curveBoundsAreThePathsBounds();
    void strokesOfManyLongSegmentsDropAntialiasing_data();
    void strokesOfManyLongSegmentsDropAntialiasing();
};

// The rows fit one rule: the full base width up to 2 px between points, a ninth of it at 26, a
// straight line in between and a floor of 3. Halfway, at 14 px, the factor is (1 + 1/9) / 2 = 5/9,
// so base 18 gives 10. At 40 px a ninth of 18 would be 2, so the floor applies.
void TestFreehandPens::penRawWidth_data()
{
    QTest::addColumn<float>("distance");
    QTest::addColumn<float>("base");
    QTest::addColumn<float>("expected");
    QTest::newRow("slow draws base") << 1.0f << 18.0f << 18.0f;
    QTest::newRow("two apart draws base") << 2.0f << 18.0f << 18.0f;
    QTest::newRow("fast draws a ninth") << 26.0f << 36.0f << 4.0f;
    QTest::newRow("fast but at least 3") << 40.0f << 18.0f << 3.0f;
    QTest::newRow("14 apart with 18") << 14.0f << 18.0f << 10.0f;
    QTest::newRow("thin base stays 3") << 1.0f << 3.0f << 3.0f;
}

void TestFreehandPens::penRawWidth()
{
    QFETCH(float, distance);
    QFETCH(float, base);
    QFETCH(float, expected);
    Pen pen(Qt::black, int(base));
    QCOMPARE(pen.SetWidth(distance, base), expected);
}

// A new segment's width is the mean of its raw width and the width before it. The first step is 1
// px long and takes the full 18; the second is 14 px long, raw 10, and becomes (18 + 10) / 2 = 14.
// Three points carry two widths, one for each line between them.
void TestFreehandPens::penSmoothingAndDuplicates()
{
    Pen pen(Qt::black, 18);
    pen.toDraw_MouseDown(nullptr, QPointF(0, 0));
    pen.toDraw_MouseMove(nullptr, QPointF(1, 0), nullptr);   // raw 18
    const QRectF region = pen.getDrawRegion();
    pen.toDraw_MouseMove(nullptr, QPointF(15, 0), nullptr);  // raw 10
    QCOMPARE(pen.getSegmentWidths(), (QList<float>{18.0f, 14.0f}));
    const QRectF second = pen.getDrawRegion();
    QVERIFY(second != region);
    // A move onto the last point adds nothing and leaves the region.
    pen.toDraw_MouseMove(nullptr, QPointF(15, 0), nullptr);
    QCOMPARE(pen.getCount(), 3);
    QCOMPARE(pen.getSegmentWidths().size(), 2);
    QCOMPARE(pen.getDrawRegion(), second);
    // Region margin uses the base width: left = min x - 1.5 W.
    QCOMPARE(second.left(), 1.0 - 27.0);
    // The right side gets twice the margin of the left: 15 + 3 * 18 = 69, against 1 - 1.5 * 18 =
    // -26. The region spans the newest segment, from x = 1, and not the whole stroke from 0.
    QCOMPARE(second.right(), 15.0 + 54.0);
}

// A click without movement still has to leave a stroke. The release on the press point adds a
// second point 0.1 px off in both directions, which gives one segment of the full width 8.
void TestFreehandPens::penSingleClickAndScaling()
{
    Pen pen(Qt::black, 8);
    pen.toDraw_MouseDown(nullptr, QPointF(10, 10));
    pen.toDraw_MouseUp(nullptr, QPointF(10, 10));
    QCOMPARE(pen.getCount(), 2);
    QCOMPARE(pen.getPoint(1), QPointF(10.1, 10.1));
    QCOMPARE(pen.getSegmentWidths(), QList<float>{8.0f});
    QVERIFY(!pen.getEmpty());

    // A new pen width rescales the stored segment widths by new / old: 8 * 4 / 8 = 4, then 4 * 6 /
    // 4 = 6. The factor is taken from the width set last, not from the first one.
    pen.setPenWidth(4);
    QCOMPARE(pen.getSegmentWidths(), QList<float>{4.0f});
    pen.setPenWidth(6);
    QCOMPARE(pen.getSegmentWidths(), QList<float>{6.0f});
    QCOMPARE(pen.getPenWidth(), 6);
}

void TestFreehandPens::penRectAndAlpha()
{
    Pen pen(Qt::black, 4);
    pen.AddPoint(QPointF(10, 20));
    pen.AddPoint(QPointF(110, 40));
    pen.AddPoint(QPointF(60, 70));
    // Argument 0 asks for the bare bounds of the points: x 10 to 110, y 20 to 70. Argument 1 adds
    // the pen width 4 on the left and top and twice that on the right and bottom, so 6 to 118 and
    // 16 to 78.
    QCOMPARE(pen.getRectF(0), QRectF(10, 20, 100, 50));
    QCOMPARE(pen.getRectF(1), QRectF(6, 16, 112, 62));
    QCOMPARE(pen.getMoreMsgRect().rect, QRectF(10, 20, 100, 50));

    // The pen's alpha is a percentage of transparency: 50 leaves half of 255, 127.5, rounded up to
    // 128. The row brush test with 30, which gives 179, shows the direction.
    pen.setPenAlpha(50);
    QCOMPARE(pen.getPenColor().alpha(), 128);
    QCOMPARE(pen.getPenAlpha(), 50);
}

void TestFreehandPens::penDrawsSqueezedNib()
{
    // Horizontal strokes come out half as thick as vertical ones.
    Pen pen(Qt::red, 16);
    pen.toDraw_MouseDown(nullptr, QPointF(20, 50));
    // Steps of 1 px keep the raw width at the full 16, so the checks below depend on the nib's
    // shape and not on speed.
    for (int x = 21; x <= 180; ++x)
        pen.toDraw_MouseMove(nullptr, QPointF(x, 50), nullptr);
    for (int y = 51; y <= 180; ++y)
        pen.toDraw_MouseMove(nullptr, QPointF(180, y), nullptr);
    pen.toDraw_MouseUp(nullptr, QPointF(180, 180));
    QImage img = whiteCanvas();
    {
        QPainter p(&img);
        pen.toDraw(&p, nullptr);
    }
    // The horizontal arm covers y 46 to 54, half the nib width; the vertical arm covers x 172 to
    // 188, the whole of it. The probes sit inside and outside those edges, and (100, 120) lies in
    // the empty space beside the bend.
    QVERIFY(isColour(img, 100, 50, Qt::red));
    QVERIFY(isColour(img, 100, 53, Qt::red));
    QVERIFY(isWhite(img, 100, 58));   // 16 wide nib is 8 tall
    QVERIFY(isColour(img, 186, 120, Qt::red));
    QVERIFY(isWhite(img, 191, 120));
    QVERIFY(isWhite(img, 100, 120));

    // Progressive drawing paints the first points only.
    QImage part = whiteCanvas();
    {
        QPainter p(&part);
        pen.toSlowDraw(&p, 40);
    }
    QVERIFY(isColour(part, 40, 50, Qt::red));
    QVERIFY(isWhite(part, 150, 50));
}

// The gaps between points grow from 2 to 26 px, so the stroke's segments differ in width and a
// piece that took over the wrong ones would show. The eraser covers x 80 to 120 and leaves 0 to 80
// and 120 to 182.
void TestFreehandPens::penEraserPiecesKeepTheirWidths()
{
    Pen pen(Qt::blue, 18);
    const int xs[] = {0, 2, 6, 12, 20, 30, 42, 56, 72, 90, 110, 132, 156, 182};
    pen.toDraw_MouseDown(nullptr, QPointF(xs[0], 50));
    // The first x repeats the press point and adds nothing, so the stroke's points stay in step
    // with xs.
    for (int x : xs)
        pen.toDraw_MouseMove(nullptr, QPointF(x, 50), nullptr);
    pen.toDraw_MouseUp(nullptr, QPointF(182, 50));
    pen.setAntiColor(true);
    pen.setPageBackColor(Qt::blue);

    QPainterPath eraser;
    eraser.addRect(QRectF(80, 30, 40, 40));
    QList<BaseFigure *> pieces;
    QVERIFY(pen.toEraserPath(&eraser, &pieces, false));
    QCOMPARE(pieces.size(), 2);
    const QList<float> widths = pen.getSegmentWidths();
    // The points are 0, 2, 6, ...: the stroke's segment k runs from xs[k].
    auto segmentAt = [&xs](qreal x) {
        // Finds the segment under x by walking right while the next point is still left of it. For
        // x = 76 it stops at k = 8, the segment from 72 to 90. The bound k + 2 keeps k at 12 or
        // less, the last of the 13 segments, however large x is.
        int k = 0;
        while (k + 2 < int(std::size(xs)) && xs[k + 1] < x)
            ++k;
        return k;
    };
    for (BaseFigure *f : pieces) {
        Pen *piece = dynamic_cast<Pen *>(f);
        QVERIFY(piece);
        QCOMPARE(piece->getSegmentWidths().size(), piece->getCount() - 1);
        // The line from the cut point is as wide as that part of the stroke
        // was, not the width of a slow, short stroke.
        for (int j = 0; j + 1 < piece->getCount(); ++j) {
            const qreal middle = (piece->getPoint(j).x() + piece->getPoint(j + 1).x()) / 2;
            QCOMPARE(piece->getSegmentWidths().at(j), widths.at(segmentAt(middle)));
        }
        QVERIFY(piece->getAntiColor());
        QCOMPARE(piece->getPageBackColor(), QColor(Qt::blue));
        QCOMPARE(piece->getPenWidth(), 18);
    }
    // The pieces belong to the caller. The list is cleared too, because the next cut gets it and
    // is expected to leave it empty.
    qDeleteAll(pieces);
    pieces.clear();

    QPainterPath away;
    away.addRect(QRectF(0, 150, 10, 10));
    QVERIFY(!pen.toEraserPath(&away, &pieces, false));
    QVERIFY(pieces.isEmpty());
}

namespace {

// A fountain-pen stroke as its record holds it: the points and one width for
// each line between them, read as a page reader reads it.
Pen *penStroke(const QList<QPointF> &points, const QList<float> &widths, int penWidth)
{
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_4_6);
        // The order is the one LoadFromStream reads: point count, points, a flag, two colours, pen
        // width, width count, widths. The two 16-bit fields that open a full record are left out,
        // because LoadFromStream expects them to be consumed already.
        out << qint32(points.size());
        for (const QPointF &p : points)
            out << p;
        out << false << QColor() << QColor(Qt::darkGreen) << qint32(penWidth) << qint32(widths.size());
        for (float w : widths)
            out << w;
    }
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_4_6);
    auto *pen = new Pen;
    if (!pen->LoadFromStream(&in, 4.62f)) {
        delete pen;
        return nullptr;
    }
    return pen;
}

// Projects p on the line through a and b and clamps the foot to the segment. For a = (0, 0) and b
// = (10, 0), the point (5, 3) has t = 0.5 and distance 3, while (13, 4) has t cut from 1.3 to 1
// and distance 5. When a and b coincide, t is 0 and the result is the distance to a, without a
// division by zero.
qreal distanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF d = b - a;
    const qreal length2 = QPointF::dotProduct(d, d);
    const qreal t = length2 > 0 ? qBound(0.0, QPointF::dotProduct(p - a, d) / length2, 1.0) : 0.0;
    const QPointF foot = a + t * d;
    return std::hypot(p.x() - foot.x(), p.y() - foot.y());
}

} // namespace

void TestFreehandPens::penPiecesKeepTheStrokesWidths_data()
{
    QTest::addColumn<QString>("shape");
    QTest::addColumn<QString>("cut");
    for (const char *shape : {"one point", "two points", "repeated points", "all one point", "zigzag", "loops"})
        for (const char *cut : {"start", "middle", "end", "anywhere"})
            QTest::addRow("%s, cut at the %s", shape, cut) << shape << cut;
}

// Every piece the round eraser leaves of a fountain-pen stroke draws each of
// its lines as wide as the stroke drew that place, and reads back as it was
// cut. Strokes, widths and cuts are generated, degenerate ones among them.
void TestFreehandPens::penPiecesKeepTheStrokesWidths()
{
    QFETCH(QString, shape);
    QFETCH(QString, cut);
    // The seed comes from the two names, so a row generates the same strokes whether it is run
    // alone or with the others.
    QRandomGenerator random(qHash(shape) ^ qHash(cut));
    auto between = [&random](double low, double high) { return low + random.generateDouble() * (high - low); };
    int cutStrokes = 0;
    for (int round = 0; round < 60; ++round) {
        const int penWidth = random.bounded(1, FreehandPen::MaxToolWidth + 1);
        QList<QPointF> points;
        int count = shape == QLatin1String("one point") ? 1
            : shape == QLatin1String("two points")      ? 2
                                                        : random.bounded(3, 40);
        QPointF at(random.bounded(100, 400), random.bounded(100, 400));
        for (int i = 0; i < count; ++i) {
            points << at;
            // Skipping the step leaves at where it is, so the next round appends the same point
            // again and the stroke gets segments of no length.
            if (shape == QLatin1String("all one point"))
                continue;
            if (shape == QLatin1String("repeated points") && random.bounded(3) == 0)
                continue;
            // A step of 30 px that keeps turning, with a drift of 4 px to the right, makes the
            // stroke wind over itself, so several of its lines can lie under one place.
            if (shape == QLatin1String("loops"))
                at += QPointF(std::cos(i * 0.9) * 30, std::sin(i * 0.9) * 30) + QPointF(4, 0);
            else
                at += QPointF(between(2.0, 40.0), between(-30.0, 30.0));
        }
        QList<float> widths;
        for (int i = 0; i + 1 < count; ++i)
            widths << float(between(1.0, double(Pen::MaxSegmentWidth)));
        std::unique_ptr<Pen> stroke(penStroke(points, widths, penWidth));
        QVERIFY(stroke);
        QCOMPARE(stroke->getSegmentWidths(), widths);

        QPointF centre = points.first();
        if (cut == QLatin1String("middle"))
            centre = points.at(count / 2);
        else if (cut == QLatin1String("end"))
            centre = points.last();
        else if (cut == QLatin1String("anywhere") && count > 1) {
            // Picks a random place along a random line. The count > 1 test above keeps bounded
            // from being given an empty range.
            const int k = random.bounded(count - 1);
            centre = points.at(k) + (points.at(k + 1) - points.at(k)) * random.generateDouble();
        }
        const qreal radius = between(2.0, 30.0);
        QPainterPath eraser;
        eraser.addEllipse(centre, radius, radius);

        QList<BaseFigure *> pieces;
        const bool changed = stroke->toEraserPath(&eraser, &pieces, false);
        // A failing check returns from the test function at once, and the single-point case leaves
        // by continue; the guard frees the pieces on those ways out too.
        auto cleanup = qScopeGuard([&pieces] { qDeleteAll(pieces); });
        if (count < 2) {
            QVERIFY(!changed);
            QVERIFY(pieces.isEmpty());
            continue;
        }
        // Counted so that the end of the test can tell whether the eraser hit strokes at all or
        // the checks had nothing to look at.
        cutStrokes += changed ? 1 : 0;
        for (BaseFigure *f : pieces) {
            auto *piece = dynamic_cast<Pen *>(f);
            QVERIFY(piece);
            QVERIFY(piece->getCount() >= 2);
            const QList<float> pieceWidths = piece->getSegmentWidths();
            QCOMPARE(pieceWidths.size(), piece->getCount() - 1);
            QCOMPARE(piece->getPenWidth(), penWidth);
            for (int j = 0; j + 1 < piece->getCount(); ++j) {
                const QPointF from = piece->getPoint(j);
                const QPointF to = piece->getPoint(j + 1);
                // The widths of the stroke's lines this line lies on (a
                // stroke that crosses itself may have several there); where
                // the eraser joined two runs less than a pixel apart, those
                // of the lines it joins.
                QList<float> expected;
                // A line of the stroke counts as underneath when both ends of the piece's line are
                // within 0.5 px of it. When that finds nothing, the second pass takes the lines
                // within 1.5 px of either end, for a piece's line that bridges two runs.
                for (int k = 0; k + 1 < count; ++k)
                    if (distanceToSegment(from, points.at(k), points.at(k + 1)) < 0.5
                        && distanceToSegment(to, points.at(k), points.at(k + 1)) < 0.5)
                        expected << widths.at(k);
                if (expected.isEmpty())
                    for (int k = 0; k + 1 < count; ++k)
                        if (distanceToSegment(from, points.at(k), points.at(k + 1)) < 1.5
                            || distanceToSegment(to, points.at(k), points.at(k + 1)) < 1.5)
                            expected << widths.at(k);
                // The comparison is exact: a piece is to carry over the stroke's own width value,
                // not one computed anew. It asks for membership because a crossing or a shared
                // point offers several right answers.
                QVERIFY2(expected.contains(pieceWidths.at(j)),
                         qPrintable(QStringLiteral("round %1: line %2 of a piece is %3 wide, the stroke there %4")
                                        .arg(round)
                                        .arg(j)
                                        .arg(pieceWidths.at(j))
                                        .arg(expected.isEmpty() ? QStringLiteral("nowhere")
                                                                : QString::number(expected.first()))));
            }
            // What the board saves of the piece it reads back as it is.
            std::unique_ptr<Pen> again(FigureTestUtil::reread<Pen>(*piece));
            QVERIFY(again);
            QCOMPARE(again->getSegmentWidths(), pieceWidths);
            QCOMPARE(again->getCount(), piece->getCount());
            for (int j = 0; j < piece->getCount(); ++j)
                QCOMPARE(again->getPoint(j), piece->getPoint(j));
        }
    }
    // The generated cuts did cut strokes.
    if (shape != QLatin1String("one point") && shape != QLatin1String("all one point"))
        QVERIFY(cutStrokes > 0);
}

void TestFreehandPens::penShortWidthListDrawsWithLastWidth()
{
    // A record with fewer widths than segments: the missing ones take the last width.
    Pen source(Qt::black, 10);
    source.toDraw_MouseDown(nullptr, QPointF(10, 100));
    source.toDraw_MouseMove(nullptr, QPointF(11, 100), nullptr);
    source.toDraw_MouseUp(nullptr, QPointF(11, 100));
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_4_6);
        qint16 id = 2, zero = 0;
        // Three points make two segments, but one width follows. The leading id and zero belong to
        // the full record and are read off below before LoadFromStream, which starts at the point
        // count.
        out << id << zero << qint32(3) << QPointF(10, 100) << QPointF(11, 100) << QPointF(190, 100) << false
            << QColor() << QColor(Qt::black) << qint32(10) << qint32(1) << 10.0f;
    }
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_4_6);
    qint16 id, zero;
    in >> id >> zero;
    Pen pen;
    QVERIFY(pen.LoadFromStream(&in, 4.62f));
    QImage img = whiteCanvas();
    {
        QPainter p(&img);
        pen.toDraw(&p, nullptr);
    }
    // x = 150 lies on the second segment, from 11 to 190, the one without a width of its own.
    QVERIFY(isColour(img, 150, 100, Qt::black));
}

// A press leaves three points stepping by 0.1 px, and a move adds the midpoint between the last
// point and the pointer, not the pointer itself. From (100.2, 100.2) to (110, 100) that is (105.1,
// 100.1). The width moves from 8 towards its target by a step of 2.5, giving 10.5.
void TestFreehandPens::brushFirstStep()
{
    BrushPen brush(Qt::black, 8);
    brush.toDraw_MouseDown(nullptr, QPointF(100, 100));
    QCOMPARE(brush.getCount(), 3);
    brush.toDraw_MouseMove(nullptr, QPointF(110, 100), nullptr);
    QCOMPARE(brush.getCount(), 4);
    QVERIFY(qAbs(brush.getPoint(3).x() - 105.1) < 1e-9);
    QVERIFY(qAbs(brush.getPoint(3).y() - 100.1) < 1e-9);
    QCOMPARE(brush.getCurrentWidth(), 10.5f);
    QCOMPARE(brush.getPieceWidths(), QList<float>{10.5f});
}

void TestFreehandPens::brushWidthTargets()
{
    // Far moves aim at width 3 in steps of 2.5.
    BrushPen fast(Qt::black, 8);
    fast.toDraw_MouseDown(nullptr, QPointF(0, 0));
    fast.toDraw_MouseMove(nullptr, QPointF(100, 0), nullptr);
    QCOMPARE(fast.getCurrentWidth(), 5.5f);
    fast.toDraw_MouseMove(nullptr, QPointF(200, 0), nullptr);
    QCOMPARE(fast.getCurrentWidth(), 3.0f);

    // A new point on P1 (d = 0) aims at 20; duplicates still append a width.
    BrushPen slow(Qt::black, 8);
    slow.toDraw_MouseDown(nullptr, QPointF(0, 0));
    slow.toDraw_MouseMove(nullptr, QPointF(0, 0), nullptr);  // P3 = (0.1, 0.1) = P1
    QCOMPARE(slow.getCurrentWidth(), 10.5f);
    QCOMPARE(slow.getCount(), 4);
    const int before = slow.getCount();
    // The last point is (0.1, 0.1) and so is its midpoint with the pointer. The point is dropped
    // but the width list still grows to two, so points and widths do not grow together here as
    // they do for Pen.
    slow.toDraw_MouseMove(nullptr, QPointF(0.1, 0.1), nullptr);  // midpoint equals last point
    QCOMPARE(slow.getCount(), before);
    QCOMPARE(slow.getPieceWidths().size(), 2);
}

void TestFreehandPens::brushSingleClickAndShortStroke()
{
    // Three points without a release are not enough for a piece of stroke, so nothing is painted.
    // The release on the same spot brings the fourth point, and with it one piece of width 8 that
    // shows as a dot.
    BrushPen three(Qt::black, 8);
    three.toDraw_MouseDown(nullptr, QPointF(50, 50));
    QImage none = whiteCanvas();
    {
        QPainter p(&none);
        three.toDraw(&p, nullptr);
    }
    QCOMPARE(inkCount(none), 0);

    BrushPen click(Qt::black, 8);
    click.toDraw_MouseDown(nullptr, QPointF(50, 50));
    click.toDraw_MouseUp(nullptr, QPointF(50, 50));
    QCOMPARE(click.getCount(), 4);
    QCOMPARE(click.getPieceWidths(), QList<float>{8.0f});
    QImage dot = whiteCanvas();
    {
        QPainter p(&dot);
        click.toDraw(&p, nullptr);
    }
    QVERIFY(!isWhite(dot, 50, 50));
    QVERIFY(isWhite(dot, 70, 50));
}

void TestFreehandPens::brushWidthScalingAndEraser()
{
    BrushPen brush(Qt::black, 8);
    brush.toDraw_MouseDown(nullptr, QPointF(20, 100));
    for (int x = 30; x <= 180; x += 10)
        brush.toDraw_MouseMove(nullptr, QPointF(x, 100), nullptr);
    brush.toDraw_MouseUp(nullptr, QPointF(180, 100));
    const QList<float> widths = brush.getPieceWidths();
    brush.setPenWidth(4);
    // The widths scale with the ratio of new to old pen width: 4 / 8 halves them, then 6 / 4
    // multiplies the halves by 1.5. The expected values repeat those two steps in the same order.
    for (int i = 0; i < widths.size(); ++i)
        QCOMPARE(brush.getPieceWidths().at(i), widths.at(i) / 2);
    brush.setPenWidth(6);
    for (int i = 0; i < widths.size(); ++i)
        QCOMPARE(brush.getPieceWidths().at(i), widths.at(i) / 2 * 1.5f);

    QPainterPath eraser;
    // The rectangle crosses the middle of the stroke, yet the writing brush reports no change and
    // delivers no pieces, unlike Pen and RowPen, which a cut of this kind splits in two.
    eraser.addRect(QRectF(80, 80, 40, 40));
    QList<BaseFigure *> pieces;
    QVERIFY(!brush.toEraserPath(&eraser, &pieces, false));
    QVERIFY(pieces.isEmpty());

    QImage img = whiteCanvas();
    {
        QPainter p(&img);
        brush.toDraw(&p, nullptr);
    }
    QVERIFY(!isWhite(img, 100, 100));
    QVERIFY(isWhite(img, 100, 150));
    const QRectF r = brush.getRectF(0);
    QVERIFY(r.left() >= 19 && r.right() <= 181);
}

void TestFreehandPens::brushNibFrameMapsBack()
{
    const QPointF screen(37.5, -12.25);
    const QPointF mapped = BrushPen::nibFrame().map(BrushPen::toNibFrame(screen));
    QVERIFY(qAbs(mapped.x() - screen.x()) < 1e-4);
    QVERIFY(qAbs(mapped.y() - screen.y()) < 1e-4);
}

void TestFreehandPens::rowPenClickAlphaAndBounds()
{
    RowPen pen(Qt::black, 10);
    pen.toDraw_MouseDown(nullptr, QPointF(30, 40));
    pen.toDraw_MouseUp(nullptr, QPointF(30, 40));
    QCOMPARE(pen.getCount(), 2);
    QCOMPARE(pen.getPoint(1), QPointF(30.1, 40.1));

    RowPen flat(Qt::black, 10);
    flat.toDraw_MouseDown(nullptr, QPointF(10, 40));
    flat.toDraw_MouseMove(nullptr, QPointF(90, 40), nullptr);
    // Same margins as the fountain pen, with W = 10: 15 on the left and top, 30 on the right and
    // bottom. x runs from 10 - 15 = -5 to 90 + 30 = 120, y from 40 - 15 = 25 to 40 + 30 = 70.
    QCOMPARE(flat.getDrawRegion(), QRectF(-5, 25, 125, 45));
    // A level stroke has no height of its own; its bounds are widened to 1 so that they are not an
    // empty rectangle.
    QCOMPARE(flat.getRectF(0).height(), 1.0);
    flat.setPenAlpha(50);
    QCOMPARE(flat.getPenColor().alpha(), 128);
    QCOMPARE(flat.getPenAlpha(), 50);
}

void TestFreehandPens::rowPenNibThickness()
{
    auto draw = [](QPointF a, QPointF b) {
        RowPen pen(Qt::black, 20);
        pen.toDraw_MouseDown(nullptr, a);
        pen.toDraw_MouseMove(nullptr, b, nullptr);
        pen.toDraw_MouseUp(nullptr, b);
        QImage img = whiteCanvas();
        QPainter p(&img);
        pen.toDraw(&p, nullptr);
        p.end();
        return img;
    };
    // Horizontal: about 0.79 W = 15.8 thick.
    const QImage h = draw(QPointF(40, 100), QPointF(160, 100));
    // Half of 15.8 is 7.9, so 6 px below the centre line is inked and 10 px below is not.
    QVERIFY(!isWhite(h, 100, 106));
    QVERIFY(isWhite(h, 100, 110));
    // Along (1, 1): W/2 thick; along (1, -1): W thick. Test 7 px off the line.
    const QImage d1 = draw(QPointF(50, 50), QPointF(150, 150));
    // (105, 95) is 10 / sqrt(2) = 7.07 px from the line y = x, beyond half the thickness there, 5.
    // (105, 105) is as far from the line x + y = 200, but half the thickness is 10 there.
    QVERIFY(isWhite(d1, 105, 95));
    const QImage d2 = draw(QPointF(50, 150), QPointF(150, 50));
    QVERIFY(!isWhite(d2, 105, 105));
}

void TestFreehandPens::rowPenEraserSplits()
{
    RowPen pen(QColor(10, 20, 30), 6);
    pen.toDraw_MouseDown(nullptr, QPointF(0, 50));
    for (int x = 10; x <= 200; x += 10)
        pen.toDraw_MouseMove(nullptr, QPointF(x, 50), nullptr);
    pen.toDraw_MouseUp(nullptr, QPointF(200, 50));
    pen.setAntiColor(true);
    pen.setPageBackColor(Qt::green);
    QPainterPath eraser;
    eraser.addRect(QRectF(85, 30, 30, 40));
    QList<BaseFigure *> pieces;
    QVERIFY(pen.toEraserPath(&eraser, &pieces, false));
    QCOMPARE(pieces.size(), 2);
    for (BaseFigure *f : pieces) {
        RowPen *piece = dynamic_cast<RowPen *>(f);
        QVERIFY(piece);
        QCOMPARE(piece->getPenColor(), QColor(10, 20, 30));
        QCOMPARE(piece->getPenWidth(), 6);
        QVERIFY(piece->getAntiColor());
        QCOMPARE(piece->getPageBackColor(), QColor(Qt::green));
    }
    qDeleteAll(pieces);
}

// Band k runs k * width to the right of the direction of travel, which on screen is below a stroke
// drawn to the right; band 0 lies on the path. Three path points give 2 * (3 - 1) = 4 band points,
// two for each line of the path.
void TestFreehandPens::rowBrushStraightBands()
{
    RowBrush brush({Qt::red, Qt::green, Qt::blue}, 10);
    brush.toDraw_MouseDown(nullptr, QPointF(0, 0));
    brush.toDraw_MouseMove(nullptr, QPointF(50, 0), nullptr);
    brush.toDraw_MouseMove(nullptr, QPointF(100, 0), nullptr);
    brush.toDraw_MouseUp(nullptr, QPointF(100, 0));
    QCOMPARE(brush.getBandCount(), 3);
    for (int band = 0; band < 3; ++band) {
        const QList<QPointF> pts = brush.getBandPoints(band);
        QCOMPARE(pts.size(), 4);
        for (const QPointF &p : pts)
            QVERIFY(qAbs(p.y() - 10.0 * band) < 1e-4);
        QVERIFY(qAbs(pts.first().x()) < 1e-4);
        QVERIFY(qAbs(pts.last().x() - 100) < 1e-4);
    }
}

void TestFreehandPens::rowBrushCorners()
{
    RowBrush right({Qt::red, Qt::green, Qt::blue}, 10);
    right.AddPoint(QPointF(0, 0));
    right.AddPoint(QPointF(100, 0));
    right.AddPoint(QPointF(100, 100));
    // AddPoint alone leaves laid-out bands as they were; ReSetDrawPoints makes them follow the
    // path.
    right.ReSetDrawPoints();
    for (int band = 1; band < 3; ++band) {
        const QPointF corner = right.getBandPoints(band).at(1);
        const float d = TCustomMath::getDistance(corner, QPointF(100, 0));
        // A band's corner lies on the bisector of the turn. At a right angle its distance is
        // offset * sqrt(2): 14.14 px for band 1, at (90, 10), and 28.28 px for band 2, at (80,
        // 20).
        QVERIFY2(qAbs(d - 10.0f * band * 1.41421356f) < 0.01f, qPrintable(QString::number(d)));
        // On the inside of the right turn.
        QVERIFY(corner.x() < 100 && corner.y() > 0);
    }

    // The path turns back at an angle of about 11 degrees, where an uncut corner at offset 10
    // would stick out 10 / sin(5.65 degrees), about 101 px. The corner is held to twice the
    // offset, 20.
    RowBrush sharp({Qt::red, Qt::green}, 10);
    sharp.AddPoint(QPointF(0, 0));
    sharp.AddPoint(QPointF(100, 0));
    sharp.AddPoint(QPointF(0, 20));
    sharp.ReSetDrawPoints();
    const float d = TCustomMath::getDistance(sharp.getBandPoints(1).at(1), QPointF(100, 0));
    QVERIFY(qAbs(d - 20.0f) < 0.01f);
}

void TestFreehandPens::rowBrushClickAndAttributes()
{
    RowBrush brush({Qt::red, Qt::green}, 8);
    brush.toDraw_MouseDown(nullptr, QPointF(10, 10));
    brush.toDraw_MouseUp(nullptr, QPointF(10, 10));
    QCOMPARE(brush.getCount(), 3);
    QCOMPARE(brush.getPoint(1), QPointF(10.1, 10.1));
    QCOMPARE(brush.getPoint(2), QPointF(10.2, 10.2));
    QCOMPARE(brush.getBandPoints(0).size(), 4);
    QCOMPARE(brush.getBandPoints(1).size(), 4);

    RowBrush single({Qt::red}, 8);
    single.AddPoint(QPointF(0, 0));
    single.AddPoint(QPointF(40, 30));
    single.ReSetDrawPoints();
    QCOMPARE(single.getBandPoints(0), (QList<QPointF>{QPointF(0, 0), QPointF(40, 30)}));

    brush.setPenAlpha(30);
    // 30 percent transparent leaves 255 * 0.7 = 178.5, rounded up to 179, in both colours.
    for (const QColor &c : brush.getPenColor())
        QCOMPARE(c.alpha(), 179);
    QCOMPARE(brush.getPenAlpha(), 30);

    RowBrush wide({Qt::red, Qt::green}, 10);
    wide.AddPoint(QPointF(0, 0));
    wide.AddPoint(QPointF(100, 0));
    wide.ReSetDrawPoints();
    // No reset is called after this: changing colours or width makes the bands follow by itself.
    // Band 3 lies at 3 * 10 = 30, and after the change of width at 3 * 4 = 12.
    wide.setPenColor({Qt::red, Qt::green, Qt::blue, Qt::black});
    QCOMPARE(wide.getBandCount(), 4);
    QVERIFY(qAbs(wide.getBandPoints(3).first().y() - 30) < 1e-4);
    wide.setPenWidth(4);
    QVERIFY(qAbs(wide.getBandPoints(3).first().y() - 12) < 1e-4);
}

void TestFreehandPens::rowBrushEraserAndWindowMode()
{
    RowBrush brush({Qt::red, Qt::green, Qt::blue}, 10);
    brush.toDraw_MouseDown(nullptr, QPointF(0, 50));
    for (int x = 10; x <= 200; x += 10)
        brush.toDraw_MouseMove(nullptr, QPointF(x, 50), nullptr);
    brush.toDraw_MouseUp(nullptr, QPointF(200, 50));
    QPainterPath outer;
    outer.addRect(QRectF(80, 64, 40, 10));  // only the third band
    QList<BaseFigure *> pieces;
    // What can be cut is the path at y = 50. Touching an outer band, whose centre lies at 50 + 2 *
    // 10 = 70, leaves the stroke whole.
    QVERIFY(!brush.toEraserPath(&outer, &pieces, false));
    QPainterPath middle;
    middle.addRect(QRectF(85, 30, 30, 40));
    QVERIFY(brush.toEraserPath(&middle, &pieces, false));
    QCOMPARE(pieces.size(), 2);
    for (BaseFigure *f : pieces)
        QCOMPARE(dynamic_cast<RowBrush *>(f)->getBandPoints(2).size(), 2 * (dynamic_cast<RowBrush *>(f)->getCount() - 1));
    qDeleteAll(pieces);

    RowBrush window({QColor(255, 0, 0, 100), QColor(0, 255, 0, 50)}, 10);
    window.toSetWindowMode(true);
    window.toDraw_MouseDown(nullptr, QPointF(0, 0));
    window.toDraw_MouseMove(nullptr, QPointF(10, 0), nullptr);
    for (const QColor &c : window.getPenColor())
        QCOMPARE(c.alpha(), 255);
}

void TestFreehandPens::rowBrushDrawsBands()
{
    RowBrush brush({Qt::red, Qt::green, Qt::blue}, 10);
    brush.toDraw_MouseDown(nullptr, QPointF(20, 50));
    QImage live = whiteCanvas();
    {
        QPainter p(&live);
        // The live stroke is painted step by step through the painter handed to the move, before
        // toDraw has run; the second image below is painted in one go from the finished stroke.
        for (int x = 30; x <= 180; x += 10)
            brush.toDraw_MouseMove(&p, QPointF(x, 50), nullptr);
    }
    brush.toDraw_MouseUp(nullptr, QPointF(180, 50));
    QVERIFY(isColour(live, 100, 60, Qt::green));

    QImage img = whiteCanvas();
    {
        QPainter p(&img);
        brush.toDraw(&p, nullptr);
    }
    // Band centres are at y 50, 60 and 70 with 10 px each, so the ink covers 45 to 75. The probes
    // at 40 and 80 lie outside.
    QVERIFY(isColour(img, 100, 50, Qt::red));
    QVERIFY(isColour(img, 100, 60, Qt::green));
    QVERIFY(isColour(img, 100, 70, Qt::blue));
    QVERIFY(isWhite(img, 100, 80));
    QVERIFY(isWhite(img, 100, 40));
}

void TestFreehandPens::intersectTest()
{
    QVERIFY(IntersectLineToLine(QPointF(0, 0), QPointF(10, 10), QPointF(0, 10), QPointF(10, 0)));
    QVERIFY(!IntersectLineToLine(QPointF(0, 0), QPointF(10, 0), QPointF(0, 5), QPointF(10, 5)));
}

namespace {
// Builds a small wavy stroke of ten steps, 8 px to the right each, with y cycling through 36, 42
// and 30. A kind without a case of its own becomes the two-coloured row brush.
FreehandPen *strokeOfKind(int kind)
{
    FreehandPen *f = nullptr;
    switch (kind) {
    case 2: f = new Pen(Qt::black, 6); break;
    case 3: f = new BrushPen(Qt::black, 6); break;
    case 4: f = new RowPen(Qt::black, 6); break;
    default: f = new RowBrush({Qt::black, Qt::red}, 6); break;
    }
    f->toDraw_MouseDown(nullptr, QPointF(20, 30));
    for (int i = 1; i <= 10; ++i)
        f->toDraw_MouseMove(nullptr, QPointF(20 + 8 * i, 30 + (i % 3) * 6), nullptr);
    f->toDraw_MouseUp(nullptr, QPointF(100, 30));
    return f;
}
} // namespace

void TestFreehandPens::strokesFollowTheirContainer_data()
{
    QTest::addColumn<int>("kind");
    for (int k = 2; k <= 5; ++k)
        QTest::addRow("type %d", k) << k;
}

void TestFreehandPens::strokesFollowTheirContainer()
{
    QFETCH(int, kind);
    QScopedPointer<FreehandPen> f(strokeOfKind(kind));
    const QRectF before = f->getRectF(0);
    QCOMPARE(f->getMoreMsgRect().rect, before);
    // The three changes build on each other: the stroke is moved, doubled about its new top left
    // corner, then turned a quarter. The turn makes its height its width, so the last check
    // compares with 2 * moved.height().
    f->toMove(10, 5);
    const QRectF moved = f->getRectF(0);
    QVERIFY(qAbs(moved.left() - before.left() - 10) < 1e-3 && qAbs(moved.top() - before.top() - 5) < 1e-3);
    // The row brush's bands keep their width when the path is scaled.
    const double slack = 0.05 * moved.width() + (kind == 5 ? 12 : 0);
    f->toExtend(2, 2, moved.topLeft());
    // The slack is 5 percent of the width, plus 12 px for the row brush, whose second band stays 6
    // px from the path while the path doubles.
    QVERIFY(qAbs(f->getRectF(0).width() - 2 * moved.width()) < slack);
    f->toRotate(float(M_PI / 2), moved.topLeft());
    const QRectF turned = f->getRectF(0);
    QVERIFY(qAbs(turned.width() - 2 * moved.height()) < slack + 1);
}

void TestFreehandPens::rowBrushBandsTurnWithThePath()
{
    RowBrush brush({Qt::red, Qt::green, Qt::blue}, 10);
    brush.AddPoint(QPointF(0, 0));
    brush.AddPoint(QPointF(60, 0));
    brush.AddPoint(QPointF(90, 50));
    brush.ReSetDrawPoints();
    brush.toRotate(0.8f, QPointF(30, 30));
    QScopedPointer<BaseFigure> rebuilt(brush.Clone());  // bands rebuilt from the turned path
    for (int band = 0; band < 3; ++band) {
        const QList<QPointF> turned = brush.getBandPoints(band);
        const QList<QPointF> fresh = static_cast<RowBrush *>(rebuilt.data())->getBandPoints(band);
        QCOMPARE(turned.size(), fresh.size());
        for (int i = 0; i < turned.size(); ++i)
            QVERIFY(TCustomMath::getDistance(turned.at(i), fresh.at(i)) < 0.01f);
    }
}

namespace {
// A zigzag of `n` points, the kind of path whose bands turn at every point.
RowBrush *zigzagBrush(int n)
{
    // The fourth colour is translucent, so a band painted twice over would come out darker and be
    // caught by the image comparisons.
    auto *brush = new RowBrush({Qt::red, Qt::green, Qt::blue, QColor(0, 0, 0, 120)}, 6);
    brush->toDraw_MouseDown(nullptr, QPointF(10, 20));
    for (int i = 1; i < n; ++i)
        brush->toDraw_MouseMove(nullptr, QPointF(10 + 3 * i, i % 2 ? 60 : 20), nullptr);
    brush->toDraw_MouseUp(nullptr, QPointF(10 + 3 * (n - 1), 20));
    return brush;
}

QImage drawnBy(RowBrush *brush)
{
    QImage img = whiteCanvas();
    QPainter p(&img);
    brush->toDraw(&p, nullptr);
    return img;
}
} // namespace

// A long scribble's bands take tens of megabytes and much of a second to lay
// out: opening a lesson, copying the page for undo and changing several
// attributes in a row must not lay them out more than the one time they are
// drawn.
void TestFreehandPens::rowBrushLaysOutBandsOnceWhenWanted()
{
    QScopedPointer<RowBrush> source(zigzagBrush(40));
    const QImage expected = drawnBy(source.data());
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_4_6);
        source->SaveToStream(&out);
    }
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_4_6);
    qint16 id, zero;
    in >> id >> zero;
    RowBrush read;
    QVERIFY(read.LoadFromStream(&in, 4.62f));
    // Loading, and asking for the number of bands, must leave the bands unbuilt. The build count
    // is what tells, as the results alone would look the same.
    QCOMPARE(read.getBandBuildCount(), 0);
    QCOMPARE(read.getBandCount(), 4);
    QCOMPARE(read.getBandBuildCount(), 0);

    // Drawn twice: laid out once, and the picture is the stored stroke's.
    QCOMPARE(drawnBy(&read), expected);
    QCOMPARE(drawnBy(&read), expected);
    QCOMPARE(read.getBandBuildCount(), 1);

    // A copy of the untouched stroke shares its bands.
    QScopedPointer<BaseFigure> copy(read.Clone());
    auto *copied = static_cast<RowBrush *>(copy.data());
    QCOMPARE(drawnBy(copied), expected);
    // The copy counts its own builds, so 0 after painting means that it painted with the bands it
    // shares.
    QCOMPARE(copied->getBandBuildCount(), 0);
    QCOMPARE(read.getBandBuildCount(), 1);
    for (int band = 0; band < 4; ++band)
        QCOMPARE(copied->getBandPoints(band), read.getBandPoints(band));

    // A copy of a stroke that was not drawn yet lays out nothing either.
    RowBrush unseen;
    {
        QDataStream again(bytes);
        again.setVersion(QDataStream::Qt_4_6);
        again >> id >> zero;
        QVERIFY(unseen.LoadFromStream(&again, 4.62f));
    }
    QScopedPointer<BaseFigure> unseenCopy(unseen.Clone());
    QCOMPARE(unseen.getBandBuildCount(), 0);
    QCOMPARE(static_cast<RowBrush *>(unseenCopy.data())->getBandBuildCount(), 0);

    // Moved, the bands move with the path; a copy then lays out its own
    // from the moved path, as it always did.
    read.toMove(5, 7);
    QCOMPARE(read.getBandBuildCount(), 1);
    QScopedPointer<BaseFigure> movedCopy(read.Clone());
    auto *moved = static_cast<RowBrush *>(movedCopy.data());
    const QList<QPointF> laidOut = moved->getBandPoints(2);
    QCOMPARE(moved->getBandBuildCount(), 1);
    QCOMPARE(laidOut.size(), read.getBandPoints(2).size());
    // Shifted and freshly laid out bands agree but for rounding, so the distance is checked and
    // not equality.
    for (int i = 0; i < laidOut.size(); ++i)
        QVERIFY(TCustomMath::getDistance(laidOut.at(i), read.getBandPoints(2).at(i)) < 0.01f);

    // Width and colours changed one after the other: one layout, at the
    // next draw, with the new width and colours.
    read.setPenWidth(9);
    read.setPenColor({Qt::red, Qt::green});
    QCOMPARE(read.getBandBuildCount(), 1);
    const QImage changed = drawnBy(&read);
    QCOMPARE(read.getBandBuildCount(), 2);
    RowBrush fresh({Qt::red, Qt::green}, 9);
    fresh.Copy(&read);
    fresh.ReSetDrawPoints();
    QCOMPARE(changed, drawnBy(&fresh));
}

// The bands are those of the path as it was when they were asked to follow
// it, however late they are laid out.
void TestFreehandPens::rowBrushBandsFollowThePathAtTheReset()
{
    RowBrush brush({Qt::red, Qt::green}, 10);
    brush.AddPoint(QPointF(0, 0));
    brush.AddPoint(QPointF(100, 0));
    brush.ReSetDrawPoints();
    // Added after the reset, so it must not show in the bands yet. Had it counted, band 1 would
    // have 4 points with a corner at (90, 10) instead of the 2 points of the straight path.
    brush.AddPoint(QPointF(100, 100));
    RowBrush straight({Qt::red, Qt::green}, 10);
    straight.AddPoint(QPointF(0, 0));
    straight.AddPoint(QPointF(100, 0));
    straight.ReSetDrawPoints();
    QCOMPARE(brush.getBandPoints(1).size(), 2);
    QCOMPARE(brush.getBandPoints(1), straight.getBandPoints(1));
    QVERIFY(qAbs(brush.getBandPoints(1).last().y() - 10) < 1e-4);

    // Copied for a worker, a moved stroke paints as it does.
    QScopedPointer<RowBrush> source(zigzagBrush(30));
    source->toRotate(0.3f, QPointF(50, 50));
    RowBrush shared({Qt::red, Qt::green, Qt::blue, QColor(0, 0, 0, 120)}, 6);
    shared.Copy(source.data());
    // Comes after Copy and hands over the source's own bands; building them again from the turned
    // path could round differently. The build count of 0 below shows that none were made here.
    shared.shareBandsOf(*source);
    QCOMPARE(drawnBy(&shared), drawnBy(source.data()));
    QCOMPARE(shared.getBandBuildCount(), 0);
}

// A long stroke's bands are laid out on several cores: each band is, to the
// bit, what a brush of fewer colours (laid out on fewer cores, or on one)
// makes of the same path.
void TestFreehandPens::rowBrushBandDependsOnItsPathAlone()
{
    QList<QPointF> path;
    // x sweeps back and forth over 630 px, 90 points a sweep, while y drifts down by 0.11 a point
    // and starts over after 700. The small additions break up the even steps, so the corners
    // differ along the path.
    for (int i = 0; i < 12000; ++i)
        path << QPointF(100 + 7.0 * ((i / 90) % 2 ? 90 - i % 90 : i % 90) + 0.37 * (i % 7),
                        80 + std::fmod(i * 0.11, 700.0) + 5 * std::sin(i * 0.3));
    QList<QColor> colours;
    for (int k = 0; k < 16; ++k)
        colours << QColor::fromHsv(k * 22, 200, 220);
    RowBrush all(colours, 8);
    for (const QPointF &p : path)
        all.AddPoint(p);
    all.ReSetDrawPoints();
    // A band depends on the path, the width and its own index, so a brush of fewer colours must
    // agree with the first bands of the one with 16, however the work was divided.
    for (int k : {1, 2, 5, 9, 16}) {
        RowBrush fewer(colours.mid(0, k), 8);
        for (const QPointF &p : path)
            fewer.AddPoint(p);
        fewer.ReSetDrawPoints();
        for (int band = 0; band < k; ++band) {
            const QList<QPointF> mine = fewer.getBandPoints(band);
            const QList<QPointF> theirs = all.getBandPoints(band);
            QCOMPARE(mine.size(), 2 * (path.size() - 1));
            // Coordinates are compared with == one by one, because QPointF's own == allows for
            // rounding and would let small differences pass.
            QVERIFY2(std::equal(mine.begin(), mine.end(), theirs.begin(), theirs.end(),
                                [](const QPointF &a, const QPointF &b) {
                                    return a.x() == b.x() && a.y() == b.y();
                                }),
                     qPrintable(QStringLiteral("band %1 of %2").arg(band).arg(k)));
        }
    }
}

// The row brush's bounds are those of its bands taken as cubic curves (a
// control point at every odd point), worked out curve by curve: they must be
// what a painter path of those curves reports, for any path a hand or a
// stored lesson gives, flat and repeated ones included.
void TestFreehandPens::rowBrushBoundsAreThoseOfItsBandCurves()
{
    QRandomGenerator random(20261213);
    QList<QList<QPointF>> paths = {
        {QPointF(40, 40)},
        {QPointF(40, 40), QPointF(40, 40), QPointF(40, 40)},
        {QPointF(10, 10), QPointF(300, 10)},
        {QPointF(10, 10), QPointF(10, 300), QPointF(10, 10)},
        {QPointF(10, 10), QPointF(80, 10), QPointF(80, 10), QPointF(10, 60), QPointF(90, 200)},
    };
    for (int n = 0; n < 60; ++n) {
        QList<QPointF> path;
        const int count = 2 + random.bounded(80);
        // Three scales in turn: steps up to 0.3 px, below even the thinnest brush, up to 6 px and
        // up to 60 px.
        const double step = n % 3 == 0 ? 0.3 : (n % 3 == 1 ? 6 : 60);
        QPointF at(random.bounded(2000.0) - 500, random.bounded(2000.0) - 500);
        for (int i = 0; i < count; ++i) {
            // Steps back and forth, sharp turns, and now and then the same
            // point again.
            if (random.bounded(6) != 0)
                at += QPointF(random.bounded(2 * step) - step, random.bounded(2 * step) - step);
            path << at;
        }
        paths << path;
    }
    for (const QList<QPointF> &path : std::as_const(paths)) {
        for (int width : {1, 8, 45}) {
            RowBrush brush({Qt::red, Qt::green, QColor(0, 0, 255, 90)}, width);
            for (const QPointF &p : path)
                brush.AddPoint(p);
            brush.ReSetDrawPoints();
            QPainterPath curves;
            for (int k = 0; k < brush.getBandCount(); ++k) {
                const QList<QPointF> band = brush.getBandPoints(k);
                // A band of two points holds no curve. For a path of two points the expected
                // bounds are then those of an empty path, widened by notFlat, and the brush must
                // report the same.
                if (band.size() < 3)
                    continue;
                curves.moveTo(band.first());
                // Steps by two: an even point starts a curve and is also its first control point,
                // the odd one after it is the second control point, and the next even one ends it.
                // Four points make one curve, over points 0, 1 and 2; the last takes no part.
                for (int i = 0; i + 2 < band.size(); i += 2)
                    curves.cubicTo(band.at(i), band.at(i + 1), band.at(i + 2));
            }
            // The figure's bounds are never flat: it widens them as always.
            struct Figure : RowBrush
            {
                using TrackLine::notFlat;
            };
            const QRectF expected = Figure::notFlat(curves.boundingRect());
            const QRectF bounds = brush.getRectF(0);
            // Scaled by the largest coordinate, as rounding errors grow with it: near 1000 it
            // allows about 1e-6.
            const double tolerance = 1e-9 * (1 + std::max({std::fabs(expected.left()), std::fabs(expected.right()),
                                                           std::fabs(expected.top()), std::fabs(expected.bottom())}));
            const auto near = [&](double a, double b) { return std::fabs(a - b) <= tolerance; };
            QVERIFY2(near(bounds.left(), expected.left()) && near(bounds.right(), expected.right())
                         && near(bounds.top(), expected.top()) && near(bounds.bottom(), expected.bottom()),
                     qPrintable(QStringLiteral("%1 points, width %2: (%3, %4, %5, %6) against (%7, %8, %9, %10)")
                                    .arg(path.size()).arg(width)
                                    .arg(bounds.left()).arg(bounds.top()).arg(bounds.right()).arg(bounds.bottom())
                                    .arg(expected.left()).arg(expected.top()).arg(expected.right())
                                    .arg(expected.bottom())));
        }
    }
}

// Curves of every shape (bulging past their ends, flat, of no length, far
// off, a point that is no number among them) have the bounds the painter
// path of the same moves and curves reports.
void TestFreehandPens::curveBoundsAreThePathsBounds()
{
    QRandomGenerator random(1213);
    auto point = [&](double spread) {
        return QPointF(random.bounded(2 * spread) - spread, random.bounded(2 * spread) - spread);
    };
    for (int n = 0; n < 400; ++n) {
        const double spread = n % 4 == 0 ? 1 : (n % 4 == 1 ? 300 : (n % 4 == 2 ? 5e5 : 40));
        QPainterPath path;
        // Both are fed the same calls, so a difference comes from how CurveBounds works out
        // extremes. boundingRect gives the reach of the curves themselves, which can be less than
        // that of their control points.
        CurveBounds bounds;
        const int subpaths = 1 + random.bounded(3);
        for (int k = 0; k < subpaths; ++k) {
            const QPointF start = point(spread);
            path.moveTo(start);
            bounds.moveTo(start);
            QPointF at = start;
            const int curves = 1 + random.bounded(6);
            for (int c = 0; c < curves; ++c) {
                QPointF c1 = point(spread), c2 = point(spread), end = point(spread);
                switch (random.bounded(5)) {
                case 0: c1 = at; c2 = end; break;                  // straight
                case 1: c1 = c2 = end = at; break;                 // of no length
                case 2: c1 = at; break;                            // as a band's
                case 3:
                    // QPainterPath drops a curve with a coordinate that is not finite and stays
                    // where it was; CurveBounds has to do the same.
                    if (n % 9 == 0)
                        c2.setX(std::nan(""));                     // passed over
                    break;
                default: break;
                }
                path.cubicTo(c1, c2, end);
                bounds.cubicTo(c1, c2, end);
                // at follows the end of the last accepted curve, since the straight, zero-length
                // and band-like cases are built from the true start of the next one. After a
                // dropped curve it stays put.
                if (std::isfinite(c2.x()))
                    at = end;
            }
        }
        const QRectF expected = path.boundingRect();
        const QRectF got = bounds.rect();
        const double tolerance = 1e-9 * (1 + spread);
        QVERIFY2(std::fabs(got.left() - expected.left()) <= tolerance
                     && std::fabs(got.right() - expected.right()) <= tolerance
                     && std::fabs(got.top() - expected.top()) <= tolerance
                     && std::fabs(got.bottom() - expected.bottom()) <= tolerance,
                 qPrintable(QStringLiteral("path %1: (%2, %3, %4, %5) against (%6, %7, %8, %9)")
                                .arg(n).arg(got.left()).arg(got.top()).arg(got.right()).arg(got.bottom())
                                .arg(expected.left()).arg(expected.top()).arg(expected.right())
                                .arg(expected.bottom())));
    }
}

// Generates main, which runs the class. It needs the class declaration and not the bodies, so test
// functions may still follow it.
QTEST_MAIN(TestFreehandPens)
namespace {
// A stroke of `kind` jumping `jumps` times between the left and right of a
// 1500 px canvas, in opaque black (the writing brush keeps midpoints, a third
// of the way across apart).
TrackLine *jumpingStroke(const QString &kind, int jumps)
{
    // Makes jumps + 1 points, spread evenly from y 30 to 170. A jump is 1460 px across. The
    // writing brush's midpoints settle into swinging over a third of that, about 487 px, so its
    // segments also pass the 400 px limit.
    QList<QPointF> points;
    for (int i = 0; i <= jumps; ++i)
        points << QPointF(i % 2 ? 1480 : 20, 30 + (140.0 * i) / jumps);
    if (kind == QLatin1String("elastic line")) {
        auto *line = new ElasticLine(Qt::black, 6, 1);
        for (const QPointF &p : points)
            line->AddPoint(p);
        return line;
    }
    // The casts give the branches of the conditional one common type, which pointers to sibling
    // classes lack.
    FreehandPen *pen = kind == QLatin1String("row pen") ? static_cast<FreehandPen *>(new RowPen(Qt::black, 6))
        : kind == QLatin1String("fountain pen")        ? static_cast<FreehandPen *>(new Pen(Qt::black, 6))
                                                       : static_cast<FreehandPen *>(new BrushPen(Qt::black, 6));
    pen->toDraw_MouseDown(nullptr, points.first());
    for (int i = 1; i < points.size(); ++i)
        pen->toDraw_MouseMove(nullptr, points.at(i), nullptr);
    pen->toDraw_MouseUp(nullptr, points.last());
    return pen;
}

// Segments of the stroke as stored longer than 400 px (across plus down).
int longSegments(const TrackLine &stroke)
{
    // Stays within both the reported count and the list, whichever is shorter.
    const int n = qMin(stroke.getCount(), int(stroke.getPointList().size()));
    int count = 0;
    for (int i = 1; i < n; ++i) {
        const QPointF d = stroke.getPoint(i) - stroke.getPoint(i - 1);
        count += std::abs(d.x()) + std::abs(d.y()) > 400;
    }
    return count;
}

// Pixels neither black nor white: antialiased edges of black ink.
int greyPixels(const QImage &img)
{
    int grey = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // Red alone is enough, as black ink on white gives greys with equal channels; with
            // coloured ink the count would mean something else.
            const int r = qRed(img.pixel(x, y));
            grey += r != 0 && r != 255;
        }
    return grey;
}
} // namespace

void TestFreehandPens::strokesOfManyLongSegmentsDropAntialiasing_data()
{
    QTest::addColumn<QString>("kind");
    for (const char *kind : {"row pen", "elastic line", "fountain pen", "writing brush"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

void TestFreehandPens::strokesOfManyLongSegmentsDropAntialiasing()
{
    // Up to 256 segments longer than 400 px a stroke keeps its antialiased
    // edges (a hand never leaves more); with more, as a lesson of points
    // jumping across the board, it is painted without, which costs by rows.
    QFETCH(QString, kind);
    // -1 marks a side of the threshold that was not reached, which the checks after the loop then
    // report.
    int under = -1, over = -1, inkUnder = 0;
    // Adds one jump at a time and stops at the first stroke beyond the limit, so under and
    // inkUnder hold the last stroke still painted with smooth edges. The count is measured rather
    // than taken from jumps, because a stroke may store other points than it was given.
    for (int jumps = 240; jumps <= 280 && over < 0; ++jumps) {
        std::unique_ptr<TrackLine> stroke(jumpingStroke(kind, jumps));
        const int count = longSegments(*stroke);
        QImage img = whiteCanvas(1500, 200);
        {
            QPainter p(&img);
            stroke->toDraw(&p, nullptr);
        }
        // Guards the grey count: an image without ink has no grey pixels and would pass as painted
        // without antialiasing.
        QVERIFY2(inkCount(img) > 1000, qPrintable(kind));
        if (count <= 256) {
            under = count;
            inkUnder = inkCount(img);
            QVERIFY2(greyPixels(img) > 100, qPrintable(QStringLiteral("%1 of %2 long segments").arg(kind).arg(count)));
        } else {
            over = count;
            QCOMPARE(greyPixels(img), 0);
            // The zigzag covers nearly all of its band, as the antialiased
            // stroke under the threshold does.
            QVERIFY2(inkCount(img) > inkUnder * 9 / 10, qPrintable(kind));
        }
    }
    // The last stroke under the limit has to come close to 256; otherwise the change of painting
    // could lie anywhere in a wide gap between the two.
    QVERIFY(under >= 250);
    QVERIFY(over > 256);
}

#include "tst_freehandpens.moc"
