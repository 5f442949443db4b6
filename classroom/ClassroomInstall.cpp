#include "classroom/ClassroomInstall.h"

#include "classroom/CIFGrabScreen.h"
#include "engine/commands/ScreenToolLink.h"

#include <memory>

void installClassroom()
{
    ScreenToolLink::grab = [](int how) {
        // One facade per capture: its dialog's still is the desktop as it
        // was when the command started.
        auto facade = std::make_unique<CIFGrabScreen>();
        if (how == 0)
            return facade->grabScreen();
        return how == 1 ? facade->grabRect() : facade->grabPolygon();
    };
    ScreenToolLink::create = [](ScreenToolLink::Tool, int) -> QWidget * { return nullptr; };
}
