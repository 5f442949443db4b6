#include "services/platform/X11MouseTap.h"
#include "services/platform/X11Display.h"

#include "services/ServicesLog.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>

X11MouseTap::X11MouseTap() = default;

X11MouseTap::~X11MouseTap()
{
    close();
}

void X11MouseTap::close()
{
    delete notifier;
    notifier = nullptr;
    if (display) {
        XCloseDisplay(display);
        display = nullptr;
    }
}

bool X11MouseTap::install(Callback cb)
{
    if (display)
        return false;
    // The notifier needs the event loop of a running application.
    if (!QCoreApplication::instance())
        return false;
    display = X11Display::open();
    if (!display) {
        qCInfo(lcServices) << "mouse tap: no X display";
        return false;
    }
    int event = 0, error = 0;
    int major = 2, minor = 0;
    int xtestEvent = 0, xtestError = 0, xtestMajor = 0, xtestMinor = 0;
    if (!XQueryExtension(display, "XInputExtension", &xiOpcode, &event, &error)
        || XIQueryVersion(display, &major, &minor) != Success || major < 2
        || !XTestQueryExtension(display, &xtestEvent, &xtestError, &xtestMajor, &xtestMinor)) {
        qCInfo(lcServices) << "mouse tap: XInput2 or XTest missing";
        close();
        return false;
    }

    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawButtonPress);
    XISetMask(bits, XI_RawButtonRelease);
    XIEventMask mask;
    mask.deviceid = XIAllMasterDevices;
    mask.mask_len = sizeof(bits);
    mask.mask = bits;
    XISelectEvents(display, DefaultRootWindow(display), &mask, 1);
    XSync(display, False);

    callback = std::move(cb);
    notifier = new QSocketNotifier(ConnectionNumber(display), QSocketNotifier::Read);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [this] { readEvents(); });
    // Events may already sit in Xlib's queue after the sync.
    readEvents();
    return true;
}

void X11MouseTap::readEvents()
{
    if (!display)
        return;
    while (XPending(display) > 0) {
        XEvent ev;
        XNextEvent(display, &ev);
        XGenericEventCookie *cookie = &ev.xcookie;
        if (cookie->type != GenericEvent || cookie->extension != xiOpcode)
            continue;
        if (!XGetEventData(display, cookie))
            continue;
        const int type = cookie->evtype;
        const auto *raw = static_cast<const XIRawEvent *>(cookie->data);
        const bool left = raw && raw->detail == 1;
        XFreeEventData(display, cookie);
        if (!left || (type != XI_RawButtonPress && type != XI_RawButtonRelease))
            continue;
        // Raw events carry no position; the pointer is where the button went.
        Window root = 0, child = 0;
        int rootX = 0, rootY = 0, winX = 0, winY = 0;
        unsigned int state = 0;
        XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY,
                      &winX, &winY, &state);
        if (callback)
            callback(this, type == XI_RawButtonRelease ? LeftMouseUp : LeftMouseDown,
                     QPoint(rootX, rootY));
        if (!display)
            return;
    }
}

void X11MouseTap::postRightClick(const QPoint &location)
{
    if (!display)
        return;
    XTestFakeMotionEvent(display, -1, location.x(), location.y(), CurrentTime);
    XTestFakeButtonEvent(display, 3, True, CurrentTime);
    XTestFakeButtonEvent(display, 3, False, CurrentTime);
    XFlush(display);
}
