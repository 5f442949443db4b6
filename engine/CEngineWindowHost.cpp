#include "engine/CEngineWindowHost.h"

#include "engine/links/CFrmLinkSet.h"
#include "engine/menus/ModalRun.h"
#include "shell/CWinUIStyleManage.h"

int CEngineWindowHost::runLinkSet(TPageAttr *page)
{
    auto *dialog = new CFrmLinkSet(page, nullptr);
    const int result = ModalRun::execDialog(dialog);
    if (result == 1)
        dialog->toSetFigureLinkAttri();
    delete dialog;
    return result == 1 ? 1 : 0;
}

void CEngineWindowHost::install()
{
    CWinUIStyleManage::windowHostFactory = [](CWinUIStyleManage *) -> CUIWindowHost * {
        return new CEngineWindowHost;
    };
}
