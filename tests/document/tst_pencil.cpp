/*
 * Tests the freehand Pencil figure from mouse input to painting, transforming, erasing and saving.
 * Most tests get a finished stroke from stroke(), which replays a press, moves and a release
 * without a painter, and then inspect its points, bounds, arrow heads or pixels. Points, path and
 * arrow cap have to stay in step, so several tests change the stroke one way and check the others.
 * Erasing yields new figures that the test deletes, and save() turns a figure into bytes so that
 * records can be compared whole.
 */
#include "document/CArrowCap.h"
#include "document/CCommonUse.h"
#include "document/DocStream.h"
#include "document/Pencil.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QtTest>
#include <cmath>
#include <memory>

class TestPencil : public QObject
{
    Q_OBJECT
private slots:
    void defaults();
    void clickLeavesADot();
    void drawingPointByPoint();
    void movesLeaveThePainterAsItWas_data();
    void movesLeaveThePainterAsItWas();
    void arrowNeedsFourPoints();
    void transparency_data();
    void transparency();
    void boundsOfAHorizontalStroke();
    void antiColourPaintsReverse();
    void progressiveDrawing();
    void progressiveDrawingMovesTheHeads();
    void freehandBaseIsNeutral();
    void transformRebuildsPath();
    void eraserMissesOrSwallows();
    void eraserSplitsArrowStroke();
    void eraserSplitBehaviour_data();
    void eraserSplitBehaviour();
    void recordRoundTrip();
    void recordBuildsArrowCap();
    void truncatedRecordFails();
};

// Builds a stroke holding exactly the given points, if neighbours differ. The last one is sent
// both as a move and as the release, because a release after moves adds nothing. The list must not
// be empty, since first() and last() are called on it.
static std::unique_ptr<Pencil> stroke(const QList<QPointF> &pts, int w = 4, QColor c = Qt::blue,
                                      int sa = 0, int ea = 0)
{
    auto p = std::make_unique<Pencil>(w, c, sa, ea);
    p->toDraw_MouseDown(nullptr, pts.first());
    for (int i = 1; i < pts.size(); ++i)
        p->toDraw_MouseMove(nullptr, pts.at(i), nullptr);
    p->toDraw_MouseUp(nullptr, pts.last());
    return p;
}

// Gives n evenly spaced points on one row: horizontal(4) has x = 0, 5, 10, 15 at y = 50.
static QList<QPointF> horizontal(int n, double x0 = 0, double step = 5, double y = 50)
{
    QList<QPointF> pts;
    for (int i = 0; i < n; ++i)
        pts << QPointF(x0 + i * step, y);
    return pts;
}

void TestPencil::defaults()
{
    Pencil p;
    QCOMPARE(p.getPenWidth(), 4);
    QCOMPARE(p.getPenColor(), QColor(0, 0, 255, 255));
    QCOMPARE(p.getStartArrow(), 0);
    QCOMPARE(p.getEndArrow(), 0);
    QVERIFY(!p.getArrowCap());
    QVERIFY(p.getEmpty());
    // The same number opens the saved record as its type id, see recordRoundTrip.
    QCOMPARE(p.getFigureType(), 1);
}

void TestPencil::clickLeavesADot()
{
    Pencil p(3, Qt::red, 0, 0);
    p.toDraw_MouseDown(nullptr, QPointF(10, 10));
    p.toDraw_MouseUp(nullptr, QPointF(10, 10));
    // With no move in between, the release adds a second point 0.1 right of and below the first,
    // so a mere click still leaves a segment and the figure does not count as empty.
    QCOMPARE(p.getCount(), 2);
    QCOMPARE(p.getPoint(1), QPointF(10.1, 10.1));
    QVERIFY(!p.getEmpty());
}

void TestPencil::drawingPointByPoint()
{
    Pencil p(4, Qt::red, 0, 0);
    QImage img(100, 100, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter painter(&img);
    p.toDraw_MouseDown(&painter, QPointF(10, 10));
    p.toDraw_MouseMove(&painter, QPointF(30, 20), nullptr);
    // The region spans both points plus a margin taken from the pen width of 4: it starts one
    // width before (10, 10) and ends two widths after (30, 20), at (38, 28).
    QCOMPARE(p.getDrawRegion(), QRectF(6, 6, 32, 22));
    p.toDraw_MouseMove(&painter, QPointF(30, 20), nullptr); // duplicate, not added
    p.toDraw_MouseMove(&painter, QPointF(50, 20), nullptr);
    painter.end();
    QCOMPARE(p.getCount(), 3);
    // The new segment was painted at once, in the pen colour.
    QCOMPARE(img.pixelColor(40, 20), QColor(Qt::red));
    p.toDraw_MouseUp(nullptr, QPointF(60, 60));
    QCOMPARE(p.getCount(), 3); // release point not added
    // One move-to and two line-tos, so the path holds one element for each stored point.
    QCOMPARE(p.getDrawPath().elementCount(), 3);
}

void TestPencil::movesLeaveThePainterAsItWas_data()
{
    QTest::addColumn<bool>("antialiased");
    QTest::addColumn<bool>("windowMode");
    QTest::newRow("antialiased board") << true << false;
    QTest::newRow("aliased board") << false << false;
    QTest::newRow("antialiased window") << true << true;
    QTest::newRow("aliased window") << false << true;
}

// The painter is the caller's: after each move its pen, brush and hints are
// the caller's again, so what the caller draws next is not in the stroke's pen.
void TestPencil::movesLeaveThePainterAsItWas()
{
    QFETCH(bool, antialiased);
    QFETCH(bool, windowMode);
    Pencil p(6, Qt::red, 0, 0);
    p.toSetWindowMode(windowMode);
    QImage img(100, 100, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter painter(&img);
    painter.setRenderHint(QPainter::Antialiasing, antialiased);
    // Colour, width, style, cap and join all differ from the stroke's red pen and from Qt's
    // defaults, so a pen that is not put back shows up in the comparison.
    const QPen pen(QColor(Qt::green), 3, Qt::DashLine, Qt::FlatCap, Qt::BevelJoin);
    const QBrush brush(Qt::yellow, Qt::Dense4Pattern);
    painter.setPen(pen);
    painter.setBrush(brush);
    p.toDraw_MouseDown(&painter, QPointF(10, 10));
    p.toDraw_MouseMove(&painter, QPointF(50, 10), nullptr);
    p.toDraw_MouseMove(&painter, QPointF(90, 10), nullptr);
    QCOMPARE(painter.pen(), pen);
    QCOMPARE(painter.brush(), brush);
    QCOMPARE(painter.testRenderHint(QPainter::Antialiasing), antialiased);
    painter.drawLine(QPointF(50, 40), QPointF(50, 90));
    painter.end();
    // x = 30 and x = 70 lie in the middle of the first and second segment, so both moves must have
    // painted in red.
    QCOMPARE(img.pixelColor(30, 10), QColor(Qt::red));
    QCOMPARE(img.pixelColor(70, 10), QColor(Qt::red));
    // Row 41 is just past the start of the dashed line, inside its first dash, so the sample
    // cannot land in a gap.
    QCOMPARE(img.pixelColor(50, 41), QColor(Qt::green));
}

void TestPencil::arrowNeedsFourPoints()
{
    auto three = stroke(horizontal(3), 4, Qt::black, 0, 1);
    QVERIFY(!three->getArrowCap());
    // The points end at x = 15 and the head reaches 18 further at width 4, which is 4.5 times the
    // width. The same ratio gives the 9 px at width 2 in progressiveDrawingMovesTheHeads.
    auto four = stroke(horizontal(4), 4, Qt::black, 0, 1);
    QVERIFY(four->getArrowCap());
    // End head on the last point pointing away from the one before it.
    QVERIFY(std::fabs(four->getArrowCap()->getRectF().right() - (15 + 18)) < 1e-3);
    // The start style is 0 already, so clearing the end style leaves no head and the cap must go.
    four->setEndArrow(0);
    QVERIFY(!four->getArrowCap());
}

void TestPencil::transparency_data()
{
    // The percentage is transparency, not opacity: alpha is 255 * (100 - percent) / 100, rounded.
    // 30 gives 178.5, stored as 179, and reading back (255 - 179) / 255 = 29.8 % rounds to 30
    // again.
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("alpha");
    QTest::addColumn<int>("readBack");
    QTest::newRow("opaque") << 0 << 255 << 0;
    QTest::newRow("half") << 50 << 128 << 50;
    QTest::newRow("invisible") << 100 << 0 << 100;
    QTest::newRow("thirty") << 30 << 179 << 30;
}

void TestPencil::transparency()
{
    QFETCH(int, percent);
    QFETCH(int, alpha);
    QFETCH(int, readBack);
    auto p = stroke(horizontal(5), 4, Qt::black, 0, 1);
    p->setPenAlpha(percent);
    QCOMPARE(p->getPenColor().alpha(), alpha);
    QCOMPARE(p->getPenAlpha(), readBack);
    // The cap holds a colour of its own, which has to follow the pen's alpha.
    QCOMPARE(p->getArrowCap()->FColor.alpha(), alpha);
}

void TestPencil::boundsOfAHorizontalStroke()
{
    auto p = stroke(horizontal(3, 10, 10, 20), 2);
    // A flat stroke has no height, so the plain bounds report 1 instead of an empty rectangle.
    QCOMPARE(p->getRectF(0), QRectF(10, 20, 20, 1));
    // With the pen margin, the box starts one width (2) before the points and ends two widths
    // after them: x from 8 to 34, y from 18 to 24. The minimum height of 1 does not enter here, as
    // the height is 0 + 6.
    QCOMPARE(p->getRectF(1), QRectF(8, 18, 26, 6));
    const RDefineRectStruct f = p->getMoreMsgRect();
    QCOMPARE(f.rect, QRectF(10, 20, 20, 1));
    QCOMPARE(f.angle, 0.0f);
}

void TestPencil::antiColourPaintsReverse()
{
    // Pen and page are both white, so the stroke can show up on the image only if it is painted in
    // another colour.
    auto p = stroke(horizontal(6, 10, 10, 20), 6, Qt::white, 0, 1);
    p->setAntiColor(true);
    p->setPageBackColor(Qt::white);
    QImage img(120, 40, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter painter(&img);
    p->toDraw(&painter, nullptr);
    painter.end();
    QCOMPARE(img.pixelColor(30, 20), QColor(Qt::black));
    // The head beyond the last point (60, 20) is filled in the reverse colour too.
    QCOMPARE(img.pixelColor(70, 20), QColor(Qt::black));
    // The reverse colour is used for painting only; the stored pen colour stays white.
    QCOMPARE(p->getPenColor(), QColor(Qt::white));
}

void TestPencil::progressiveDrawing()
{
    auto p = stroke(horizontal(10, 10, 10, 20), 4, Qt::red);
    QImage img(120, 40, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter painter(&img);
    // The argument counts points, not segments, so x = 60 has not been reached yet.
    p->toSlowDraw(&painter, 3); // points 10, 20, 30
    painter.end();
    QCOMPARE(img.pixelColor(20, 20), QColor(Qt::red));
    QCOMPARE(img.pixelColor(60, 20), QColor(Qt::white));
}

void TestPencil::progressiveDrawingMovesTheHeads()
{
    auto p = stroke(horizontal(10, 10, 10, 20), 2, Qt::red, 0, 1);
    QImage img(120, 40, QImage::Format_ARGB32);
    // The image is left unfilled because its pixels are not read; the test looks only at the cap.
    QPainter painter(&img);
    p->toSlowDraw(&painter, 5); // up to the point at x = 50
    painter.end();
    // The end head now sits on the last point drawn so far: tip 9 px beyond.
    QVERIFY(std::fabs(p->getArrowCap()->getRectF().right() - 59) < 1e-3);
}

void TestPencil::freehandBaseIsNeutral()
{
    // Implements just Clone, so the calls below reach the behaviour that FreehandPen itself has or
    // inherits. Moving and rotating leave the points alone, the bounds are empty, and the figure
    // counts as empty even with two points in it.
    struct Bare : FreehandPen
    {
        BaseFigure *Clone() override { return nullptr; }
    } bare;
    bare.AddPoint(QPointF(1, 1));
    bare.AddPoint(QPointF(5, 5));
    bare.toMove(10, 10);
    bare.toRotate(1, QPointF());
    QCOMPARE(bare.getPoint(0), QPointF(1, 1));
    QVERIFY(bare.getEmpty());
    QVERIFY(!bare.DeleteArea(QRectF(), QPointF()));
    QCOMPARE(bare.getRectF(1), QRectF());
    QCOMPARE(bare.getMoreMsgRect().rect, QRectF());
    QPainterPath eraser;
    eraser.addRect(0, 0, 10, 10);
    QList<BaseFigure *> pieces;
    QVERIFY(!bare.toEraserPath(&eraser, &pieces, false));
    // Its record is the point-list part only, without a type id.
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    DocStream::prepare(s);
    bare.SaveToStream(&s);
    // The first four bytes are the point count, 2, in big-endian order. A Pencil record has four
    // more bytes ahead of it, the type id and a zero.
    QCOMPARE(bytes.left(4).toHex(), QByteArray("00000002"));
}

void TestPencil::transformRebuildsPath()
{
    auto p = stroke(horizontal(5, 0, 10, 0), 2, Qt::black, 1, 0);
    p->toMove(5, 5);
    QCOMPARE(p->getPoint(0), QPointF(5, 5));
    // Reads the path rather than the points: the last point (40, 0) must have moved to (45, 5)
    // there as well.
    QCOMPARE(QPointF(p->getDrawPath().elementAt(4)), QPointF(45, 5));
    // The angle is in radians, here a quarter turn about (5, 5), which takes (45, 5) to (5, 45). A
    // float angle is not exact, hence the tolerance.
    p->toRotate(1.5707964f, QPointF(5, 5));
    QVERIFY(std::fabs(p->getPoint(4).y() - 45) < 1e-4);
    // The start head follows the stroke: it now points up from (5, 5).
    QVERIFY(p->getArrowCap()->getRectF().top() < 5 - 8);
    // Scaling keeps the centre fixed: the last point is 40 below (5, 5), so doubling puts it at 5
    // + 80 = 85.
    p->toExtend(2, 2, QPointF(5, 5));
    QVERIFY(std::fabs(p->getPoint(4).y() - 85) < 1e-3);
}

// The return value tells whether the eraser hit the stroke, the list tells what is left. Both
// cases here leave the list empty, so a caller needs the return value to tell an untouched stroke
// from one that is wiped out.
void TestPencil::eraserMissesOrSwallows()
{
    auto p = stroke(horizontal(10, 0, 5, 50));
    QPainterPath far;
    far.addEllipse(QRectF(200, 200, 20, 20));
    QList<BaseFigure *> pieces;
    QVERIFY(!p->toEraserPath(&far, &pieces, false));
    QVERIFY(pieces.isEmpty());

    QPainterPath all;
    all.addRect(QRectF(-10, 0, 100, 100));
    QVERIFY(p->toEraserPath(&all, &pieces, false));
    QVERIFY(pieces.isEmpty());
}

// Tests the stored points, not the segments between them.
static bool pieceOutside(const Pencil *piece, const QPainterPath &eraser)
{
    for (int i = 0; i < piece->getCount(); ++i) {
        if (eraser.contains(piece->getPoint(i)))
            return false;
    }
    return true;
}

void TestPencil::eraserSplitsArrowStroke()
{
    // Alpha, both arrow styles, anti-colour and page colour are given distinct values, because
    // each piece has to inherit them from the erased stroke.
    auto p = stroke(horizontal(40, 0, 5, 50), 3, QColor(10, 200, 30, 128), 2, 1);
    p->setAntiColor(true);
    p->setPageBackColor(Qt::yellow);
    QPainterPath eraser;
    eraser.addEllipse(QRectF(90, 40, 20, 20)); // covers x 90..110 on the line
    QList<BaseFigure *> pieces;
    QVERIFY(p->toEraserPath(&eraser, &pieces, false));
    QCOMPARE(pieces.size(), 2);
    auto *left = static_cast<Pencil *>(pieces.at(0));
    auto *right = static_cast<Pencil *>(pieces.at(1));
    for (Pencil *piece : {left, right}) {
        QCOMPARE(piece->getPenWidth(), 3);
        QCOMPARE(piece->getPenColor(), QColor(10, 200, 30, 128));
        QCOMPARE(piece->getStartArrow(), 2);
        QCOMPARE(piece->getEndArrow(), 1);
        QVERIFY(piece->getAntiColor());
        QCOMPARE(piece->getPageBackColor(), QColor(Qt::yellow));
        QVERIFY(piece->getArrowCap()); // both long enough for heads
        QVERIFY(pieceOutside(piece, eraser));
    }
    // Order of the stroke: the piece before the eraser first.
    QCOMPARE(left->getPoint(0), QPointF(0, 50));
    // The cuts fall where the circle of radius 10 about (100, 50) meets the line, at x = 90 and x
    // = 110, with a small allowance for rounding.
    QVERIFY(left->getPoint(left->getCount() - 1).x() <= 90.01);
    QVERIFY(right->getPoint(0).x() >= 109.99);
    QCOMPARE(right->getPoint(right->getCount() - 1), QPointF(195, 50));
    // The pieces are new objects, separate from p, and the test has to free them.
    qDeleteAll(pieces);
}

void TestPencil::eraserSplitBehaviour_data()
{
    QTest::addColumn<QList<QPointF>>("points");
    QTest::addColumn<QRectF>("eraserRect");
    QTest::addColumn<int>("pieceCount");
    QTest::newRow("cut off the start") << horizontal(20, 0, 5, 50) << QRectF(-10, 40, 25, 20) << 1;
    QTest::newRow("cut off the end") << horizontal(20, 0, 5, 50) << QRectF(80, 40, 30, 20) << 1;
    // The hole runs from x = 42 to 52, between the stored points at 40 and 55, so the pieces can
    // reach its edge only through added cut points.
    QTest::newRow("hole in the middle") << horizontal(40, 0, 5, 50) << QRectF(42, 40, 10, 20) << 2;
    QList<QPointF> zigzag;
    for (int i = 0; i < 30; ++i)
        zigzag << QPointF(i * 4, (i % 2) ? 60 : 40);
    QTest::newRow("zigzag through a bar") << zigzag << QRectF(50, 0, 12, 100) << 2;
    // No stored point lies inside this eraser; it crosses only the segment from (0, 50) to (100,
    // 50). A test on points alone would miss it.
    QTest::newRow("only touching the long segment") << QList<QPointF>{{0, 50}, {100, 50}, {100, 80}, {0, 80}}
                                                    << QRectF(45, 45, 10, 10) << 2;
}

void TestPencil::eraserSplitBehaviour()
{
    QFETCH(QList<QPointF>, points);
    QFETCH(QRectF, eraserRect);
    QFETCH(int, pieceCount);
    auto p = stroke(points, 2, Qt::black);
    QPainterPath eraser;
    eraser.addRect(eraserRect);
    QList<BaseFigure *> pieces;
    QVERIFY(p->toEraserPath(&eraser, &pieces, false));
    QCOMPARE(pieces.size(), pieceCount);
    double lastX = -1e9;
    for (BaseFigure *f : pieces) {
        auto *piece = static_cast<Pencil *>(f);
        // A piece with a single point would have no segment to draw.
        QVERIFY(piece->getCount() >= 2);
        // Cut points lie on the eraser's edge; none lies inside it.
        QPainterPath inner;
        // Shrinking the eraser by 0.05 on each side keeps cut points on its edge, or a rounding
        // error inside it, from counting as covered.
        inner.addRect(eraserRect.adjusted(0.05, 0.05, -0.05, -0.05));
        QVERIFY(pieceOutside(piece, inner));
        // Pieces come in the order of the stroke (every case here runs left to right first).
        QVERIFY(piece->getPoint(0).x() > lastX);
        lastX = piece->getPoint(0).x();
    }
    qDeleteAll(pieces);
}

static QByteArray save(BaseFigure *f)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    QDataStream s(&buf);
    // The writing and the reading side both call prepare(), so that the two streams use the same
    // settings.
    DocStream::prepare(s);
    f->SaveToStream(&s);
    return bytes;
}

void TestPencil::recordRoundTrip()
{
    auto p = stroke({{1, 2}, {3, 4}}, 5, QColor(1, 2, 3, 200), 0, 0);
    const QByteArray bytes = save(p.get());
    // QDataStream writes big-endian numbers and doubles in eight bytes. Colour channels are stored
    // in 16 bits with the byte repeated, so alpha 200 (C8) becomes C8C8. A change to this layout
    // makes records saved earlier unreadable, even if saving and loading still agree with each
    // other.
    const QByteArray expected = QByteArray::fromHex(
        "0001" "0000"                            // type id 1, zero
        "00000002"                               // two points
        "3FF0000000000000" "4000000000000000"    // (1, 2)
        "4008000000000000" "4010000000000000"    // (3, 4)
        "00"                                     // anti-colour flag
        "00" "FFFF" "0000" "0000" "0000" "0000"  // invalid page background
        "01" "C8C8" "0101" "0202" "0303" "0000"  // pen colour, alpha 200
        "00000005" "00000000" "00000000");       // width, arrow styles
    QCOMPARE(bytes.toHex(), expected.toHex());

    Pencil r;
    // LoadFromStream starts at the point count, so the four bytes of type id and zero are skipped,
    // as a caller must do.
    QDataStream in(bytes.mid(4));
    DocStream::prepare(in);
    QVERIFY(r.LoadFromStream(&in, 4.62f));
    QCOMPARE(r.getCount(), 2);
    QCOMPARE(r.getPenColor(), QColor(1, 2, 3, 200));
    QCOMPARE(r.getPenWidth(), 5);
    QVERIFY(!r.getArrowCap());
    QCOMPARE(r.getDrawPath().elementCount(), 2);
    // Saving the loaded stroke has to give the same bytes, which covers every stored field at
    // once.
    QCOMPARE(save(&r), bytes);
}

void TestPencil::recordBuildsArrowCap()
{
    auto p = stroke(horizontal(10), 4, Qt::black, 0, 1);
    const QByteArray bytes = save(p.get());
    Pencil r;
    QDataStream in(bytes.mid(4));
    DocStream::prepare(in);
    QVERIFY(r.LoadFromStream(&in, 4.62f));
    // No setter is called after loading, so the load itself has to build the cap from the arrow
    // style.
    QVERIFY(r.getArrowCap());
    QVERIFY(r.getArrowCap()->hasFilled());
    QVERIFY(!r.getArrowCap()->hasOutlined());
    QCOMPARE(r.getArrowCap()->getFilledPath().elementCount(), 3);
    std::unique_ptr<BaseFigure> c(r.Clone());
    // The clone is a separate figure owned by the caller, and its record must equal the original's
    // byte for byte.
    QCOMPARE(save(c.get()), bytes);
}

void TestPencil::truncatedRecordFails()
{
    auto p = stroke(horizontal(3), 4, Qt::black, 0, 1);
    const QByteArray body = save(p.get()).mid(4);
    // By the layout in recordRoundTrip the body is 87 bytes for three points. The cuts go 0, 7, up
    // to 84, so each one is short; the last breaks off inside the final arrow style.
    for (int cut = 0; cut < body.size(); cut += 7) {
        Pencil r;
        QByteArray part = body.left(cut);
        QDataStream in(part);
        DocStream::prepare(in);
        QVERIFY2(!r.LoadFromStream(&in, 4.62f), qPrintable(QString::number(cut)));
    }
}

QTEST_MAIN(TestPencil)
#include "tst_pencil.moc"
