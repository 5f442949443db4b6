// Library items dropped on the board, and the live widgets (players,
// animations) of the media objects on the current page.
#include "engine/TGolbalManager.h"

#include "document/CFileOpen.h"
#include "document/FigureContainer.h"
#include "document/TPageAttr.h"
#include "document/TPageAttrList.h"
#include "engine/CUnDoReDo.h"
#include "engine/QPaintbox.h"
#include "engine/TAcionCategory.h"
#include "engine/tools/TSourceLibAction.h"
#include "instruments/Animation.h"
#include "instruments/MediaPlay.h"
#include "services/TkbNowSystemConfig.h"
#include "ui/CUIManageBase.h"

#include <QDateTime>

void TGolbalManager::paintResource(int x, int y)
{
    // Always the main canvas, also in window mode: the libraries drop onto
    // the board itself.
    if (!m_mainPaintBox || !m_config)
        return;
    TAcionCategory *actions = m_mainPaintBox->getAcionCategory();
    if (!actions)
        return;
    // The incoming x and y are screen coordinates; both insert calls below are given the point in
    // the canvas's own coordinates.
    const QPoint at = m_mainPaintBox->mapFromGlobal(QPoint(x, y));
    // Kind 18 goes to the source library tool, every other kind to the character tool. If the kind
    // is 18 and that tool is absent, nothing is inserted: the else belongs to the outer test, so
    // there is no fallback.
    if (m_config->lastDrawKind == 18) {
        if (TSourceLibAction *tool = actions->getSourceLibAction())
            tool->InsertSourceLib(float(at.x()), float(at.y()));
    } else if (TCharAction *tool = actions->getCharAction()) {
        tool->InsertCharSourceLib(float(at.x()), float(at.y()));
    }
}

void TGolbalManager::toSetPlayerObjVisibled(bool show, QList<FigureContainer *> *list)
{
    if (!list)
        return;
    for (FigureContainer *c : *list) {
        // The type tests are what make the static_cast valid, since it checks nothing at run time.
        // A container of another type must not get past them.
        if (c && (c->isAudioVideo() || c->isFlash()))
            static_cast<MediaPlay *>(c)->setVisible(show, 0, 0);
    }
}

// Goes through both the figure list and the label list of the page, whereas toHidePageMedia()
// covers the figure list alone.
void TGolbalManager::toSetPlayerObjVisibled(bool show)
{
    TPageAttr *page = getNowPageAttri();
    if (!page)
        return;
    toSetPlayerObjVisibled(show, page->getFCList());
    toSetPlayerObjVisibled(show, page->getLabelFCList());
}

void TGolbalManager::toSetAnimationVisibled(bool show, QList<FigureContainer *> *list)
{
    if (!list)
        return;
    for (FigureContainer *c : *list) {
        if (c && c->isAnimation())
            static_cast<Animation *>(c)->setVisible(show);
    }
}

// Compares addresses without reading through the pointer, so the page asked about need not exist
// any more. Null is never listed.
bool TGolbalManager::isListedPage(TPageAttr *page) const
{
    if (!page || !m_pageList)
        return false;
    for (int i = 0; i < m_pageList->getCount(); ++i) {
        if (m_pageList->getPageAttr(i) == page)
            return true;
    }
    return false;
}

// Takes the page as an argument rather than using the current one, so that toOpenTemplate() can
// hide the page it is leaving.
void TGolbalManager::toHidePageMedia(TPageAttr *page)
{
    if (!page)
        return;
    toSetPlayerObjVisibled(false, page->getFCList());
    toSetAnimationVisibled(false, page->getFCList());
}

void TGolbalManager::toShowBoardPageMedia()
{
    // Undo and redo put fresh copies on the board page, also in window mode:
    // their animations start hidden and their players closed.
    if (!m_nowPage)
        return;
    // Works on m_nowPage directly, not on what getNowPageAttri() returns, to stay with the board
    // page.
    toSetPlayerObjVisibled(false, m_nowPage->getFCList());
    toSetAnimationVisibled(true, m_nowPage->getFCList());
}

void TGolbalManager::toSetFlashMaskPos(int code)
{
    TPageAttr *page = getNowPageAttri();
    // Codes are 0 to delete the mask, 1 to create it again and 2 to adjust it; others are turned
    // away here, as the last else below would treat them as 2.
    if (!page || code < 0 || code > 2)
        return;
    for (FigureContainer *c : *page->getFCList()) {
        if (!c || !c->isFlash())
            continue;
        auto *flash = static_cast<FlashPlay *>(c);
        if (code == 0)
            flash->DeleteMask();
        else if (code == 1)
            flash->RecreaterMask();
        else
            flash->AdjustMask();
    }
}

void TGolbalManager::toReSetVideoLan()
{
    TPageAttr *page = getNowPageAttri();
    if (!page)
        return;
    for (FigureContainer *c : *page->getFCList()) {
        if (c && c->isAudioVideo())
            static_cast<AudioVideoPlay *>(c)->LoadLanguage();
    }
}

void TGolbalManager::toOpenTemplate()
{
    if (!m_pageList || !m_config)
        return;
    // Count, position and old page are noted before the reader changes the list; the growth in
    // count tells how many pages came in. With 5 pages, current 2 and 8 pages afterwards, inserted
    // is 3, the new pages are 3, 4 and 5, and 5 becomes current.
    const int before = m_pageList->getCount();
    const int current = m_pageList->getCurrent();
    TPageAttr *left = m_nowPage;
    CFileOpen reader;
    reader.toSetPageList(m_pageList);
    // A damaged file, a refused password or a cancel inserts nothing; the
    // reader has said why where there is something to say.
    reader.InsertCdfFile(m_config->resourceFilePath);
    const int inserted = m_pageList->getCount() - before;
    if (inserted <= 0)
        return;
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    for (int i = 0; i < inserted; ++i) {
        // Relies on the new pages standing in one run directly behind the page that was current.
        const int index = current + 1 + i;
        TPageAttr *page = m_pageList->getPageAttr(index);
        // Named before the message goes out, so the receiver finds the name already set. All pages
        // of one insertion share the same stamp.
        page->SetPageName(stamp);
        if (m_uiManage) {
            RUIMSG msg(4, 22, index, 0, page);
            m_uiManage->ReceiveMessage(msg);
        }
    }
    if (left)
        toHidePageMedia(left);
    m_pageList->setCurrent(current + inserted);
    // Read back from the list, so it has to come after setCurrent(). The menu settings, animations
    // and undo start below all depend on the new page being in place.
    m_nowPage = m_pageList->getCurrentPageAttr();
    SetMenuCallBackConfig();
    toSetAnimationVisibled(true, m_nowPage->getFCList());
    repaintBoard();
    if (m_unDoReDo)
        m_unDoReDo->toStartPage(m_nowPage);
    // New pages are unsaved work: closing must ask.
    toSetPageListNeedSave(true);
    sendUI(7, 7);
}
