#pragma once

#include "services/platform/MouseTap.h"

// Installs the screen-wide tap that turns the next left-button release into
// an added right click while armed. The flag is one for the whole program:
// several taps still give one right click, because the first tap that sees
// the release disarms it.
class CheckMouse
{
public:
    // Installs a tap; on a system that refuses it nothing is watched.
    CheckMouse();
    // Removes this tap.
    ~CheckMouse();

    CheckMouse(const CheckMouse &) = delete;
    CheckMouse &operator=(const CheckMouse &) = delete;

    bool isInstalled() const { return installed; }
    // How many taps are watching now; arming needs one.
    static int installedCount();

    // Armed or not; false at start.
    static bool oneRightMouse;

    // Each event of a tap. A left-button release while armed posts a right
    // press and release at the same place and disarms; the release itself
    // passes on unchanged, before the right click.
    static void eventCallback(MouseTap *tap, MouseTap::EventType type, const QPoint &location);

private:
    MouseTap *tap = nullptr;
    bool installed = false;
};
