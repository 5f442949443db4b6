#pragma once

#include "engine/commands/CMenuBasicCallBack.h"

#include <QString>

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
};
