/*
 * Ties together the open document, the canvases, the menu command objects and the windows. A
 * request goes to a command object or changes the page list; the new page, history and
 * configuration are then handed to the commands, and sendUI and toRepaint bring windows and
 * canvases up to date. SetUIManager must run before there is a page, since it finds the canvases
 * and has toInit build the first one. The commands receive their pointers through setters, so
 * replacing a page or history here means handing it out again.
 */
#include "engine/TGolbalManager.h"
#include "engine/playback/CPlayBackCtrl.h"
#include "instruments/CFontToolBar.h"
#include "instruments/CTextEditForm.h"
#include "instruments/Animation.h"
#include "instruments/InstrumentKinds.h"
#include "instruments/MediaCanvas.h"

#include "document/CWorkObject.h"
#include "document/CWorkPage.h"
#include "document/FigureContainer.h"
#include "document/TPageAttr.h"
#include "document/TPageAttrList.h"
#include "engine/CUnDoReDo.h"
#include "engine/Globals.h"
#include "engine/QPaintbox.h"
#include "engine/TAcionCategory.h"
#include "services/CMessageBox.h"
#include "services/CMultiLanguage.h"
#include "services/TkbNowSystemConfig.h"
#include "ui/CUIManageBase.h"
#include "ui/RUIMSG.h"

#include <QCursor>
#include <QSettings>

TGolbalManager::TGolbalManager(const QString &startFile)
    : QObject(nullptr)
    , m_startFile(startFile)
{
    // Lessons holding instruments and labels can be opened from here on.
    registerInstrumentKinds();
    registerMediaKinds();
    // Must exist before CFontToolBar::liveConfig is set from it further down.
    m_config = new TkbNowSystemConfig;
    m_pageList = new TPageAttrList;
    if (gInterfaceMag)
        m_pageList->setManufacturerName(gInterfaceMag->manufacturerName);
    m_boardColors[0] = Qt::black;
    m_boardColors[1] = Qt::red;
    m_boardColors[2] = Qt::blue;
    m_boardColors[3] = Qt::green;
    // A page the Tool object inserts (a capture into a new page) becomes the
    // current page, and every command object follows it.
    m_tool.setPageInsertedHandler([this](TPageAttr *page) {
        m_nowPage = page;
        SetMenuCallBackConfig();
    });
    // The text editor's font bar sits below the engine; it reaches the live
    // text settings and the keyboard programs through these.
    CFontToolBar::liveConfig = m_config;
    CFontToolBar::screenKeyboard = [this]() { ScreenKeyBoard_CallBack(); };
    CFontToolBar::handwriting = [this]() { Handwriting_CallBack(); };
    CFontToolBar::windowMode = [this]() { return getIsWindowMode(); };
    MediaCanvas::mainCanvas = [this]() -> QWidget * {
        // The canvas is looked up at each call, because SetUIManager has not run yet when this
        // function is installed.
        return m_uiManage ? m_uiManage->getPaintbox(0) : nullptr;
    };
    CTextEditForm::windowModeCanvas = [this]() -> QWidget * {
        return getIsWindowMode() ? m_winPaintBox : nullptr;
    };
}

TGolbalManager::~TGolbalManager()
{
    // Playback ends first, while configuration and pages still exist. The static hooks are cleared
    // next because their functions capture this object, and the document is freed after that.
    toFreePlayBackCtrlManage();
    CFontToolBar::liveConfig = nullptr;
    CFontToolBar::screenKeyboard = nullptr;
    CFontToolBar::handwriting = nullptr;
    CFontToolBar::windowMode = nullptr;
    MediaCanvas::mainCanvas = nullptr;
    CTextEditForm::windowModeCanvas = nullptr;
    toFreeVars();
    // The command objects are members; they go in reverse order after this.
}

QList<CMenuBasicCallBack *> TGolbalManager::commands()
{
    return {&m_file, &m_edit, &m_view, &m_insert, &m_format, &m_draw,
            &m_tool, &m_meeting, &m_play, &m_help, &m_page};
}

QList<CMenuBasicCallBack *> TGolbalManager::commandsWithout(
    std::initializer_list<const CMenuBasicCallBack *> skip)
{
    QList<CMenuBasicCallBack *> list = commands();
    // The cast only satisfies the list's element type: removeOne compares pointers and changes no
    // command. A command that is not in the list is simply ignored.
    for (const CMenuBasicCallBack *c : skip)
        list.removeOne(const_cast<CMenuBasicCallBack *>(c));
    return list;
}

void TGolbalManager::sendUI(int target, int code, int a, int b)
{
    // Without a window manager the message is dropped, so the methods below can be called before
    // SetUIManager.
    if (m_uiManage)
        m_uiManage->ReceiveMessage(target, code, a, b);
}

void TGolbalManager::SetUIManager(CUIManageBase *ui)
{
    m_uiManage = ui;
    // The canvases and their tool sets are fetched before toInit, which hands the canvases to the
    // commands and repaints. A null manager clears all four pointers.
    m_mainPaintBox = ui ? ui->getPaintbox(0) : nullptr;
    m_posPaintBox = ui ? ui->getPaintbox(1) : nullptr;
    m_mainActions = m_mainPaintBox ? m_mainPaintBox->getAcionCategory() : nullptr;
    m_posActions = m_posPaintBox ? m_posPaintBox->getAcionCategory() : nullptr;
    toInit();
    toSetMouseCurosr();
}

void TGolbalManager::toInit()
{
    auto *page = new TPageAttr(m_config->getPageAttriBackColor(), m_config->getPageAttriBackPicPath());
    m_nowPage = page;
    // The page is added to the list as it stands; nothing in this method empties the list first.
    m_pageList->AddPage(page);

    // A fresh document's blank page is the floor of its history.
    delete m_unDoReDo;
    // Until SetMenuCallBackConfig runs below, the commands may still hold the history just
    // deleted, so nothing in between may make them use it.
    m_unDoReDo = new CUnDoReDo;
    m_unDoReDo->toStartPage(page);

    SetMenuCallBackConfig();
    toRepaint(0);
    if (m_uiManage) {
        // List and current page are set before the add message, so a window handling that message
        // can already rely on both.
        m_uiManage->setPagesList(m_pageList);
        m_uiManage->setNowPageAttri(m_nowPage);
        RUIMSG add(4, 10, 0, 0, page);
        m_uiManage->ReceiveMessage(add);
    }
    sendUI(4, 12);
}

void TGolbalManager::SetMenuCallBackConfig()
{
    if (m_uiManage)
        m_uiManage->setNowPageAttri(m_nowPage);
    // Goes to every command, m_page included, which SetNowPageAttri leaves out. The window mode,
    // teacher, student and playback canvases are not covered here; each has its own setter.
    for (CMenuBasicCallBack *c : commands()) {
        c->setPaintBox(m_mainPaintBox);
        c->setPosPaintBox(m_posPaintBox);
        c->setNowSystemConfig(m_config);
        c->setPageList(m_pageList);
        c->setNowPageAttri(m_nowPage);
        c->setUnDoReDo(m_unDoReDo);
        c->setUIManage(m_uiManage);
    }
}

void TGolbalManager::setFigureList(QList<FigureContainer *> *all, QList<FigureContainer *> *selected)
{
    for (CMenuBasicCallBack *c : commands())
        c->setFigureList(all, selected);
}

bool TGolbalManager::getIsWindowMode() const
{
    return m_config && m_config->windowMode;
}

TPageAttr *TGolbalManager::getNowPageAttri() const
{
    // In window mode callers get m_winPage rather than the document's current page, which stays in
    // m_nowPage meanwhile.
    return getIsWindowMode() ? m_winPage : m_nowPage;
}

int TGolbalManager::getPageListCount() const
{
    return m_pageList ? m_pageList->getCount() : 0;
}

QList<FigureContainer *> *TGolbalManager::getSelFiguresList() const
{
    return m_edit.getSelFiguresList();
}

QList<FigureContainer *> *TGolbalManager::getAllFiguresList() const
{
    return m_edit.getAllFiguresList();
}

int TGolbalManager::getCopyFigureListCount() const
{
    return m_edit.getCopyFigureListCount();
}

bool TGolbalManager::getCanUnDo() const
{
    return m_unDoReDo && m_unDoReDo->getCanUnDo();
}

bool TGolbalManager::getCanReDo() const
{
    return m_unDoReDo && m_unDoReDo->getCanReDo();
}

bool TGolbalManager::getCanPrePage() const
{
    // Page indexes start at 0, so the first page has nothing before it.
    return m_pageList && m_pageList->getCurrent() > 0;
}

bool TGolbalManager::getCanNextPage() const
{
    // With three pages the last index is 2: at 1 the test 1 < 2 allows a next page, at 2 it does
    // not.
    return m_pageList && m_pageList->getCurrent() < m_pageList->getCount() - 1;
}

bool TGolbalManager::getCanLastPage() const
{
    if (!m_pageList)
        return false;
    const int count = m_pageList->getCount();
    // With four pages, index 1 gives 4 != 2 and so true, while index 3 gives 4 != 4 and so false.
    // A single page gives false whatever the index.
    return count != m_pageList->getCurrent() + 1 && count != 1;
}

void TGolbalManager::SetWinModePaintBox(QPaintbox *paintbox)
{
    m_winPaintBox = paintbox;
    m_winActions = paintbox ? paintbox->getAcionCategory() : nullptr;
    // The canvas is stored even when null, which is how a closed window's canvas is withdrawn from
    // the commands.
    for (CMenuBasicCallBack *c : commandsWithout({&m_page}))
        c->setWinModePaintBox(paintbox);
}

void TGolbalManager::SetTeaPaintBox(QPaintbox *paintbox)
{
    m_teaPaintBox = paintbox;
    m_teaActions = paintbox ? paintbox->getAcionCategory() : nullptr;
    for (CMenuBasicCallBack *c : commandsWithout({&m_meeting, &m_page}))
        c->setTeaPaintBox(paintbox);
}

void TGolbalManager::SetStuPaintBox(QPaintbox *paintbox)
{
    m_stuPaintBox = paintbox;
    m_stuActions = paintbox ? paintbox->getAcionCategory() : nullptr;
    // The meeting and playback commands are left out along with m_page. The student page and
    // configuration setters below skip the same ones, so the three should be kept in step.
    for (CMenuBasicCallBack *c : commandsWithout({&m_meeting, &m_play, &m_page}))
        c->setStuPaintBox(paintbox);
}

void TGolbalManager::setPlayBackPaintBox(QPaintbox *paintbox)
{
    for (CMenuBasicCallBack *c : commandsWithout({&m_page}))
        c->setPlayBackPaintBox(paintbox);
}

void TGolbalManager::SetStuNowPageAttri(TPageAttr *page)
{
    m_stuPage = page;
    for (CMenuBasicCallBack *c : commandsWithout({&m_meeting, &m_play, &m_page}))
        c->setStuNowPageAttri(page);
}

void TGolbalManager::SetStuNowSystemConfig(TkbNowSystemConfig *config)
{
    m_stuConfig = config;
    for (CMenuBasicCallBack *c : commandsWithout({&m_meeting, &m_play, &m_page}))
        c->setStuNowSystemConfig(config);
}

void TGolbalManager::repaintBoard()
{
    toRepaint(0);
    toRepaint(1);
}

void TGolbalManager::SetNowPageAttri(TPageAttr *page)
{
    // Taken now because m_nowPage is overwritten before the history check needs the answer.
    const bool samePage = page == m_nowPage;
    if (page != m_nowPage) {
        if (page) {
            // Works on the page being entered, before it becomes current: its player objects are
            // hidden and its animations shown.
            toSetPlayerObjVisibled(false, page->getFCList());
            toSetAnimationVisibled(true, page->getFCList());
        }
        // The page left may have been deleted on the way here: only a page
        // still in the document is touched.
        if (isListedPage(m_nowPage))
            toHidePageMedia(m_nowPage);
    }
    m_nowPage = page;
    if (m_uiManage)
        m_uiManage->setNowPageAttri(page);
    // m_page does not get the page here; it receives one when SetMenuCallBackConfig runs.
    for (CMenuBasicCallBack *c : commandsWithout({&m_page}))
        c->setNowPageAttri(page);

    // The page as it was found is the floor of its history. The page shown
    // again keeps the history it has (an opened lesson's first page is
    // shown once more by the page panel).
    if (m_unDoReDo && page && !(samePage && m_unDoReDo->holdsHistoryOf(page->getFCList()))) {
        // Reached for a different page, or for the same page when the history belongs to other
        // figures. A null page leaves the history as it is.
        m_unDoReDo->toStartPage(page);
        toSetPageListNeedSave(true);
        // The floating bar is told nothing by a page turned from the menu,
        // a key or the board: its Undo would still show the page left.
        sendUI(2, 21);
    }
    repaintBoard();
}

bool TGolbalManager::toOpenCdfFile(const QString &path)
{
    // On failure nothing in the manager has changed, so the current page, commands and canvases
    // stay as they were.
    if (!m_file.Open_CallBack1(path))
        return false;
    toShowOpenedDocument();
    return true;
}

// A document has replaced the old one: the page clipboard forgets the old
// pages, the commands and canvases follow the new current page, and the new
// document starts out saved.
void TGolbalManager::toShowOpenedDocument()
{
    m_page.toClearPageClipboard();
    // The open replaced the page inside m_file only, so it is fetched here and then spread to the
    // other commands by the next call.
    m_nowPage = m_file.getNowPageAttri();
    SetMenuCallBackConfig();
    sendUI(4, 31);
    repaintBoard();
    sendUI(4, 12);
    sendUI(1, 18);
    // Select All, Undo and the floating bar's buttons follow the opened
    // page, whether the lesson came from the dialog or the command line:
    // nothing else tells them until the page is worked on.
    m_file.sendEditState();
    // Comes last, so that a need-save mark set by any of the steps above does not remain on a
    // freshly opened lesson.
    toSetPageListNeedSave(false);
}

bool TGolbalManager::Open_CallBack()
{
    const bool opened = m_file.Open_CallBack();
    if (!opened)
        return false;
    toShowOpenedDocument();
    // Done only when opening through the dialog; toOpenCdfFile does not take this step.
    if (m_nowPage)
        toSetAnimationVisibled(true, m_nowPage->getFCList());
    return opened;
}

bool TGolbalManager::NewFile_CallBack()
{
    // A false result leaves the open document, its history and the page clipboard untouched by
    // this method.
    if (!m_file.NewFile_CallBack(true))
        return false;
    m_page.toClearPageClipboard();
    toInit();
    m_file.toDoChangeEnd(true, true, true, false);
    toSetPageListNeedSave(false);
    return true;
}

bool TGolbalManager::CloseFile_CallBack()
{
    // Closing a file leaves a blank document behind, so there is still a current page to work on.
    return NewFile_CallBack();
}

void TGolbalManager::DeletePage_CallBack()
{
    CMessageBox box(nullptr);
    QString text;
    if (gLanguage && gLanguage->getSettingsPath())
        text = gLanguage->getSettingsPath()->value(QStringLiteral("MessageBox/deleteMessage"), QString()).toString();
    // Asked before anything is touched: a refusal keeps even the selection.
    if (!box.deleteMessageBox(text))
        return;
    m_edit.toCleanSelect();
    // With two pages, either one is deleted. With one page at index 0 the else branch starts a new
    // document instead, so the list is not left without a page.
    if (m_pageList->getCount() > 1 || m_pageList->getCurrent() != 0) {
        // The clipboard must be told while the page is still the current one; after toDeletePage
        // the list would no longer name it.
        m_page.toForgetPage(m_pageList->getCurrentPageAttr());
        m_edit.toDeletePage();
        // m_edit knows which page took the deleted one's place. Until it is copied here and handed
        // out, m_nowPage still points at the deleted page.
        m_nowPage = m_edit.getNowPageAttri();
        SetMenuCallBackConfig();
        // Every Undo (the floating bar's too) follows the page shown now.
        m_edit.sendEditState();
        sendUI(7, 2);
        repaintBoard();
    } else if (m_file.NewFile_CallBack(false)) {
        m_page.toClearPageClipboard();
        toInit();
        m_edit.sendEditState();
    }
}

int TGolbalManager::toCloseMessageDiglog()
{
    return m_file.closeFileToSave();
}

void TGolbalManager::toSetPageListNeedSave(bool needSave)
{
    if (m_pageList)
        m_pageList->setSaveed(needSave);
}

void TGolbalManager::toOpenOrCloseWindowMode(bool open, bool showMain)
{
    if (!m_config)
        return;
    if (open) {
        m_config->windowMode = true;
        // The argument is inverted: showMain true sends 0, false sends 1. Closing uses the same
        // convention.
        sendUI(8, 23, showMain ? 0 : 1);
        return;
    }
    m_config->windowMode = false;
    sendUI(8, 24, showMain ? 0 : 1);
    // Gives the commands the document's own list and page again, in case they were pointed at
    // others during window mode. m_nowPage itself was not changed by opening or closing.
    for (CMenuBasicCallBack *c : commands()) {
        c->setPageList(m_pageList);
        c->setNowPageAttri(m_nowPage);
    }
}

void TGolbalManager::toSaveWindowModePage(TPageAttr *page)
{
    const int index = m_pageList->getCurrent();
    m_pageList->AddPage(page);
    if (m_uiManage) {
        RUIMSG add(4, 10, 2, 0, page);
        m_uiManage->ReceiveMessage(add);
    }
    // Put back so that storing a window mode page does not change which document page is current.
    m_pageList->setCurrent(index);
}

void TGolbalManager::toSetWindowMode()
{
    sendUI(2, 68);
    toSetMouseCurosr();
}

void TGolbalManager::toSetMouseCurosr()
{
    if (m_mainPaintBox)
        m_mainPaintBox->setMouseCursor();
    if (m_posPaintBox)
        m_posPaintBox->setMouseCursor();
    if (getIsWindowMode() && m_winPaintBox)
        m_winPaintBox->setMouseCursor();
}

void TGolbalManager::toSetPageFill(CFillAttributeClass *fill)
{
    if (!m_nowPage)
        return;
    // Copied before the fill is replaced, because undo needs the old one. It stays null when the
    // page had no fill.
    CFillAttributeClass *before = m_nowPage->getFillAttri() ? m_nowPage->getFillAttri()->Clone() : nullptr;
    m_nowPage->toSetFillAttri(fill);
    // Fills set during window mode are not recorded as undo steps, though they are still applied
    // to m_nowPage and logged for playback.
    if (m_unDoReDo && !getIsWindowMode())
        m_unDoReDo->toAddPageFill(m_nowPage->getFCList(), before, fill);
    // The copy belongs to this method and ends here, so toAddPageFill must not hold on to the
    // pointer it was given.
    delete before;
    if (QList<CBasicWork *> *log = m_edit.getPlayBackList())
        log->append(new CWorkPageFill(fill));
    toRepaint(0);
    sendUI(4, 12);
    // Undo and redo buttons follow the new step.
    sendUI(1, 1);
    sendUI(7, 4);
}

void TGolbalManager::toRepaint(int which)
{
    QPaintbox *target = nullptr;
    switch (which) {
    case 0: target = m_mainPaintBox; break;
    case 1: target = m_posPaintBox; break;
    case 2: target = m_winPaintBox; break;
    // Any other number is ignored; the teacher and student canvases cannot be repainted through
    // this method.
    default: return;
    }
    if (target)
        target->PaintRegion1(0, 0, target->width(), target->height());
}

void TGolbalManager::toAddOnUndo()
{
    // Follows the mode: in window mode the step is recorded for the figures of m_winPage. Without
    // a page no step is added.
    TPageAttr *page = getNowPageAttri();
    if (m_unDoReDo && page)
        m_unDoReDo->toAddOneUnDoReDo(page->getFCList());
}

void TGolbalManager::toClearUnDoReDo()
{
    if (m_unDoReDo)
        m_unDoReDo->ClearAllUnDoReDo();
    sendUI(1, 1);
    sendUI(7, 4);
}

void TGolbalManager::toCleanSelect()
{
    m_edit.toCleanSelect();
}

void TGolbalManager::toEndTextEdit()
{
    m_edit.toEndTextEdit();
}

void TGolbalManager::toEndElasticLineDraw()
{
    m_edit.toEndElasticLineDraw();
}

void TGolbalManager::toFreeVars()
{
    // Canvases that outlive this call must not keep pointers into the freed
    // document.
    for (QPaintbox *p : {m_mainPaintBox.data(), m_posPaintBox.data()}) {
        if (!p)
            continue;
        // Both the canvas and its tools hold the page, so both are cleared, and the tools lose the
        // history too, before the deletes below.
        p->setPageAttri(nullptr);
        p->getAcionCategory()->SetPageAttri(nullptr);
        p->getAcionCategory()->SetUnDoReDo(nullptr);
    }
    delete m_config;
    // Set to null because checks such as the one in getIsWindowMode test the pointer and would
    // otherwise read freed memory.
    m_config = nullptr;
    delete m_pageList;
    m_pageList = nullptr;
    m_nowPage = nullptr;
    delete m_unDoReDo;
    m_unDoReDo = nullptr;
}

bool TGolbalManager::isInPaintbox() const
{
    if (!m_mainPaintBox)
        return false;
    // The cursor position is in screen coordinates, so the canvas's corner is mapped to the screen
    // before the two are compared.
    const QRect area(m_mainPaintBox->mapToGlobal(QPoint(0, 0)), m_mainPaintBox->size());
    return area.contains(QCursor::pos());
}

QColor TGolbalManager::getBoardColor(int slot)
{
    // Reading a colour also selects its slot for setBoardPenColor. After getBoardColor(2), setting
    // a colour changes slot 2; getBoardColor(-1) then leaves the choice alone and returns that
    // colour.
    if (slot >= 0 && slot <= 3)
        m_boardIndex = slot;
    return m_boardColors[m_boardIndex];
}

void TGolbalManager::setBoardPenColor(const QColor &colour)
{
    m_boardColors[m_boardIndex] = colour;
}

void TGolbalManager::toSetColorFromBoard(const QColor &colour, bool flag)
{
    if (m_uiManage) {
        // Built by hand because sendUI carries only numbers and this message needs a colour and a
        // flag.
        RUIMSG msg(3, 41);
        msg.color = colour;
        msg.flag = flag;
        m_uiManage->ReceiveMessage(msg);
    }
    sendUI(7, 74);
}

void TGolbalManager::setDrawStyleFrmBoardMsg(int a, int b)
{
    sendUI(2, 76, a, b);
}

int TGolbalManager::getMousePosIn()
{
    auto ask = [this](int target, int code) {
        if (!m_uiManage)
            return false;
        RUIMSG msg(target, code);
        // The receiver answers by writing into the message's flag. It starts false, so a window
        // that does not reply counts as "no", as does having no window manager.
        msg.flag = false;
        m_uiManage->ReceiveMessage(msg);
        return msg.flag;
    };
    const bool A = ask(1, 36);
    const bool B = ask(1, 38);
    const bool L = ask(1, 39);
    const bool T = ask(2, 37);
    const bool S = ask(3, 40);
    const bool W = ask(8, 77);
    // The first match wins, so the order matters. B and S without T skips this line; if A is also
    // true and L is false, the result is 5.
    if (B && !T && !S) return 1;
    if (B && T) return 2;
    if (L && !T) return 3;
    if (L && T) return 4;
    if (A && !T) return 5;
    if (A && T) return 6;
    if (!A && T) return 7;
    if (W && !T) return 8;
    return 0;
}

bool TGolbalManager::isMainFrmMinOrHide()
{
    if (!m_uiManage)
        return false;
    RUIMSG msg(1, 75);
    // The same reply-by-flag scheme as in getMousePosIn: without an answer the result is false.
    msg.flag = false;
    m_uiManage->ReceiveMessage(msg);
    return msg.flag;
}

void TGolbalManager::toClickPencil() { sendUI(1, 52); }
void TGolbalManager::toSetSecToolPos(int pos) { sendUI(14, 0, pos); }

void TGolbalManager::sendChangPageUIMsg()
{
    sendUI(1, 21);
    sendUI(7, 21);
}

void TGolbalManager::toSetFrmVisibleWhenCatchScreen(bool show) { sendUI(9, 25, show ? 1 : 0); }

void TGolbalManager::toSetWindowMask(bool first, bool second)
{
    // The two arguments are independent: first picks the target and second the code, so true and
    // false together send code 73 to target 11.
    sendUI(first ? 11 : 10, second ? 72 : 73);
}

void TGolbalManager::toShowOrHideWMMouseFrm(bool show) { sendUI(show ? 16 : 17, 0); }
void TGolbalManager::toSetWindowFocus() { sendUI(0, 67); }
void TGolbalManager::toViewAllPages() { sendUI(4, 85); }
void TGolbalManager::toPageViewNowPage() { sendUI(4, 12); }
void TGolbalManager::OpenDBPenFrm() { sendUI(0, 89); }
void TGolbalManager::toStartPlayBack() { sendUI(0, 82); }
void TGolbalManager::toChangeToEraserMode() { sendUI(1, 53); }
void TGolbalManager::toSetMainToolFrmTop() { sendUI(2, 69); }

void TGolbalManager::toSetMainToolFrmParent(QWidget *widget, int a, bool flag)
{
    if (!m_uiManage)
        return;
    RUIMSG msg(2, 70, a);
    msg.flag = flag;
    msg.widget = widget;
    m_uiManage->ReceiveMessage(msg);
}

void TGolbalManager::toOpenWebLink(const QString &url)
{
    // Addresses from document content are opened only as web pages.
    const QString address = QPaintbox::webLinkAddress(url);
    // An empty address means the link was refused, and then no message is sent.
    if (address.isEmpty() || !m_uiManage)
        return;
    RUIMSG msg(1, 81);
    msg.text = address;
    m_uiManage->ReceiveMessage(msg);
}

void TGolbalManager::Quit_CallBack() { m_file.Quit_CallBack(); }

void TGolbalManager::UnDo_CallBack()
{
    m_edit.toUnDo();
    toShowBoardPageMedia();
}

void TGolbalManager::ReDo_CallBack()
{
    m_edit.toReDo();
    toShowBoardPageMedia();
}

void TGolbalManager::LimitClone_CallBack() { m_edit.toLimitClone(); }

void TGolbalManager::OpenPageIndex_CallBack(int index)
{
    m_view.OpenPageIndex_CallBack(index);
}

void TGolbalManager::Select_CallBack() { m_draw.Select_CallBack(); }
void TGolbalManager::Pencil_CallBack(bool showBar) { m_draw.Pencil_CallBack(showBar); }
void TGolbalManager::Pen_CallBack() { m_draw.Pen_CallBack(); }
void TGolbalManager::BrushPen_CallBack() { m_draw.BrushPen_CallBack(); }
void TGolbalManager::RowPen_CallBack() { m_draw.RowPen_CallBack(); }
void TGolbalManager::RowBrush_CallBack() { m_draw.RowBrush_CallBack(); }
void TGolbalManager::ClickOpen_CallBack() { m_file.ClickOpen_CallBack(); }
void TGolbalManager::MouseLeft_CallBack() { m_file.MouseLeft_CallBack(); }

void TGolbalManager::MouseRight_CallBack()
{
    m_file.MouseRight_CallBack();
    sendUI(1, 51);
    sendUI(7, 51);
}

void TGolbalManager::Eraser_CallBack(bool withBar)
{
    m_tool.toDoChangeStart(true, true, true, true);
    if (m_config)
        m_config->LoadKindActionIndex(73);
    // withBar only picks the message code; the eraser is chosen either way.
    if (withBar)
        sendUI(3, 8, 73);
    else
        sendUI(3, 9, 73);
    sendUI(1, 51);
    sendUI(7, 51);
    m_tool.toDoChangeEnd(true, true, true, false);
}

void TGolbalManager::WebSearch_CallBack(bool closing)
{
    m_tool.WebSearch_CallBack(closing);
}

void TGolbalManager::applyStoredSettings()
{
    if (m_config)
        m_config->setNowSystemConfig();
}

CPlayBackCtrl *TGolbalManager::toCreatePlayBackCtrlManage()
{
    // Repeated calls return the same controller until toFreePlayBackCtrlManage drops it. The
    // manager owns it.
    if (!m_playBackCtrl)
        m_playBackCtrl = new CPlayBackCtrl;
    return m_playBackCtrl;
}

void TGolbalManager::toFreePlayBackCtrlManage()
{
    CPlayBackCtrl *ctrl = m_playBackCtrl;
    // Cleared before the delete, so anything reached while the controller is being destroyed finds
    // no controller instead of a half-destroyed one.
    m_playBackCtrl = nullptr;
    delete ctrl;
}

void TGolbalManager::toSetPlayBackFrmCtlBtnEnabled()
{
    if (m_playBackCtrl)
        m_playBackCtrl->toSetPlayBackFrmPreNextEnabled();
}

void TGolbalManager::toOnePlayBackEnd_Doing()
{
    CPlayBackCtrl *ctrl = m_playBackCtrl;
    if (!ctrl)
        return;
    if (ctrl->getbChange()) {
        // The notice of a thread that a page command replaced.
        ctrl->setbChange(false);
        // The flag is used up by this one notice, so the next end of a thread is handled normally.
        return;
    }
    if (!ctrl->getbExit()) {
        // With looping off, or without a configuration, playback moves on to the next page.
        if (m_config && m_config->playBackLoop)
            ctrl->toLoopPlayOnePlayFinish();
        else
            ctrl->toChangeToNextPage();
        // The calls above can set the exit flag themselves. Playback ends only if it is set and no
        // thread is left; while a thread exists, the controller must stay. If exit was already set
        // on entry, this check is passed over.
        if (!ctrl->getbExit() || ctrl->getPlayBackThread())
            return;
    }
    // Freed before the message goes out, so a window reacting to it no longer finds a controller.
    toFreePlayBackCtrlManage();
    sendUI(0, 86);
}

void TGolbalManager::toSetPosition(int position)
{
    // Stored first, because the message carries no position and a receiver has to read it from the
    // configuration.
    if (m_config)
        m_config->playBackPosition = position;
    sendUI(0, 84);
}

void TGolbalManager::toSetPlayBackSpeed(int speed)
{
    if (m_config)
        m_config->playBackSpeed = speed;
    // toSetSpeed takes no argument, so the new speed is stored beforehand. With no playback
    // running, the value simply stays in the configuration.
    if (m_playBackCtrl)
        m_playBackCtrl->toSetSpeed();
}
