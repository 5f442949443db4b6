#pragma once

#include <QByteArray>

// Qt's accessibility bridge and platform theme connect to the D-Bus session
// bus on the GUI thread and wait for it without a limit. A bus address left
// behind by an ended or frozen session (a plain X login, an ssh -X terminal)
// would then hold the board at its splash for good.
namespace SessionBus
{
// Whether the bus at DBUS_SESSION_BUS_ADDRESS (or the one the X display
// launches when the variable is unset) answers within limitMs. True when
// this cannot be told (no dbus-send on the machine): only a bus seen to be
// silent counts as silent.
bool answers(int limitMs);

// Must run before the application object exists. When the bus does not
// answer, points this process at an address that fails at once, so Qt goes
// on without D-Bus. Returns whether the bus was given up.
bool avoidIfSilent(int limitMs = 2000);

// An address no connection can be made to: the connection fails at once.
QByteArray unreachableAddress();
}
