#include "settings/SettingsInstall.h"

#include "engine/CEngineWindowHost.h"
#include "engine/menus/ModalRun.h"
#include "settings/CSysSetting.h"

void installSettingsDialog()
{
    CEngineWindowHost::runSettings_ = [](int code, int, int, bool *languageChanged) {
        *languageChanged = false;
        if (code != 13)
            return 0;
        auto *dialog = new CSysSetting(nullptr);
        const int result = ModalRun::execDialog(dialog) == QDialog::Accepted ? 1 : 0;
        *languageChanged = result == 1 && dialog->languageChanged;
        delete dialog;
        return result;
    };
}
