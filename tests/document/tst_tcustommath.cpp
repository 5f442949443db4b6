/*
 * Pins down the numeric results of the TCustomMath functions with small hand-checkable cases.
 * QtTest runs the private slots in turn; a slot whose name also exists with a _data suffix runs
 * once per row of that table, fetching the columns by name. The slots share no state, so each can
 * be run alone. Besides plain geometry, the cases fix conventions that callers may lean on: float
 * rounding, results for parallel or degenerate lines, inclusive edges and the fallback for unknown
 * units.
 */
#include "document/TCustomMath.h"

#include <QtTest>
#include <cmath>

class TestTCustomMath : public QObject
{
    Q_OBJECT
private slots:
    void rotateUsesSinglePrecision();
    void turnsTakeLibmSineAndCosine();
    void distances();
    void perpendicularFoot_data();
    void perpendicularFoot();
    void sideAndSlope();
    void lineIntersections();
    void rectangles();
    void unitDigits_data();
    void unitDigits();
};

void TestTCustomMath::rotateUsesSinglePrecision()
{
    // As a float this angle lies just past a quarter turn, so its cosine is about -4e-8 rather
    // than zero; hence the tolerance below instead of an exact comparison.
    const QPointF r = TCustomMath::getPointRotate(QPointF(10, 0), QPointF(0, 0), 1.5707964f);
    // A positive angle turns clockwise on screen (y down): (10,0) goes to (0,10).
    QVERIFY(std::fabs(r.x()) < 1e-5);
    QVERIFY(std::fabs(r.y() - 10) < 1e-5);

    // The offsets and products are formed in float, the centre added in double.
    const QPointF p(128.456123, -1.125377), c(5.3, 6.1);
    const float s = float(std::sin(0.3)), k = float(std::cos(0.3));
    const float dx = float(p.x() - c.x()), dy = float(p.y() - c.y());
    const QPointF q = TCustomMath::getPointRotate(p, c, 0.3f);
    // QCOMPARE on doubles allows only about one part in 10^12, tight enough to tell these
    // float-rounded products from ones formed in double.
    QCOMPARE(q.x(), double(dx * k - dy * s) + c.x());
    QCOMPARE(q.y(), double(dy * k + dx * s) + c.y());

    // Each axis has its own factor, applied to the offset from the centre: 1 + 2*2 = 5 and 1 + 3*3
    // = 10.
    QCOMPARE(TCustomMath::getPointExtend(QPointF(3, 4), QPointF(1, 1), 2, 3), QPointF(5, 10));
}

// Rotations skip libm for a turn by nothing; every angle, that one with
// its sign included, must give the bits libm gives, or a zoom taken again
// by undo would no longer give the objects the zoom made.
void TestTCustomMath::turnsTakeLibmSineAndCosine()
{
    for (const float angle : {0.0f, -0.0f, 1e-30f, -1e-30f, 0.3f, -2.5f, 3.1415927f, 1e6f}) {
        // 7 is no possible sine or cosine, so an output left unwritten shows up.
        float s = 7, k = 7;
        TCustomMath::sinCos(angle, &s, &k);
        const float ls = float(std::sin(double(angle))), lk = float(std::cos(double(angle)));
        // 0.0f and -0.0f compare equal, so the sign of a zero sine needs its own check.
        QCOMPARE(std::signbit(s), std::signbit(ls));
        QCOMPARE(s, ls);
        QCOMPARE(k, lk);
    }
}

void TestTCustomMath::distances()
{
    QCOMPARE(TCustomMath::getDistance(QPointF(0, 0), QPointF(3, 4)), 5.0f);
    QCOMPARE(TCustomMath::getDistancePointToLine(QPointF(0, 5), QPointF(-1, 0), QPointF(1, 0)), 5.0f);
    // Coinciding line ends: distance to the point.
    QCOMPARE(TCustomMath::getDistancePointToLine(QPointF(3, 4), QPointF(0, 0), QPointF(0, 0)), 5.0f);
}

void TestTCustomMath::perpendicularFoot_data()
{
    QTest::addColumn<QPointF>("p");
    QTest::addColumn<QPointF>("a");
    QTest::addColumn<QPointF>("b");
    QTest::addColumn<QPointF>("foot");
    // Ends only 0.9 apart in x count as vertical: the foot takes x from a and y from p. The true
    // projection, near (2.03, 3.04), would miss the 1e-4 tolerance.
    QTest::newRow("nearly vertical") << QPointF(7, 3) << QPointF(2, 0) << QPointF(2.9, 100) << QPointF(2, 3);
    // Equal ends follow the vertical rule too, so the foot is (2,3) and not the shared end (2,1).
    QTest::newRow("equal ends") << QPointF(7, 3) << QPointF(2, 1) << QPointF(2, 1) << QPointF(2, 3);
    QTest::newRow("nearly horizontal") << QPointF(7, 3) << QPointF(0, 5) << QPointF(50, 5.5) << QPointF(7, 5);
    QTest::newRow("diagonal") << QPointF(0, 4) << QPointF(0, 0) << QPointF(4, 4) << QPointF(2, 2);
}

void TestTCustomMath::perpendicularFoot()
{
    QFETCH(QPointF, p);
    QFETCH(QPointF, a);
    QFETCH(QPointF, b);
    QFETCH(QPointF, foot);
    const QPointF r = TCustomMath::getPointVerticalToLine(p, a, b);
    QVERIFY2(std::fabs(r.x() - foot.x()) < 1e-4 && std::fabs(r.y() - foot.y()) < 1e-4,
             qPrintable(QString("%1,%2").arg(r.x()).arg(r.y())));
}

void TestTCustomMath::sideAndSlope()
{
    // Only the sign matters here: with y down, a point below a line running rightwards gives a
    // negative value.
    QVERIFY(TCustomMath::getPointInLineValue(QPointF(0, 1), QPointF(0, 0), QPointF(1, 0)) < 0);
    QVERIFY(TCustomMath::getPointInLineValue(QPointF(0, -1), QPointF(0, 0), QPointF(1, 0)) > 0);
    QCOMPARE(TCustomMath::getPointInLineValue(QPointF(5, 0), QPointF(0, 0), QPointF(1, 0)), 0.0f);
    // A vertical line yields 0, not a quarter turn.
    QCOMPARE(TCustomMath::getArcTan(QPointF(3, 0), QPointF(3, 10)), 0.0f);
    QCOMPARE(TCustomMath::getArcTan(QPointF(0, 0), QPointF(1, 1)), float(std::atan(1.0)));
}

void TestTCustomMath::lineIntersections()
{
    QPointF out(-1, -1);
    QVERIFY(TCustomMath::getBPointBetweenLines(&out, QPointF(0, 0), QPointF(2, 2), QPointF(0, 2), QPointF(2, 0)));
    QCOMPARE(out, QPointF(1, 1));
    out = QPointF(-1, -1);
    // Parallel lines return false and leave the output untouched, which the reset to (-1,-1) makes
    // visible.
    QVERIFY(!TCustomMath::getBPointBetweenLines(&out, QPointF(0, 0), QPointF(1, 0), QPointF(0, 1), QPointF(1, 1)));
    QCOMPARE(out, QPointF(-1, -1));
    // The six numbers are two lines as ax + by + c = 0: x - 3 = 0 and y - 4 = 0.
    QVERIFY(TCustomMath::getBPointBetweenLines(&out, 1, 0, -3, 0, 1, -4));
    QCOMPARE(out, QPointF(3, 4));
    QVERIFY(!TCustomMath::getBPointBetweenLines(&out, 1, 1, 0, 2, 2, 5));
    // Outside the segments: false, but the line intersection is still written.
    out = QPointF();
    QVERIFY(!TCustomMath::getBPointBetweenSegmentLines(&out, QPointF(0, 0), QPointF(1, 1), QPointF(0, 4), QPointF(4, 0)));
    QCOMPARE(out, QPointF(2, 2));
    QVERIFY(TCustomMath::getBPointBetweenSegmentLines(&out, QPointF(0, 0), QPointF(4, 4), QPointF(0, 4), QPointF(4, 0)));
    QVERIFY(!TCustomMath::getBPointBetweenSegmentLines(&out, QPointF(0, 0), QPointF(4, 0), QPointF(0, 1), QPointF(4, 1)));
}

void TestTCustomMath::rectangles()
{
    // The right and bottom edges count as inside.
    QVERIFY(TCustomMath::getBPointInRectF(QPointF(10, 10), QRectF(0, 0, 10, 10)));
    QVERIFY(!TCustomMath::getBPointInRectF(QPointF(10.01, 10), QRectF(0, 0, 10, 10)));
    QCOMPARE(TCustomMath::getTwoPointMakeRectF(QPointF(5, 1), QPointF(2, 7)), QRectF(2, 1, 3, 6));
    QCOMPARE(TCustomMath::getThreePointMakeRectF(QPointF(5, 1), QPointF(2, 7), QPointF(9, 3)), QRectF(2, 1, 7, 6));
    // An empty rectangle still contributes its corner, so the origin is included; QRectF::united
    // would ignore it.
    QCOMPARE(TCustomMath::getCombinationRectF(QRectF(0, 0, 0, 0), QRectF(10, 10, 5, 5)), QRectF(0, 0, 15, 15));
    QCOMPARE(TCustomMath::getCombinationRectFArr({}), QRectF(0, 0, 0, 0));
    // The union spans x from -1 to 8 and y from 2 to 8; the origin is not mixed in as a starting
    // value.
    QCOMPARE(TCustomMath::getCombinationRectFArr({QRectF(5, 5, 1, 1), QRectF(-1, 2, 2, 2), QRectF(7, 7, 1, 1)}),
             QRectF(-1, 2, 9, 6));
}

void TestTCustomMath::unitDigits_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<int>("digits");
    QTest::addColumn<float>("pixels");
    QTest::addColumn<QString>("text");
    // 400 pixels for 10 cm means 40 per centimetre, in step with the 4 per millimetre of the next
    // row.
    QTest::newRow("cm") << "cm" << 1 << 400.0f << "10.0 cm";
    QTest::newRow("mm") << "mm" << 1 << 10.0f << "2.5 mm";
    QTest::newRow("pix") << "pix" << 0 << 37.0f << "37 pix";
    QTest::newRow("inch") << "inch" << 2 << 101.6f << "1.00 inch";
    QTest::newRow("unknown unit uses mm") << "yd" << 1 << 10.0f << "2.5 yd";
    // An unknown unit, so 8 / 4 = 2; the name must be appended as text and never used as a format
    // string.
    QTest::newRow("percent in unit stays text") << "%s" << 0 << 8.0f << "2 %s";
}

void TestTCustomMath::unitDigits()
{
    QFETCH(QString, unit);
    QFETCH(int, digits);
    QFETCH(float, pixels);
    QFETCH(QString, text);
    QCOMPARE(TCustomMath::getUnitDigitStr(unit, digits, pixels), text);
}

// Only values and strings are tested, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestTCustomMath)
#include "tst_tcustommath.moc"
