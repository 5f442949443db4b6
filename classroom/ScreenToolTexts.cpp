#include "classroom/ScreenToolTexts.h"

#include "services/CMultiLanguage.h"

#include <QSettings>

QString ScreenToolTexts::text(const QString &section, const QString &key)
{
    QSettings *lang = gLanguage ? gLanguage->getSettingsPath() : nullptr;
    return lang ? lang->value(section + QLatin1Char('/') + key, QString()).toString() : QString();
}

QSettings *ScreenToolTexts::openAppSettings(const QString &fileName)
{
    return new QSettings(CMultiLanguage::applicationFolder() + QLatin1Char('/') + fileName,
                         QSettings::IniFormat);
}
