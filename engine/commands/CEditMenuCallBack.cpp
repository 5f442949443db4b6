#include "engine/commands/CEditMenuCallBack.h"

#include "document/CFillAttributeClass.h"
#include "document/FigureContainer.h"
#include "document/TPageAttr.h"
#include "document/TPageAttrList.h"
#include "engine/CUnDoReDo.h"
#include "ui/CUIManageBase.h"
#include "ui/RUIMSG.h"

CEditMenuCallBack::CEditMenuCallBack()
    : m_clipboard(new QList<FigureContainer *>)
{
}

CEditMenuCallBack::~CEditMenuCallBack()
{
    qDeleteAll(*m_clipboard);
    delete m_clipboard;
}

void CEditMenuCallBack::restore(bool forward)
{
    if (!m_unDoReDo)
        return;
    QList<FigureContainer *> *list = nullptr;
    if (isWindowMode())
        list = m_allFigures;
    else if (m_pageList && m_pageList->getCount() > 0)
        list = m_pageList->getCurrentPageAttr()->getFCList();
    if (!list)
        return;
    if (forward)
        m_unDoReDo->toGetNext(list);
    else
        m_unDoReDo->toGetFront(list);
    if (!isWindowMode() && m_pageList && m_pageList->getCount() > 0) {
        if (const CFillAttributeClass *fill = m_unDoReDo->fillAt(m_unDoReDo->getIndex()))
            m_pageList->getCurrentPageAttr()->toSetFillAttri(const_cast<CFillAttributeClass *>(fill));
    }
    toCleanSelect();
    RePaint1();
    if (forward && m_selFigures)
        m_selFigures->clear();
    sendUI(4, 12);
    toDoChangeEnd(false, false, true, false);
}

void CEditMenuCallBack::toUnDo()
{
    restore(false);
}

void CEditMenuCallBack::toReDo()
{
    restore(true);
}

void CEditMenuCallBack::toDeletePage()
{
    toEndTextEdit();
    if (m_unDoReDo)
        m_unDoReDo->ClearAllUnDoReDo();
    if (!m_pageList)
        return;
    m_pageList->DeletePage(m_pageList->getCurrent());
    m_nowPage = m_pageList->getCurrentPageAttr();
    if (m_uiManage) {
        RUIMSG msg(4, 28, m_pageList->getCurrent(), 0, m_nowPage);
        m_uiManage->ReceiveMessage(msg);
    }
}
