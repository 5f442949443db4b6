#pragma once

#include "shell/CMainWindowLink.h"

#include <QMainWindow>
#include <QPointer>

namespace Ui {
class MainWindow;
}

class QActionGroup;
class QFrame;
class QGridLayout;
class QScrollArea;
class CShellManagerLink;

// The board program's main window: menus, tool bars, the resource panel and
// the two canvases in one splitter, and the receiver of target-1 UI messages.
// Construction, messages and layout live in MainWindow.cpp,
// MainWindow_Messages.cpp and MainWindow_Layout.cpp.
class MainWindow : public QMainWindow, public CMainWindowLink
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    Ui::MainWindow *form() const { return ui; }

    // CUIMsgReceiver
    int ReceiveMessage(int code, int a, int b) override;
    void ReceiveMessage(RUIMSG &msg) override;

    // CMainWindowLink
    QWidget *windowWidget() override { return this; }
    QPaintbox *getMainCanvas() override { return mainCanvas; }
    QPaintbox *getAnnotationCanvas() override { return annotationCanvas; }
    CPreviewLink *getPreview() override { return previewManage; }
    void setMainToolForm(CMainToolLink *tool) override { mainTool = tool; }
    void setUIParam(CUIParameter *param) override { uiParam = param; }
    void SetGolbalManager(TGolbalManager *manager) override;
    void setNowSystemConfig(TkbNowSystemConfig *config) override { nowConfig = config; }
    void toInitReSourceLibPath() override;
    void toResetReSourceLibPath() override;
    void toSetSecAttri() override;
    void toSetPageCtlPos() override;
    void reloadLanguage() override;

    // The manager as this window reaches it (tests hand in a fake). Not owned
    // unless it was made by SetGolbalManager.
    void setManagerLink(CShellManagerLink *link);
    CShellManagerLink *managerLink() const { return link; }

    void SetTitleName(const QString &name);
    bool isMouseInForm();
    bool isMouseInMainPaintbox();
    bool isMouseInPosPaintbox();
    bool isInsLib();
    bool isForcedClose() const { return forcedClose; }

    void toSetUndoReDoEnabled();
    void toSetPreNexPageEnabled();
    void toSetFigureMenuItemsEnabled();
    void toSetPageScaleLabelText();
    void MacSetSystemMenu();
    void toSetNotVisibled();
    void setUiActionGroup();

    void toSetReSourcePaintboxSize();
    void toSetCtlsPos();
    void toShowOrHidePosPaintbox();
    void toSetShowHidePosPaintboxBtnPos();
    void toChangeFullScreen(int mode);

    // Widths of the splitter's panes in the current side's order.
    QList<int> splitterSizes() const;
    QWidget *mainCanvasWidget() const;
    QWidget *annotationCanvasWidget() const;
    bool isResourceOnLeft() const { return resourceOnLeft; }
    bool isResourceCollapsed() const { return resourceCollapsed; }
    QString pictureFolder() const { return picturePath; }
    QString multimediaFolder() const { return multimediaPath; }
    QString templateFolder() const { return templatePath; }

    // "Simplified", "Traditional" or "English": the library folders' suffix.
    static QString libraryLanguageSuffix(int langId);
    // Where the page control bar goes on a canvas of size `canvas` for the
    // corner code (0 left-top … 3 right-top); `current` for other codes.
    static QPoint pageCtlPos(int position, const QSize &canvas, const QSize &bar, const QPoint &current);

public slots:
    void on_tabResource_currentChanged(int index);
    void on_tabWidget_View_currentChanged(int index);
    void on_FrameSplitter_splitterMoved(int pos, int index);
    void on_btnHideReSource_clicked();
    void on_btnReSourceTurnLefRight_clicked();
    void on_btn_ShowHidePosPaintbox_clicked();
    void on_action_AnnotationPage_triggered();
    void on_btnFullScreen_clicked();
    void on_BTN_ExitFull_clicked();
    void on_btnToolBarTopBottom_clicked();

protected:
    bool eventFilter(QObject *obj, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void InitUI();
    void InitPaintBox();
    void InitPageViewManage();
    void InitOther();
    void repaintMainCanvas();
    void setSplitterList(int panelWidth);
    void setLibraryFolders(bool atStart);
    QString langStr(const QString &section, const QString &key) const;

    Ui::MainWindow *ui = nullptr;
    TGolbalManager *manager = nullptr;
    CShellManagerLink *link = nullptr;
    CShellManagerLink *ownedLink = nullptr;
    CMainToolLink *mainTool = nullptr;
    CUIParameter *uiParam = nullptr;
    TkbNowSystemConfig *nowConfig = nullptr;

    QPaintbox *mainCanvas = nullptr;
    QPaintbox *annotationCanvas = nullptr;
    // Stand-ins while the engine provides no canvases.
    QWidget *plainMainCanvas = nullptr;
    QWidget *plainAnnotationCanvas = nullptr;
    CPreviewLink *previewManage = nullptr;

    QScrollArea *tableScrollArea = nullptr;
    QFrame *tableFrame = nullptr;
    QGridLayout *tableLayout = nullptr;
    QScrollArea *tileScrollArea = nullptr;
    QFrame *tileFrame = nullptr;
    QGridLayout *tileLayout = nullptr;
    QActionGroup *toolActionGroup = nullptr;

    int pageViewWidth = 200;
    int symbolWidth = 200;
    int templateWidth = 200;
    int pictureWidth = 200;
    int localFileWidth = 200;
    int mainCanvasWidth = 1000;
    int annotationWidth = 0;
    bool resourceOnLeft = true;
    bool resourceCollapsed = false;
    bool toolBarOnTop = true;
    bool forcedClose = false;
    bool menuRebuildPending = false;
    Qt::WindowFlags savedWindowFlags;

    QString picturePath;
    QString multimediaPath;
    QString templatePath;
};
