/*
 * Creates one mouse tap per object, counts those that installed, and answers an armed left-button
 * release with a posted right click.
 */
#include "services/CheckMouse.h"

#include "services/ServicesLog.h"

bool CheckMouse::oneRightMouse = false;

namespace {
int gInstalledTaps = 0;
} // namespace

CheckMouse::CheckMouse()
    : tap(MouseTap::create())
{
    installed = tap && tap->install(&CheckMouse::eventCallback);
    if (installed)
        ++gInstalledTaps;
    else
        qCInfo(lcServices) << "one-right-click tap not available";
}

CheckMouse::~CheckMouse()
{
    if (installed)
        --gInstalledTaps;
    delete tap;
}

int CheckMouse::installedCount()
{
    return gInstalledTaps;
}

void CheckMouse::eventCallback(MouseTap *tap, MouseTap::EventType type, const QPoint &location)
{
    if (!oneRightMouse || type != MouseTap::LeftMouseUp || !tap)
        return;
    // Disarmed before posting, so an event that arrives during the post finds the flag already
    // down.
    oneRightMouse = false;
    tap->postRightClick(location);
}
