/*
 * Holds what the menu commands share: the paint boxes with their action categories, the current
 * page, the figure lists, the undo object, the configuration and the UI manager. The setters store
 * a pointer and, in many cases, pass it on to the action categories known at that moment, so the
 * order of setup calls matters. The getters and repaint helpers choose between the normal boards
 * and the window-mode board, and the remaining helpers bring the board to rest before a command
 * and refresh cursor, buttons and edit state after it.
 */
#include "engine/commands/CMenuBasicCallBack.h"

#include "document/TPageAttr.h"
#include "document/TPageAttrList.h"
#include "engine/CUnDoReDo.h"
#include "engine/QPaintbox.h"
#include "engine/TAcionCategory.h"
#include "engine/TPaintBoxAbstractAction.h"
#include "engine/tools/TSelectionAction.h"
#include "services/TkbNowSystemConfig.h"
#include "ui/CUIManageBase.h"

bool CMenuBasicCallBack::isWindowMode() const
{
    return m_config && m_config->windowMode;
}

// Messages are dropped silently while no UI manager is set, so commands can send without checking.
void CMenuBasicCallBack::sendUI(int target, int code, int a, int b)
{
    if (m_uiManage)
        m_uiManage->ReceiveMessage(target, code, a, b);
}

// Only stores the box and its actions. A page, undo object, UI manager or configuration set
// earlier is not passed on here, so this call has to come before those setters for the main
// actions to receive them.
void CMenuBasicCallBack::setPaintBox(QPaintbox *paintbox)
{
    m_paintBox = paintbox;
    m_mainActions = paintbox ? paintbox->getAcionCategory() : nullptr;
}

void CMenuBasicCallBack::setPosPaintBox(QPaintbox *paintbox)
{
    m_posPaintBox = paintbox;
    m_posActions = paintbox ? paintbox->getAcionCategory() : nullptr;
}

// Taking the box away leaves the figure lists as they were. Setting one replaces them with the
// lists of its current tool, if it has one.
void CMenuBasicCallBack::setWinModePaintBox(QPaintbox *paintbox)
{
    m_winPaintBox = paintbox;
    if (!paintbox) {
        m_winActions = nullptr;
        return;
    }
    m_winActions = paintbox->getAcionCategory();
    if (TPaintBoxAbstractAction *tool = m_winActions->getAction()) {
        m_allFigures = tool->getAllFiguresList();
        m_selFigures = tool->getSelFiguresList();
    }
}

// Works the other way round from the main box: the UI manager is handed over here, and setUIManage
// does not reach these actions. The manager therefore has to be set first, and the same holds for
// setStuPaintBox.
void CMenuBasicCallBack::setTeaPaintBox(QPaintbox *paintbox)
{
    m_teaPaintBox = paintbox;
    m_teaActions = paintbox ? paintbox->getAcionCategory() : nullptr;
    if (m_teaActions)
        m_teaActions->SetUIManage(m_uiManage);
}

void CMenuBasicCallBack::setStuPaintBox(QPaintbox *paintbox)
{
    m_stuPaintBox = paintbox;
    m_stuActions = paintbox ? paintbox->getAcionCategory() : nullptr;
    if (m_stuActions)
        m_stuActions->SetUIManage(m_uiManage);
}

// Gives the page to the actions and boxes first and reads the figure lists from the main tool
// afterwards, so that the tool already knows the new page when it is asked. Without a main tool
// the old lists stay in place. A null page also clears the play-work list.
void CMenuBasicCallBack::setNowPageAttri(TPageAttr *page)
{
    m_nowPage = page;
    if (m_mainActions)
        m_mainActions->SetPageAttri(page);
    if (m_posActions)
        m_posActions->SetPageAttri(page);
    if (m_paintBox)
        m_paintBox->setPageAttri(page);
    if (m_posPaintBox)
        m_posPaintBox->setPageAttri(page);
    if (m_mainActions) {
        if (TPaintBoxAbstractAction *tool = m_mainActions->getAction()) {
            m_allFigures = tool->getAllFiguresList();
            m_selFigures = tool->getSelFiguresList();
        }
    }
    m_playWorkList = page ? page->getPlayWorkList() : nullptr;
}

// These lists hold until setNowPageAttri or setWinModePaintBox takes new ones from a tool.
void CMenuBasicCallBack::setFigureList(QList<FigureContainer *> *all, QList<FigureContainer *> *selected)
{
    m_allFigures = all;
    m_selFigures = selected;
}

void CMenuBasicCallBack::setStuFigureList(QList<FigureContainer *> *all,
                                          QList<FigureContainer *> *selected)
{
    m_stuAllFigures = all;
    m_stuSelFigures = selected;
}

void CMenuBasicCallBack::setUnDoReDo(CUnDoReDo *undo)
{
    m_unDoReDo = undo;
    if (m_mainActions)
        m_mainActions->SetUnDoReDo(undo);
}

void CMenuBasicCallBack::setUIManage(CUIManageBase *ui)
{
    m_uiManage = ui;
    if (m_mainActions)
        m_mainActions->SetUIManage(ui);
    if (m_posActions)
        m_posActions->SetUIManage(ui);
}

void CMenuBasicCallBack::setNowSystemConfig(TkbNowSystemConfig *config)
{
    m_config = config;
    if (m_mainActions)
        m_mainActions->SetNowSystemConfig(config);
    if (m_posActions)
        m_posActions->SetNowSystemConfig(config);
}

// In window mode the list comes fresh from the selection action of that board, not from the stored
// pointer. The result can be null before any list is set, so callers have to check it.
QList<FigureContainer *> *CMenuBasicCallBack::getAllFiguresList() const
{
    if (isWindowMode() && m_winActions)
        return m_winActions->getSelectionAction()->getAllFiguresList();
    return m_allFigures;
}

QList<FigureContainer *> *CMenuBasicCallBack::getSelFiguresList() const
{
    if (isWindowMode() && m_winActions)
        return m_winActions->getSelectionAction()->getSelFiguresList();
    return m_selFigures;
}

void CMenuBasicCallBack::LoadSystemConfig(int kind)
{
    if (m_config)
        m_config->LoadKindActionIndex(kind);
}

void CMenuBasicCallBack::SetMouseCurosr()
{
    for (QPaintbox *p : {m_paintBox, m_posPaintBox, m_teaPaintBox, m_playBackPaintBox,
                         m_playAnmtPaintBox}) {
        if (p)
            p->setMouseCursor();
    }
    // The window-mode box counts only while that mode is on, even if one is set.
    if (isWindowMode() && m_winPaintBox)
        m_winPaintBox->setMouseCursor();
}

void CMenuBasicCallBack::SetMouseTrack(bool on)
{
    if (m_paintBox)
        m_paintBox->toSetMouseTracking(on);
    if (m_posPaintBox)
        m_posPaintBox->toSetMouseTracking(on);
    if (isWindowMode() && m_winPaintBox)
        m_winPaintBox->toSetMouseTracking(on);
}

void CMenuBasicCallBack::toEndTextEdit()
{
    if (m_paintBox)
        m_paintBox->toEndTextEdit();
    if (m_posPaintBox)
        m_posPaintBox->toEndTextEdit();
    if (isWindowMode() && m_winPaintBox)
        m_winPaintBox->toEndTextEdit();
}

void CMenuBasicCallBack::toEndElasticLineDraw()
{
    if (m_mainActions)
        m_mainActions->toEndElasticLineDraw();
    if (m_posActions)
        m_posActions->toEndElasticLineDraw();
    if (isWindowMode() && m_winActions)
        m_winActions->toEndElasticLineDraw();
}

// Also tells the UI about the empty selection; clearSelection does the same work without the
// message.
void CMenuBasicCallBack::toCleanSelect()
{
    clearSelection();
    sendUI(4, 12);
}

void CMenuBasicCallBack::clearSelection()
{
    if (m_mainActions)
        m_mainActions->toClearSelectObj();
    if (m_posActions)
        m_posActions->toClearSelectObj();
    if (isWindowMode() && m_winActions)
        m_winActions->toClearSelectObj();
}

void CMenuBasicCallBack::CleanSelObjsAndRepaint()
{
    if (!m_config || m_config->nowMode != 2)
        return;
    toCleanSelect();
    RePaint1();
}

void CMenuBasicCallBack::toShowNewPage(TPageAttr *page)
{
    RePaint1();
    // In window mode RePaint1 draws the window board alone, so the second board is painted here
    // explicitly.
    if (m_posPaintBox)
        m_posPaintBox->PaintRegion1(0, 0, m_posPaintBox->width(), m_posPaintBox->height());
    if (m_unDoReDo)
        m_unDoReDo->toStartPage(page);
    // A new page is a change of the document.
    if (m_pageList)
        m_pageList->setSaveed(true);
}

// Paints either the window board or the two normal boards, never both kinds. In window mode
// without a box nothing is drawn.
void CMenuBasicCallBack::RePaint1()
{
    if (isWindowMode()) {
        if (m_winPaintBox)
            m_winPaintBox->PaintRegion1(0, 0, m_winPaintBox->width(), m_winPaintBox->height());
        return;
    }
    if (m_paintBox)
        m_paintBox->PaintRegion1(0, 0, m_paintBox->width(), m_paintBox->height());
    if (m_posPaintBox)
        m_posPaintBox->PaintRegion1(0, 0, m_posPaintBox->width(), m_posPaintBox->height());
}

void CMenuBasicCallBack::RePaintPageArea(const QRectF &area)
{
    if (isWindowMode()) {
        RePaint1();
        return;
    }
    // Rounds outwards so that partly covered pixels are painted too: an area from 10.4 to 20.6
    // becomes 10 to 21. Window mode has already been served by a full repaint.
    const QRect pixels = area.toAlignedRect();
    if (m_paintBox)
        m_paintBox->PaintPageArea(pixels);
    if (m_posPaintBox)
        m_posPaintBox->PaintPageArea(pixels);
}

void CMenuBasicCallBack::toCloseLinkFrm()
{
    if (isWindowMode()) {
        if (m_winPaintBox)
            m_winPaintBox->toCloseLink();
    } else if (m_paintBox) {
        m_paintBox->toCloseLink();
    }
}

void CMenuBasicCallBack::toEndAnmtViewPlay()
{
    sendUI(1, 80);
}

// Compares list pointers, not contents: the answer is false while the stored figure list is one of
// the page's three label lists. Without a page there is nothing to compare and the answer is true.
bool CMenuBasicCallBack::getCanAddPlayWorkList() const
{
    if (!m_nowPage)
        return true;
    return m_allFigures != m_nowPage->getLabelFCList()
           && m_allFigures != m_nowPage->getPlayBackLabelFCList()
           && m_allFigures != m_nowPage->getPlayAnmtLabelFCList();
}

// Text entry and line drawing are ended before the selection is cleared, so that unfinished work
// is closed while its objects are still selected. The last message is the one toEndAnmtViewPlay
// sends and goes out whatever the flags say.
void CMenuBasicCallBack::toDoChangeStart(bool endText, bool endElastic, bool clearSel, bool closeLink)
{
    if (endText)
        toEndTextEdit();
    if (endElastic)
        toEndElasticLineDraw();
    if (clearSel)
        CleanSelObjsAndRepaint();
    if (closeLink)
        toCloseLinkFrm();
    sendUI(1, 80);
}

void CMenuBasicCallBack::toDoChangeEnd(bool cursor, bool buttons, bool editState, bool tracking)
{
    if (cursor)
        SetMouseCurosr();
    if (buttons) {
        sendUI(1, 51);
        sendUI(7, 51);
    }
    if (editState)
        sendEditState();
    // Unlike the other three flags, tracking is a value and not a switch: false turns mouse
    // tracking off instead of leaving it alone.
    SetMouseTrack(tracking);
}

// Belongs after the undo step is recorded, as in finishChange, so that the UI sees the new state.
void CMenuBasicCallBack::sendEditState()
{
    sendUI(1, 1);
    sendUI(7, 4);
}
