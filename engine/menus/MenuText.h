#pragma once

#include <QString>

// The text of a pop-up menu item, looked up when the menu is built so that it
// follows the language of that moment.
QString menuText(const QString &section, const QString &key, const QString &fallback = QStringLiteral("???"));
