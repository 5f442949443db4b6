#include "settings/SettingsInstall.h"

#include "engine/CEngineWindowHost.h"
#include "engine/menus/ModalRun.h"
#include "settings/CSysSetting.h"
#include "shell/MainToolForm.h"
#include "shell/MainWindow.h"

#include <QApplication>

namespace {

template <class T>
T *liveWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *t = qobject_cast<T *>(w))
            return t;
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
        dialog->setMainFrm(liveWindow<MainWindow>());
        dialog->setMainTool(liveWindow<MainToolForm>());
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
