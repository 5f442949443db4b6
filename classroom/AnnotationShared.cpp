/*
 * Runs the life cycle of an annotation page laid over the desktop, from taking the still to
 * freeing the canvas. A page from newPage goes through bind, which points the canvas, its actions
 * and the manager at the same objects; discard later undoes this through release and deletes them.
 * The manager's single undo store is shared with the board, so it is restarted whenever the page
 * changes hands or is cleared. Most functions accept a null manager and then skip the
 * registration.
 */
#include "classroom/AnnotationShared.h"

#include "classroom/DesktopGrab.h"
#include "classroom/ScreenToolTexts.h"
#include "document/TPageAttr.h"
#include "engine/CUnDoReDo.h"
#include "engine/Globals.h"
#include "engine/QPaintbox.h"
#include "engine/TAcionCategory.h"
#include "engine/TGolbalManager.h"
#include "services/TkbNowSystemConfig.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QToolButton>

namespace AnnotationShared {

std::function<QImage()> takeStill;

QImage desktopStill(TGolbalManager *manager)
{
    if (takeStill)
        return takeStill();
    if (manager)
        manager->toSetFrmVisibleWhenCatchScreen(false);
    QElapsedTimer wait;
    wait.start();
    // Events are pumped for 200 ms so that the hiding takes effect on screen before the grab.
    // Other slots can therefore run inside this call.
    while (wait.elapsed() < 200)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const QImage shot = DesktopGrab::grab();
    if (manager)
        manager->toSetFrmVisibleWhenCatchScreen(true);
    return shot;
}

TPageAttr *newPage(TGolbalManager *manager)
{
    TkbNowSystemConfig *config = manager ? manager->getNowSystemConfig() : nullptr;
    return config ? new TPageAttr(config->getPageAttriBackColor(), config->getPageAttriBackPicPath())
                  : new TPageAttr(QColor(Qt::white));
}

namespace {
void seedUndo(TGolbalManager *manager, TPageAttr *page)
{
    if (CUnDoReDo *undo = manager ? manager->getUnDoReDo() : nullptr) {
        undo->toStartPage(page->getFCList());
        manager->toSetPageListNeedSave(true);
    }
}
} // namespace

void bind(TGolbalManager *manager, QPaintbox *canvas, TPageAttr *page)
{
    // Canvas and page must not be null here; only the manager and the canvas's actions are
    // checked.
    seedUndo(manager, page);
    canvas->setPageAttri(page);
    canvas->setServicManager(manager);
    if (TAcionCategory *actions = canvas->getAcionCategory()) {
        actions->SetUIManage(gUIManage);
        actions->SetPageAttri(page);
        actions->SetUnDoReDo(manager ? manager->getUnDoReDo() : nullptr);
        actions->SetNowSystemConfig(manager ? manager->getNowSystemConfig() : nullptr);
    }
    if (manager) {
        manager->SetWinModePaintBox(canvas);
        manager->SetWinModeAttri(page);
    }
}

void release(TGolbalManager *manager)
{
    if (!manager)
        return;
    // The manager's pointers are dropped first, because discard deletes both objects right after
    // this returns.
    manager->SetWinModePaintBox(nullptr);
    manager->SetWinModeAttri(nullptr);
    if (CUnDoReDo *undo = manager->getUnDoReDo()) {
        undo->ClearAllUnDoReDo();
        // Without a board page the store simply stays empty.
        if (TPageAttr *board = manager->getBoardPageAttri()) {
            undo->toStartPage(board);
            manager->toSetPageListNeedSave(true);
        }
    }
}

void leave(TGolbalManager *manager, QWidget *window)
{
    // The floating main tool bar may sit inside the window's canvas. It is
    // handed back while it is still visible: a hidden bar is not moved, and
    // it would then go with the window.
    if (manager)
        manager->toSetMainToolFrmParent(nullptr, window->y(), true);
    window->hide();
    if (manager)
        manager->toOpenOrCloseWindowMode(false, false);
}

void discard(TGolbalManager *manager, QPaintbox *&canvas, TPageAttr *&page)
{
    // With both pointers already null, release is skipped; a repeated call would otherwise wipe
    // the undo history the board has built up since.
    if (canvas || page)
        release(manager);
    delete canvas;
    canvas = nullptr;
    delete page;
    page = nullptr;
}

void endEdits(QPaintbox *canvas)
{
    if (!canvas)
        return;
    canvas->toEndTextEdit();
    if (TAcionCategory *actions = canvas->getAcionCategory())
        actions->toEndElasticLineDraw();
}

void clearInk(TGolbalManager *manager, QPaintbox *canvas, TPageAttr *page)
{
    // Edits are ended while the figures still exist, and the undo store is seeded only after the
    // page is emptied, so undo starts from the cleared page.
    endEdits(canvas);
    page->CleanFigures();
    seedUndo(manager, page);
    canvas->PaintRegion1(0, 0, canvas->width(), canvas->height());
}

QWidget *makePanel(QWidget *parent, const std::function<void()> &save, const std::function<void()> &clear,
                   const std::function<void()> &close)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("WindowModeCtls"));
    panel->resize(80, 30);
    const QString section = QStringLiteral("CWindowMode");
    // The name doubles as object name and tooltip key. Buttons are 25 wide but placed 23 apart, so
    // neighbours overlap by 2 pixels and the last ends at 71 of the panel's 80.
    auto button = [&](const char *name, const char *picture, int x, const std::function<void()> &act) {
        auto *b = new QToolButton(panel);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(x, 2, 25, 25);
        b->setAutoRaise(true);
        b->setIcon(QIcon(QStringLiteral(":/WindowMode/%1.png").arg(QLatin1String(picture))));
        b->setIconSize(QSize(25, 25));
        b->setCursor(Qt::PointingHandCursor);
        b->setToolTip(ScreenToolTexts::text(section, QLatin1String(name)));
        // The callback is captured by copy, since the reference passed in need not outlive
        // makePanel. With the panel as context, the connection ends when the panel is destroyed.
        QObject::connect(b, &QToolButton::clicked, panel, [act] { act(); });
    };
    button("btn_Save", "Save", 0, save);
    button("btn_Clear", "Clear", 23, clear);
    button("btn_Close", "Close", 46, close);
    return panel;
}

} // namespace AnnotationShared

// Calls the derived window's Close handler before accepting, so the event is accepted whatever the
// handler did.
void AnnotationWindow::closeEvent(QCloseEvent *event)
{
    on_btn_Close_clicked();
    event->accept();
}
