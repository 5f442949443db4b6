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

std::function<bool(TPageAttr *)> CEngineWindowHost::figureAttriHasContent_;
std::function<int(TPageAttr *)> CEngineWindowHost::runFigureAttri_;

bool CEngineWindowHost::figureAttriHasContent(TPageAttr *page)
{
    return figureAttriHasContent_ && figureAttriHasContent_(page);
}

int CEngineWindowHost::runFigureAttri(TPageAttr *page)
{
    return runFigureAttri_ ? runFigureAttri_(page) : 0;
}

void CEngineWindowHost::install()
{
    CWinUIStyleManage::windowHostFactory = [](CWinUIStyleManage *) -> CUIWindowHost * {
        return new CEngineWindowHost;
    };
}
