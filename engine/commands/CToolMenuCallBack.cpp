/*
 * Selects geometry instruments, turns screen grabs into picture objects on a page, and opens the
 * classroom screen tools. A grab passes from capture through insertCaptured to one of two targets,
 * which both end in placePicture. The grabbing and the tool windows come from hooks in
 * ScreenToolLink, and without them those commands do nothing. Each tool window is tracked by a
 * slot that empties itself when the window is destroyed, whoever destroys it.
 */
#include "engine/commands/CToolMenuCallBack.h"

#include "document/CWorkObject.h"
#include "document/FigureContainer.h"
#include "document/Photograph.h"
#include "document/TPageAttr.h"
#include "document/TPageAttrList.h"
#include "engine/CUnDoReDo.h"
#include "engine/QPaintbox.h"
#include "engine/commands/ScreenToolLink.h"
#include "services/TkbNowSystemConfig.h"
#include "ui/CUIManageBase.h"
#include "ui/RUIMSG.h"

#include <QProcess>
#include <cmath>

// The process objects have no parent, so the destructor has to delete them.
CToolMenuCallBack::CToolMenuCallBack()
    : m_spareProcess(new QProcess)
    , m_keyboardProcess(new QProcess)
    , m_handwritingProcess(new QProcess)
    , m_webSearchProcess(new QProcess)
    , m_calculatorProcess(new QProcess)
{
    // Stand-ins on Linux for the desktop's calculator and on-screen keyboard:
    // the first one installed is used. The install step brings galculator and
    // onboard; the texts that tell of a missing one name those packages.
    m_calculatorProgram.candidates = {QStringLiteral("galculator"), QStringLiteral("gnome-calculator"),
                                      QStringLiteral("kcalc"), QStringLiteral("mate-calc"),
                                      QStringLiteral("qalculate-gtk"), QStringLiteral("xcalc")};
    m_keyboardProgram.candidates = {QStringLiteral("onboard"), QStringLiteral("florence"),
                                    QStringLiteral("matchbox-keyboard"), QStringLiteral("xvkbd")};
    // An absolute path: this one file is checked and the search path is not used.
    m_handwritingProgram.candidates = {QStringLiteral("/usr/bin/cellwriter")};
    m_handwritingProgram.arguments = {
        QStringLiteral("--show-window"), QStringLiteral("--read-only"),
        QStringLiteral("--profile=/usr/share/Lumenta_Software/HandWriteData")};
}

CToolMenuCallBack::~CToolMenuCallBack()
{
    // A slot whose window is already gone yields null, and deleting null does nothing.
    for (QPointer<QWidget> *slot :
         {&m_arrow, &m_pixelTool, &m_blank, &m_random, &m_outScreen, &m_pullScreen, &m_spotLight}) {
        delete slot->data();
        *slot = nullptr;
    }
    // The calculator is stopped by its handle: only what this object started.
    stopProcess(m_calculatorProcess);
    // The helper programs end with the board.
    for (QProcess *p : {m_webSearchProcess, m_handwritingProcess, m_keyboardProcess, m_spareProcess})
        stopProcess(p);
    delete m_webSearchProcess;
    delete m_handwritingProcess;
    delete m_keyboardProcess;
    delete m_spareProcess;
    delete m_calculatorProcess;
}

// All instruments share tool kind 19, so the number stored in the configuration is what tells them
// apart: the ruler leaves 63 there, the protractor 64.
void CToolMenuCallBack::chooseInstrument(int instrument)
{
    toDoChangeStart(true, true, true, true);
    if (m_config)
        m_config->instrumentKind = instrument;
    LoadSystemConfig(19);
    toDoChangeEnd(true, true, true, false);
    sendUI(3, 59);
    sendUI(3, 8, 19);
}

// Only notes the target; it applies to every later grab until the other command changes it.
// Without a configuration the choice is dropped and insertCaptured falls back to the current page.
void CToolMenuCallBack::CaptureInsertNowPage_CallBack()
{
    if (m_config)
        m_config->captureTarget = 1;
}

void CToolMenuCallBack::CaptureInsertNextPage_CallBack()
{
    if (m_config)
        m_config->captureTarget = 2;
}

void CToolMenuCallBack::fullCapture()
{
    capture(0);
}

void CToolMenuCallBack::rectCapture()
{
    capture(1);
}

void CToolMenuCallBack::customCapture()
{
    capture(2);
}

void CToolMenuCallBack::capture(int how)
{
    // One capture at a time: a second command while the picker is up would
    // stack a second full-screen picker over it.
    if (m_capturing || !ScreenToolLink::grab)
        return;
    m_capturing = true;
    const QImage picture = ScreenToolLink::grab(how);
    // Released before the picture is looked at, so a cancelled grab does not block the next one.
    m_capturing = false;
    if (!picture.isNull())
        insertCaptured(QPixmap::fromImage(picture));
}

void CToolMenuCallBack::insertCaptured(const QPixmap &picture)
{
    const int target = m_config ? m_config->captureTarget : 1;
    if (target == 1)
        insertCurrentPage(picture);
    else if (target == 2)
        insertNextPage(picture);
}

namespace {

// Steps shared by both capture targets once the right page is current.
void placePicture(CToolMenuCallBack *self, const QPixmap &picture, QList<FigureContainer *> *figures,
                  QPaintbox *canvas, CUIManageBase *ui)
{
    // Checked before anything is allocated, so a missing list leaves nothing to free.
    if (!figures)
        return;
    auto *container = new FigureContainer(new Photograph(picture, 0, 0));
    container->setRect();
    // The picture joins the list before the snapshot below is taken, so that the snapshot includes
    // it.
    figures->append(container);
    self->toAddPlayWork(new CWorkCreate(container));
    self->toAddUnDoSnapshot(figures);
    if (canvas) {
        // The picture sits at the page origin, so repainting from 0,0 over its drawn size is
        // enough. Sizes are rounded up, a width of 100.2 to 101, or the last partial pixel column
        // would be left out.
        const QRectF drawn = container->getOnDrawSizeRect();
        canvas->PaintRegion1(0, 0, int(std::ceil(drawn.width())), int(std::ceil(drawn.height())));
    }
    if (ui) {
        ui->ReceiveMessage(4, 11, 0, 0);
        ui->ReceiveMessage(7, 7, 0, 0);
    }
}

} // namespace

void CToolMenuCallBack::insertCurrentPage(const QPixmap &picture)
{
    sendUI(7, 66);
    placePicture(this, picture, getAllFiguresList(), m_paintBox, m_uiManage);
}

void CToolMenuCallBack::insertNextPage(const QPixmap &picture)
{
    sendUI(7, 66);
    toInsertOnePageNextNowPage();
    // The figure list is asked for only now, because inserting the page re-wires this object; a
    // list fetched earlier could still be the previous page's.
    placePicture(this, picture, getAllFiguresList(), m_paintBox, m_uiManage);
}

void CToolMenuCallBack::toInsertOnePageNextNowPage()
{
    if (!m_pageList)
        return;
    toDoChangeStart(true, true, true, true);
    // A captured page is always white, whatever the default page colour.
    auto *page = new TPageAttr(QColor(Qt::white));
    setNowPageAttri(page);
    // Directly after the current page: with current 3 the new page goes to index 4.
    m_pageList->InsertPage(m_pageList->getCurrent() + 1, page);
    if (m_uiManage) {
        RUIMSG add(4, 58, m_pageList->getCurrent(), 0, page);
        m_uiManage->ReceiveMessage(add);
    }
    // The owner re-wires its commands here, before the change bracket is closed and the page is
    // shown, so both steps work with the new page.
    if (m_pageInserted)
        m_pageInserted(page);
    toDoChangeEnd(true, true, true, false);
    toShowNewPage(page);
}

// Returns null when no window could be made. The shown hook runs after show(), so it receives a
// window that is already visible.
QWidget *CToolMenuCallBack::openTool(int tool, int style)
{
    if (!ScreenToolLink::create)
        return nullptr;
    const auto kind = ScreenToolLink::Tool(tool);
    QWidget *window = ScreenToolLink::create(kind, style);
    if (!window)
        return nullptr;
    window->show();
    if (ScreenToolLink::shown)
        ScreenToolLink::shown(kind, window);
    return window;
}

// While the slot's window is open a further command is ignored, its style included. The three
// curtain commands share one slot, so asking for style 1 while a curtain of style 0 is open
// changes nothing.
void CToolMenuCallBack::openSingle(QPointer<QWidget> &slot, int tool, int style)
{
    if (!slot)
        slot = openTool(tool, style);
}

// Opens another window each time, and the slot moves on to the newest. If none could be made, the
// slot keeps the earlier one.
void CToolMenuCallBack::openNew(QPointer<QWidget> &slot, int tool)
{
    if (QWidget *window = openTool(tool, 0))
        slot = window;
}

// The window is deleted at once rather than just hidden, so the next call builds a new one.
void CToolMenuCallBack::toggle(QPointer<QWidget> &slot, int tool)
{
    if (slot) {
        delete slot.data();
        slot = nullptr;
        return;
    }
    slot = openTool(tool, 0);
}

void CToolMenuCallBack::showSpotLight() { openSingle(m_spotLight, ScreenToolLink::SpotLight); }
void CToolMenuCallBack::showHPullScreen() { openSingle(m_pullScreen, ScreenToolLink::Curtain, 0); }
void CToolMenuCallBack::showVPullScreen() { openSingle(m_pullScreen, ScreenToolLink::Curtain, 1); }
void CToolMenuCallBack::showAPullScreen() { openSingle(m_pullScreen, ScreenToolLink::Curtain, 2); }
void CToolMenuCallBack::showOutScreen() { openNew(m_outScreen, ScreenToolLink::Highlight); }
void CToolMenuCallBack::showRandom() { toggle(m_random, ScreenToolLink::Random); }
void CToolMenuCallBack::showPixelTool() { toggle(m_pixelTool, ScreenToolLink::Magnifier); }
void CToolMenuCallBack::showBlank() { openNew(m_blank, ScreenToolLink::Blank); }
void CToolMenuCallBack::showArrow() { toggle(m_arrow, ScreenToolLink::Arrow); }
