/*
 * Plays a lesson by giving one page at a time a CPlayBackThread of its own. toCreateThread builds
 * the thread for m_index and prepares the window, and toStart sets it running; a move to another
 * page ends the old thread first. Config, manager, frame and page list are handed on in
 * toCreateThread, so they belong before it. Two flags are open to the outside: m_exit says
 * playback is to end, m_change that a page command has replaced the thread.
 */
#include "engine/playback/CPlayBackCtrl.h"

#include "document/TPageAttr.h"
#include "document/TPageAttrList.h"
#include "engine/TGolbalManager.h"
#include "engine/playback/CPlayBackFrm.h"
#include "engine/playback/CPlayBackThread.h"
#include "engine/QPaintbox.h"
#include "services/CMessageBox.h"
#include "services/TkbNowSystemConfig.h"

CPlayBackCtrl::CPlayBackCtrl()
    : QObject(nullptr)
{
}

CPlayBackCtrl::~CPlayBackCtrl()
{
    // The thread goes first, so that no replay is running while the labels are saved or cleared.
    // The frame's back pointer is cleared only if no other controller has taken it over.
    endThread();
    toSaveLabelFigure();
    if (m_frm && m_frm->getPlayBackCtl() == this)
        m_frm->setPlayBackCtl(nullptr);
}

int CPlayBackCtrl::stepUnitForSpeed(int code)
{
    switch (code) {
    case 0:
        return 20;
    case 1:
        return 10;
    case 2:
        return 5;
    default:
        return 0;
    }
}

void CPlayBackCtrl::toSetPlayBackFrm(CPlayBackFrm *frm)
{
    m_frm = frm;
    if (m_frm)
        m_frm->setPlayBackCtl(this);
}

void CPlayBackCtrl::toSetPagesList(TPageAttrList *pages)
{
    m_pages = pages;
    m_index = pages ? pages->getCurrent() : 0;
}

bool CPlayBackCtrl::continuous() const
{
    return m_config && m_config->playBackStyle != 0;
}

bool CPlayBackCtrl::loop() const
{
    return m_config && m_config->playBackLoop;
}

int CPlayBackCtrl::pageCount() const
{
    return m_pages ? m_pages->getCount() : 0;
}

// Does not end a thread that is still there: call endThread first, or its pointer is lost. With no
// page at m_index nothing is created, and the toStart that follows does nothing.
void CPlayBackCtrl::toCreateThread()
{
    if (!m_pages || m_index < 0 || m_index >= pageCount())
        return;
    m_playedPage = m_pages->getPageAttr(m_index);
    m_thread = new CPlayBackThread(m_frm, m_config, m_playedPage->getPlayWorkList());
    if (m_manager)
        connect(m_thread, &QThread::finished, m_manager,
                &TGolbalManager::OnePlayBackFinished_CallBack, Qt::QueuedConnection);
    toSetSpeed();
    if (m_frm) {
        m_frm->setLabelPaintboxPageAttri(m_playedPage);
        m_frm->toSetGolbalManager(m_manager);
        m_frm->getLabelPaintBox()->PaintRegion1(0, 0, m_frm->width(), m_frm->height());
    }
    // Marks the page as the last one to play. In continuous play of 3 pages without loop, indexes
    // 0 and 1 pass and index 2 sets the flag; in single play the first page sets it.
    if (!loop() && !(continuous() && pageCount() > 1 && m_index < pageCount() - 1))
        m_exit = true;
    enableButtons();
    emit pageStarted(m_index);
}

void CPlayBackCtrl::toStart()
{
    if (m_thread)
        m_thread->start(QThread::InheritPriority);
}

void CPlayBackCtrl::toPause()
{
    if (m_thread)
        m_thread->toPause(true);
}

void CPlayBackCtrl::toPlay()
{
    if (m_thread)
        m_thread->toPause(false);
}

void CPlayBackCtrl::toStop()
{
    m_exit = true;
    if (!m_thread)
        return;
    // The end flag is set before the pause is lifted, so a paused replay does not resume without
    // it. wait() then blocks the caller until the thread has finished; the object itself stays
    // until endThread.
    m_thread->toSetMustEnd(true);
    m_thread->toPause(false);
    m_thread->wait();
}

void CPlayBackCtrl::toSetSpeed()
{
    // Without a config, code 0 applies and gives 20 ms. An unknown code gives 0, which leaves the
    // thread's step as it is.
    const int unit = stepUnitForSpeed(m_config ? m_config->playBackSpeed : 0);
    if (m_thread && unit > 0)
        m_thread->toSetSpeed(unit);
}

void CPlayBackCtrl::endThread()
{
    if (!m_thread)
        return;
    m_thread->toSetMustEnd(true);
    m_thread->toPause(false);
    // Qt does not allow a running QThread to be destroyed, so the wait must come before the
    // delete.
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
}

void CPlayBackCtrl::enableButtons()
{
    if (m_frm)
        m_frm->toSetBtnEnabled();
}

void CPlayBackCtrl::changeTo(int index)
{
    endThread();
    // The replaced thread's end notice still arrives and is to be ignored.
    m_change = true;
    // Page commands pass m_index - 1 or + 1 unchecked: with 3 pages, -1 becomes 0 and 3 becomes 2.
    // With no pages the result is 0, and toCreateThread returns early.
    m_index = qBound(0, index, qMax(0, pageCount() - 1));
    toCreateThread();
    toStart();
}

void CPlayBackCtrl::pageCommand(int index, void (TGolbalManager::*boardCommand)())
{
    if (continuous()) {
        changeTo(index);
    } else {
        // Single play ends here; the board itself moves to the page.
        m_exit = true;
        endThread();
        if (m_manager)
            (m_manager->*boardCommand)();
    }
    enableButtons();
}

void CPlayBackCtrl::toFirstPage() { pageCommand(0, &TGolbalManager::FirstPage_CallBack); }
void CPlayBackCtrl::toPrePage() { pageCommand(m_index - 1, &TGolbalManager::PrePage_CallBack); }
void CPlayBackCtrl::toNextPage() { pageCommand(m_index + 1, &TGolbalManager::NextPage_CallBack); }
void CPlayBackCtrl::toLastPage() { pageCommand(pageCount() - 1, &TGolbalManager::LastPage_CallBack); }

void CPlayBackCtrl::toChangeToNextPage()
{
    m_change = false;
    endThread();
    if (m_index + 1 >= pageCount()) {
        // Nothing left to play; the end notice below closes playback.
        m_exit = true;
        return;
    }
    ++m_index;
    toCreateThread();
    toStart();
}

void CPlayBackCtrl::toLoopPlayOnePlayFinish()
{
    endThread();
    // Wraps around: with 3 pages, index 2 is followed by 0, and a single page is played again.
    m_index = m_index + 1 >= pageCount() ? 0 : m_index + 1;
    toCreateThread();
    toStart();
}

bool CPlayBackCtrl::toGetCanFirst() const
{
    // In single play the command goes to the board rather than to a page of this replay, so
    // m_index does not limit it.
    return !continuous() || (m_index >= 1 && pageCount() > 1);
}

bool CPlayBackCtrl::toGetCanPre() const
{
    return toGetCanFirst();
}

bool CPlayBackCtrl::toGetCanNext() const
{
    return !continuous() || (m_index < pageCount() - 1 && pageCount() > 1);
}

bool CPlayBackCtrl::toGetCanLast() const
{
    return toGetCanNext();
}

void CPlayBackCtrl::toSetPlayBackFrmPreNextEnabled()
{
    enableButtons();
}

void CPlayBackCtrl::toSaveLabelFigure()
{
    if (!m_pages || pageCount() == 0)
        return;
    // Continuous play may have left labels on several pages, so all of them are looked through.
    QList<TPageAttr *> concerned;
    if (continuous()) {
        for (int i = 0; i < pageCount(); ++i)
            concerned << m_pages->getPageAttr(i);
    } else {
        // The page that was played, which a page command may have left.
        concerned << (m_playedPage ? m_playedPage : m_pages->getCurrentPageAttr());
    }
    bool any = false;
    for (TPageAttr *page : concerned)
        any = any || !page->getPlayBackLabelFCList()->isEmpty();
    // With no labels on these pages the user is not asked.
    if (!any) {
        for (TPageAttr *page : concerned)
            page->toClearPlayLabelFCList();
        return;
    }
    CMessageBox box(m_frm);
    const bool save = box.saveLabelFiguresMessageBox(m_frm);
    // One answer holds for all the pages concerned, including those without labels.
    for (TPageAttr *page : concerned) {
        if (save)
            page->toSavePlayLabelFCList();
        else
            page->toClearPlayLabelFCList();
    }
    if (save && m_manager) {
        m_pages->setSaveed(true);
        if (continuous())
            m_manager->toViewAllPages();
        else
            m_manager->toPageViewNowPage();
        m_manager->toRepaint(0);
    }
}
