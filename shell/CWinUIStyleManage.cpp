#include "shell/CWinUIStyleManage.h"

#include "ui/CGolbalManagerLink.h"
#include "ui/CMainWindowLink.h"
#include "ui/CResourceLibLink.h"
#include "ui/CShellManagerLink.h"
#include "ui/CUIParameter.h"
#include "ui/CUIWindowHost.h"
#include "shell/MainWindowFactory.h"
#include "shell/MainToolForm.h"
#include "shell/CFrmAbout.h"
#include "services/OSInfo.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

std::function<CMainToolLink *()> CWinUIStyleManage::mainToolFactory;

CWinUIStyleManage::CWinUIStyleManage()
{
    ownedParam = new CUIParameter;
    uiParam = ownedParam;
    mainWindow = createMainWindow();
    mainTool = mainToolFactory ? mainToolFactory() : new MainToolForm(nullptr);
    if (CToolFrameLink::factory)
        toolFrame = CToolFrameLink::factory();
    previewManage = mainWindow ? mainWindow->getPreview() : nullptr;
    previewFromMain = true;
    host = CUIWindowHost::factory ? CUIWindowHost::factory() : nullptr;
    if (!host)
        host = new CUIWindowHost;
    ownsWindows = true;
    guardWindows();
    wire();
}

CWinUIStyleManage::CWinUIStyleManage(const Windows &windows)
{
    ownedParam = new CUIParameter;
    uiParam = ownedParam;
    mainWindow = windows.mainWindow;
    mainTool = windows.mainTool;
    toolFrame = windows.toolFrame;
    previewManage = windows.preview;
    host = windows.host;
    desktop = windows.desktop;
    guardWindows();
    wire();
}

void CWinUIStyleManage::guardWindows()
{
    mainAlive = mainWindow ? mainWindow->windowWidget() : nullptr;
    toolAlive = mainTool ? mainTool->toolWidget() : nullptr;
    frameAlive = toolFrame ? toolFrame->frameWidget() : nullptr;
}

CWinUIStyleManage::~CWinUIStyleManage()
{
    if (ownsWindows) {
        delete mainAlive.data();
        delete toolAlive.data();
        delete frameAlive.data();
        delete host;
    }
    delete ownedParam;
    delete ownedLink;
}

void CWinUIStyleManage::wire()
{
    if (main())
        main()->setMainToolForm(tool());
    if (tool()) {
        tool()->setMainForm(main() ? main()->windowWidget() : nullptr);
        tool()->setToolBarFrm(frame());
    }
    if (main())
        main()->setUIParam(uiParam);
    if (tool())
        tool()->setUIParam(uiParam);
    if (frame())
        frame()->setUIParameter(uiParam);
    uiParam->parentWidget = main() ? main()->windowWidget() : nullptr;
}

QRect CWinUIStyleManage::desktopRect() const
{
    if (desktop)
        return desktop();
    if (QScreen *screen = QGuiApplication::primaryScreen())
        return screen->virtualGeometry();
    return QRect();
}

bool CWinUIStyleManage::isUsable(QWidget *w)
{
    return w && w->isVisible() && !w->isMinimized();
}

void CWinUIStyleManage::setManagerLink(CShellManagerLink *l)
{
    link = l;
}

void CWinUIStyleManage::setCUIParam(CUIParameter *param)
{
    uiParam = param;
}

void CWinUIStyleManage::setSManager(TGolbalManager *m)
{
    manager = m;
    if (!link && m) {
        ownedLink = createGolbalManagerLink(m);
        link = ownedLink;
    }
    config = link ? link->getNowSystemConfig() : nullptr;

    if (main())
        main()->SetGolbalManager(m);
    if (tool())
        tool()->SetGolbalManager(m);
    if (preview())
        preview()->SetGolbalManager(m);
    if (main())
        main()->setNowSystemConfig(config);
    if (tool())
        tool()->setNowSystemConfig(config);
    if (frame())
        frame()->setNowSystemConfig(config);

    ReceiveMessage(1, 1, 0, 0);
    ReceiveMessage(1, 21, 0, 0);
    ReceiveMessage(2, 4, 0, 0);

    if (link) {
        const QString path = link->getDBClickOpenFileName();
        if (!path.trimmed().isEmpty())
            link->toOpenCdfFile(path);
    }

    if (tool() && tool()->toolWidget())
        tool()->toolWidget()->show();
    if (main()) {
        main()->toInitReSourceLibPath();
        main()->windowWidget()->showMaximized();
    }
    toInitMainToolFrmPos();
}

QPaintbox *CWinUIStyleManage::getPaintbox(int which)
{
    if (!main())
        return nullptr;
    return which == 0 ? main()->getMainCanvas() : main()->getAnnotationCanvas();
}

void CWinUIStyleManage::setNowPageAttri(TPageAttr *page)
{
    nowPage = page;
    if (preview())
        preview()->SetNowPageAttri(page);
}

void CWinUIStyleManage::setPagesList(TPageAttrList *pages)
{
    pagesList = pages;
    if (preview())
        preview()->SetPageList(pages);
}

QPoint CWinUIStyleManage::mainToolStartPos(const QRect &desk, const QSize &bar)
{
    return QPoint(desk.width() - bar.width() - 200,
                  desk.height() / 2 - bar.height() / 2 + 50);
}

void CWinUIStyleManage::toInitMainToolFrmPos()
{
    if (!tool() || !tool()->toolWidget())
        return;
    QWidget *bar = tool()->toolWidget();
    bar->move(mainToolStartPos(desktopRect(), bar->size()));
}

void CWinUIStyleManage::ReceiveMessage(int target, int code, int a, int b)
{
    switch (target) {
    case 0:
        toDoBroadcastMsg(code, a, b);
        break;
    case 1:
        if (main())
            main()->ReceiveMessage(code, a, b);
        break;
    case 2:
        if (tool())
            tool()->ReceiveMessage(code, a, b);
        break;
    case 3:
        if (frame())
            frame()->ReceiveMessage(code, a, b);
        break;
    case 4:
        if (preview())
            preview()->ReceiveMessage(code, a, b);
        break;
    case 5:
        toRunSettings(code, a, b);
        break;
    case 6:
        toRunFigureAttri();
        break;
    case 7: {
        // The pair "refresh all" and "refresh undo" have their own numbers
        // at each of the two receivers.
        int mainCode = code, toolCode = code;
        if (code == 7) {
            mainCode = 1;
            toolCode = 4;
        } else if (code == 6) {
            mainCode = 3;
            toolCode = 5;
        }
        if (main())
            main()->ReceiveMessage(mainCode, a, b);
        if (tool())
            tool()->ReceiveMessage(toolCode, a, b);
        break;
    }
    case 8:
        if (!host)
            break;
        if (code == 23) {
            host->openWindowMode();
            if (frame())
                frame()->ReceiveMessage(26, 0, 0);
        } else if (code == 24) {
            host->closeWindowMode(a == 0);
            if (frame())
                frame()->ReceiveMessage(26, 0, 0);
        }
        break;
    case 9:
        toSetToolWindowsVisible(a == 1);
        break;
    case 10:
    case 11:
        if (host)
            host->setAnnotationMask(target, code);
        break;
    case 12:
        if (code == 33) {
            CFrmAbout *about = new CFrmAbout(nullptr);
            about->exec();
            delete about;
        }
        break;
    case 13:
        toUpdateLanguage();
        break;
    case 14:
        toSetSecToolPos(a);
        break;
    case 16:
    case 17:
        if (host)
            host->setAnnotationMouseCtlVisible(target == 16);
        break;
    case 18:
        toSetHlinkFrm();
        break;
    case 19:
        if (host && host->isDualPenOpen())
            host->dualPenMessage(code, a, b);
        break;
    default:
        break;
    }
}

void CWinUIStyleManage::ReceiveMessage(RUIMSG &msg)
{
    switch (msg.target) {
    case 1:
        if (main())
            main()->ReceiveMessage(msg);
        break;
    case 2:
        if (tool())
            tool()->ReceiveMessage(msg);
        break;
    case 3:
        if (frame())
            frame()->ReceiveMessage(msg);
        break;
    case 4:
        if (preview()) {
            RUIMSG copy = msg;
            preview()->ReceiveMessage(copy);
        }
        break;
    case 8:
        if (host)
            host->annotationRecord(msg);
        break;
    case 15:
        msg.flag = toGetIsWindowModeClear();
        break;
    default:
        break;
    }
}

bool CWinUIStyleManage::toGetIsWindowModeClear()
{
    return host ? host->isAnnotationMaskApplied() : true;
}

void CWinUIStyleManage::toDoBroadcastMsg(int code, int a, int b)
{
    switch (code) {
    case 67:
        if (host)
            host->activateAnnotation();
        break;
    case 71:
        if (host)
            host->forgetAnnotation(a);
        break;
    case 82:
        toOpenPlayBackFrm();
        break;
    case 83:
        OnePlayBackFinished();
        break;
    case 84:
        if (main())
            main()->toSetPageCtlPos();
        if (host && host->isPlayBackOpen())
            host->placePlayBackCtl();
        break;
    case 86:
        toClosePlayBackFrm();
        if (main())
            main()->toSetPageCtlPos();
        break;
    case 89:
        toOpenDBDrawFrm();
        break;
    case 90:
        toCloseDBDrawFrm();
        break;
    default:
        break;
    }
}

void CWinUIStyleManage::toOpenPlayBackFrm()
{
    if (!host || host->isPlayBackOpen())
        return;
    host->openPlayBack();
    if (!OSInfo::isCompositeRun() && tool() && tool()->toolWidget())
        tool()->toolWidget()->activateWindow();
}

void CWinUIStyleManage::toClosePlayBackFrm()
{
    if (host && host->isPlayBackOpen())
        host->closePlayBack();
    if (tool() && tool()->toolWidget())
        tool()->toolWidget()->show();
}

void CWinUIStyleManage::OnePlayBackFinished()
{
    if (link)
        link->toOnePlayBackEnd_Doing();
}

void CWinUIStyleManage::toOpenDBDrawFrm()
{
    if (!host || host->isDualPenOpen())
        return;
    host->openDualPen();
    if (tool() && tool()->toolWidget()) {
        QWidget *bar = tool()->toolWidget();
        barBeforeDualPen = bar->pos();
        bar->move(0, bar->y());
        barInDualPen = bar->pos();
        bar->raise();
    }
}

void CWinUIStyleManage::toCloseDBDrawFrm()
{
    if (!host || !host->isDualPenOpen())
        return;
    if (tool() && tool()->toolWidget()) {
        QWidget *bar = tool()->toolWidget();
        // Back where it was, unless the teacher moved it meanwhile.
        if (bar->pos() == barInDualPen)
            bar->move(barBeforeDualPen);
    }
    host->closeDualPen();
}

void CWinUIStyleManage::toRunSettings(int code, int a, int b)
{
    if (frame())
        frame()->ReceiveMessage(9, 1, 0);
    if (!host)
        return;
    bool languageChanged = false;
    const int result = host->runSettings(code, a, b, &languageChanged);
    if (result == 1) {
        if (languageChanged)
            toUpdateLanguage();
        if (link)
            link->applyStoredSettings();
    }
}

void CWinUIStyleManage::toRunFigureAttri()
{
    if (!host || !link)
        return;
    const bool windowMode = link->getIsWindowMode();
    TPageAttr *page = windowMode ? link->getWinPageAttri() : link->getNowPageAttri();
    if (!host->figureAttriHasContent(page))
        return;
    if (host->runFigureAttri(page) == 1) {
        link->toAddOnUndo();
        link->toRepaint(windowMode ? 2 : 0);
        if (preview())
            preview()->toViewPage();
    }
}

void CWinUIStyleManage::toSetHlinkFrm()
{
    if (!host || !link)
        return;
    TPageAttr *page = link->getNowPageAttri();
    if (host->runLinkSet(page) == 1) {
        link->toRepaint(link->getIsWindowMode() ? 2 : 0);
        if (preview())
            preview()->toViewPage();
    }
}

void CWinUIStyleManage::toSetToolWindowsVisible(bool visible)
{
    QWidget *bar = tool() ? tool()->toolWidget() : nullptr;
    QWidget *frameWidget = frame() ? frame()->frameWidget() : nullptr;
    if (visible) {
        if (bar && !bar->isVisible())
            bar->show();
        if (host)
            host->setAnnotationVisible(true);
    } else {
        if (bar && bar->isVisible())
            bar->hide();
        if (host)
            host->setAnnotationVisible(false);
        if (frameWidget && frameWidget->isVisible())
            frameWidget->hide();
    }
}

void CWinUIStyleManage::toSetSecToolPos(int kind)
{
    QWidget *bar = tool() ? tool()->toolWidget() : nullptr;
    QWidget *mainWidget = main() ? main()->windowWidget() : nullptr;
    bool toBar;
    if (uiParam && uiParam->followMainTool)
        toBar = isUsable(bar);
    else
        toBar = !isUsable(mainWidget);
    if (toBar) {
        if (tool())
            tool()->toSetSecAttri(kind, true);
    } else if (main()) {
        main()->toSetSecAttri();
    }
}

void CWinUIStyleManage::toUpdateLanguage()
{
    if (frame() && frame()->frameWidget())
        frame()->frameWidget()->setParent(nullptr);
    if (main())
        main()->reloadLanguage();
    if (tool())
        tool()->reloadLanguage();
    if (frame())
        frame()->LoadLanguage();
    if (main())
        main()->ReceiveMessage(49, 0, 0);
    if (host)
        host->reloadSymbolLanguage();
    if (main())
        main()->toResetReSourceLibPath();
    if (host)
        host->reloadLibraryLanguage();
    if (link)
        link->toReSetVideoLan();
    if (host)
        host->reloadAnnotationLanguage();
}
