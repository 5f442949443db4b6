/*
 * Checks a protractor's geometry, hit testing, erasing, selection, saved record and painting
 * through its public calls. The helper placedAt puts the middle of the straight edge on the press
 * point; a case then moves, turns or stretches the protractor and reads back its frame, handles
 * and angle. Style 0 is a half disc with a strip under its edge, style 1 a full disc, and several
 * expectations turn on that difference. No protractor is shared between the slots, so they do not
 * depend on the order they run in.
 */
#include "InstrumentTestUtil.h"

#include "instruments/Protractor.h"

#include <QPainterPath>
#include <QTest>

#include <cmath>
#include <memory>

namespace {
// The constructor takes the frame's top-left corner, so the press minus (200, 200) puts the bottom
// middle of the 400 x 200 frame on the press: (300, 300) gives a corner at (100, 100).
std::unique_ptr<Protractor> placedAt(QPointF press, int style = 0)
{
    auto p = std::make_unique<Protractor>(QColor(0, 0, 255, 102), float(press.x() - 200),
                                          float(press.y() - 200), 400, 200, style);
    p->setRect();
    return p;
}
} // namespace

class TestProtractor : public QObject
{
    Q_OBJECT
private slots:
    void placementAroundThePress()
    {
        auto p = placedAt(QPointF(300, 300));
        QCOMPARE(p->getMySizeRect1(), QRectF(100, 100, 400, 200));
        QCOMPARE(p->getCenterPoint(), QPointF(300, 300));
        // Both handles lie 15 outside the shape: the turn handle above the top at 100 - 15 = 85,
        // the scale handle right of the edge at 500 + 15 = 515.
        QCOMPARE(p->getRoatePoint(), QPointF(300, 85));
        QCOMPARE(p->getExtendPoint(), QPointF(515, 300));
        QVERIFY(p->isProtractor() && p->isLabelTool() && !p->isRuler());
    }

    // The rows pin the limits: 150 and 100 still give 10, 99 and 50 give 20, and 49 gives 40. A
    // negative radius counts by its size, so -120 steps like 120.
    void scaleStepByRadius_data()
    {
        QTest::addColumn<double>("radius");
        QTest::addColumn<int>("step");
        QTest::newRow("200") << 200.0 << 1;
        QTest::newRow("151") << 151.0 << 1;
        QTest::newRow("150") << 150.0 << 10;
        QTest::newRow("120") << 120.0 << 10;
        QTest::newRow("100") << 100.0 << 10;
        QTest::newRow("99") << 99.0 << 20;
        QTest::newRow("50") << 50.0 << 20;
        QTest::newRow("49") << 49.0 << 40;
        QTest::newRow("mirrored") << -120.0 << 10;
    }
    void scaleStepByRadius()
    {
        QFETCH(double, radius);
        QFETCH(int, step);
        QCOMPARE(Protractor::scaleStep(radius), step);
    }

    void stretchAlongTheEdgeGrowsAboutTheCentre()
    {
        auto p = placedAt(QPointF(300, 300));
        p->toRotate(0.6f);
        const QPointF centre = p->getCenterPoint();
        // The angle is in radians, so (cos a, sin a) is the unit vector along the turned edge and
        // (-sin a, cos a) the one across it.
        const float a = p->getAngle();
        // At right angles to the straight edge: nothing changes.
        p->toExtend(-std::sin(a) * 40, std::cos(a) * 40);
        QVERIFY(qAbs(p->getMySizeRect1().height() - 200) < 1e-3);
        // Outwards along the edge by 30: the radius grows by 30.
        p->toExtend(std::cos(a) * 30, std::sin(a) * 30);
        QVERIFY(qAbs(p->getMySizeRect1().height() - 230) < 1e-2);
        QVERIFY(qAbs(p->getMySizeRect1().width() - 460) < 1e-2);
        QVERIFY(closeTo(p->getCenterPoint(), centre, 1e-2));
        // In body coordinates the handle is 15 past the new width and level with the edge: 460 +
        // 15 = 475, and 230.
        QVERIFY(closeTo(p->getExtendPoint(), p->bodyToPage(QPointF(475, 230)), 1e-2));
    }

    void shrinkingPastZeroMirrors()
    {
        auto p = placedAt(QPointF(300, 300));
        // 200 - 230 = -30: the size keeps the 30 and the sign becomes a half turn about the
        // unmoved centre. The angle may be pi or -pi, so it is compared by magnitude.
        p->toExtend(-230, 0);
        QVERIFY(qAbs(p->getMySizeRect1().height() - 30) < 1e-3);
        QVERIFY(closeTo(p->getCenterPoint(), QPointF(300, 300), 1e-3));
        QVERIFY(qAbs(qAbs(p->getAngle()) - float(M_PI)) < 1e-5);
    }

    void lockedIgnoresOnlyTheStretch()
    {
        auto p = placedAt(QPointF(300, 300));
        p->setLocked(true);
        p->toExtend(50, 0);
        QCOMPARE(p->getMySizeRect1().height(), 200.0);
        p->toMove(10, 10);
        QCOMPARE(p->getCenterPoint(), QPointF(310, 310));
        p->toRotate(0.5f);
        QVERIFY(qAbs(p->getAngle() - 0.5f) < 1e-6);
    }

    void hitTest_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<int>("code");
        QTest::newRow("pop-up spot first") << 0 << QPointF(92, 300) << 5;
        QTest::newRow("scale handle") << 0 << QPointF(512, 300) << 2;
        QTest::newRow("rotate handle") << 0 << QPointF(300, 90) << 3;
        QTest::newRow("half disc") << 0 << QPointF(300, 150) << 1;
        QTest::newRow("strip below the edge") << 0 << QPointF(300, 315) << 1;
        QTest::newRow("below the half disc") << 0 << QPointF(300, 400) << 0;
        QTest::newRow("full disc lower half") << 1 << QPointF(300, 400) << 1;
        // This point is within the frame but about 262 from the centre (180 across, 190 up),
        // beyond the radius of 200.
        QTest::newRow("corner outside the disc") << 1 << QPointF(120, 110) << 0;
    }
    void hitTest()
    {
        QFETCH(int, style);
        QFETCH(QPointF, at);
        QFETCH(int, code);
        auto p = placedAt(QPointF(300, 300), style);
        QCOMPARE(p->getDragType(float(at.x()), float(at.y())), code);
        p->toSelect(float(at.x()), float(at.y()));
        // Only codes 1 and 0 are tied to the selection here; for the handles and the pop-up spot
        // it is left open.
        if (code == 1 || code == 0)
            QCOMPARE(p->getSelected(), code == 1);
    }

    void erasingNeedsTheWholeShape()
    {
        auto p = placedAt(QPointF(300, 300));
        QPainterPath all, withoutStrip;
        // Reaches down to y = 325 and so takes in the strip under the edge at 300. The second path
        // stops at 305 and cuts the strip, which is enough to refuse the erase.
        all.addRect(QRectF(95, 95, 410, 230));
        withoutStrip.addRect(QRectF(95, 95, 410, 210));
        QVERIFY(p->EraserPath(&all, false));
        QVERIFY(!p->EraserPath(&withoutStrip, false));
        QVERIFY(!p->EraserPath(&all, true));
        p->setBackground(true);
        QVERIFY(!p->EraserPath(&all, false));
    }

    void rectangleSelection()
    {
        auto p = placedAt(QPointF(300, 300));
        p->toContain(QRectF(280, 120, 40, 40), QPointF());
        QVERIFY(p->getSelected());
        // Inside the frame but off the disc: its nearest corner (120, 120) is about 255 from the
        // centre. The selection made above has to go.
        p->toContain(QRectF(100, 100, 20, 20), QPointF());
        QVERIFY(!p->getSelected());
        // Selected again first, so that the check shows toSurround clearing the selection, even
        // with a rectangle round the whole protractor.
        p->toSelect(300, 200);
        p->toSurround(QRectF(0, 0, 1000, 1000));
        QVERIFY(!p->getSelected());
    }

    void transparencyAndRecordOfStyle()
    {
        auto p = placedAt(QPointF(300, 300), 1);
        p->setPenAlpha(1);
        QCOMPARE(p->getPenColor().alpha(), 253);
        p->setPenAlpha(50);
        QCOMPARE(p->getPenColor().alpha(), 128);
        QCOMPARE(p->getPenAlpha(), 50);
        Protractor loaded;
        QVERIFY(loadRecord(recordBytes(p.get()), &loaded));
        QCOMPARE(loaded.getStyle(), 1);
        QCOMPARE(loaded.getPenColor(), p->getPenColor());
    }

    void repaintBounds()
    {
        auto p = placedAt(QPointF(300, 300));
        const QRectF b = p->getOnDrawSizeRect();
        QVERIFY(b.contains(QRectF(100, 100, 400, 225)));
        QVERIFY(b.contains(QRectF(500, 285, 30, 30)));
        // A 4 x 2 frame has its centre at (2, 2). The bounds do not shrink with it but still reach
        // 80 each way.
        auto tiny = std::make_unique<Protractor>(QColor(Qt::blue), 0, 0, 4, 2, 0);
        tiny->setRect();
        QCOMPARE(tiny->getOnDrawSizeRect(), QRectF(2 - 80, 2 - 80, 160, 160));
    }

    void drawsTheDiscInItsColour()
    {
        for (int style : {0, 1}) {
            auto p = placedAt(QPointF(300, 300), style);
            // Opaque, so that pixels can be compared exactly and not as a blend with the
            // background.
            p->setPenColor(QColor(0, 0, 255));
            const QImage image = render(p.get());
            // Between the inner arcs, off every label and tick.
            QCOMPARE(image.pixelColor(200, 250), QColor(0, 0, 255));
            // (330, 390) is 90 below the edge, past the strip, and about 95 from the centre, so
            // only the full disc paints it.
            QCOMPARE(image.pixelColor(330, 390) == QColor(0, 0, 255), style != 0);
        }
    }
};

// The class is declared in a source file, so its moc output has to be included here, after the
// declaration.
QTEST_MAIN(TestProtractor)
#include "tst_protractor.moc"
