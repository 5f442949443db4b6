#include "engine/commands/CMenuBasicCallBack.h"

#include "document/CBasicWork.h"
#include "document/TPageAttr.h"
#include "engine/CUnDoReDo.h"
#include "engine/QPaintbox.h"

void CMenuBasicCallBack::toAddUnDoSnapshot(QList<FigureContainer *> *list)
{
    if (!m_unDoReDo || !list)
        return;
    const bool boardList = m_nowPage && list == m_nowPage->getFCList();
    const bool windowList = isWindowMode() && m_winPaintBox && m_winPaintBox->getPageAttri()
        && list == m_winPaintBox->getPageAttri()->getFCList();
    // The undo store restores the board page's list; a snapshot of any other
    // list (an instrument on the label layer) would replace the board's
    // objects on the next undo.
    if (boardList || windowList)
        m_unDoReDo->toAddOneUnDoReDo(list);
}

void CMenuBasicCallBack::toAddPlayWork(CBasicWork *work)
{
    if (!work)
        return;
    if (m_playWorkList && getCanAddPlayWorkList())
        m_playWorkList->append(work);
    else
        delete work;
}
