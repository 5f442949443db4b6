#include "services/platform/X11Display.h"

#include <QGuiApplication>

#include <QThread>

#include <X11/Xlib.h>

namespace X11Display {

namespace {
Display *display()
{
    auto *app = qGuiApp;
    if (!app)
        return nullptr;
    auto *x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}
} // namespace

Display *open()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return nullptr;
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (Display *dpy = XOpenDisplay(nullptr))
            return dpy;
        QThread::msleep(20);
    }
    return nullptr;
}

bool compositeManagerRunning()
{
    Display *dpy = display();
    if (!dpy)
        return false;
    const Atom selection = XInternAtom(dpy, "_NET_WM_CM_S0", False);
    return selection != None && XGetSelectionOwner(dpy, selection) != None;
}

} // namespace X11Display
