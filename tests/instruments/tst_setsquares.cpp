/*
 * Checks the 45 and 30 degree set squares, whose frame holds a triangle with its right angle at
 * the bottom left, and compares a scale drawn in part with one drawn whole. A stretch counts only
 * along the horizontal leg, keeps the right-angle vertex in place and derives the height from the
 * width. Hit testing and erasing go by the triangle, not by its frame. The last test paints
 * greatly enlarged instruments twice through WholeImage, once with the image's type hidden, and
 * demands equal pixels.
 */
#include "InstrumentTestUtil.h"

#include "instruments/RightTriangle.h"
#include "instruments/Ruler.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTest>

#include <cmath>
#include <memory>

namespace {
const QColor Green(0, 255, 0, 102);

std::unique_ptr<RightTriangle45> square45(float x = 100, float y = 200)
{
    auto t = std::make_unique<RightTriangle45>(Green, QStringLiteral("mm"), 0, x, y, 242, 242);
    t->setRect();
    return t;
}

// PlacedHeight is about 419.156, the width 242 times the square root of 3, so the square starts
// out in the ratio that a stretch keeps.
std::unique_ptr<RightTriangle30> square30(float x = 100, float y = 200)
{
    auto t = std::make_unique<RightTriangle30>(Green, QStringLiteral("mm"), 0, x, y, 242,
                                               RightTriangle30::PlacedHeight);
    t->setRect();
    return t;
}
// An image that, while `hidden`, does not tell painters what it is: a figure
// cannot learn which part of it shows and paints itself whole, as it did
// before it left out what does not show.
class WholeImage : public QImage
{
public:
    using QImage::QImage;
    bool hidden = false;
    // devType is virtual, so the answer changes even for code that knows the image only as the
    // painter's device, and it can be switched while the painter is open.
    int devType() const override { return hidden ? int(QInternal::CustomRaster) : QImage::devType(); }
};
} // namespace

class TestSetSquares : public QObject
{
    Q_OBJECT
private slots:
    void placement45()
    {
        auto t = square45();
        QCOMPARE(t->getMySizeRect1(), QRectF(100, 200, 242, 242));
        // The centre point is the right-angle vertex here, not the middle of the frame: x = 100, y
        // = 200 + 242 = 442. The turn handle is 15 above the top vertex, the scale handle 10 right
        // of and 10 below the corner (342, 442).
        QCOMPARE(t->getCenterPoint(), QPointF(100, 442));
        QCOMPARE(t->getRoatePoint(), QPointF(100, 185));
        QCOMPARE(t->getExtendPoint(), QPointF(352, 452));
        // The readout sits at the mean of the three points, 20 lower.
        const QPointF mean = (t->getCenterPoint() + t->getRoatePoint() + t->getExtendPoint()) / 3.0;
        QVERIFY(closeTo(mean + QPointF(0, 20), QPointF(184, 379.667), 1e-3));
        QVERIFY(t->isRightTriangle45() && !t->isRightTriangle30() && !t->isRuler());
    }

    void stretch30KeepsTheRightAngleVertex()
    {
        auto t = square30();
        QCOMPARE(float(t->getMySizeRect1().height()), 419.15628f);
        // The width becomes 252 and the height 252 * sqrt(3), about 436.477. The bottom stays at
        // 619.156, so the top moves up to 619.156 - 436.477 = 182.679.
        t->toExtend(10, 0);
        const QRectF f = t->getMySizeRect1();
        QCOMPARE(float(f.x()), 100.0f);
        QCOMPARE(float(f.y()), 182.67949f);
        QCOMPARE(float(f.width()), 252.0f);
        QCOMPARE(float(f.height()), 436.47681f);
        QCOMPARE(float(f.y() + f.height()), 619.1563f);
        QVERIFY(t->isRightTriangle30());
    }

    void onlyTheMovementAlongTheLegCounts()
    {
        auto t = square45();
        // This movement is square to the horizontal leg, so no part of it counts.
        t->toExtend(0, 25);
        QCOMPARE(t->getMySizeRect1(), QRectF(100, 200, 242, 242));
        t->toRotate(float(M_PI / 2));
        const QPointF vertex = t->getCenterPoint();
        // Turned a quarter, the horizontal leg runs down the page.
        t->toExtend(0, 20);
        QVERIFY(qAbs(t->getMySizeRect1().width() - 262) < 1e-3);
        QVERIFY(closeTo(t->getCenterPoint(), vertex, 1e-3));
    }

    void stretchPastTheVertexTurnsTheSquareOver()
    {
        auto t = square45();
        // 242 - 252 = -10: the size becomes 10 and the sign a half turn, so the vertex stays where
        // it is while both legs point the other way.
        t->toExtend(-252, 0);
        const QRectF f = t->getMySizeRect1();
        QVERIFY(qAbs(f.width() - 10) < 1e-3);
        QVERIFY(qAbs(f.height() - 10) < 1e-3);
        QVERIFY(closeTo(t->getCenterPoint(), QPointF(100, 442), 1e-3));
        QVERIFY(qAbs(qAbs(t->getAngle()) - float(M_PI)) < 1e-5);
        // The legs now run left and down from the vertex.
        QVERIFY(closeTo(t->bodyToPage(QPointF(10, 10)), QPointF(90, 442), 1e-3));
        QVERIFY(closeTo(t->bodyToPage(QPointF(0, 0)), QPointF(100, 452), 1e-3));
        // Small legs draw no scale and no readout: only the body colour
        // around the vertex.
        t->setPenColor(QColor(0, 0, 255));
        const QImage image = render(t.get());
        // The pixel is 4 left of and 2 below the vertex; 4 + 2 is less than the leg of 10, so it
        // lies inside the small triangle.
        QCOMPARE(image.pixelColor(96, 444), QColor(0, 0, 255));
    }

    void lockedSquareIgnoresOnlyTheStretch()
    {
        auto t = square30();
        t->setLocked(true);
        t->toExtend(30, 0);
        QCOMPARE(t->getMySizeRect1().width(), 242.0);
        t->toMove(5, 5);
        // The vertex is a full frame height below the top edge, so moving by 5 gives 200 + 5 +
        // PlacedHeight.
        QCOMPARE(t->getCenterPoint(), QPointF(105, 205 + double(RightTriangle30::PlacedHeight)));
        t->toRotate(1.0f);
        QVERIFY(qAbs(t->getAngle() - 1.0f) < 1e-6);
    }

    void hitTestUsesTheTriangle_data()
    {
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<int>("code");
        QTest::newRow("inside near the right angle") << QPointF(110, 430) << 1;
        // The point is 200 right of and 222 above the vertex. Inside the triangle these two
        // distances add up to no more than 242.
        QTest::newRow("in the frame but off the triangle") << QPointF(300, 220) << 0;
        QTest::newRow("rotate handle above the top vertex") << QPointF(100, 188) << 3;
        QTest::newRow("scale handle") << QPointF(350, 450) << 2;
        QTest::newRow("pop-up spot") << QPointF(352, 212) << 5;
    }
    void hitTestUsesTheTriangle()
    {
        QFETCH(QPointF, at);
        QFETCH(int, code);
        auto t = square45();
        QCOMPARE(t->getDragType(float(at.x()), float(at.y())), code);
        t->toSelect(float(at.x()), float(at.y()));
        // Only a press on the body selects; one on a handle, on the pop-up spot or beside the
        // triangle leaves the square unselected.
        QCOMPARE(t->getSelected(), code == 1);
    }

    void erasingNeedsTheWholeTriangle()
    {
        auto t = square45();
        QPainterPath lowerLeft;
        // Covers the triangle (the lower-left half of the frame) and no more.
        lowerLeft.moveTo(95, 190);
        // The path clears the triangle by 5 along each leg, and its slanted side y = x + 95 runs
        // just above the triangle's y = x + 100. The frame's upper right half stays uncovered, so
        // a test against the frame would fail here.
        lowerLeft.lineTo(95, 447);
        lowerLeft.lineTo(352, 447);
        lowerLeft.closeSubpath();
        QVERIFY(t->EraserPath(&lowerLeft, false));
        QPainterPath half;
        // Starts at y = 300, so the top 100 of the upright leg is not covered.
        half.addRect(QRectF(90, 300, 300, 200));
        QVERIFY(!t->EraserPath(&half, false));
        t->setBackground(true);
        QVERIFY(!t->EraserPath(&lowerLeft, false));
    }

    void unitAndDigitsAreKept()
    {
        auto t = square45();
        t->setDigit(4);
        // Differs from the "mm" given at construction, so a copy that fell back to the original
        // unit would be caught.
        t->setUnit(QStringLiteral("cm"));
        std::unique_ptr<FigureContainer> c(t->Clone());
        auto *copy = dynamic_cast<RightTriangle45 *>(c.get());
        QVERIFY(copy);
        QCOMPARE(copy->getDigit(), 4);
        QCOMPARE(copy->getUnit(), QStringLiteral("cm"));
    }

    void outOfRatioSquareIsRestoredByItsFirstStretch()
    {
        // Built directly with equal sides, since square30 would already have the right ratio. A
        // stretch of 0.001 is enough to derive the height anew: 100.001 * sqrt(3) is about 173.2.
        RightTriangle30 t(Green, QStringLiteral("mm"), 0, 0, 0, 100, 100);
        t.setRect();
        t.toExtend(0.001f, 0);
        QVERIFY(qAbs(t.getMySizeRect1().height() - t.getMySizeRect1().width() * std::sqrt(3.0))
                < 1e-2);
    }

    void scaleMarksOutOfSightAreLeftOut_data()
    {
        QTest::addColumn<bool>("ruler");
        QTest::addColumn<QString>("unit");
        // The view is the window's top-left corner on the page. Each window holds an edge with
        // marks: the first spans y 51050 to 51350 and so the horizontal leg at 51200, and the last
        // runs to x = 51350, past the ruler's end.
        QTest::addColumn<QPointF>("view");
        // The instruments are scaled to 51,200 pixels; the view is a 400 x 300
        // window onto a part of their scale far from its start.
        QTest::newRow("set square, along its leg") << false << "mm" << QPointF(30017, 51050);
        QTest::newRow("set square, up its upright leg") << false << "cm" << QPointF(-120, 20100);
        QTest::newRow("set square, near the right angle") << false << "inch" << QPointF(-100, 51000);
        QTest::newRow("ruler, far along") << true << "pix" << QPointF(41003, -100);
        QTest::newRow("ruler, at its far end") << true << "mm" << QPointF(50950, -100);
    }

    // Scaled far beyond the board, an instrument lays out only the scale
    // marks that show: where they show it must look, to the pixel, as the
    // whole scale looks.
    void scaleMarksOutOfSightAreLeftOut()
    {
        QFETCH(bool, ruler);
        QFETCH(QString, unit);
        QFETCH(QPointF, view);
        const float side = 51200;
        // Held by the common base type, so that one painting routine serves both instruments.
        std::unique_ptr<CScaleInstrument> t;
        if (ruler)
            t = std::make_unique<Ruler>(QColor(255, 255, 0, 102), unit, 0, 0, 0, side, 75);
        else
            t = std::make_unique<RightTriangle45>(Green, unit, 0, 0, 0, side, side);
        t->setRect();
        const QSize size(400, 300);
        // Moves the window's corner to the image origin and paints. The flag goes up after the
        // painter is opened and comes down before it ends, so only toDraw meets the hidden type.
        auto paint = [&](bool whole) {
            WholeImage image(size, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter p(&image);
            p.translate(-view);
            image.hidden = whole;
            t->toDraw(&p, false, nullptr);
            image.hidden = false;
            p.end();
            return QImage(image);
        };
        const QImage reference = paint(true);
        const QImage cut = paint(false);
        QVERIFY(!reference.isNull() && reference.size() == size);
        // The view holds marks: pixels far darker than the instrument's body.
        int dark = 0;
        // Two blank images would be equal as well, so the window must first prove to show marks.
        // The translucent body over white stays far lighter than 100; the green comes to about
        // 204.
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                dark += qGray(cut.pixel(x, y)) < 100;
        QVERIFY2(dark > 50, qPrintable(QStringLiteral("%1 dark pixels").arg(dark)));
        // Collects the largest difference in any channel of any pixel. It has to be 0, so a single
        // level of deviation at the edge of the omitted marks fails the test.
        int worst = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                const QRgb a = reference.pixel(x, y), b = cut.pixel(x, y);
                worst = qMax(worst, qMax(qMax(qAbs(qRed(a) - qRed(b)), qAbs(qGreen(a) - qGreen(b))),
                                         qMax(qAbs(qBlue(a) - qBlue(b)), qAbs(qAlpha(a) - qAlpha(b)))));
            }
        QVERIFY2(worst == 0, qPrintable(QStringLiteral("worst difference %1 levels").arg(worst)));
    }
};

QTEST_MAIN(TestSetSquares)
#include "tst_setsquares.moc"
