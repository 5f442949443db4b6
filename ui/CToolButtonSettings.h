#pragma once

#include <QList>
#include <QString>

// The button lists of the main window's tool bars and of the floating main
// tool bar, as the settings dialog stores them in "SystemSetting.cof".
//
// A user whose settings file does not carry a group yet (a first start, or a
// settings file written before the group existed) gets the factory copy's
// group from "InitSystemSetting.cof", so no new user starts with empty bars.
namespace CToolButtonSettings {

// The file a group is read from: the settings file when it holds the group,
// else the factory copy; both in the application folder.
QString fileForGroup(const QString &group);

// The ids of `group`: for i below the number of the group's keys, the value of
// "<keyPrefix>_Item<i>" as an integer (a missing or unreadable key gives 0).
QList<int> readIds(const QString &group, const QString &keyPrefix);
// The same from a given file (an imported or factory settings file).
QList<int> readIdsFrom(const QString &file, const QString &group, const QString &keyPrefix);

// "<group>/<key>" as a boolean; false when missing.
bool readFlag(const QString &group, const QString &key);

} // namespace CToolButtonSettings
