/*
 * Adapts a TGolbalManager to the CShellManagerLink interface that the shell's windows call. Most
 * methods forward straight to the manager; a few read or write fields of its current
 * TkbNowSystemConfig, or ask the board's page for its zoom. Callers obtain the link from
 * createGolbalManagerLink. Once deleteManager has run, the link holds no manager and its
 * forwarding methods must not be called.
 */
#include <QWidget>

#include "ui/CGolbalManagerLink.h"
#include "ui/CShellManagerLink.h"

#include "document/TPageAttr.h"
#include "engine/Globals.h"
#include "engine/TGolbalManager.h"
#include "services/TkbNowSystemConfig.h"

// The shell's windows reach the manager through this view of it, so that
// they can be driven by a fake in their own tests.
class GolbalManagerLink : public CShellManagerLink
{
public:
    explicit GolbalManagerLink(TGolbalManager *manager) : m(manager) {}

    TkbNowSystemConfig *getNowSystemConfig() override { return m->getNowSystemConfig(); }
    bool getIsWindowMode() override { return m->getIsWindowMode(); }
    TPageAttr *getNowPageAttri() override { return m->getNowPageAttri(); }
    TPageAttr *getWinPageAttri() override { return m->getWinPageAttri(); }
    QString getDBClickOpenFileName() override { return m->getDBClickOpenFileName(); }
    bool toOpenCdfFile(const QString &path) override { return m->toOpenCdfFile(path); }
    void toAddOnUndo() override { m->toAddOnUndo(); }
    void toRepaint(int which) override { m->toRepaint(which); }
    void toReSetVideoLan() override { m->toReSetVideoLan(); }
    void toOnePlayBackEnd_Doing() override { m->toOnePlayBackEnd_Doing(); }
    void toSetMainToolFrmParent(QWidget *parent, int top, bool keep) override
    {
        m->toSetMainToolFrmParent(parent, top, keep);
    }
    void applyStoredSettings() override { m->applyStoredSettings(); }
    bool getCanUnDo() override { return m->getCanUnDo(); }
    bool getCanReDo() override { return m->getCanReDo(); }
    bool getCanPrePage() override { return m->getCanPrePage(); }
    bool getCanNextPage() override { return m->getCanNextPage(); }
    QString getZoomScale() override
    {
        // The zoom comes from the board's page, not from getNowPageAttri; with no board page the
        // text falls back to 100%.
        TPageAttr *page = m->getBoardPageAttri();
        return page ? page->getZoomScale() : QStringLiteral("100%");
    }
    int toCloseMessageDiglog() override { return m->toCloseMessageDiglog(); }
    void toEndTextEdit() override { m->toEndTextEdit(); }
    void toOpenOrCloseWindowMode(bool open, bool second) override
    {
        m->toOpenOrCloseWindowMode(open, second);
    }
    void WebSearch_CallBack(bool closing) override { m->WebSearch_CallBack(closing); }
    void Pencil_CallBack(bool showBar) override { m->Pencil_CallBack(showBar); }
    void Eraser_CallBack(bool withBar) override { m->Eraser_CallBack(withBar); }
    void AnnotationPage_CallBack() override { m->AnnotationPage_CallBack(); }
    int getNowToolMode() override
    {
        // Without a config the mode reads as 0.
        return m->getNowSystemConfig() ? m->getNowSystemConfig()->nowMode : 0;
    }
    void toSetMouseCurosr() override { m->toSetMouseCurosr(); }
    void toSetFlashMaskPos(int how) override { m->toSetFlashMaskPos(how); }
    int getPageCtlPosition() override
    {
        // The fallback here is 1, not 0 as for the tool mode.
        return m->getNowSystemConfig() ? m->getNowSystemConfig()->playBackPosition : 1;
    }
    QString getPicturesRoot() override { return m->getNowSystemConfig()->picturesPath; }
    QString getMultimediaRoot() override { return m->getNowSystemConfig()->multimediaPath; }
    QString getTemplateRoot() override { return m->getNowSystemConfig()->templatePath; }
    QString getRecentFile() override { return m->getNowSystemConfig()->recentFilePath; }
    void setFavoritesFolder(const QString &folder) override
    {
        // Changes the manager's live config object in place, so whoever reads favoritePath from it
        // next gets the new folder.
        m->getNowSystemConfig()->favoritePath = folder;
    }
    void toFreeVars() override { m->toFreeVars(); }
    QList<FigureContainer *> *getSelFiguresList() override { return m->getSelFiguresList(); }
    void deleteManager() override
    {
        // Cleared only if the global points at this manager, so a different one installed there
        // stays. It happens before the delete, so that code run by the destructor finds null
        // there, not an object being destroyed.
        if (gServiceManager == m)
            gServiceManager = nullptr;
        delete m;
        // A second call then deletes null, which does nothing.
        m = nullptr;
    }

private:
    // Not freed when the link is destroyed; only deleteManager ends its life.
    TGolbalManager *m;
};

CShellManagerLink *createGolbalManagerLink(TGolbalManager *manager)
{
    // A null manager gives a null link, so the caller must check the result, which it also owns.
    return manager ? new GolbalManagerLink(manager) : nullptr;
}
