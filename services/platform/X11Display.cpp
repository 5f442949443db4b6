#include "services/platform/X11Display.h"

#include <QGuiApplication>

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

bool compositeManagerRunning()
{
    Display *dpy = display();
    if (!dpy)
        return false;
    const Atom selection = XInternAtom(dpy, "_NET_WM_CM_S0", False);
    return selection != None && XGetSelectionOwner(dpy, selection) != None;
}

} // namespace X11Display
