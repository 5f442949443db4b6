#pragma once

#include "services/platform/MouseTap.h"

class QSocketNotifier;
struct _XDisplay;

// The X11 tap: raw XInput2 button events from the root window on a private
// display connection, read through a socket notifier on the GUI thread, and
// synthetic clicks through XTest. Raw events reach us whichever window gets
// the click and whoever holds a grab.
class X11MouseTap : public MouseTap
{
public:
    X11MouseTap();
    ~X11MouseTap() override;

    bool install(Callback callback) override;
    void postRightClick(const QPoint &location) override;

private:
    void readEvents();
    void close();

    _XDisplay *display = nullptr;
    int xiOpcode = 0;
    QSocketNotifier *notifier = nullptr;
    Callback callback;
};
