#include "settings/SettingsInstall.h"

#include "engine/CEngineWindowHost.h"
#include "engine/menus/ModalRun.h"
#include "settings/CSysSetting.h"
#include "ui/CMainWindowLink.h"

#include <QApplication>

namespace {

// The open window that implements `Link` (the main window, the floating bar).
template <class Link>
Link *liveWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *link = dynamic_cast<Link *>(w))
            return link;
    return nullptr;
}

} // namespace

void installSettingsDialog()
{
    CEngineWindowHost::runSettings_ = [](int code, int a, int, bool *languageChanged) {
        *languageChanged = false;
        if (code != 13)
            return 0;
        auto *dialog = new CSysSetting(nullptr);
        // 81: asked from the custom-programs bar, which edits its programs only.
        if (a == 81)
            dialog->setCustomProcessEndable();
        dialog->setMainFrm(liveWindow<CMainWindowLink>());
        dialog->setMainTool(liveWindow<CMainToolLink>());
        const int result = ModalRun::execDialog(dialog) == QDialog::Accepted ? 1 : 0;
        *languageChanged = result == 1 && dialog->languageChanged;
        delete dialog;
        return result;
    };
    // The custom-programs bar's way in: no live windows, locked on the
    // custom-programs page.
    CEngineWindowHost::runCustomProgramSettings_ = [] {
        CSysSetting dialog(nullptr);
        dialog.setCustomProcessEndable();
        return ModalRun::execDialog(&dialog) == QDialog::Accepted ? 1 : 0;
    };
}
