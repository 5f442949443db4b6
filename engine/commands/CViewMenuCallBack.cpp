#include "engine/commands/CViewMenuCallBack.h"

#include "document/CWorkPage.h"
#include "document/TPageAttr.h"

void CViewMenuCallBack::turnPage(int thumbCode, int windowCode, bool dropSelection, int index)
{
    toDoChangeStart(true, true, true, true);
    if (dropSelection) {
        toCleanSelect();
        SetMouseCurosr();
    }
    sendUI(4, thumbCode, index);
    sendUI(1, windowCode);
}

void CViewMenuCallBack::FirstPage_CallBack()
{
    turnPage(31, 21, false);
}

void CViewMenuCallBack::PrePage_CallBack()
{
    turnPage(16, 18, true);
}

void CViewMenuCallBack::NextPage_CallBack()
{
    turnPage(17, 18, true);
}

void CViewMenuCallBack::LastPage_CallBack()
{
    turnPage(32, 21, true);
}

void CViewMenuCallBack::OpenPageIndex_CallBack(int index)
{
    turnPage(78, 21, true, index);
}

void CViewMenuCallBack::choosePageTool(int kind)
{
    toDoChangeStart(true, true, false, true);
    LoadSystemConfig(kind);
    toDoChangeEnd(true, true, true, false);
}

void CViewMenuCallBack::RestorePage_CallBack()
{
    toDoChangeStart(true, true, false, true);
    if (m_nowPage) {
        const TPageAttr::ViewState before = m_nowPage->getViewState();
        m_nowPage->ZoomScaleMultiple(1.0f);
        toAddPlayWork(new CWorkPageRestore);
        // A step of its own: undo takes back the zoom alone, with the
        // objects as they were at it, not together with the change before.
        if (!isWindowMode() && m_nowPage->getViewState() != before)
            toAddUnDoSnapshot(m_nowPage->getFCList());
    }
    RePaint1();
    sendUI(1, 49);
    toDoChangeEnd(true, true, true, false);
}
