/*
 * Builds the main window's panels and keeps their layout in step with tab changes, splitter drags,
 * resizing and full screen. InitUI makes the thumbnail frames and InitPaintBox the canvases; both
 * come before InitPageViewManage, which passes them to the preview manager. The splitter holds the
 * resource panel, the main canvas and the annotation pane, in an order that resourceOnLeft
 * decides. A drag stores the new widths in members, and a later tab change reads them back into
 * the splitter. The same code creates the web search panels on demand and points the resource
 * libraries at folders for the current language.
 */
#include "shell/MainWindow.h"
#include <QUrl>
#include <QScreen>
#include <QGuiApplication>
#include "engine/QPaintbox.h"
#include "ui_MainWindow.h"

#include "ui/CResourceLibLink.h"
#include "ui/CShellManagerLink.h"
#include "engine/QPaintbox.h"
#include "engine/preview/CPreviewManage.h"
#include "services/CMultiLanguage.h"
#include "services/OSInfo.h"

#include <QCursor>
#include <QFrame>
#include <QGridLayout>
#include <QListWidget>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTreeView>

// Fills one view tab with a scroll area around an empty frame and returns the area, with the frame
// and the layout handed back through the pointers. Qt's parent links own all three, so callers
// must not delete them.
static QScrollArea *makeThumbnailHost(QWidget *tab, QFrame **frame, QGridLayout **layout)
{
    auto *area = new QScrollArea(tab);
    *frame = new QFrame(tab);
    // The area takes the frame over as its child. Since widgetResizable stays off, the area never
    // resizes the frame, so the view and splitter handlers must set the frame's geometry
    // themselves.
    area->setWidget(*frame);
    // With no horizontal bar, thumbnails wider than the area could not be reached, so the frame
    // has to follow the area's width.
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->verticalScrollBar()->setAutoFillBackground(false);
    *layout = new QGridLayout(tab);
    (*layout)->addWidget(area);
    (*layout)->setContentsMargins(0, 0, 0, 0);
    (*frame)->setGeometry(0, 0, 200, 100);
    return area;
}

void MainWindow::InitUI()
{
    tableScrollArea = makeThumbnailHost(ui->tab_PageView_Table, &tableFrame, &tableLayout);
    tileScrollArea = makeThumbnailHost(ui->tab_PageView_Tile, &tileFrame, &tileLayout);

    // The resource libraries fill their pages when the program has them;
    // the pages stay empty otherwise.
    if (CResourceLibLink::factory) {
        CResourceLibLink::Pages pages;
        pages.owner = this;
        pages.symbolPage = ui->symbol_Widget;
        pages.symbolTree = ui->symbol_TreeView;
        pages.pictureTree = ui->Photo_TreeWidget;
        pages.multimediaTree = ui->Multi_TreeWidget;
        pages.pictureGrid = ui->Photo_Widget;
        pages.templateTree = ui->template_TreeWidget;
        pages.templateGrid = ui->template_Widget;
        pages.localPage = ui->tab_LocalSource;
        libraries = CResourceLibLink::factory(pages);
        // The connection is made even if the factory returned null, hence the test inside the
        // lambda.
        connect(ui->tab_SourceLibSub, &QTabWidget::currentChanged, this, [this] {
            if (libraries)
                libraries->showMultimedia(ui->tab_SourceLibSub->currentWidget() == ui->tab_MultiMedia);
        });
    }

    // This tests the object and not the factory, so a factory that returns null also leads to the
    // plain folder tree.
    if (libraries)
        return;
    // Without the libraries the local files page keeps a bare folder tree
    // above an empty file list.
    auto *split = new QSplitter(Qt::Vertical, ui->tab_LocalSource);
    auto *folders = new QTreeView(split);
    folders->setHeaderHidden(true);
    split->addWidget(folders);
    split->addWidget(new QListWidget(split));
    auto *grid = new QGridLayout(ui->tab_LocalSource);
    grid->setSpacing(6);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(split, 0, 0, 1, 1);
}

// Needs only the form. The zero-margin grids stretch each canvas over its host, so the sizes given
// by setGeometry last only until the layouts take effect.
void MainWindow::InitPaintBox()
{
    mainCanvas = new QPaintbox(ui->MainPaintBox, 0);
    mainCanvas->setGeometry(0, 0, 500, 500);
    auto *mainGrid = new QGridLayout(ui->MainPaintBox);
    mainGrid->setGeometry(QRect(0, 0, 400, 200));
    mainGrid->setContentsMargins(0, 0, 0, 0);
    mainGrid->addWidget(mainCanvas, 0, 0);

    annotationCanvas = new QPaintbox(ui->PositionPaintbox, 1);
    annotationCanvas->setGeometry(0, 0, 200, 500);
    auto *noteGrid = new QGridLayout(ui->PositionPaintbox);
    noteGrid->setContentsMargins(0, 0, 0, 0);
    noteGrid->addWidget(annotationCanvas, 0, 0);
}

QWidget *MainWindow::mainCanvasWidget() const
{
    return mainCanvas;
}

QWidget *MainWindow::annotationCanvasWidget() const
{
    return annotationCanvas;
}

// Repaints the whole paint box, from its origin to its full width and height, and does nothing
// while there is no canvas.
void MainWindow::repaintMainCanvas()
{
    if (mainCanvas)
        mainCanvas->PaintRegion1(0, 0, mainCanvas->getPaintBoxWidth(), mainCanvas->getPaintBoxHeight());
}

void MainWindow::InitPageViewManage()
{
    previewManage = new CPreviewManage(tableFrame, mainCanvas);
    // The thumbnail panel is 120 wide after construction.
    const int panelWidth = previewManage ? previewManage->getPanelWidth() : 120;
    // Only the width changes: a panel width of 120 gives a tab page 140 wide, with its height
    // kept.
    QRect g = ui->tab_PageView->geometry();
    ui->tab_PageView->setGeometry(0, 0, panelWidth + 20, g.height());
    if (previewManage)
        previewManage->setLayOutStyle(
            ui->tabWidget_View->currentWidget()->objectName() == QLatin1String("tab_PageView_Table") ? 0 : 1);
}

// Sets the starting state that the splitter methods rely on: a width for each kind of resource
// page, the panel on the left and not collapsed, and the annotation pane hidden with width 0.
void MainWindow::InitOther()
{
    setUiActionGroup();
    mainCanvasWidth = 1000;
    annotationWidth = 0;
    const bool linux = OSInfo::isLinux();
    pageViewWidth = linux ? 230 : 200;
    symbolWidth = linux ? 230 : 200;
    templateWidth = linux ? 230 : 200;
    pictureWidth = linux ? 300 : 200;
    localFileWidth = linux ? 230 : 200;
    // The page widths are filled in before this because a change of tab leads to
    // toSetReSourcePaintboxSize, which reads them.
    ui->tabResource->setCurrentIndex(0);
    ui->tab_SourceLibSub->setCurrentIndex(0);
    setSplitterSizes({pageViewWidth, mainCanvasWidth, annotationWidth});
    resourceOnLeft = true;
    resourceCollapsed = false;
    toolBarOnTop = true;
    ui->PositionPaintbox->hide();
    ui->BTN_ExitFull->hide();
}

QList<int> MainWindow::splitterSizes() const
{
    return ui->FrameSplitter->sizes();
}

// Programmatic size changes go through here so that lastList matches the last request. QSplitter
// spreads any surplus or shortage over its children, so splitterSizes can report other numbers
// than lastList holds.
void MainWindow::setSplitterSizes(const QList<int> &sizes)
{
    lastList = sizes;
    ui->FrameSplitter->setSizes(sizes);
}

// Puts the three widths in the order of the splitter's children. With a panel of 200, a canvas of
// 1000 and no annotation, the list is 200, 1000, 0 on the left side and 1000, 0, 200 on the right.
void MainWindow::setSplitterList(int panelWidth)
{
    if (resourceOnLeft)
        setSplitterSizes({panelWidth, mainCanvasWidth, annotationWidth});
    else
        setSplitterSizes({mainCanvasWidth, annotationWidth, panelWidth});
}

// Gives the open resource page its remembered width and marks the panel as expanded. A page
// without a width of its own falls through to the page view test: pageViewWidth in table view,
// otherwise the whole splitter, as the zeros leave the canvases no room.
void MainWindow::toSetReSourcePaintboxSize()
{
    const QString page = ui->tabResource->currentWidget()
                             ? ui->tabResource->currentWidget()->objectName() : QString();
    if (page == QLatin1String("tab_Char"))
        setSplitterList(symbolWidth);
    else if (page == QLatin1String("tab_Template"))
        setSplitterList(templateWidth);
    else if (page == QLatin1String("tab_SourceLib"))
        setSplitterList(pictureWidth);
    else if (page == QLatin1String("tab_LocalSource"))
        setSplitterList(localFileWidth);
    else if (ui->tabWidget_View->currentWidget()->objectName() == QLatin1String("tab_PageView_Table"))
        setSplitterList(pageViewWidth);
    else if (resourceOnLeft)
        setSplitterSizes({500, 0, 0});
    else
        setSplitterSizes({0, 0, 500});
    toSetShowHidePosPaintboxBtnPos();
    resourceCollapsed = false;
}

// Changing tabs also reopens a collapsed panel, because toSetReSourcePaintboxSize restores the
// width and clears resourceCollapsed.
void MainWindow::on_tabResource_currentChanged(int)
{
    // The web engine starts only when its panel is first shown.
    if (ui->tabResource->currentWidget() == ui->tab_WebSearch)
        ensureWebSearch();
    toSetReSourcePaintboxSize();
}

// Table and tile view share one preview manager, so a switch moves it to the other frame, sorts it
// again and then sets style 0 for the table or 1 for tiles. Table view returns to pageViewWidth,
// while tiles take the full splitter width.
void MainWindow::on_tabWidget_View_currentChanged(int)
{
    if (ui->tabWidget_View->currentWidget()->objectName() == QLatin1String("tab_PageView_Table")) {
        setSplitterList(pageViewWidth);
        if (previewManage) {
            previewManage->SetParent(tableFrame);
            previewManage->toAutoSort();
            previewManage->setLayOutStyle(0);
        }
    } else {
        if (resourceOnLeft)
            setSplitterSizes({500, 0, 0});
        else
            setSplitterSizes({0, 0, 500});
        tileFrame->setGeometry(QRect(QPoint(0, 0), tileScrollArea->size()));
        if (previewManage) {
            previewManage->SetParent(tileFrame);
            previewManage->toAutoSort();
            previewManage->setLayOutStyle(1);
        }
    }
    toSetShowHidePosPaintboxBtnPos();
}

// Runs for drags by the user; QSplitter does not emit this signal for setSizes, so collapsing the
// panel or giving it the full width leaves the remembered widths alone.
void MainWindow::on_FrameSplitter_splitterMoved(int, int index)
{
    if (index == 1) {
        tableFrame->setGeometry(0, 0, tableScrollArea->width(), tableFrame->height());
        tileFrame->setGeometry(QRect(QPoint(0, 0), tileScrollArea->size()));
        if (previewManage)
            previewManage->toAutoSort();
    }
    const QList<int> s = ui->FrameSplitter->sizes();
    // The code below reads three entries, so a shorter list must stop here.
    if (s.size() < 3)
        return;
    // Undoes the ordering of setSplitterList. With the panel on the right, sizes 700, 200, 300
    // mean a canvas of 700, an annotation pane of 200 and a panel of 300.
    const int panel = resourceOnLeft ? s[0] : s[2];
    const int main = resourceOnLeft ? s[1] : s[0];
    const int note = resourceOnLeft ? s[2] : s[1];
    const QString page = ui->tabResource->currentWidget()
                             ? ui->tabResource->currentWidget()->objectName() : QString();
    // Only the open page's width is updated. Dragging to 260 on tab_Char sets symbolWidth to 260
    // and leaves templateWidth as it was, so each page gets its own width back later. A page not
    // listed here stores nothing.
    if (page == QLatin1String("tab_PageView"))
        pageViewWidth = panel;
    else if (page == QLatin1String("tab_Char"))
        symbolWidth = panel;
    else if (page == QLatin1String("tab_Template"))
        templateWidth = panel;
    else if (page == QLatin1String("tab_SourceLib"))
        pictureWidth = panel;
    else if (page == QLatin1String("tab_LocalSource"))
        localFileWidth = panel;
    mainCanvasWidth = main;
    annotationWidth = note;
    toSetShowHidePosPaintboxBtnPos();
}

// Collapsing shrinks the panel to 45 without touching the stored page widths, so the next click
// can restore the old width from them.
void MainWindow::on_btnHideReSource_clicked()
{
    if (resourceCollapsed) {
        toSetReSourcePaintboxSize();
    } else {
        resourceCollapsed = true;
        const QList<int> s = ui->FrameSplitter->sizes();
        if (resourceOnLeft)
            setSplitterSizes({45, s[1], s[2]});
        else
            setSplitterSizes({s[0], s[1], 45});
    }
    toSetShowHidePosPaintboxBtnPos();
    repaintMainCanvas();
}

void MainWindow::on_btnReSourceTurnLefRight_clicked()
{
    if (resourceOnLeft) {
        // The flag changes before the helpers below are called, because toSetCtlsPos and
        // toSetReSourceICON choose side and pictures by it.
        resourceOnLeft = false;
        // Adding a widget that is already in the splitter moves it to the end. This makes the
        // child order match the one setSplitterList uses for the right side.
        ui->FrameSplitter->addWidget(ui->ReSourceWidget);
        ui->ReSourceWidget->show();
        ui->tabResource->setTabPosition(QTabWidget::East);
    } else {
        resourceOnLeft = true;
        ui->FrameSplitter->insertWidget(0, ui->ReSourceWidget);
        ui->ReSourceWidget->show();
        ui->tabResource->setTabPosition(QTabWidget::West);
    }
    toSetCtlsPos();
    toSetReSourceICON();
    toSetShowHidePosPaintboxBtnPos();
}

// Picture names are matched to tabs by index, so their order must follow the tab order. Index 4
// gives :/ReSource/WebSearch.png on the left and :/ReSource/WebSearch_R.png on the right. The loop
// ends at the shorter of the two lists.
void MainWindow::toSetReSourceICON()
{
    // The tab pictures face the page: mirrored while the panel is on the right.
    static const char *const names[] = {"1", "2", "3", "4", "WebSearch", "5", "Anmt"};
    const QString side = resourceOnLeft ? QString() : QStringLiteral("_R");
    for (int i = 0; i < 7 && i < ui->tabResource->count(); ++i)
        ui->tabResource->setTabIcon(
            i, QIcon(QStringLiteral(":/ReSource/") + QLatin1String(names[i]) + side + QStringLiteral(".png")));
}

void MainWindow::toSetCtlsPos()
{
    const int W = ui->centralWidget->width();
    const int H = ui->centralWidget->height();
    const QSize frame = ui->fram_ReSourceCtl->size();
    ui->FrameSplitter->setGeometry(0, 0, W, H);
    // The button frame sits 5 pixels from the panel's outer edge. In a central widget 1200 wide, a
    // frame 60 wide goes to x = 5 on the left or 1135 on the right.
    const int x = resourceOnLeft ? 5 : W - frame.width() - 5;
    ui->fram_ReSourceCtl->move(x, H - frame.height());
    // The buttons lie over the splitter, which the form builds after them:
    // without this the panel under them would take their clicks.
    ui->fram_ReSourceCtl->raise();
}

// The base class goes first. The toggle button is placed last because its position is worked out
// from the splitter geometry that toSetCtlsPos has just set.
void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    toSetCtlsPos();
    toSetShowHidePosPaintboxBtnPos();
}

void MainWindow::on_btn_ShowHidePosPaintbox_clicked()
{
    toShowOrHidePosPaintbox();
}

void MainWindow::on_action_AnnotationPage_triggered()
{
    if (link)
        link->AnnotationPage_CallBack();
    toShowOrHidePosPaintbox();
}

// Toggles the annotation pane and shares the space beside the resource panel again, while the
// panel keeps its width. With a window of 1200, a panel of 200 and handles of 5, hiding gives the
// canvas 995, since one handle remains. Showing leaves 990 after two handles: 198 for annotations
// and 792 for the canvas.
void MainWindow::toShowOrHidePosPaintbox()
{
    const int A = width() - ui->ReSourceWidget->width();
    const int h = ui->FrameSplitter->handleWidth();
    pageViewWidth = ui->ReSourceWidget->width();
    if (ui->PositionPaintbox->isVisible()) {
        annotationWidth = 0;
        mainCanvasWidth = A - h;
        setSplitterList(pageViewWidth);
        ui->PositionPaintbox->hide();
    } else {
        ui->PositionPaintbox->show();
        annotationWidth = (A - 2 * h) / 5;
        mainCanvasWidth = 4 * (A - 2 * h) / 5;
        setSplitterList(pageViewWidth);
    }
    repaintMainCanvas();
    toSetShowHidePosPaintboxBtnPos();
}

// Centres the toggle button vertically on the splitter and sets its picture and the menu check
// mark from the pane's visibility. Call it after any change of splitter sizes or visibility, as
// the button is not in a layout that would move it.
void MainWindow::toSetShowHidePosPaintboxBtnPos()
{
    QToolButton *btn = ui->btn_ShowHidePosPaintbox;
    const int w = btn->width();
    const int h = btn->height();
    const QRect split = ui->FrameSplitter->geometry();
    const int y = split.y() + split.height() / 2 - h / 2;
    int x;
    if (ui->PositionPaintbox->isVisible()) {
        btn->setIcon(QIcon(QStringLiteral(":/MainFormMenuToolBar/imgLabel1.png")));
        // setChecked does not emit triggered, so this cannot toggle the pane again through
        // on_action_AnnotationPage_triggered.
        ui->action_AnnotationPage->setChecked(true);
        x = ui->PositionPaintbox->x() + 3 - w;
    } else {
        btn->setIcon(QIcon(QStringLiteral(":/MainFormMenuToolBar/imgLabel2.png")));
        ui->action_AnnotationPage->setChecked(false);
        // right() is x + width - 1, so the added 1 puts the button flush with the canvas edge: a
        // right() of 1199 and a button 20 wide give x = 1180.
        x = ui->MainPaintBox->geometry().right() - w + 1;
    }
    btn->setGeometry(x, y, w, h);
}

// Positions 0 to 3 are top left, bottom left, bottom right and top right, each 50 pixels from the
// top or bottom edge. For a canvas of 800 by 600 and a bar of 200 by 40, position 2 gives (600,
// 510). Other values leave the bar where it is.
QPoint MainWindow::pageCtlPos(int position, const QSize &canvas, const QSize &bar, const QPoint &current)
{
    switch (position) {
    case 0:
        return QPoint(0, 50);
    case 1:
        return QPoint(0, canvas.height() - bar.height() - 50);
    case 2:
        return QPoint(canvas.width() - bar.width(), canvas.height() - bar.height() - 50);
    case 3:
        return QPoint(canvas.width() - bar.width(), 50);
    default:
        return current;
    }
}

void MainWindow::toSetPageCtlPos()
{
    QWidget *canvas = mainCanvasWidget();
    if (!canvas)
        return;
    const int position = link ? link->getPageCtlPosition() : 0;
    ui->PageControl01->move(pageCtlPos(position, canvas->size(), ui->PageControl01->size(),
                                       ui->PageControl01->pos()));
}

// Mode 0 enters full screen, mode 1 leaves it and other values do nothing. The annotation pane is
// hidden in both directions, so it does not come back on leaving.
void MainWindow::toChangeFullScreen(int mode)
{
    const QList<QWidget *> bars = {ui->menuBar, ui->ToolBar_Assistant, ui->ToolBar_Common, ui->ToolBar_Draw};
    if (mode == 0) {
        if (!isMaximized())
            showMaximized();
        // Changing window flags hides a top-level window, so both branches need setVisible(true)
        // at the end to bring it back.
        setWindowFlags(Qt::FramelessWindowHint);
        for (QWidget *w : bars)
            w->hide();
        ui->ReSourceWidget->hide();
        ui->PositionPaintbox->hide();
        ui->fram_ReSourceCtl->hide();
        ui->BTN_ExitFull->show();
        setVisible(true);
    } else if (mode == 1) {
        setWindowFlags(savedWindowFlags);
        for (QWidget *w : bars)
            w->show();
        ui->ReSourceWidget->show();
        ui->fram_ReSourceCtl->show();
        ui->PositionPaintbox->hide();
        ui->BTN_ExitFull->hide();
        setVisible(true);
    }
}

void MainWindow::on_btnFullScreen_clicked()
{
    if (mainTool)
        mainTool->setBtnDown();
    toChangeFullScreen(0);
    repaintMainCanvas();
}

void MainWindow::on_BTN_ExitFull_clicked()
{
    toChangeFullScreen(1);
}

void MainWindow::toSetPageScaleLabelText()
{
    const QString zoom = link ? link->getZoomScale() : QStringLiteral("100%");
    ui->Page_Scale->setText(langStr(QStringLiteral("frmMainHint"), QStringLiteral("ZoomScale")) + zoom);
}

QString MainWindow::libraryLanguageSuffix(int langId)
{
    if (langId == 2052)
        return QStringLiteral("Simplified");
    if (langId == 1028)
        return QStringLiteral("Traditional");
    return QStringLiteral("English");
}

// Without a link the paths keep their old values. Without libraries the paths and the favourites
// folder are still set, and only the trees are skipped.
void MainWindow::setLibraryFolders(bool atStart)
{
    if (!link)
        return;
    const QString suffix = libraryLanguageSuffix(gLanguage ? gLanguage->getLangID() : 1033);
    // The language name is joined without a separator, so a root of /lib/Pictures would give
    // /lib/PicturesEnglish. The fallback id 1033 also selects English, like any id other than 2052
    // and 1028.
    templatePath = link->getTemplateRoot() + suffix;
    picturePath = link->getPicturesRoot() + suffix;
    multimediaPath = link->getMultimediaRoot() + suffix;
    link->setFavoritesFolder(picturePath + QStringLiteral("/")
                             + langStr(QStringLiteral("ResourceTree"), QStringLiteral("favorite")));
    if (!libraries)
        return;
    // The roots go in before the trees are built or relabelled, so that either step works with the
    // new folders.
    libraries->setRoots(picturePath, multimediaPath, link->getRecentFile(), templatePath);
    if (atStart)
        libraries->initTrees();
    else
        libraries->LoadLanguage();
}

void MainWindow::toInitReSourceLibPath()
{
    setLibraryFolders(true);
}

void MainWindow::toResetReSourceLibPath()
{
    setLibraryFolders(false);
}

// True only when the photo page is open, a picture folder is chosen and the mouse is over the
// picture grid. The comparison uses screen coordinates and excludes the edges: for a grid starting
// at x = 100, a cursor at x = 100 is outside and 101 can be inside.
bool MainWindow::isInsLib()
{
    if (ui->tabResource->currentWidget() != ui->tab_SourceLib)
        return false;
    if (ui->tab_SourceLibSub->currentWidget() != ui->tab_Photo)
        return false;
    const QString currentFolder = libraryPictureFolder();
    if (currentFolder.isEmpty())
        return false;
    const QPoint p = QCursor::pos();
    const QPoint p0 = ui->Photo_Widget->mapToGlobal(QPoint(0, 0));
    const QPoint p1 = ui->Photo_Widget->mapToGlobal(QPoint(ui->Photo_Widget->width(), ui->Photo_Widget->height()));
    return p0.x() < p.x() && p.x() < p1.x() && p0.y() < p.y() && p.y() < p1.y();
}

void MainWindow::toMinShowSetMenu()
{
    if (menuRebuildPending)
        return;
    if (OSInfo::isUbuntu11_10())
        menuRebuildPending = true;
}

// Returns the docked panel, creating it on first use, or null if it cannot be had. A failed
// creation leaves webSearch null, so the next call tries again.
CWebSearchLink *MainWindow::ensureWebSearch()
{
    if (webSearch || OSInfo::isLinkat())
        return webSearch;
    webSearch = createWebSearch(ui->WG_WebSearchTop);
    if (!webSearch)
        return nullptr;
    auto *layout = new QGridLayout(ui->WG_WebSearchTop);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(webSearch->widget(), 0, 0);
    giveHandOver(webSearch);
    return webSearch;
}

void MainWindow::giveHandOver(CWebSearchLink *panel)
{
    // The callbacks can outlive the canvas, and QPointer turns null when it is deleted. The
    // pointer is copied now, so InitPaintBox must have run or the handed-over items are dropped.
    QPointer<QPaintbox> canvas(mainCanvas);
    panel->handPixmap = [canvas](const QPixmap &picture) {
        if (canvas)
            canvas->toSetDragPixmap(picture);
    };
    panel->handText = [canvas](const QString &text) {
        if (canvas)
            canvas->toSetDragString(text);
    };
}

// Opens a separate search window at the docked panel's current address. It needs the docked panel
// for that address, and does nothing while webSearchFrm is already set.
void MainWindow::toCreateWebSearchFrm()
{
    if (webSearchFrm || !ensureWebSearch())
        return;
    webSearchFrm = createWebSearch(nullptr);
    if (!webSearchFrm)
        return;
    giveHandOver(webSearchFrm);
    // Closing hands the page back to the panel in the tabs.
    QPointer<MainWindow> self(this);
    webSearchFrm->closing = [self](const QString &url) {
        if (!self)
            return;
        if (self->webSearch)
            self->webSearch->toOpenUrl(url);
        self->ReceiveMessage(79, 0, 0);
    };
    webSearchFrm->toOpenUrl(webSearch->getUrl());
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QSize desktop = screen ? screen->geometry().size() : QSize(1280, 800);
    webSearchFrm->widget()->setGeometry(CWebSearchLink::floatingGeometry(desktop));
    webSearchFrm->widget()->show();
}

void MainWindow::toOpenLinkWeb(const QString &url)
{
    if (!CWebSearchLink::isWebAddress(QUrl(url)))
        return;
    ui->tabResource->setCurrentWidget(ui->tab_WebSearch);
    // Switching tabs normally creates the panel already. This call returns that one, or creates it
    // when the tab was current beforehand and no change signal came.
    if (CWebSearchLink *panel = ensureWebSearch())
        panel->toOpenUrl(url);
}

// The result is empty when there are no libraries, which makes isInsLib answer false.
QString MainWindow::libraryPictureFolder() const
{
    // Never a null text: the board stores into the folder it names.
    const QString folder = libraries ? libraries->pictureFolder() : QString();
    return folder.isNull() ? QStringLiteral("") : folder;
}
