#pragma once

#include <QPoint>

#include <functional>

// A watch on left-button events anywhere on the screen, in any application,
// with the means to post a right click. The platform form watches raw X input
// events (XInput2) and clicks through XTest; headless tests install a fake
// with setFactory().
class MouseTap
{
public:
    enum EventType { LeftMouseDown = 1, LeftMouseUp = 2 };
    // Called on the GUI thread; the event itself always reaches its window.
    using Callback = std::function<void(MouseTap *tap, EventType type, const QPoint &location)>;
    using Factory = std::function<MouseTap *()>;

    virtual ~MouseTap();

    // Starts delivering events. False when the platform refuses (no X
    // server, a missing extension); nothing is delivered then.
    virtual bool install(Callback callback) = 0;
    // A right-button press and release at the location (screen pixels).
    virtual void postRightClick(const QPoint &location) = 0;

    // A new tap of the platform, or of the factory set for tests.
    static MouseTap *create();
    // An empty factory restores the platform's tap.
    static void setFactory(Factory factory);
};
