#pragma once

#include <QString>

// Start at login on Linux: a desktop entry in the user's autostart folder
// ($XDG_CONFIG_HOME/autostart, else ~/.config/autostart), made from the
// template shipped in the application folder.
class BootStartForLinux
{
public:
    BootStartForLinux() {}

    static bool isStart();
    static void setBootStart();
    static void cancelBootStart();

    static QString autostartFolder();
    static QString entryPath();
    static QString templatePath();
    // The template's text with its "@LUMENTA_EXEC@" mark replaced by the
    // program path, quoted as a desktop entry's Exec key wants it. Empty when
    // the path cannot be written into an entry (control characters).
    static QString entryText(const QString &templateText, const QString &program);
};
