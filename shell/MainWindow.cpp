#include "shell/MainWindow.h"
#include "engine/anmt/CAnmtPlayThread.h"
#include "ui_MainWindow.h"
#include "ui/CResourceLibLink.h"

#include "engine/QPaintbox.h"
#include "ui/CGolbalManagerLink.h"
#include "ui/CShellManagerLink.h"
#include "shell/MainWindowFactory.h"
#include "ui/CUIParameter.h"
#include "services/CMultiLanguage.h"
#include "services/OSInfo.h"

#include <QActionGroup>
#include <QFrame>
#include <QGridLayout>
#include <QScrollArea>

CMainWindowLink *createMainWindow()
{
    return new MainWindow(nullptr);
}

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent), ui(new Ui::MainWindow)
{
    ui->setupUi(this);
    InitUI();
    InitPaintBox();
    InitPageViewManage();
    InitOther();
    ui->action_Update->setEnabled(true);
    setAttribute(Qt::WA_DeleteOnClose);
    ArrangeToolBar_Assistant();
    ArrangeToolBar_Common();
    ArrangeToolBar_Draw();

    toSetNotVisibled();
    QWidget *canvas = mainCanvasWidget();
    ui->PageControl01->setParent(canvas);
    ui->PageControl01->show();
    savedWindowFlags = windowFlags();
    // Up and Down turn the page in full screen too, where the menu bar that
    // holds them is hidden and a hidden menu's shortcuts do not fire.
    addActions({ui->action_PrePage, ui->action_NextPage});
    ui->Page_Scale->setParent(canvas);
    ui->Page_Scale->setGeometry(11, 11, 180, 21);
    ui->Page_Scale->show();

    canvas->installEventFilter(this);
    ui->FrameSplitter->installEventFilter(this);
    ui->ReSourceWidget->installEventFilter(this);
    installEventFilter(this);
    ui->tabResource->installEventFilter(this);
    ui->lblOpenWebFrm->installEventFilter(this);

    if (gLanguage)
        gLanguage->LoadLanguage(this, objectName());
    MacSetSystemMenu();
    menuRebuildPending = false;

    // The reveal-animation page stays everywhere: it is the only way to
    // give objects their effects and to preview them.
    if (OSInfo::isLinkat()) {
        ui->tabResource->removeTab(4);
        ui->tabResource->removeTab(5);
    }
    SetTitleName(QString());
}

MainWindow::~MainWindow()
{
    // A running preview ends before the canvas it shows on goes.
    delete anmtPlayThread();
    if (link)
        link->toFreeVars();
    if (gLanguage)
        gLanguage->toDeleteTempDir();
    if (mainTool && mainTool->toolWidget())
        mainTool->toolWidget()->close();

    // The thumbnail cells live on the page-view frames deleted below.
    delete previewManage;
    previewManage = nullptr;
    delete mainCanvas;
    delete annotationCanvas;
    mainCanvas = nullptr;
    annotationCanvas = nullptr;
    delete toolActionGroup;
    delete tableFrame;
    delete tableScrollArea;
    delete tableLayout;
    delete tileFrame;
    delete tileScrollArea;
    delete tileLayout;

    // The picture library writes its recent-use list as it goes.
    delete libraries;
    libraries = nullptr;

    CShellManagerLink *last = link;
    link = nullptr;
    if (last)
        last->deleteManager();
    delete ownedLink;
    delete ui;
}

void MainWindow::setManagerLink(CShellManagerLink *l)
{
    link = l;
}

void MainWindow::SetGolbalManager(TGolbalManager *m)
{
    manager = m;
    mainCanvas->setServicManager(m);
    annotationCanvas->setServicManager(m);
    if (!link && m) {
        ownedLink = createGolbalManagerLink(m);
        link = ownedLink;
    }
}

QString MainWindow::langStr(const QString &section, const QString &key) const
{
    return gLanguage ? gLanguage->getLangStr(section, key, QStringLiteral("???"))
                     : QStringLiteral("???");
}

void MainWindow::reloadLanguage()
{
    if (gLanguage)
        gLanguage->LoadLanguage(this, objectName());
    MacSetSystemMenu();
}

void MainWindow::MacSetSystemMenu()
{
    // macOS files the settings entry under the application menu by this
    // fixed text. Elsewhere the entry keeps its language text: a teacher
    // reading Chinese menus should not meet one English word among them.
#ifdef Q_OS_MACOS
    ui->action_SystemSettings->setText(QStringLiteral("Config"));
#endif
}

void MainWindow::setUiActionGroup()
{
    toolActionGroup = new QActionGroup(this);
    const QList<QAction *> tools = {
        ui->action_Select, ui->action_Pencil, ui->action_BrushPen, ui->action_Pen,
        ui->action_RowPen, ui->action_RowBrushPen, ui->action_Eraser, ui->action_Line,
        ui->action_Shape, ui->action_Function, ui->action_LinesCurve, ui->action_Pie,
        ui->action_Bar, ui->action_Table, ui->action_Text, ui->action_FormulaEditor,
        ui->action_Fill, ui->action_LabelTool};
    for (QAction *a : tools)
        toolActionGroup->addAction(a);
    ui->action_Pencil->setChecked(true);
    bindMenuTwins();
}

void MainWindow::toSetNotVisibled()
{
    ui->action_LimitClone->setVisible(false);
    delete ui->menuTR;
    ui->menuTR = nullptr;
    delete ui->Shape3D_Menu;
    ui->Shape3D_Menu = nullptr;
    for (QAction *a : {ui->action_BrushPen, ui->action_Function, ui->action_FormulaEditor,
                       ui->action_Handwriting, ui->action_MouseLeft, ui->action_MouseRight,
                       ui->action_ClickOpen, ui->action_DoubleClick, ui->action_PrintPreview,
                       ui->action_Print, ui->action_PrintCurrentPage, ui->action_PrintSetting,
                       ui->action_SetEmail, ui->action_InsertClipboard, ui->action_Arrow,
                       ui->action_ReturnPage})
        a->setVisible(false);
    delete ui->menu_Scale;
    ui->menu_Scale = nullptr;
    delete ui->LayoutMenu;
    ui->LayoutMenu = nullptr;
    for (QAction *a : {ui->action_InsertAnnotation, ui->action_MakeBackground, ui->action_PageNumber})
        a->setVisible(false);
    ui->BTN_Pause->hide();
}

void MainWindow::toSetUndoReDoEnabled()
{
    const bool undo = link && link->getCanUnDo();
    const bool redo = link && link->getCanReDo();
    ui->action_UnDo->setEnabled(undo);
    ui->action_UnDoMenu->setEnabled(undo);
    ui->action_ReDo->setEnabled(redo);
    ui->action_ReDoMenu->setEnabled(redo);
}

void MainWindow::toSetPreNexPageEnabled()
{
    const bool pre = link && link->getCanPrePage();
    const bool next = link && link->getCanNextPage();
    ui->action_PrePage->setEnabled(pre);
    ui->BTN_Pre->setEnabled(pre);
    ui->action_NextPage->setEnabled(next);
    ui->BTN_Next->setEnabled(next);
}

void MainWindow::toSetSecAttri()
{
    if (!uiParam)
        return;
    // The board container's corner in this window: the canvas sits in
    // MainPaintBox, which sits in the splitter, which sits in the central widget.
    QPoint anchor(0, 0);
    QWidget *w = mainCanvasWidget() ? mainCanvasWidget()->parentWidget() : nullptr;
    for (int i = 0; i < 3 && w; ++i, w = w->parentWidget())
        anchor += w->pos();
    uiParam->orientation = 0;
    uiParam->anchorPos = anchor;
    uiParam->parentWidget = this;
    uiParam->followMainTool = false;
}

void MainWindow::on_btnToolBarTopBottom_clicked()
{
    toolBarOnTop = !toolBarOnTop;
    const Qt::ToolBarArea area = toolBarOnTop ? Qt::TopToolBarArea : Qt::BottomToolBarArea;
    addToolBar(area, ui->ToolBar_Common);
    addToolBar(area, ui->ToolBar_Assistant);
    addToolBarBreak(area);
    addToolBar(area, ui->ToolBar_Draw);
}
