/*
 * Runs the X11 tap against a live X server and checks both directions: that it reports left clicks
 * made by another client, and that the right clicks it posts reach that client. Observer is the
 * other client, with its own connection, so the tap is not judged by its own records. Events pass
 * through the server and this process's event loop, so results are awaited with a time limit
 * rather than read at once.
 */
#include "services/platform/X11Display.h"
#include "services/SendRightMouse.h"
#include "services/platform/X11MouseTap.h"
#include "tests/common/TestTiming.h"

#include <QList>
#include <QtTest>

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>

namespace {

// A second client on the same X server: it clicks like a user would and
// watches raw button events like any other application.
class Observer
{
public:
    // If the connection fails, dpy stays null. The other methods do not check for that, so each
    // test verifies dpy before using them.
    Observer()
    {
        dpy = X11Display::open();
        if (!dpy)
            return;
        int event = 0, error = 0;
        // The opcode is what later tells XInput events from other generic events.
        XQueryExtension(dpy, "XInputExtension", &opcode, &event, &error);
        unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
        XISetMask(bits, XI_RawButtonPress);
        XISetMask(bits, XI_RawButtonRelease);
        XIEventMask mask{XIAllMasterDevices, int(sizeof(bits)), bits};
        // Raw events are delivered to root windows only, so the selection is made there.
        XISelectEvents(dpy, DefaultRootWindow(dpy), &mask, 1);
        // Waits until the server has taken the selection. The tap posts its clicks over another
        // connection, and one of them could otherwise overtake it.
        XSync(dpy, False);
    }
    ~Observer()
    {
        if (dpy)
            XCloseDisplay(dpy);
    }
    void leftClick(int x, int y)
    {
        // The motion goes first so that the click lands at the given point. Screen -1 means the
        // one the pointer is on, and button 1 is the left one.
        XTestFakeMotionEvent(dpy, -1, x, y, CurrentTime);
        XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
        XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
        XFlush(dpy);
    }
    // (button, pressed) pairs seen so far.
    QList<QPair<int, bool>> drain()
    {
        // XPending reads what has arrived without blocking, and XNextEvent is called only when
        // there is something, so this can be polled. Pairs pile up in seen across calls.
        while (XPending(dpy) > 0) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            // The event's data must be fetched separately and then freed. It is fetched last, once
            // type and extension fit, so other events need no freeing.
            if (ev.xcookie.type == GenericEvent && ev.xcookie.extension == opcode
                && XGetEventData(dpy, &ev.xcookie)) {
                const auto *raw = static_cast<XIRawEvent *>(ev.xcookie.data);
                seen.append({raw->detail, ev.xcookie.evtype == XI_RawButtonPress});
                XFreeEventData(dpy, &ev.xcookie);
            }
        }
        return seen;
    }
    QPoint pointer()
    {
        Window root = 0, child = 0;
        int rx = 0, ry = 0, wx = 0, wy = 0;
        unsigned int state = 0;
        XQueryPointer(dpy, DefaultRootWindow(dpy), &root, &child, &rx, &ry, &wx, &wy, &state);
        return QPoint(rx, ry);
    }

    Display *dpy = nullptr;
    int opcode = 0;
    QList<QPair<int, bool>> seen;
};

} // namespace

// The X11 tap against a real X server (Xvfb in the test run).
class TestRightClickTapX11 : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void tapSeesLeftClicksAnywhere();
    void armedClickGetsARightClick();
};

void TestRightClickTapX11::initTestCase()
{
    // Skipping in initTestCase skips every test of the class.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("no X display");
}

void TestRightClickTapX11::tapSeesLeftClicksAnywhere()
{
    X11MouseTap tap;
    QList<QPair<int, QPoint>> events;
    QVERIFY(tap.install([&](MouseTap *, MouseTap::EventType type, const QPoint &at) {
        events.append({int(type), at});
    }));
    Observer user;
    QVERIFY(user.dpy);
    user.leftClick(50, 60);
    // The wait keeps the event loop running, which lets the tap report the press and the release.
    QTRY_COMPARE_WITH_TIMEOUT(events.size(), 2, kWindowWaitMs);
    QCOMPARE(events.at(0).first, int(MouseTap::LeftMouseDown));
    QCOMPARE(events.at(1).first, int(MouseTap::LeftMouseUp));
    QCOMPARE(events.at(1).second, QPoint(50, 60));

    tap.postRightClick(QPoint(70, 80));
    // The right button's release is awaited because it comes last: once it is there, the press
    // must already be in seen.
    QTRY_VERIFY_WITH_TIMEOUT(user.drain().contains(qMakePair(3, false)), kWindowWaitMs);
    QVERIFY(user.seen.contains(qMakePair(3, true)));
    QCOMPARE(user.pointer(), QPoint(70, 80));
}

void TestRightClickTapX11::armedClickGetsARightClick()
{
    // Installs the tap that arming relies on, so it has to exist before setRun.
    SendRightMouse facility;
    Observer user;
    QVERIFY(user.dpy);
    SendRightMouse::setRun();
    QVERIFY(SendRightMouse::isRun());
    user.leftClick(90, 40);
    QTRY_VERIFY_WITH_TIMEOUT(!SendRightMouse::isRun(), kWindowWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(user.drain().contains(qMakePair(3, false)), kWindowWaitMs);
    const auto seen = user.seen;
    // The left release comes first, then the right press and release.
    const int leftUp = seen.indexOf(qMakePair(1, false));
    const int rightDown = seen.indexOf(qMakePair(3, true));
    // indexOf gives -1 for a missing pair, so this also fails when either is absent. With (1,
    // down), (1, up), (3, down), (3, up) the positions are 1 and 2.
    QVERIFY(leftUp >= 0 && rightDown > leftUp);
    QCOMPARE(user.pointer(), QPoint(90, 40));
}

QTEST_GUILESS_MAIN(TestRightClickTapX11)
#include "tst_rightclicktap_x11.moc"
