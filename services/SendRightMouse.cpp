#include "services/SendRightMouse.h"

#include "services/CheckMouse.h"
#include "services/ServicesLog.h"

SendRightMouse::SendRightMouse(QObject *parent)
    : QObject(parent)
    , checkMouse(new CheckMouse())
{
}

// The tap outlives this object on purpose: it watches until the program ends.
SendRightMouse::~SendRightMouse() = default;

bool SendRightMouse::isRun()
{
    return CheckMouse::oneRightMouse;
}

void SendRightMouse::setRun()
{
    if (CheckMouse::installedCount() == 0) {
        qCInfo(lcServices) << "one right click not armed: no tap";
        return;
    }
    CheckMouse::oneRightMouse = true;
}

void SendRightMouse::Init()
{
    new CheckMouse();
}
