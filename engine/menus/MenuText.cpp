/*
 * Looks a menu text up in gLanguage, or returns the fallback without one.
 */
#include "engine/menus/MenuText.h"

#include "services/CMultiLanguage.h"
#include "engine/Globals.h"

QString menuText(const QString &section, const QString &key, const QString &fallback)
{
    return gLanguage ? gLanguage->getLangStr(section, key, fallback) : fallback;
}
