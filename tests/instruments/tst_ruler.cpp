/*
 * Checks how a ruler is placed, stretched, turned, hit, selected, erased, copied and drawn. The
 * helper placed() supplies a 420 x 75 ruler at (100, 200), from which the expected numbers are
 * worked out; a test changes it through calls such as toExtend and toRotate and compares frame,
 * handles, readout or pixels. The frame keeps its size in the ruler's own axes, and bodyToPage
 * carries body points to the page once the ruler is turned. Table-driven slots take their rows
 * from the slot of the same name ending in _data. Each row starts from a fresh ruler, so none
 * depends on an earlier one.
 */
#include "InstrumentTestUtil.h"

#include "instruments/Ruler.h"

#include <QPainterPath>
#include <QTest>

#include <cmath>
#include <memory>

namespace {
const QColor Green(0, 255, 0, 102);

// Returns an owned ruler on which setRect has already been called, so a test can read frame and
// handles at once.
std::unique_ptr<Ruler> placed(float x = 100, float y = 200, QString unit = QStringLiteral("mm"))
{
    auto r = std::make_unique<Ruler>(Green, unit, 0, x, y, 420, 75);
    r->setRect();
    return r;
}
} // namespace

class TestRuler : public QObject
{
    Q_OBJECT
private slots:
    void placementFrameAndHandles()
    {
        auto r = placed();
        QCOMPARE(r->getMySizeRect1(), QRectF(100, 200, 420, 75));
        // The scale handle lies 10 right of and 10 below the bottom right corner (520, 275), the
        // turn handle 15 above the middle of the top edge.
        QCOMPARE(r->getExtendPoint(), QPointF(530, 285));
        QCOMPARE(r->getRoatePoint(), QPointF(310, 185));
        QCOMPARE(r->getCenterPoint(), QPointF(310, 237.5));
        QCOMPARE(InstrumentText::degreeText(r->getAngle()), QStringLiteral("0\u00B0"));
        // Unturned, the readout hangs 20 below the centre: 237.5 + 20 = 257.5.
        QCOMPARE(r->readoutPosition(r->getCenterPoint()), QPointF(310, 257.5));
    }

    // The shift depends on the range the angle falls in. Exactly 45 and 90 get none, although 10,
    // 60 and 120 around them do, so these limits belong to no shifted range. Negative turns are
    // shown with 360 added: -160 reads 200.
    void readoutShiftByQuadrant_data()
    {
        QTest::addColumn<double>("degrees");
        QTest::addColumn<QPointF>("shift");
        QTest::addColumn<QString>("text");
        QTest::newRow("10") << 10.0 << QPointF(0, 20) << "10";
        QTest::newRow("45 exactly") << 45.0 << QPointF(0, 0) << "45";
        QTest::newRow("60") << 60.0 << QPointF(-20, 20) << "60";
        QTest::newRow("90 exactly") << 90.0 << QPointF(0, 0) << "90";
        QTest::newRow("120") << 120.0 << QPointF(-30, 0) << "120";
        QTest::newRow("180") << 180.0 << QPointF(0, 0) << "180";
        QTest::newRow("200 (turned -160)") << -160.0 << QPointF(0, 0) << "200";
        QTest::newRow("270 (turned -90)") << -90.0 << QPointF(0, 0) << "270";
        QTest::newRow("300 (turned -60)") << -60.0 << QPointF(0, 20) << "300";
    }
    void readoutShiftByQuadrant()
    {
        QFETCH(double, degrees);
        QFETCH(QPointF, shift);
        QFETCH(QString, text);
        auto r = placed();
        // toRotate takes radians and adds to the present angle; a new ruler stands at 0, so the
        // turn is also the result.
        r->toRotate(float(degrees * M_PI / 180.0));
        // Any point will do: the shift is added to the anchor passed in, not to the ruler's own
        // centre.
        const QPointF anchor(50, 60);
        QCOMPARE(r->readoutPosition(anchor), anchor + shift);
        QCOMPARE(InstrumentText::degreeText(r->getAngle()), text + QChar(0x00B0));
    }

    // The width has to stay above 100: 420 - 319 = 101 is accepted, while 420 - 320 = 100 and 420
    // - 400 = 20 leave 420. Taking 1 off the height leaves 75, and growth is taken on both axes at
    // once.
    void stretchFloor_data()
    {
        QTest::addColumn<float>("dx");
        QTest::addColumn<float>("dy");
        QTest::addColumn<QSizeF>("size");
        QTest::newRow("far below the floor") << -400.f << 0.f << QSizeF(420, 75);
        QTest::newRow("just above the floor") << -319.f << 0.f << QSizeF(101, 75);
        QTest::newRow("onto the floor") << -320.f << 0.f << QSizeF(420, 75);
        QTest::newRow("height cannot shrink") << 0.f << -1.f << QSizeF(420, 75);
        QTest::newRow("both grow") << 30.f << 25.f << QSizeF(450, 100);
    }
    void stretchFloor()
    {
        QFETCH(float, dx);
        QFETCH(float, dy);
        QFETCH(QSizeF, size);
        auto r = placed();
        r->toExtend(dx, dy);
        QCOMPARE(r->getMySizeRect1().size(), size);
        QCOMPARE(r->getMySizeRect1().topLeft(), QPointF(100, 200));
        // The handles follow the new frame.
        QCOMPARE(r->getExtendPoint(), QPointF(100 + size.width() + 10, 200 + size.height() + 10));
        QCOMPARE(r->getCenterPoint(), QPointF(100 + size.width() / 2, 200 + size.height() / 2));
    }

    void stretchRunsAlongTheTurnedScale()
    {
        auto r = placed();
        r->toRotate(float(M_PI / 2));
        const QPointF origin = r->getMySizeRect1().topLeft();
        // After a quarter turn the scale runs down the page, so a page movement of (0, 30)
        // lengthens the width from 420 to 450 and does not touch the height.
        r->toExtend(0, 30);
        QVERIFY(qAbs(r->getMySizeRect1().width() - 450) < 1e-3);
        QVERIFY(qAbs(r->getMySizeRect1().height() - 75) < 1e-3);
        QCOMPARE(r->getMySizeRect1().topLeft(), origin);
        // Handles stay the body points carried onto the page.
        QVERIFY(closeTo(r->getExtendPoint(), r->bodyToPage(QPointF(460, 85))));
        // Half of the new width 450 is 225, so the turn handle and the centre shift along the
        // scale with the stretch.
        QVERIFY(closeTo(r->getRoatePoint(), r->bodyToPage(QPointF(225, -15))));
        QVERIFY(closeTo(r->getCenterPoint(), r->bodyToPage(QPointF(225, 37.5))));
    }

    void turnsAreNormalised()
    {
        auto r = placed();
        // Angles are kept between -pi and pi: three quarter turns forward are stored as -pi/2, and
        // the readout shows 270.
        r->toRotate(float(3 * M_PI / 2));
        QVERIFY(qAbs(r->getAngle() + float(M_PI / 2)) < 1e-5);
        QCOMPARE(InstrumentText::degreeText(r->getAngle()), QStringLiteral("270\u00B0"));
        // The centre is the pivot and does not move.
        QCOMPARE(r->getCenterPoint(), QPointF(310, 237.5));
        // Turns add up: -pi/2 - pi/2 - 0.5 is -pi - 0.5, one full turn below pi - 0.5.
        r->toRotate(float(-M_PI / 2) - 0.5f);
        // -pi - 0.5 wraps to the positive side.
        QVERIFY(qAbs(r->getAngle() - float(M_PI - 0.5)) < 1e-5);
        QVERIFY(closeTo(r->getRoatePoint(), r->bodyToPage(QPointF(210, -15))));
    }

    // The areas overlap, so the rows also fix which one wins: (518, 210) and (519.5, 274.5) are
    // both inside the body, yet give 5 and 2 instead of 1. The second is about 15 from the scale
    // handle at (530, 285).
    void hitTest_data()
    {
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<int>("code");
        QTest::newRow("pop-up spot inside the body") << QPointF(518, 210) << 5;
        QTest::newRow("body corner near the scale handle") << QPointF(519.5, 274.5) << 2;
        QTest::newRow("rotate handle") << QPointF(310, 190) << 3;
        QTest::newRow("body") << QPointF(200, 240) << 1;
        QTest::newRow("outside") << QPointF(90, 240) << 0;
    }
    void hitTest()
    {
        QFETCH(QPointF, at);
        QFETCH(int, code);
        auto r = placed();
        QCOMPARE(r->getDragType(float(at.x()), float(at.y())), code);
        // Locked or background, the answer is the same.
        r->setLocked(true);
        r->setBackground(true);
        QCOMPARE(r->getDragType(float(at.x()), float(at.y())), code);
    }

    void lockedRulerStillMovesAndTurns()
    {
        auto r = placed();
        r->setLocked(true);
        r->toExtend(50, 50);
        QCOMPARE(r->getMySizeRect1().size(), QSizeF(420, 75));
        // The move carries frame and centre together: (100, 200) becomes (110, 195), and the
        // centre (310, 237.5) becomes (320, 232.5).
        r->toMove(10, -5);
        QCOMPARE(r->getMySizeRect1().topLeft(), QPointF(110, 195));
        QCOMPARE(r->getCenterPoint(), QPointF(320, 232.5));
        r->toRotate(0.25f);
        QVERIFY(qAbs(r->getAngle() - 0.25f) < 1e-6);
    }

    void selectionAndErasing()
    {
        auto r = placed();
        r->toSelect(300, 250);
        QVERIFY(r->getSelected());
        // y = 290 is below the body's lower edge at 275. A press that misses drops an existing
        // selection.
        r->toSelect(300, 290);
        QVERIFY(!r->getSelected());
        // Touching a corner is enough: the rectangle shares just x 500 to 520 and y 260 to 275
        // with the body.
        r->toContain(QRectF(500, 260, 100, 100), QPointF());
        QVERIFY(r->getSelected());
        // Clears the selection although the rectangle encloses the whole ruler.
        r->toSurround(QRectF(0, 0, 1000, 1000));
        QVERIFY(!r->getSelected());
        r->toContain(QRectF(0, 0, 50, 50), QPointF());
        QVERIFY(!r->getSelected());

        QPainterPath whole, part;
        // Covers the body with at least 10 to spare on each side; the other path ends at x = 290
        // and leaves the rest of the body uncovered.
        whole.addRect(QRectF(90, 190, 440, 100));
        part.addRect(QRectF(90, 190, 200, 100));
        QVERIFY(r->EraserPath(&whole, false));
        QVERIFY(!r->EraserPath(&part, false));
        QVERIFY(!r->EraserPath(&whole, true));
        // A locked ruler can still be erased, a background one cannot. The background flag comes
        // last because it would mask the effect of the lock.
        r->setLocked(true);
        QVERIFY(r->EraserPath(&whole, false));
        r->setBackground(true);
        QVERIFY(!r->EraserPath(&whole, false));
    }

    void repaintBoundsCoverHandles()
    {
        auto r = placed();
        const QRectF b = r->getOnDrawSizeRect();
        // The bounds go past the handles: the top, 165, is 20 above the turn handle at 185, and
        // the bottom, 165 + 140 = 305, is 20 below the scale handle at 285.
        QCOMPARE(b, QRectF(92, 165, 469, 140));
        r->toRotate(0.7f);
        const QRectF turned = r->getOnDrawSizeRect();
        // Each point needs 19 of room inside the bounds, so these have to follow the turned
        // handles and not the upright frame.
        for (const QPointF &p : {r->getRoatePoint(), r->getExtendPoint(), r->getCenterPoint()})
            QVERIFY(turned.adjusted(19, 19, -19, -19).contains(p));
    }

    // The percentage is transparency: 0 is opaque and 100 invisible. Fractions of the alpha round
    // up: 33 leaves 255 * 0.67 = 170.85, so 171, and 99 leaves 2.55, so 3.
    void transparency_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("alpha");
        QTest::newRow("0") << 0 << 255;
        QTest::newRow("1") << 1 << 253;
        QTest::newRow("33") << 33 << 171;
        QTest::newRow("50") << 50 << 128;
        QTest::newRow("60") << 60 << 102;
        QTest::newRow("99") << 99 << 3;
        QTest::newRow("100") << 100 << 0;
    }
    void transparency()
    {
        QFETCH(int, percent);
        QFETCH(int, alpha);
        auto r = placed();
        r->setPenAlpha(percent);
        QCOMPARE(r->getPenColor().alpha(), alpha);
        QCOMPARE(r->getPenColor().green(), 255);
        QCOMPARE(r->getPenAlpha(), percent);
    }

    void cloneKeepsEverythingButTheLink()
    {
        auto r = placed();
        r->toRotate(0.3f);
        r->setDigit(3);
        r->setLocked(true);
        // Gives the original a link style other than 0, so that the last check can show the copy
        // starts without it.
        r->setLinkAttri(2, QStringLiteral(" "), 4, QString());
        // The unique_ptr takes over the raw pointer from Clone; the cast pointer refers to the
        // same object and must not be deleted.
        std::unique_ptr<FigureContainer> c(r->Clone());
        auto *copy = dynamic_cast<Ruler *>(c.get());
        QVERIFY(copy);
        QCOMPARE(copy->getUnit(), QStringLiteral("mm"));
        QCOMPARE(copy->getDigit(), 3);
        QCOMPARE(copy->getPenColor(), Green);
        QCOMPARE(copy->getMySizeRect1(), r->getMySizeRect1());
        QCOMPARE(copy->getAngle(), r->getAngle());
        QVERIFY(copy->getLocked());
        QCOMPARE(copy->getLinkStyle(), 0);
    }

    void drawsBodyInItsColour()
    {
        auto r = placed(100, 200);
        // Opaque in place of the translucent green, so the body pixel has to match exactly.
        r->setPenColor(QColor(0, 0, 255));
        const QImage image = render(r.get());
        // Below the scale numbers and off the readout: plain body colour.
        QCOMPARE(image.pixelColor(300, 265), QColor(0, 0, 255));
        QCOMPARE(image.pixelColor(90, 240), QColor(Qt::white));
        // A tick of the scale hangs from the top edge at u = 8.
        QVERIFY(qMin(image.pixelColor(107, 205).blue(), image.pixelColor(108, 205).blue()) < 200);
    }
};

QTEST_MAIN(TestRuler)
#include "tst_ruler.moc"
