/*
 * Checks the rule that an armed left release gives one right click, with a fake tap standing in
 * for the platform's. The fake is registered as the factory once, before the first tap is made.
 * Events sent through it reach the installed taps, and the clicks they ask for are recorded
 * instead of performed. Arming and the counts are static and shared by all taps, so init resets
 * state before each test.
 */
#include "services/CheckMouse.h"
#include "services/SendRightMouse.h"
#include "services/platform/FakeMouseTap.h"

#include <QtTest>

// The one-right-click state logic against the fake tap.
class TestRightClickTap : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void notArmedPassesReleases();
    void armedReleaseGivesOneRightClickThere();
    void pressAloneDoesNotFire();
    void armingTwiceGivesOneClick();
    void severalTapsGiveOneClick();
    void refusedTapFailsQuietly();
    void removedTapNoLongerCounts();
    // Qt Test runs slots in the order declared. This one leaves a tap installed, which could upset
    // the counts compared in other tests, so it stands last.
    void commandObjectKeepsItsTapInstalled();
};

void TestRightClickTap::initTestCase()
{
    MouseTap::setFactory([] { return new FakeMouseTap; });
}

void TestRightClickTap::init()
{
    FakeMouseTap::reset();
    // The flag is static: a test that stopped early would otherwise hand its value on to the next
    // one.
    CheckMouse::oneRightMouse = false;
}

void TestRightClickTap::cleanupTestCase()
{
    MouseTap::setFactory({});
}

void TestRightClickTap::notArmedPassesReleases()
{
    CheckMouse tap;
    QVERIFY(tap.isInstalled());
    QVERIFY(!SendRightMouse::isRun());
    FakeMouseTap::sendEvent(MouseTap::LeftMouseDown, QPoint(5, 6));
    FakeMouseTap::sendEvent(MouseTap::LeftMouseUp, QPoint(5, 6));
    QVERIFY(FakeMouseTap::postedClicks().isEmpty());
}

void TestRightClickTap::armedReleaseGivesOneRightClickThere()
{
    CheckMouse tap;
    SendRightMouse::setRun();
    QVERIFY(SendRightMouse::isRun());
    FakeMouseTap::sendEvent(MouseTap::LeftMouseUp, QPoint(640, 360));
    QCOMPARE(FakeMouseTap::postedClicks(), QList<QPoint>{QPoint(640, 360)});
    QVERIFY(!SendRightMouse::isRun());
    // The first release used up the arming, so this one must add nothing and the count stays at 1.
    FakeMouseTap::sendEvent(MouseTap::LeftMouseUp, QPoint(1, 1));
    QCOMPARE(FakeMouseTap::postedClicks().size(), 1);
}

void TestRightClickTap::pressAloneDoesNotFire()
{
    CheckMouse tap;
    SendRightMouse::setRun();
    FakeMouseTap::sendEvent(MouseTap::LeftMouseDown, QPoint(10, 10));
    QVERIFY(FakeMouseTap::postedClicks().isEmpty());
    QVERIFY(SendRightMouse::isRun());
    // Let go two pixels right and one down from the press, so the expected click at (12, 11) shows
    // that the release decides the place.
    FakeMouseTap::sendEvent(MouseTap::LeftMouseUp, QPoint(12, 11));
    QCOMPARE(FakeMouseTap::postedClicks(), QList<QPoint>{QPoint(12, 11)});
}

void TestRightClickTap::armingTwiceGivesOneClick()
{
    CheckMouse tap;
    SendRightMouse::setRun();
    // Arming is a state, not a counter: the first release clears it and the second finds nothing
    // to do.
    SendRightMouse::setRun();
    FakeMouseTap::sendEvent(MouseTap::LeftMouseUp, QPoint(3, 4));
    FakeMouseTap::sendEvent(MouseTap::LeftMouseUp, QPoint(3, 4));
    QCOMPARE(FakeMouseTap::postedClicks().size(), 1);
}

void TestRightClickTap::severalTapsGiveOneClick()
{
    CheckMouse first;
    CheckMouse second;
    QCOMPARE(CheckMouse::installedCount(), 2);
    SendRightMouse::setRun();
    // Both taps watch the same release. Whichever handles it first has to disarm for the other
    // too, or two clicks would be recorded.
    FakeMouseTap::sendEvent(MouseTap::LeftMouseUp, QPoint(7, 8));
    QCOMPARE(FakeMouseTap::postedClicks(), QList<QPoint>{QPoint(7, 8)});
}

void TestRightClickTap::refusedTapFailsQuietly()
{
    // Must be set before the tap is made, because the tap tries to install itself on construction.
    FakeMouseTap::refuseInstall = true;
    CheckMouse tap;
    QVERIFY(!tap.isInstalled());
    QCOMPARE(CheckMouse::installedCount(), 0);
    SendRightMouse::setRun();
    // With no tap installed, arming does not take effect; otherwise the program would wait for a
    // release that nobody reports.
    QVERIFY(!SendRightMouse::isRun());
    FakeMouseTap::sendEvent(MouseTap::LeftMouseUp, QPoint(1, 2));
    QVERIFY(FakeMouseTap::postedClicks().isEmpty());
}

void TestRightClickTap::removedTapNoLongerCounts()
{
    {
        CheckMouse tap;
        QCOMPARE(CheckMouse::installedCount(), 1);
    }
    QCOMPARE(CheckMouse::installedCount(), 0);
    // The fake keeps its own count, so this shows that the platform tap went too and not just the
    // wrapper's entry.
    QCOMPARE(FakeMouseTap::installedCount(), 0);
}

void TestRightClickTap::commandObjectKeepsItsTapInstalled()
{
    {
        QObject owner;
        // The owner deletes this object at the end of the block, as a QObject parent does with its
        // children.
        auto *facility = new SendRightMouse(&owner);
        QCOMPARE(facility->parent(), &owner);
        QCOMPARE(CheckMouse::installedCount(), 1);
    }
    // The command object is gone; its tap still watches.
    QCOMPARE(CheckMouse::installedCount(), 1);
    SendRightMouse::setRun();
    FakeMouseTap::sendEvent(MouseTap::LeftMouseUp, QPoint(20, 30));
    QCOMPARE(FakeMouseTap::postedClicks(), QList<QPoint>{QPoint(20, 30)});
}

QTEST_GUILESS_MAIN(TestRightClickTap)
#include "tst_rightclicktap.moc"
