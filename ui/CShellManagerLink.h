#pragma once

#include <QList>
#include <QString>

class FigureContainer;
class TPageAttr;
class TkbNowSystemConfig;
class QWidget;

// What the shell's windows ask of the global manager. The shell reaches the
// manager only through this, so the windows can be driven in tests by a fake
// and the manager's header stays out of every window's build.
class CShellManagerLink
{
public:
    virtual ~CShellManagerLink() {}

    virtual TkbNowSystemConfig *getNowSystemConfig() = 0;
    virtual bool getIsWindowMode() = 0;
    virtual TPageAttr *getNowPageAttri() = 0;
    virtual TPageAttr *getWinPageAttri() = 0;
    virtual QString getDBClickOpenFileName() = 0;
    virtual bool toOpenCdfFile(const QString &path) = 0;
    virtual void toAddOnUndo() = 0;
    virtual void toRepaint(int which) = 0;
    virtual void toReSetVideoLan() = 0;
    virtual void toOnePlayBackEnd_Doing() = 0;
    virtual void toSetMainToolFrmParent(QWidget *parent, int top, bool keep) = 0;
    // Applies the stored settings to the live tool state.
    virtual void applyStoredSettings() = 0;

    virtual bool getCanUnDo() = 0;
    virtual bool getCanReDo() = 0;
    virtual bool getCanPrePage() = 0;
    virtual bool getCanNextPage() = 0;
    // The current page's zoom as "25%" … "300%".
    virtual QString getZoomScale() = 0;
    // 0 nothing to save, 2 discarded, 3 cancelled.
    virtual int toCloseMessageDiglog() = 0;
    virtual void toEndTextEdit() = 0;
    virtual void toOpenOrCloseWindowMode(bool open, bool second) = 0;
    virtual void WebSearch_CallBack(bool closing) = 0;
    virtual void Pencil_CallBack(bool showBar) = 0;
    virtual void Eraser_CallBack(bool withBar) = 0;
    virtual void AnnotationPage_CallBack() = 0;
    virtual int getNowToolMode() = 0;
    virtual void toSetMouseCurosr() = 0;
    virtual void toSetFlashMaskPos(int how) = 0;
    // 0 left-top, 1 left-bottom, 2 right-bottom, 3 right-top.
    virtual int getPageCtlPosition() = 0;
    // Library roots of the live configuration, each ending in "/".
    virtual QString getPicturesRoot() = 0;
    virtual QString getMultimediaRoot() = 0;
    virtual QString getTemplateRoot() = 0;
    virtual QString getRecentFile() = 0;
    virtual void setFavoritesFolder(const QString &folder) = 0;
    // Frees the configuration, page list and undo history.
    virtual void toFreeVars() = 0;
    // Deletes the manager itself (the main window's last act).
    virtual void deleteManager() = 0;
    // The selected objects of the current page; null when none are known.
    virtual QList<FigureContainer *> *getSelFiguresList() { return nullptr; }
};
