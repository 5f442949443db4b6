/*
 * Reads button lists and flags from INI files in the application folder. fileForGroup chooses a
 * file separately for each group, and readIds and readFlag read from that choice, so two groups
 * may come from different files.
 */
#include "ui/CToolButtonSettings.h"

#include "services/CMultiLanguage.h"

#include <QFileInfo>
#include <QSettings>

namespace CToolButtonSettings {

namespace {

// Only top-level group names are compared, and case matters. A missing file counts as not holding
// the group.
bool hasGroup(const QString &path, const QString &group)
{
    if (!QFileInfo(path).isFile())
        return false;
    QSettings ini(path, QSettings::IniFormat);
    return ini.childGroups().contains(group);
}

} // namespace

QString fileForGroup(const QString &group)
{
    const QString folder = CMultiLanguage::applicationFolder();
    const QString user = folder + QStringLiteral("/SystemSetting.cof");
    if (hasGroup(user, group))
        return user;
    const QString factory = folder + QStringLiteral("/InitSystemSetting.cof");
    if (hasGroup(factory, group))
        return factory;
    // With the group in neither file, readIds gives an empty list and readFlag gives false.
    return user;
}

QList<int> readIds(const QString &group, const QString &keyPrefix)
{
    return readIdsFrom(fileForGroup(group), group, keyPrefix);
}

QList<int> readIdsFrom(const QString &file, const QString &group, const QString &keyPrefix)
{
    QSettings ini(file, QSettings::IniFormat);
    ini.beginGroup(group);
    // The number of keys bounds the loop, whatever their names.
    const int n = ini.childKeys().size();
    QList<int> ids;
    ids.reserve(n);
    // With the keys P_Item0, P_Item1 and one flag in the group, n is 3 and the list ends in a 0
    // for the absent P_Item2.
    for (int i = 0; i < n; ++i)
        ids.append(ini.value(QStringLiteral("%1_Item%2").arg(keyPrefix).arg(i), 0).toInt());
    return ids;
}

bool readFlag(const QString &group, const QString &key)
{
    QSettings ini(fileForGroup(group), QSettings::IniFormat);
    return ini.value(group + QLatin1Char('/') + key, false).toBool();
}

} // namespace CToolButtonSettings
