#pragma once

#include <QString>

class QSettings;

// What the screen tools share: their texts, read straight from the language
// file (a missing key reads as empty), and the settings files in the
// application folder.
namespace ScreenToolTexts {

QString text(const QString &section, const QString &key);
// A settings object on `fileName` in the application folder; the caller
// owns it.
QSettings *openAppSettings(const QString &fileName);

} // namespace ScreenToolTexts
