#pragma once

#include "engine/commands/CMenuBasicCallBack.h"

#include <QString>

#include <functional>

// The About box and the user manual.
class CHelpMenuCallBack : public CMenuBasicCallBack
{
public:
    void setPageList(TPageAttrList *pages) override { CMenuBasicCallBack::setPageList(pages); }

    void showAboutFrm() { sendUI(12, 33); }
    void runHelpText();
    // The manual of a platform code (1 macOS, 2 Linux, 0 Windows) and a
    // language id, below the application folder.
    static QString manualPath(const QString &appDir, int platform, int langId);
    // The manual of the running program's language.
    static QString currentManualPath();
    // Opens the manual at `path` in the system's PDF viewer; when it cannot
    // be shown (no such file, no viewer), tells the teacher so and where
    // the file is.
    static void showManual(const QString &path);
    // Hands a PDF file to a viewer; false when none takes it. Tests put a
    // stand-in here.
    static std::function<bool(const QString &path)> &manualOpener();
};
