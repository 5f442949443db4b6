#pragma once

#include "ui/CUIManageBase.h"

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <functional>

class CMainWindowLink;
class CMainToolLink;
class CToolFrameLink;
class CUIMsgReceiver;
class CPreviewLink;
class CUIWindowHost;
class CShellManagerLink;
class TkbNowSystemConfig;
class QWidget;
struct CUIParameter;

// The one user-interface manager (gUIManage): owns the main window, the
// floating main tool bar, the secondary tool frame and the shared layout
// record, opens the on-demand windows, and routes the engine's UI messages
// by target code.
class CWinUIStyleManage : public CUIManageBase
{
public:
    // The windows the manager routes to. The default constructor builds the
    // real ones; tests hand in their own.
    struct Windows
    {
        CMainWindowLink *mainWindow = nullptr;
        CMainToolLink *mainTool = nullptr;
        CToolFrameLink *toolFrame = nullptr;
        CPreviewLink *preview = nullptr;
        CUIWindowHost *host = nullptr;
        // Desktop size used for placing windows; empty means the real screen.
        std::function<QRect()> desktop;
    };

    // Builder of the floating main tool bar; the shell's own when unset. The
    // secondary tool frame and the window host come from their contracts'
    // builders (CToolFrameLink::factory, CUIWindowHost::factory), which the
    // parts of the program that provide them set at start-up.
    static std::function<CMainToolLink *()> mainToolFactory;

    CWinUIStyleManage();
    // Routes to the given windows; takes ownership of none of them.
    explicit CWinUIStyleManage(const Windows &windows);
    ~CWinUIStyleManage() override;

    void setSManager(TGolbalManager *manager) override;
    QPaintbox *getPaintbox(int which) override;
    void setNowPageAttri(TPageAttr *page) override;
    void setPagesList(TPageAttrList *pages) override;
    void ReceiveMessage(int target, int code, int a, int b) override;
    void ReceiveMessage(RUIMSG &msg) override;

    // Binds the manager through a link of the caller's choice (tests; the
    // real one wraps TGolbalManager). Not owned.
    void setManagerLink(CShellManagerLink *link);
    void setCUIParam(CUIParameter *param);
    CUIParameter *getCUIParam() const { return uiParam; }
    void setPreview(CPreviewLink *preview) { previewManage = preview; }

    void toDoBroadcastMsg(int code, int a, int b);
    void toOpenPlayBackFrm();
    void toClosePlayBackFrm();
    void OnePlayBackFinished();
    void toOpenDBDrawFrm();
    void toCloseDBDrawFrm();
    void toSetHlinkFrm();
    void toSetSecToolPos(int kind);
    void toUpdateLanguage();
    void toInitMainToolFrmPos();
    bool toGetIsWindowModeClear();

    // Start position of the floating main tool bar on `desktop`.
    static QPoint mainToolStartPos(const QRect &desktop, const QSize &bar);

    // Null once the window is gone (the main window deletes itself when closed).
    CMainWindowLink *getMainWindow() const { return mainAlive ? mainWindow : nullptr; }

private:
    void wire();
    void guardWindows();
    CMainWindowLink *main() const { return mainAlive ? mainWindow : nullptr; }
    CMainToolLink *tool() const { return toolAlive ? mainTool : nullptr; }
    CToolFrameLink *frame() const { return frameAlive ? toolFrame : nullptr; }
    // The main window's own thumbnail panel goes with it.
    CPreviewLink *preview() const { return previewFromMain && !mainAlive ? nullptr : previewManage; }
    void toRunSettings(int code, int a, int b);
    void toRunFigureAttri();
    void toSetToolWindowsVisible(bool visible);
    QRect desktopRect() const;
    static bool isUsable(QWidget *w);

    TGolbalManager *manager = nullptr;
    CShellManagerLink *link = nullptr;
    CShellManagerLink *ownedLink = nullptr;
    TkbNowSystemConfig *config = nullptr;
    TPageAttr *nowPage = nullptr;
    TPageAttrList *pagesList = nullptr;
    CMainWindowLink *mainWindow = nullptr;
    CMainToolLink *mainTool = nullptr;
    CToolFrameLink *toolFrame = nullptr;
    CPreviewLink *previewManage = nullptr;
    CUIWindowHost *host = nullptr;
    CUIParameter *uiParam = nullptr;
    CUIParameter *ownedParam = nullptr;
    std::function<QRect()> desktop;
    bool ownsWindows = false;
    bool previewFromMain = false;
    // Late messages must not reach a window that has deleted itself.
    QPointer<QWidget> mainAlive;
    QPointer<QWidget> toolAlive;
    QPointer<QWidget> frameAlive;
    // Where the floating bar stood before dual-pen mode moved it aside.
    QPoint barBeforeDualPen;
    QPoint barInDualPen;
};
