#include "services/TopWindow.h"

#include <QWidget>
#include <QWindow>

namespace TopWindow {

bool inForce(const QWidget *w, Qt::WindowFlags flags)
{
    if (!w || !w->isWindow())
        return false;
    // Without a window type the flags make a widget with a parent its child.
    if (!(flags & Qt::Window) && w->parentWidget())
        return false;
    // Qt completes the flags it is given (a window type, the hints that go
    // with it); a widget that never becomes a window shows what it keeps.
    const QWidget completed(nullptr, flags);
    return completed.windowFlags() == w->windowFlags();
}

void setFlags(QWidget *w, Qt::WindowFlags flags)
{
    if (!w || inForce(w, flags))
        return;
    QWindow *native = w->isWindow() ? w->windowHandle() : nullptr;
    if (native && native->handle()) {
        // Hidden just before (by the caller, by a change of parent) or now,
        // the old window may not yet be forgotten by the window manager.
        const QPoint at = w->pos();
        w->hide();
        native->destroy();
        w->setWindowFlags(flags);
        w->move(at);
        return;
    }
    w->setWindowFlags(flags);
}

} // namespace TopWindow
