/*
 * Holds one page for a later paste, as the source of a clone or as a page to move. Copy and cut
 * only note a pointer and a mode; the page list stays unchanged until the paste, which looks the
 * noted page up again before using it. The pointers are not owned here.
 */
#include "engine/commands/CPageMenuCallBack.h"

#include "document/TPageAttr.h"
#include "document/TPageAttrList.h"
#include "engine/CUnDoReDo.h"
#include "engine/QPaintbox.h"
#include "ui/CUIManageBase.h"
#include "ui/RUIMSG.h"

void CPageMenuCallBack::pageCopyCallBack()
{
    toDoChangeStart(true, true, true, true);
    if (!m_pageList || m_pageList->getCount() == 0)
        return;
    m_mode = 0;
    m_copiedPage = m_pageList->getCurrentPageAttr();
}

void CPageMenuCallBack::pageCutCallBack()
{
    toDoChangeStart(true, true, true, true);
    if (!m_pageList || m_pageList->getCount() == 0)
        return;
    m_mode = 1;
    m_cutIndex = m_pageList->getCurrent();
    m_cutPage = m_pageList->getCurrentPageAttr();
}

// The mode is left alone: a later paste finds a null pointer for it and does nothing.
void CPageMenuCallBack::toForgetPage(TPageAttr *page)
{
    if (!page)
        return;
    if (page == m_copiedPage)
        m_copiedPage = nullptr;
    if (page == m_cutPage) {
        m_cutPage = nullptr;
        m_cutIndex = -1;
    }
}

void CPageMenuCallBack::toClearPageClipboard()
{
    m_copiedPage = nullptr;
    m_cutPage = nullptr;
    m_cutIndex = -1;
    m_mode = 2;
}

void CPageMenuCallBack::pagePasteCallBack()
{
    if (!m_pageList || m_pageList->getCount() == 0)
        return;
    // This object is not told of plain page switches; the manager takes its
    // current page after a paste, so it must be the document's.
    m_nowPage = m_pageList->getCurrentPageAttr();
    QList<TPageAttr *> *pages = m_pageList->getPageList();
    if (m_mode == 0 && m_copiedPage) {
        if (!pages->contains(m_copiedPage)) {
            m_copiedPage = nullptr;
            return;
        }
        toDoChangeStart(true, true, true, true);
        // Cloned at the paste, not at the copy, so edits made in between are included; the source
        // stays noted for further pastes.
        TPageAttr *copy = m_copiedPage->Clone();
        m_nowPage = copy;
        const int at = m_pageList->getCurrent() + 1;
        m_pageList->InsertPage(at, copy);
        if (m_uiManage) {
            RUIMSG add(4, 58, m_pageList->getCurrent(), 0, copy);
            m_uiManage->ReceiveMessage(add);
        }
        toDoChangeEnd(true, true, true, false);
        toShowNewPage(copy);
        sendUI(7, 7);
        sendUI(1, 19);
        sendUI(7, 19);
        return;
    }
    if (m_mode != 1 || m_cutIndex < 0 || !m_cutPage)
        return;
    // Where the cut page stands now; the index noted at the cut may have
    // been overtaken by pages inserted or removed since.
    const int from = int(pages->indexOf(m_cutPage));
    if (from < 0) {
        m_cutPage = nullptr;
        m_cutIndex = -1;
        return;
    }
    m_pastePos = m_pageList->getCurrent();
    m_pageList->ReMoveAtItem(from);
    m_pageList->InsertPage(m_pastePos, m_cutPage);
    // Keeps the same page current although its index may shift. With pages A B C D, cutting A and
    // pasting on C gives B C A D with current 1, still C; cutting D and pasting on B gives A D B C
    // with current 2, still B.
    if (from < m_pastePos)
        m_pageList->setCurrent(m_pastePos - 1);
    else if (from > m_pastePos)
        m_pageList->setCurrent(m_pastePos + 1);
    else
        m_pageList->setCurrent(m_pastePos);
    sendUI(4, 64, from, m_pastePos);
    m_cutIndex = -1;
    m_cutPage = nullptr;
}
