/*
 * Checks a line of several vertices that is drawn by pressing and moving: how vertices are added,
 * when the line closes on its first one, and how it is drawn, grabbed, erased and stored. press()
 * makes the calls of one mouse press, and toFinishMouseDraw() ends the drawing. getDragType() is
 * more than a query: it records the vertex that was hit, and toMoveItemPoint() then moves that
 * vertex. The last test does the same through a container.
 */
#include "document/ElasticLine.h"
#include "document/FigureContainer.h"
#include "tests/document/FigureTestUtil.h"

#include <QPainterPath>
#include <QtTest>

using namespace FigureTestUtil;

class TestElasticLine : public QObject
{
    Q_OBJECT

private slots:
    void doubleClickLeavesRubberBandVertex();
    void pressNearFirstVertexCloses_data();
    void pressNearFirstVertexCloses();
    void doubleClickRightAfterFirstPress();
    void closedLineDrawsBackButBoundsDoNot();
    void handlesUseInvertedStoredColour();
    void dragTypeAndVertexMove();
    void boundsByStyle();
    void erasingAndLoading();
    void containerPassesVertexHits();
};

namespace {
// Drives the line as the elastic-line tool does.
void press(ElasticLine &line, QPointF p)
{
    line.toDraw_MouseDown(nullptr, p);
    // The move follows only if the press has not ended the line and there are two vertices or
    // more, so that the last one can follow the mouse.
    if (!line.isFinish() && line.getCount() > 1)
        line.toDraw_MouseMove(nullptr, p, nullptr);
}
} // namespace

// Finishing leaves the rubber-band vertex in place, so (100, 100) appears twice and three presses
// give 4 vertices. That vertex is about 141 away from the first, and the line stays open.
void TestElasticLine::doubleClickLeavesRubberBandVertex()
{
    ElasticLine line(Qt::black, 2, 0);
    press(line, QPointF(0, 0));
    line.toDraw_MouseMove(nullptr, QPointF(100, 0), nullptr);
    press(line, QPointF(100, 0));
    line.toDraw_MouseMove(nullptr, QPointF(100, 100), nullptr);
    press(line, QPointF(100, 100));
    line.toFinishMouseDraw();
    QCOMPARE(line.getCount(), 4);
    QCOMPARE(line.getPoint(0), QPointF(0, 0));
    QCOMPARE(line.getPoint(1), QPointF(100, 0));
    QCOMPARE(line.getPoint(2), QPointF(100, 100));
    QCOMPARE(line.getPoint(3), QPointF(100, 100));
    QVERIFY(!line.getIsClose());
    QVERIFY(line.isFinish());
    // Moves after finishing change nothing.
    line.toDraw_MouseMove(nullptr, QPointF(50, 50), nullptr);
    QCOMPARE(line.getPoint(3), QPointF(100, 100));
}

// The limit is strict: (3, 4) is exactly 5 from (0, 0) and does not close the line, (3, 3) is
// about 4.24 away and does.
void TestElasticLine::pressNearFirstVertexCloses_data()
{
    QTest::addColumn<QPointF>("third");
    QTest::addColumn<bool>("closes");
    QTest::newRow("exactly 5 away") << QPointF(3, 4) << false;
    QTest::newRow("closer than 5") << QPointF(3, 3) << true;
}

void TestElasticLine::pressNearFirstVertexCloses()
{
    QFETCH(QPointF, third);
    QFETCH(bool, closes);
    ElasticLine line(Qt::black, 2, 0);
    press(line, QPointF(0, 0));
    press(line, QPointF(100, 0));
    press(line, third);
    QCOMPARE(line.getIsClose(), closes);
    QCOMPARE(line.isFinish(), closes);
    if (closes) {
        QCOMPARE(line.getCount(), 2);
    } else {
        QVERIFY(line.getCount() >= 3);
        QCOMPARE(line.getPoint(2), third);
    }
}

void TestElasticLine::doubleClickRightAfterFirstPress()
{
    ElasticLine line(Qt::black, 2, 0);
    press(line, QPointF(40, 40));
    line.toFinishMouseDraw();
    QCOMPARE(line.getCount(), 2);
    QCOMPARE(line.getPoint(1), QPointF(40, 40));
    // Both vertices lie at (40, 40), a distance of 0, so the line counts as closed after a single
    // press.
    QVERIFY(line.getIsClose());
}

void TestElasticLine::closedLineDrawsBackButBoundsDoNot()
{
    ElasticLine line(Qt::black, 4, 1);
    line.AddPoint(QPointF(20, 20));
    line.AddPoint(QPointF(180, 20));
    line.AddPoint(QPointF(180, 180));
    const QRectF open = line.getRectF(1);
    line.setIsClose(true);
    QCOMPARE(line.getRectF(1), open);
    QImage img = whiteCanvas();
    {
        QPainter p(&img);
        line.toDraw(&p, nullptr);
    }
    QVERIFY(!isWhite(img, 100, 100));  // the closing diagonal
    QVERIFY(!isWhite(img, 100, 20));
    QVERIFY(isWhite(img, 60, 140));
}

void TestElasticLine::handlesUseInvertedStoredColour()
{
    // Inverting gives 255 - 200 = 55, 255 - 100 = 155 and 255 - 0 = 255, with alpha kept at 128.
    const QColor stored(200, 100, 0, 128);
    ElasticLine line(stored, 2, 0);
    line.AddPoint(QPointF(50, 50));
    line.AddPoint(QPointF(150, 50));
    line.setPageBackColor(QColor(200, 100, 0));
    line.setAntiColor(true);
    line.toSetSelected(true);
    QImage img(200, 200, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        // Source mode replaces pixels instead of blending them, so the pixel read below holds the
        // handle's own colour and alpha.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        line.toDraw(&p, nullptr);
    }
    // Handle square of width 2: side 12 around the vertex; a corner away from the line.
    const QColor c = img.pixelColor(53, 54);
    // Premultiplied storage may move a channel by one or two.
    QVERIFY2(qAbs(c.red() - 55) <= 2 && qAbs(c.green() - 155) <= 2 && c.blue() >= 253, qPrintable(c.name()));
    QVERIFY(qAbs(c.alpha() - 128) <= 1);
}

void TestElasticLine::dragTypeAndVertexMove()
{
    ElasticLine line(Qt::black, 2, 0);
    line.AddPoint(QPointF(10, 10));
    line.AddPoint(QPointF(14, 10));
    line.AddPoint(QPointF(100, 100));
    // (12, 10) is 2 away from each of the first two vertices, and the lower index wins.
    QCOMPARE(line.getDragType(12, 10), 16);
    QCOMPARE(line.getGrabbedIndex(), 0);
    line.toMoveItemPoint(5, 5);
    QCOMPARE(line.getPoint(0), QPointF(15, 15));
    QCOMPARE(line.getDragType(50, 50), 0);
    QCOMPARE(line.getGrabbedIndex(), -1);
    // The miss has reset the grabbed index, so this move changes nothing.
    line.toMoveItemPoint(5, 5);
    QCOMPARE(line.getPoint(0), QPointF(15, 15));
    QCOMPARE(line.getDragType(100, 100), 16);
    QCOMPARE(line.getGrabbedIndex(), 2);
}

void TestElasticLine::boundsByStyle()
{
    // Style 0 takes 6 on each side of (10, 10), half the handle's side of 12. Style 1 takes only
    // 2, giving 8 to 12, and the argument 1 widens that to 6 to 16: by 2 at the left and top, by 4
    // at the right and bottom.
    ElasticLine zero(Qt::black, 2, 0);
    zero.AddPoint(QPointF(10, 10));
    QCOMPARE(zero.getRectF(0), QRectF(4, 4, 12, 12));
    ElasticLine one(Qt::black, 2, 1);
    one.AddPoint(QPointF(10, 10));
    QCOMPARE(one.getRectF(0), QRectF(8, 8, 4, 4));
    QCOMPARE(one.getRectF(1), QRectF(6, 6, 10, 10));
}

void TestElasticLine::erasingAndLoading()
{
    ElasticLine line(Qt::black, 2, 0);
    line.AddPoint(QPointF(10, 10));
    line.AddPoint(QPointF(50, 10));
    line.AddPoint(QPointF(50, 50));
    QList<BaseFigure *> pieces;
    QPainterPath part;
    part.addRect(QRectF(0, 0, 60, 20));
    QPainterPath all;
    all.addRect(QRectF(0, 0, 60, 60));
    // The line is erased whole or not at all. The first path misses the vertex (50, 50), and a
    // third argument of true keeps the line even when it is fully covered; no pieces are handed
    // back.
    QVERIFY(!line.toEraserPath(&part, &pieces, false));
    QVERIFY(!line.toEraserPath(&all, &pieces, true));
    QVERIFY(line.toEraserPath(&all, &pieces, false));
    QVERIFY(pieces.isEmpty());

    line.toSetSelected(true);
    // Grabs vertex 2 on a selected line before it is saved, so the checks below show that neither
    // state travels with the record.
    QCOMPARE(line.getDragType(50, 50), 16);
    qint16 id = 0;
    QScopedPointer<ElasticLine> loaded(reread<ElasticLine>(line, 4.62f, &id));
    QCOMPARE(id, qint16(12));
    QVERIFY(loaded);
    QCOMPARE(loaded->getGrabbedIndex(), -1);
    QVERIFY(!loaded->getSelected());
    QCOMPARE(loaded->getCount(), 3);
}

void TestElasticLine::containerPassesVertexHits()
{
    ElasticLine *line = new ElasticLine(Qt::black, 2, 0);
    line->AddPoint(QPointF(20, 20));
    line->AddPoint(QPointF(120, 40));
    line->AddPoint(QPointF(60, 110));
    FigureContainer container(line);
    container.setRect();
    QCOMPARE(container.getDragType(120, 41), 16);
    QCOMPARE(line->getGrabbedIndex(), 1);
    container.toMoveElasticLinePoint(10, -5);
    QCOMPARE(line->getPoint(1), QPointF(130, 35));
    // Inside the frame but away from the vertices the container answers 1, where the line alone
    // gives 0 for a miss.
    QCOMPARE(container.getDragType(60, 60), 1);
    container.setSelected(true);
    QVERIFY(line->getSelected());
    container.setSelected(false);
    QVERIFY(!line->getSelected());
}

QTEST_MAIN(TestElasticLine)
#include "tst_elasticline.moc"
