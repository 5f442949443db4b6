/*
 * Checks the heads that CArrowCap builds at the two ends of a line. The constructor takes a style
 * for the start and one for the end, then a pair of points for each, where the second point is the
 * line end and the first gives the direction. Style 0 leaves an end bare. The tests read the
 * resulting filled and outlined paths and their bounds, then change the pen or clone the cap to
 * see that the paths are rebuilt correctly.
 */
#include "document/CArrowCap.h"

#include <QImage>
#include <QPainter>
#include <QtTest>
#include <cmath>

class TestArrowCap : public QObject
{
    Q_OBJECT
private slots:
    void filledArrowGeometry();
    void headStyles_data();
    void headStyles();
    void coincidingPointsPointDownRight();
    void bothPathsUnite();
    void rebuildKeepsTwoHeads();
    void cloneIsIndependent();
    void drawsInItsColour();
};

// The tolerance applies to x and y separately, so this is a box around the point and not a
// distance.
static bool near(QPointF a, QPointF b, double eps = 1e-4)
{
    return std::fabs(a.x() - b.x()) < eps && std::fabs(a.y() - b.y()) < eps;
}

void TestArrowCap::filledArrowGeometry()
{
    // Line along +x ending at (100, 50), width 4.
    CArrowCap cap(0, 1, QPointF(), QPointF(), QPointF(80, 50), QPointF(100, 50), Qt::red, 4);
    QVERIFY(cap.hasFilled());
    QVERIFY(!cap.hasOutlined());
    const QPainterPath &p = cap.getFilledPath();
    QCOMPARE(p.elementCount(), 3);
    // Tip 18 px beyond the line end, base 18 px wide through the end.
    QVERIFY(near(p.elementAt(0), QPointF(118, 50)));
    // The size follows the pen: 4.5 times a width of 4 is 18, and half of that puts the base
    // corners at 50 + 9 and 50 - 9.
    QVERIFY(near(p.elementAt(1), QPointF(100, 59)));
    QVERIFY(near(p.elementAt(2), QPointF(100, 41)));
    const QRectF r = cap.getRectF();
    QVERIFY(std::fabs(r.width() - 18) < 1e-4);
    QVERIFY(std::fabs(r.height() - 18) < 1e-4);
}

void TestArrowCap::headStyles_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("filled");
    QTest::addColumn<bool>("outlined");
    QTest::addColumn<QRectF>("bounds");
    // End at (100, 50) pointing +x, width 4.
    QTest::newRow("open arrow") << 2 << false << true << QRectF(100, 41, 18, 18);
    // The barbed head starts 10 px behind the line end, whereas the open arrow and the square
    // start at it. The dot is centred on it, from 94 to 106.
    QTest::newRow("barbed") << 3 << true << false << QRectF(90, 41, 18, 18);
    QTest::newRow("square") << 4 << true << false << QRectF(100, 43, 14, 14);
    QTest::newRow("diamond") << 5 << true << false << QRectF(98, 43, 14, 14);
    QTest::newRow("dot") << 6 << true << false << QRectF(94, 44, 12, 12);
    // An unknown style must leave both paths empty, which gives a null rectangle with its corners
    // at (0, 0).
    QTest::newRow("style 7 draws nothing") << 7 << false << false << QRectF();
    QTest::newRow("style -1 draws nothing") << -1 << false << false << QRectF();
}

void TestArrowCap::headStyles()
{
    QFETCH(int, style);
    QFETCH(bool, filled);
    QFETCH(bool, outlined);
    QFETCH(QRectF, bounds);
    CArrowCap cap(0, style, QPointF(), QPointF(), QPointF(80, 50), QPointF(100, 50), Qt::red, 4);
    QCOMPARE(cap.hasFilled(), filled);
    QCOMPARE(cap.hasOutlined(), outlined);
    const QRectF r = cap.getRectF();
    QVERIFY2(near(r.topLeft(), bounds.topLeft(), 1e-3) && near(r.bottomRight(), bounds.bottomRight(), 1e-3),
             qPrintable(QString("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())));
}

void TestArrowCap::coincidingPointsPointDownRight()
{
    CArrowCap cap(0, 1, QPointF(), QPointF(), QPointF(10, 10), QPointF(10, 10), Qt::black, 2);
    const QPointF tip = cap.getFilledPath().elementAt(0);
    // With no direction to take from the points, the head falls back to 45 degrees. The length 4.5
    // * 2 = 9 gives about 6.36 on each axis.
    const double d = 4.5 * 2 * 0.7071067811865476;
    QVERIFY(near(tip, QPointF(10 + d, 10 + d)));
}

void TestArrowCap::bothPathsUnite()
{
    // The start is an open arrow and the end a dot, so each path holds one head. At width 2 they
    // reach about -9 and 103, and the joined bounds must cover both.
    CArrowCap cap(2, 6, QPointF(10, 0), QPointF(0, 0), QPointF(90, 0), QPointF(100, 0), Qt::black, 2);
    QVERIFY(cap.hasFilled());
    QVERIFY(cap.hasOutlined());
    const QRectF r = cap.getRectF();
    QVERIFY(r.left() < -8.9 && r.right() > 102.9);
}

void TestArrowCap::rebuildKeepsTwoHeads()
{
    CArrowCap cap(1, 1, QPointF(10, 0), QPointF(0, 0), QPointF(90, 0), QPointF(100, 0), Qt::black, 2);
    const int elements = cap.getFilledPath().elementCount();
    // Each colour change may rebuild the paths. If old elements were not cleared first, the count
    // would grow over the ten rounds.
    for (int i = 0; i < 10; ++i)
        cap.setPenColor(QColor(i, 0, 0));
    QCOMPARE(cap.getFilledPath().elementCount(), elements);
    QCOMPARE(cap.FColor, QColor(9, 0, 0));
    cap.setPenWidth(4);
    QVERIFY(std::fabs(cap.getRectF().right() - 118) < 1e-3);
}

void TestArrowCap::cloneIsIndependent()
{
    CArrowCap cap(1, 0, QPointF(10, 0), QPointF(0, 0), QPointF(), QPointF(), Qt::black, 2);
    std::unique_ptr<CArrowCap> c(cap.Clone());
    QCOMPARE(c->getRectF(), cap.getRectF());
    // If the two caps shared their paths, the bounds would still be equal after this change.
    c->setPenWidth(10);
    QVERIFY(c->getRectF() != cap.getRectF());
}

void TestArrowCap::drawsInItsColour()
{
    QImage img(60, 40, QImage::Format_ARGB32);
    img.fill(Qt::white);
    CArrowCap cap(0, 4, QPointF(), QPointF(), QPointF(0, 20), QPointF(20, 20), Qt::red, 4);
    QPainter p(&img);
    cap.toDraw(&p, nullptr);
    p.end();
    // The square spans x from 20 to 34 and y from 13 to 27, so the first pixel lies inside it and
    // the second 11 px beyond.
    QCOMPARE(img.pixelColor(26, 20), QColor(Qt::red));
    QCOMPARE(img.pixelColor(45, 20), QColor(Qt::white));
}

QTEST_MAIN(TestArrowCap)
#include "tst_arrowcap.moc"
