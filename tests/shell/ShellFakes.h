#pragma once

// Recording stand-ins for the windows and the manager that the shell talks
// to: every call lands in one shared log as "who:what:args".

#include "ui/CMainWindowLink.h"
#include "ui/CShellManagerLink.h"
#include "ui/CUIMsgReceiver.h"
#include "ui/CUIWindowHost.h"

#include <QStringList>
#include <QWidget>

struct CallLog
{
    QStringList lines;
    void add(const QString &s) { lines << s; }
};

inline QString msgLine(const QString &who, int code, int a, int b)
{
    return QStringLiteral("%1:%2:%3:%4").arg(who).arg(code).arg(a).arg(b);
}

class FakeMainWindow : public CMainWindowLink
{
public:
    explicit FakeMainWindow(CallLog *l) : log(l) {}
    int ReceiveMessage(int code, int a, int b) override { log->add(msgLine("main", code, a, b)); return 0; }
    void ReceiveMessage(RUIMSG &msg) override
    {
        log->add(QStringLiteral("main:rec:%1").arg(msg.code));
        msg.flag = true;
    }
    QWidget *windowWidget() override { return &widget; }
    QPaintbox *getMainCanvas() override { return reinterpret_cast<QPaintbox *>(0x10); }
    QPaintbox *getAnnotationCanvas() override { return reinterpret_cast<QPaintbox *>(0x20); }
    CPreviewLink *getPreview() override { return nullptr; }
    void setMainToolForm(CMainToolLink *) override { log->add("main:setMainToolForm"); }
    void setUIParam(CUIParameter *) override { log->add("main:setUIParam"); }
    void SetGolbalManager(TGolbalManager *) override { log->add("main:SetGolbalManager"); }
    void setNowSystemConfig(TkbNowSystemConfig *) override { log->add("main:setNowSystemConfig"); }
    void toInitReSourceLibPath() override { log->add("main:toInitReSourceLibPath"); }
    void toResetReSourceLibPath() override { log->add("main:toResetReSourceLibPath"); }
    void toSetSecAttri() override { log->add("main:toSetSecAttri"); }
    void toSetPageCtlPos() override { log->add("main:toSetPageCtlPos"); }
    void reloadLanguage() override { log->add("main:reloadLanguage"); }
    void ArrangeToolBar_Draw() override { log->add("main:ArrangeToolBar_Draw"); }
    void ArrangeToolBar_Common() override { log->add("main:ArrangeToolBar_Common"); }
    void ArrangeToolBar_Assistant() override { log->add("main:ArrangeToolBar_Assistant"); }

    CallLog *log;
    QWidget widget;
};

class FakeMainTool : public CMainToolLink
{
public:
    explicit FakeMainTool(CallLog *l) : log(l) { widget.resize(60, 600); }
    int ReceiveMessage(int code, int a, int b) override { log->add(msgLine("tool", code, a, b)); return 0; }
    void ReceiveMessage(RUIMSG &msg) override { log->add(QStringLiteral("tool:rec:%1").arg(msg.code)); }
    QWidget *toolWidget() override { return &widget; }
    void toPencilClick() override { log->add("tool:toPencilClick"); }
    void setBtnDown() override { log->add("tool:setBtnDown"); }
    void toSetBoardWindowICO(bool b) override { log->add(QStringLiteral("tool:ico:%1").arg(b)); }
    void toSetSecAttri(int kind, bool r) override { log->add(QStringLiteral("tool:toSetSecAttri:%1:%2").arg(kind).arg(r)); }
    void toSetParent(QWidget *, int, bool) override { log->add("tool:toSetParent"); }
    void SetGolbalManager(TGolbalManager *) override { log->add("tool:SetGolbalManager"); }
    void setNowSystemConfig(TkbNowSystemConfig *) override { log->add("tool:setNowSystemConfig"); }
    void setUIParam(CUIParameter *) override { log->add("tool:setUIParam"); }
    void setMainForm(QWidget *) override { log->add("tool:setMainForm"); }
    void setToolBarFrm(CToolFrameLink *) override { log->add("tool:setToolBarFrm"); }
    void reloadLanguage() override { log->add("tool:reloadLanguage"); }
    void sortDoubleMainTool() override { log->add("tool:sortDoubleMainTool"); }
    void sortSingleMainTool() override { log->add("tool:sortSingleMainTool"); }

    CallLog *log;
    QWidget widget;
};

class FakeToolFrame : public CToolFrameLink
{
public:
    explicit FakeToolFrame(CallLog *l) : log(l) {}
    int ReceiveMessage(int code, int a, int b) override { log->add(msgLine("frame", code, a, b)); return 0; }
    void ReceiveMessage(RUIMSG &msg) override { log->add(QStringLiteral("frame:rec:%1").arg(msg.code)); }
    QWidget *frameWidget() override { return &widget; }
    void LoadLanguage() override { log->add("frame:LoadLanguage"); }
    void setNowSystemConfig(TkbNowSystemConfig *) override { log->add("frame:setNowSystemConfig"); }
    void setUIParameter(CUIParameter *) override { log->add("frame:setUIParameter"); }

    CallLog *log;
    QWidget widget;
};

class FakePreview : public CPreviewLink
{
public:
    explicit FakePreview(CallLog *l) : log(l) {}
    int ReceiveMessage(int code, int a, int b) override { log->add(msgLine("preview", code, a, b)); return 0; }
    void ReceiveMessage(RUIMSG &msg) override
    {
        log->add(QStringLiteral("preview:rec:%1").arg(msg.code));
        // Writes that must not reach the sender.
        msg.flag = true;
        msg.text = QStringLiteral("changed");
    }
    void SetGolbalManager(TGolbalManager *) override { log->add("preview:SetGolbalManager"); }
    void SetNowPageAttri(TPageAttr *) override { log->add("preview:SetNowPageAttri"); }
    void SetPageList(TPageAttrList *) override { log->add("preview:SetPageList"); }
    void toViewPage() override { log->add("preview:toViewPage"); }
    void SetParent(QWidget *) override { log->add("preview:SetParent"); }
    void toAutoSort() override { log->add("preview:toAutoSort"); }
    void setLayOutStyle(int s) override { log->add(QStringLiteral("preview:style:%1").arg(s)); }
    int getPanelWidth() override { return 120; }

    CallLog *log;
};

class FakeHost : public CUIWindowHost
{
public:
    explicit FakeHost(CallLog *l) : log(l) {}
    int runSettings(int code, int a, int b, bool *changed) override
    {
        log->add(msgLine("settings", code, a, b));
        *changed = settingsChangesLanguage;
        return code == 13 ? settingsResult : 0;
    }
    bool figureAttriHasContent(TPageAttr *page) override
    {
        log->add(QStringLiteral("attri:has:%1").arg(page == windowPage ? "win" : "board"));
        return attriHasContent;
    }
    int runFigureAttri(TPageAttr *) override { log->add("attri:run"); return attriResult; }
    int runLinkSet(TPageAttr *) override { log->add("link:run"); return linkResult; }
    void openWindowMode() override { log->add("host:openWindowMode"); }
    void closeWindowMode(bool restore) override { log->add(QStringLiteral("host:closeWindowMode:%1").arg(restore)); }
    void setAnnotationVisible(bool v) override { log->add(QStringLiteral("host:annotationVisible:%1").arg(v)); }
    void setAnnotationMask(int t, int c) override { log->add(QStringLiteral("host:mask:%1:%2").arg(t).arg(c)); }
    void setAnnotationMouseCtlVisible(bool v) override { log->add(QStringLiteral("host:mouseCtl:%1").arg(v)); }
    bool isAnnotationMaskApplied() override { return maskApplied; }
    void activateAnnotation() override { log->add("host:activate"); }
    void forgetAnnotation(int a) override { log->add(QStringLiteral("host:forget:%1").arg(a)); }
    void reloadAnnotationLanguage() override { log->add("host:annotationLanguage"); }
    void annotationRecord(RUIMSG &msg) override { log->add(QStringLiteral("host:rec:%1").arg(msg.code)); }
    bool isPlayBackOpen() override { return playBackOpen; }
    void openPlayBack() override { log->add("host:openPlayBack"); playBackOpen = true; }
    void closePlayBack() override { log->add("host:closePlayBack"); playBackOpen = false; }
    void placePlayBackCtl() override { log->add("host:placePlayBackCtl"); }
    bool isDualPenOpen() override { return dualPenOpen; }
    void openDualPen() override { log->add("host:openDualPen"); dualPenOpen = true; }
    void closeDualPen() override { log->add("host:closeDualPen"); dualPenOpen = false; }
    int dualPenMessage(int code, int a, int b) override { log->add(msgLine("dualpen", code, a, b)); return 0; }
    void reloadSymbolLanguage() override { log->add("host:symbolLanguage"); }
    void reloadLibraryLanguage() override { log->add("host:libraryLanguage"); }

    CallLog *log;
    int settingsResult = 1;
    bool settingsChangesLanguage = false;
    bool attriHasContent = true;
    int attriResult = 1;
    int linkResult = 1;
    bool maskApplied = false;
    bool playBackOpen = false;
    bool dualPenOpen = false;
    TPageAttr *windowPage = nullptr;
};

class FakeLink : public CShellManagerLink
{
public:
    explicit FakeLink(CallLog *l) : log(l) {}
    TkbNowSystemConfig *getNowSystemConfig() override { return nullptr; }
    bool getIsWindowMode() override { return windowMode; }
    TPageAttr *getNowPageAttri() override { return windowMode ? winPage : boardPage; }
    TPageAttr *getWinPageAttri() override { return winPage; }
    QString getDBClickOpenFileName() override { return startFile; }
    bool toOpenCdfFile(const QString &p) override { log->add("link:open:" + p); return true; }
    void toAddOnUndo() override { log->add("link:toAddOnUndo"); }
    void toRepaint(int w) override { log->add(QStringLiteral("link:toRepaint:%1").arg(w)); }
    void toReSetVideoLan() override { log->add("link:toReSetVideoLan"); }
    void toOnePlayBackEnd_Doing() override { log->add("link:toOnePlayBackEnd_Doing"); }
    void toSetMainToolFrmParent(QWidget *, int, bool) override { log->add("link:toSetMainToolFrmParent"); }
    void applyStoredSettings() override { log->add("link:applyStoredSettings"); }
    bool getCanUnDo() override { return canUndo; }
    bool getCanReDo() override { return canRedo; }
    bool getCanPrePage() override { return canPre; }
    bool getCanNextPage() override { return canNext; }
    QString getZoomScale() override { return zoom; }
    int toCloseMessageDiglog() override { log->add("link:toCloseMessageDiglog"); return closeAnswer; }
    void toEndTextEdit() override { log->add("link:toEndTextEdit"); }
    void toOpenOrCloseWindowMode(bool o, bool s) override { log->add(QStringLiteral("link:windowMode:%1:%2").arg(o).arg(s)); }
    void WebSearch_CallBack(bool c) override { log->add(QStringLiteral("link:WebSearch:%1").arg(c)); }
    void Pencil_CallBack(bool s) override { log->add(QStringLiteral("link:Pencil:%1").arg(s)); }
    void Eraser_CallBack(bool s) override { log->add(QStringLiteral("link:Eraser:%1").arg(s)); toolMode = 73; }
    void AnnotationPage_CallBack() override { log->add("link:AnnotationPage"); }
    int getNowToolMode() override { return toolMode; }
    void toSetMouseCurosr() override { log->add("link:toSetMouseCurosr"); }
    void toSetFlashMaskPos(int h) override { log->add(QStringLiteral("link:flashMask:%1").arg(h)); }
    int getPageCtlPosition() override { return pageCtlPosition; }
    QString getPicturesRoot() override { return "/app/Pictures/"; }
    QString getMultimediaRoot() override { return "/app/Multimedia/"; }
    QString getTemplateRoot() override { return "/app/Template Resourse/"; }
    QString getRecentFile() override { return "/app/recent"; }
    void setFavoritesFolder(const QString &f) override { favorites = f; }
    void toFreeVars() override { log->add("link:toFreeVars"); }
    void deleteManager() override { log->add("link:deleteManager"); }
    QList<FigureContainer *> *getSelFiguresList() override { return selected; }

    CallLog *log;
    bool windowMode = false;
    TPageAttr *boardPage = reinterpret_cast<TPageAttr *>(0x100);
    TPageAttr *winPage = reinterpret_cast<TPageAttr *>(0x200);
    QString startFile;
    bool canUndo = false, canRedo = false, canPre = false, canNext = false;
    QString zoom = QStringLiteral("100%");
    int closeAnswer = 0;
    int toolMode = 1;
    int pageCtlPosition = 0;
    QString favorites;
    QList<FigureContainer *> *selected = nullptr;
};
