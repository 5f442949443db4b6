/*
 * Carries out numbered messages for the main window and answers questions put to it, and holds its
 * event filter, its closing sequence and the animation preview. One ReceiveMessage overload acts
 * on a code with two integers; the other writes its answers back into the RUIMSG it is given.
 * Closing can be put off: closeEvent ignores the event and ties the end of the pending work to
 * close(), so the whole check runs again from the start. The preview methods share anmtThread,
 * which toPlayAnmt sets and toEndAnmt or AnmtViewPlayFinished clears.
 */
#include "shell/MainWindow.h"
#include "ui/CResourceLibLink.h"
#include "ui_MainWindow.h"

#include "ui/CShellManagerLink.h"
#include "engine/QPaintbox.h"
#include "engine/Globals.h"
#include "engine/UdpRece.h"
#include "engine/anmt/CAnmtPlayThread.h"
#include "document/CAnmtAttri.h"
#include "document/ExportRun.h"
#include "document/RenderQueue.h"
#include "document/FigureContainer.h"
#include "services/CMessageBox.h"
#include "services/CMultiLanguage.h"
#include "services/TkbNowSystemConfig.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QHostAddress>
#include <QUdpSocket>

int MainWindow::ReceiveMessage(int code, int a, int b)
{
    switch (code) {
    case 1:
        toSetUndoReDoEnabled();
        toSetFigureMenuItemsEnabled();
        // New, open, page deletion and page adds all end here: the page
        // buttons follow the page count as well as the current page.
        toSetPreNexPageEnabled();
        break;
    case 2:
        toSetFigureMenuItemsEnabled();
        break;
    case 3:
        toSetUndoReDoEnabled();
        break;
    case 15:
        ui->action_Select->setChecked(true);
        break;
    case 18:
        toSetPreNexPageEnabled();
        toSetPageScaleLabelText();
        toSetUndoReDoEnabled();
        break;
    case 19:
    case 21:
        toSetUndoReDoEnabled();
        toSetFigureMenuItemsEnabled();
        toSetPreNexPageEnabled();
        toSetPageScaleLabelText();
        break;
    case 29:
        // Set before close(), because closeEvent reads it: with a equal to 1, an answer of 3 no
        // longer keeps the window open. The question itself is still asked. Another value of a
        // resets the flag.
        forcedClose = (a == 1);
        close();
        break;
    case 34:
        ui->tabWidget_View->setCurrentIndex(0);
        break;
    case 44:
        // An object from the board was stored into the picture folder on show.
        if (libraries)
            libraries->reloadPictureGrid();
        break;
    case 49:
        toSetPageScaleLabelText();
        break;
    case 50: {
        CMessageBox box(this);
        box.warningMessageBox(langStr(QStringLiteral("MessageBox"), QStringLiteral("passWordTittle")),
                              langStr(QStringLiteral("MessageBox"), QStringLiteral("pwerror")));
        break;
    }
    case 52: {
        // With the tool window on screen the pencil goes through its own click handler. If it is
        // missing, hidden or minimised, the attribute bar is opened here and the link is called
        // directly.
        QWidget *bar = mainTool ? mainTool->toolWidget() : nullptr;
        if (bar && bar->isVisible() && !bar->isMinimized()) {
            mainTool->toPencilClick();
        } else {
            toSetSecAttri();
            if (link)
                link->Pencil_CallBack(true);
        }
        break;
    }
    case 53: {
        // The mode is read before the calls below so that a change can be noticed after them: the
        // cursor is set again only if the mode is now a different one.
        const int mode = link ? link->getNowToolMode() : 0;
        toSetSecAttri();
        if (link)
            link->Eraser_CallBack(true);
        if (mainTool)
            mainTool->setBtnDown();
        if (link && link->getNowToolMode() != mode)
            link->toSetMouseCurosr();
        break;
    }
    case 51:
        setBtnDown();
        break;
    case 61:
        if (mainTool)
            mainTool->setBtnDown();
        toChangeFullScreen(0);
        repaintMainCanvas();
        break;
    case 62: {
        const QString section = QStringLiteral("Record");
        // a is the state to show. 0 restores the start text and disables pausing; 1 and 2 both
        // enable it and differ only in its text, btnStop for 1 and btnContinue for 2. Another
        // value leaves both actions as they are.
        if (a == 0) {
            ui->action_startRecord->setText(langStr(section, QStringLiteral("btnRecord")));
            ui->action_pauseRecord->setText(langStr(section, QStringLiteral("btnStop")));
            ui->action_pauseRecord->setEnabled(false);
        } else if (a == 1 || a == 2) {
            ui->action_startRecord->setText(langStr(section, QStringLiteral("btnOver")));
            ui->action_pauseRecord->setText(
                langStr(section, a == 1 ? QStringLiteral("btnStop") : QStringLiteral("btnContinue")));
            ui->action_pauseRecord->setEnabled(true);
        }
        break;
    }
    case 63: {
        // Each inner list is a set of exclusive choices, and a is an index into byValue. With a =
        // 5, byValue gives action_Middle; only the third list contains it, so High and Low are
        // unchecked, Middle is checked, and the area and sound choices keep their state.
        // setChecked does not emit triggered, so showing a choice here does not send message 63
        // out again.
        const QList<QList<QAction *>> groups = {
            {ui->action_fullScreenRecord, ui->action_areaRecord},
            {ui->action_recordSound, ui->action_unRecordSound},
            {ui->action_High, ui->action_Middle, ui->action_Low}};
        QAction *chosen = nullptr;
        const QList<QAction *> byValue = {ui->action_fullScreenRecord, ui->action_areaRecord,
                                          ui->action_recordSound, ui->action_unRecordSound,
                                          ui->action_High, ui->action_Middle, ui->action_Low};
        // An index outside 0 to 6 leaves chosen null, and the message is dropped.
        if (a >= 0 && a < byValue.size())
            chosen = byValue.at(a);
        if (!chosen)
            break;
        for (const QList<QAction *> &group : groups) {
            if (!group.contains(chosen))
                continue;
            for (QAction *act : group)
                act->setChecked(act == chosen);
        }
        break;
    }
    case 79:
        webSearchFrm = nullptr;
        break;
    case 80:
        toEndAnmt();
        break;
    default:
        break;
    }
    return 0;
}

void MainWindow::ReceiveMessage(RUIMSG &msg)
{
    // The caller reads flag and text once the call has returned. A code not listed leaves msg
    // untouched, so the caller then finds the values it put in.
    switch (msg.code) {
    case 36:
        msg.flag = isMouseInForm();
        break;
    case 38:
        msg.flag = isMouseInMainPaintbox();
        break;
    case 39:
        msg.flag = isMouseInPosPaintbox();
        break;
    case 43:
        msg.flag = isInsLib();
        msg.text = libraryPictureFolder();
        break;
    case 45:
    case 48:
        // The empty name makes SetTitleName fall back to its hint text.
        SetTitleName(QString());
        break;
    case 46:
    case 47:
        SetTitleName(msg.text);
        break;
    case 75:
        msg.flag = isMinimized() || !isVisible();
        break;
    case 81:
        toOpenLinkWeb(msg.text);
        break;
    default:
        break;
    }
}

void MainWindow::SetTitleName(const QString &name)
{
    QString title = name;
    // The fallback is looked up under this window's object name, so renaming the window also
    // changes the language section that is read. A name such as Lesson ends up as "Lesson - "
    // followed by the translated window name.
    if (title.isEmpty())
        title = langStr(objectName(), QStringLiteral("Title_Hint"));
    title += QStringLiteral(" - ") + langStr(QStringLiteral("MainWindow"), QStringLiteral("MainWindow"));
    setWindowTitle(title);
}

// Both upper bounds are inclusive: the pixel just past the right or bottom
// edge still counts as inside.
static bool cursorWithin(QWidget *w, const QSize &bounds)
{
    // bounds is a parameter of its own because isMouseInPosPaintbox measures the position in one
    // widget against the size of another. With a width of 800, x values from 0 to 800 count as
    // inside.
    if (!w)
        return false;
    const QPoint p = w->mapFromGlobal(QCursor::pos());
    return p.x() >= 0 && p.x() <= bounds.width() && p.y() >= 0 && p.y() <= bounds.height();
}

bool MainWindow::isMouseInForm()
{
    if (isMinimized() || !isVisible())
        return false;
    return cursorWithin(this, size());
}

bool MainWindow::isMouseInMainPaintbox()
{
    if (isMinimized() || !isVisible())
        return false;
    QWidget *canvas = mainCanvasWidget();
    return canvas && cursorWithin(canvas, canvas->size());
}

bool MainWindow::isMouseInPosPaintbox()
{
    if (isMinimized())
        return false;
    // The position is taken in the annotation canvas, the size from the main canvas, so both must
    // exist: a null main canvas is caught here, a null annotation canvas in cursorWithin.
    QWidget *canvas = mainCanvasWidget();
    return canvas && cursorWithin(annotationCanvasWidget(), canvas->size());
}

bool MainWindow::eventFilter(QObject *obj, QEvent *event)
{
    // The filter only reacts to events and then hands them to the base class, so nothing is
    // swallowed here. A null canvas matches no watched object, and the other branches still work.
    QWidget *canvas = mainCanvasWidget();
    if (obj == canvas && event->type() == QEvent::Resize) {
        toSetPageCtlPos();
        repaintMainCanvas();
    } else if (obj == ui->FrameSplitter && event->type() == QEvent::Paint) {
        // This runs on each paint of the splitter, so toSetCtlsPos has to stay cheap, and anything
        // in it that repaints the splitter brings another paint event.
        toSetCtlsPos();
    } else if (obj == ui->ReSourceWidget && event->type() == QEvent::Resize) {
        ui->tabResource->setGeometry(0, 0, ui->ReSourceWidget->width(), ui->ReSourceWidget->height());
    } else if (obj == this && event->type() == QEvent::Show) {
        toSetShowHidePosPaintboxBtnPos();
    } else if (obj == this && event->type() == QEvent::WindowStateChange) {
        if (isMinimized()) {
            if (mainTool)
                mainTool->toSetBoardWindowICO(false);
            if (link)
                link->toSetFlashMaskPos(0);
        } else {
            if (mainTool)
                mainTool->toSetBoardWindowICO(true);
            if (link)
                link->toSetFlashMaskPos(1);
        }
    }
    return QMainWindow::eventFilter(obj, event);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // An export drawing the lesson on another thread is stopped first (it
    // leaves no file), and the window closes, asking as always, once it
    // has ended.
    if (ExportRun::running()) {
        event->ignore();
        ExportRun &run = ExportRun::instance();
        // Connected before askToStop, so an export that ends at once is not missed. Queued lets
        // the emitting code return before the window closes, single-shot removes the connection
        // after one use, and unique keeps repeated close attempts from adding a second one.
        connect(&run, &ExportRun::ended, this, &MainWindow::close,
                Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection | Qt::UniqueConnection));
        run.askToStop();
        return;
    }
    // A picture being read or encoded aside for an insert or a save, with
    // the board's thread waiting for it (a close from the window manager
    // still comes through): the window closes, asking as always, once the
    // insert or the save is whole.
    RenderQueue &queue = RenderQueue::instance();
    if (queue.waitingAside()) {
        event->ignore();
        connect(&queue, &RenderQueue::asideWaitEnded, this, &MainWindow::close,
                Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection | Qt::UniqueConnection));
        return;
    }
    // Without a link nobody is asked, and the 0 lets the window close. Only the answer 3 keeps it
    // open, and only when forcedClose is not set.
    const int answer = link ? link->toCloseMessageDiglog() : 0;
    if (answer == 3 && !forcedClose) {
        event->ignore();
        return;
    }
    event->accept();
    // From here on the close is settled, so the text edit is ended and the window modes are left
    // only now; doing so earlier would disturb a lesson the user decided to keep open.
    if (link) {
        link->toEndTextEdit();
        link->toOpenOrCloseWindowMode(false, false);
        link->WebSearch_CallBack(true);
    }
    // gRece is a global, so it is cleared together with the delete and does not dangle for code
    // that still runs before the program ends.
    if (gRece) {
        delete gRece;
        gRece = nullptr;
    }
    // The datagram goes to this machine only and expects no reply, so closing does not depend on
    // anyone listening on the port.
    auto *socket = new QUdpSocket;
    socket->writeDatagram(QByteArrayLiteral("#KB@Close"), QHostAddress::LocalHost, 9999);
    socket->deleteLater();
    // Other windows may still be open, in which case the end of this one alone would not end the
    // event loop.
    QCoreApplication::quit();
}

int MainWindow::anmtEffectForItem(int index)
{
    // The result is the effect number stored in the record, not the position in the list: index 2
    // gives 5. 0 stands for no effect, which is also the result for -1, an empty selection, and
    // makes the caller return.
    switch (index) {
    case 0:
        return 1; // blinds
    case 1:
        return 2; // eraser wipe
    case 2:
        return 5; // rectangle
    default:
        return 0;
    }
}

void MainWindow::on_cbbAnmtEffect_activated(int)
{
    const int effect = anmtEffectForItem(ui->cbbAnmtEffect->currentIndex());
    if (effect == 0)
        return;
    CAnmtAttri record;
    record.setPlayEffect(effect);
    record.setPlayEffectAttri(1);
    record.setAllPlayTime(1000);
    toSetOneAnmt(&record);
}

void MainWindow::on_btnAnmtPlay_clicked()
{
    toPlayAnmt();
}

void MainWindow::toPlayAnmt()
{
    // One preview is current at a time, so a request while anmtThread is set does nothing.
    if (anmtThread || !mainCanvas)
        return;
    auto *thread = new CAnmtPlayThread(mainCanvas);
    anmtThread = thread;
    // Connected before start, or a very short preview could end unnoticed and leave anmtThread
    // set, and later requests would be refused.
    connect(thread, &QThread::finished, this, &MainWindow::AnmtViewPlayFinished);
    thread->start(QThread::InheritPriority);
}

CAnmtPlayThread *MainWindow::anmtPlayThread() const
{
    return anmtThread;
}

void MainWindow::toEndAnmt()
{
    if (!anmtThread)
        return;
    // This is a request, not a wait: the thread is told to end and forgotten at once, so a new
    // preview can start while the old one winds down. The object is deleted later, in
    // AnmtViewPlayFinished.
    anmtThread->toSetMustEnd(true);
    anmtThread = nullptr;
}

void MainWindow::AnmtViewPlayFinished()
{
    // An earlier preview that was stopped ends after a newer one started:
    // only the thread that ended goes, and only it is forgotten.
    auto *thread = qobject_cast<CAnmtPlayThread *>(sender());
    // sender() is null when the method is called directly and not through a signal; there is then
    // no thread to delete.
    if (!thread)
        return;
    if (anmtThread == thread)
        anmtThread = nullptr;
    thread->deleteLater();
}

void MainWindow::toSetOneAnmt(CAnmtAttri *record)
{
    QList<FigureContainer *> *selected = link ? link->getSelFiguresList() : nullptr;
    if (!selected || !record)
        return;
    // Figures without an animation manager are passed over; the others are all given the same
    // record.
    for (FigureContainer *fc : *selected)
        if (fc && fc->getAnmtAttriManage())
            fc->getAnmtAttriManage()->toAddAnmtAttri(record);
}

QString MainWindow::toolActionName(int mode, int kind)
{
    // Modes 2 to 5 name a tool on their own, whatever the kind; mode 1 is narrowed down by kind.
    // Mode 1 with kind 4 gives action_RowPen, mode 3 gives action_Eraser. Values not listed give
    // an empty name, which setBtnDown takes as nothing to press.
    switch (mode) {
    case 2:
        return QStringLiteral("action_Select");
    case 3:
        return QStringLiteral("action_Eraser");
    case 4:
        return QStringLiteral("action_Text");
    case 5:
        return QStringLiteral("action_Fill");
    case 1:
        break;
    default:
        return QString();
    }
    switch (kind) {
    case 1: return QStringLiteral("action_Pencil");
    case 2: return QStringLiteral("action_Pen");
    case 3: return QStringLiteral("action_BrushPen");
    case 4: return QStringLiteral("action_RowPen");
    case 5: return QStringLiteral("action_RowBrushPen");
    case 7: return QStringLiteral("action_Line");
    case 10: return QStringLiteral("action_Shape");
    case 11: return QStringLiteral("action_Function");
    case 12: return QStringLiteral("action_LinesCurve");
    case 13: return QStringLiteral("action_Pie");
    case 14: return QStringLiteral("action_Bar");
    case 15: return QStringLiteral("action_Table");
    case 19: return QStringLiteral("action_LabelTool");
    default: return QString();
    }
}

void MainWindow::setBtnDown()
{
    if (!nowConfig)
        return;
    const QString name = toolActionName(nowConfig->nowMode, nowConfig->nowKind);
    if (name.isEmpty())
        return;
    // The lookup is by object name among the window's direct children, so an action renamed in the
    // form is silently no longer found. Checking it does not emit triggered, so the tool's command
    // is not run again.
    if (QAction *action = findChild<QAction *>(name, Qt::FindDirectChildrenOnly))
        action->setChecked(true);
}
