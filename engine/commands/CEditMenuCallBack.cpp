#include "engine/commands/CEditMenuCallBack.h"

#include "document/CFillAttributeClass.h"
#include "document/FigureContainer.h"
#include "document/TPageAttr.h"
#include "document/TPageAttrList.h"
#include "engine/CUnDoReDo.h"
#include "ui/CUIManageBase.h"
#include "ui/RUIMSG.h"

#include <algorithm>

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
    // On a page of many strokes, painting it all again costs more than the
    // step itself: when only plain strokes came or went, only where they
    // lie is painted again. A selection frame clears, so then all of it.
    const CFillAttributeClass *fillBefore = m_unDoReDo->fillAt(m_unDoReDo->getIndex());
    const QString zoomBefore = m_nowPage ? m_nowPage->getZoomScale() : QString();
    const bool anySelected = std::any_of(list->cbegin(), list->cend(),
                                         [](const FigureContainer *c) { return c->getSelected(); });
    CUnDoReDo::Changed changed;
    if (forward)
        m_unDoReDo->toGetNext(list, &changed);
    else
        m_unDoReDo->toGetFront(list, &changed);
    const CFillAttributeClass *fillAfter = m_unDoReDo->fillAt(m_unDoReDo->getIndex());
    if (!isWindowMode() && m_pageList && m_pageList->getCount() > 0) {
        if (fillAfter)
            m_pageList->getCurrentPageAttr()->toSetFillAttri(const_cast<CFillAttributeClass *>(fillAfter));
    }
    if (anySelected)
        toCleanSelect();
    else
        clearSelection();
    const bool wholePage = changed.wholePage || anySelected || fillBefore != fillAfter;
    if (wholePage)
        RePaint1();
    else if (!changed.area.isEmpty())
        RePaintPageArea(changed.area);
    if (forward && m_selFigures)
        m_selFigures->clear();
    if (wholePage || isWindowMode() || !m_uiManage) {
        sendUI(4, 12);
    } else if (!changed.area.isEmpty()) {
        // The thumbnail, too, is painted again only where the step changed.
        RUIMSG area(4, 13, 0, 0, m_nowPage);
        area.area = changed.area;
        m_uiManage->ReceiveMessage(area);
    }
    // The step may have brought back another zoom with its objects.
    if (m_nowPage && m_nowPage->getZoomScale() != zoomBefore)
        sendUI(1, 49);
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
    if (m_unDoReDo && m_nowPage)
        m_unDoReDo->toStartPage(m_nowPage);
    if (m_uiManage) {
        RUIMSG msg(4, 28, m_pageList->getCurrent(), 0, m_nowPage);
        m_uiManage->ReceiveMessage(msg);
    }
}
