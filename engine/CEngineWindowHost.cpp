#include "engine/CEngineWindowHost.h"

#include "engine/links/CFrmLinkSet.h"
#include "engine/menus/ModalRun.h"
#include "engine/Globals.h"
#include "engine/TGolbalManager.h"
#include "engine/playback/CPlayBackCtrl.h"
#include "engine/playback/CPlayBackFrm.h"

int CEngineWindowHost::runLinkSet(TPageAttr *page)
{
    auto *dialog = new CFrmLinkSet(page, nullptr);
    const int result = ModalRun::execDialog(dialog);
    if (result == 1)
        dialog->toSetFigureLinkAttri();
    delete dialog;
    return result == 1 ? 1 : 0;
}

void CEngineWindowHost::openPlayBack()
{
    TGolbalManager *manager = gServiceManager;
    if (!manager || m_playBack)
        return;
    m_playBack = new CPlayBackFrm(nullptr);
    CPlayBackCtrl *ctrl = manager->toCreatePlayBackCtrlManage();
    ctrl->toSetNowSystemConfig(manager->getNowSystemConfig());
    ctrl->toSetPlayBackFrm(m_playBack);
    ctrl->toSetGolbalManager(manager);
    // Playback starts at the document's current page.
    ctrl->toSetPagesList(manager->getPagesList());
    ctrl->toCreateThread();
    m_playBack->show();
    m_playBack->raise();
    m_playBack->activateWindow();
    ctrl->toStart();
}

void CEngineWindowHost::closePlayBack()
{
    CPlayBackFrm *frm = m_playBack;
    m_playBack = nullptr;
    delete frm;
}

void CEngineWindowHost::placePlayBackCtl()
{
    if (m_playBack)
        m_playBack->toSetPageCtlPos();
}

std::function<QWidget *()> CEngineWindowHost::createDualPen_;
std::function<void(QWidget *, int, int, int)> CEngineWindowHost::dualPenMessage_;

std::function<QWidget *()> CEngineWindowHost::createWindowMode_;
std::function<QWidget *(QWidget *)> CEngineWindowHost::windowModeCanvas_;
std::function<void(QWidget *, RUIMSG &)> CEngineWindowHost::windowModeRecord_;

void CEngineWindowHost::annotationRecord(RUIMSG &msg)
{
    if (m_windowMode && windowModeRecord_)
        windowModeRecord_(m_windowMode, msg);
}
std::function<void(QWidget *, bool, bool)> CEngineWindowHost::windowModeMask_;

void CEngineWindowHost::setAnnotationMask(int target, int code)
{
    if (m_windowMode && windowModeMask_)
        windowModeMask_(m_windowMode, target == 10, code == 72);
}

void CEngineWindowHost::openWindowMode()
{
    if (!m_windowMode) {
        if (!createWindowMode_)
            return;
        m_windowMode = createWindowMode_();
        if (!m_windowMode)
            return;
    }
    m_windowMode->show();
    m_windowMode->raise();
    QWidget *canvas = windowModeCanvas_ ? windowModeCanvas_(m_windowMode) : nullptr;
    if (canvas && gServiceManager)
        gServiceManager->toSetMainToolFrmParent(canvas, m_windowMode->y(), true);
}

void CEngineWindowHost::closeWindowMode(bool)
{
    if (!m_windowMode)
        return;
    if (gServiceManager)
        gServiceManager->toSetMainToolFrmParent(nullptr, 0, true);
    // Closing comes from the window's own close button: it goes once that
    // click is done.
    m_windowMode->hide();
    m_windowMode->deleteLater();
    m_windowMode = nullptr;
}

void CEngineWindowHost::openDualPen()
{
    if (m_dualPen || !createDualPen_)
        return;
    m_dualPen = createDualPen_();
    if (m_dualPen)
        m_dualPen->show();
}

void CEngineWindowHost::closeDualPen()
{
    // Closing may come from a click inside the window itself (or a pen
    // record replayed onto it): destroy it once that event is done.
    QWidget *frame = m_dualPen;
    m_dualPen = nullptr;
    if (frame)
        frame->deleteLater();
}

int CEngineWindowHost::dualPenMessage(int code, int a, int b)
{
    if (m_dualPen && dualPenMessage_)
        dualPenMessage_(m_dualPen, code, a, b);
    return 0;
}

std::function<bool(TPageAttr *)> CEngineWindowHost::figureAttriHasContent_;
std::function<int(TPageAttr *)> CEngineWindowHost::runFigureAttri_;

bool CEngineWindowHost::figureAttriHasContent(TPageAttr *page)
{
    return figureAttriHasContent_ && figureAttriHasContent_(page);
}

int CEngineWindowHost::runFigureAttri(TPageAttr *page)
{
    return runFigureAttri_ ? runFigureAttri_(page) : 0;
}

std::function<int(int, int, int, bool *)> CEngineWindowHost::runSettings_;
std::function<int()> CEngineWindowHost::runCustomProgramSettings_;
std::function<void()> CEngineWindowHost::customProgramsChanged_;

int CEngineWindowHost::runCustomProgramSettings()
{
    return runCustomProgramSettings_ ? runCustomProgramSettings_() : 0;
}

int CEngineWindowHost::runSettings(int code, int a, int b, bool *languageChanged)
{
    if (!runSettings_)
        return CUIWindowHost::runSettings(code, a, b, languageChanged);
    return runSettings_(code, a, b, languageChanged);
}

void CEngineWindowHost::install()
{
    CUIWindowHost::factory = []() -> CUIWindowHost * { return new CEngineWindowHost; };
}
