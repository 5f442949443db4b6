/*
 * Fills the window's three tool bars from stored lists of ids, turns the recording actions into
 * messages for gUIManage and opens the update dialog. Each Arrange method empties its bar, reads
 * the ids through CToolButtonSettings and adds them one by one, ending in appendToolBarAction. The
 * recording choices are first made exclusive by checkOneOf and then sent with code 63, while the
 * recording commands go out with code 62.
 */
#include "shell/MainWindow.h"
#include "ui_MainWindow.h"

#include "engine/Globals.h"
#include "engine/TGolbalManager.h"
#include "ui/CToolButtonSettings.h"
#include "ui/CUIManageBase.h"
#include "shell/UpdateDialog.h"

#include <QHash>
#include <QToolBar>
#include <QToolButton>

// The three tool bars are lists of ids in the settings file. The first digit
// of an id is its bar (1 assistant, 2 drawing, 3 common), the rest its place
// in that bar's repertoire.

namespace {

const QHash<int, QString> &toolBarIds()
{
    // The place is written as decimal digits behind the bar's digit, so 39 is place 9 of bar 3 and
    // 310 is place 10. The texts must equal the object names of the window's actions, since
    // appendToolBarAction looks them up by name.
    static const QHash<int, QString> ids = {
        {30, "action_New"}, {31, "action_Open"}, {32, "action_Save"}, {33, "action_NewPage"},
        {34, "action_DeletePage"}, {35, "action_Copy"}, {36, "action_Cut"}, {37, "action_Paste"},
        {38, "action_EnlargePage"}, {39, "action_NarrowPage"}, {310, "action_RestorePage"},
        {311, "action_ReturnPage"}, {312, "action_MovePage"}, {313, "action_InsertBackground"},
        {314, "action_FullScreenShow"},
        {20, "action_Select"}, {21, "action_OneRightClick"}, {22, "action_UnDo"}, {23, "action_ReDo"},
        {24, "action_Pencil"}, {25, "action_BrushPen"}, {26, "action_Pen"}, {27, "action_RowPen"},
        {28, "action_RowBrushPen"}, {29, "action_Eraser"}, {210, "action_Line"}, {211, "action_Shape"},
        {212, "action_Function"}, {213, "action_LinesCurve"}, {214, "action_Pie"}, {215, "action_Bar"},
        {216, "action_Table"}, {217, "action_Text"}, {218, "action_Fill"}, {219, "action_LabelTool"},
        {10, "action_Handwriting"}, {11, "action_Spotlight"}, {12, "action_CurtainSides"},
        {13, "action_CurtainUpDown"}, {14, "action_CurtainLeftRight"}, {15, "action_Highlights"},
        {16, "action_BlackScreen"}, {17, "action_ScreenArrow"}, {18, "action_ScreenCapture"},
        {19, "action_Record"}, {110, "action_SpecialTools"}, {111, "action_DefineTool"}};
    return ids;
}

} // namespace

QString MainWindow::toolBarActionName(int bar, int id)
{
    // Keeps an id of one bar out of another: bar 2 with id 215 gives action_Bar, bar 1 with id 215
    // gives an empty name, because "215" does not begin with "1". An id with the right digit but
    // no entry, such as 315, gives an empty name through value().
    if (id <= 0 || !QString::number(id).startsWith(QString::number(bar)))
        return QString();
    return toolBarIds().value(id);
}

void MainWindow::appendToolBarAction(QToolBar *bar, int barNo, int id)
{
    const QString name = toolBarActionName(barNo, id);
    if (name.isEmpty())
        return;
    QAction *action = findChild<QAction *>(name, Qt::FindDirectChildrenOnly);
    // An unknown id or a missing action is skipped, so a bad entry in the list costs one button
    // and not the whole bar.
    if (!action)
        return;
    // Adding an action the bar already holds would only move it, so a repeated id has to be
    // noticed here.
    if (!bar->actions().contains(action)) {
        bar->addAction(action);
        return;
    }
    // A bar shows an action once; a second place for the same id gets a
    // button of its own that runs the same action.
    auto *again = new QToolButton(bar);
    // The default action supplies icon, text and state. The icon size does not come with it, so it
    // is copied from the bar and then kept in step through the signal.
    again->setDefaultAction(action);
    again->setAutoRaise(true);
    again->setIconSize(bar->iconSize());
    connect(bar, &QToolBar::iconSizeChanged, again, &QToolButton::setIconSize);
    bar->addWidget(again);
}

void MainWindow::setAssistantTool(int id)
{
    appendToolBarAction(ui->ToolBar_Assistant, 1, id);
}

void MainWindow::setDrawTool(int id)
{
    appendToolBarAction(ui->ToolBar_Draw, 2, id);
}

void MainWindow::setUsualTool(int id)
{
    appendToolBarAction(ui->ToolBar_Common, 3, id);
}

void MainWindow::ArrangeToolBar_Draw()
{
    // Cleared first, so that arranging again replaces the buttons and does not take the old ones
    // for repeated ids. The order of the ids is the order on the bar.
    ui->ToolBar_Draw->clear();
    for (int id : CToolButtonSettings::readIds(QStringLiteral("DrawBtn"), QStringLiteral("DrawBtn")))
        setDrawTool(id);
}

void MainWindow::ArrangeToolBar_Common()
{
    ui->ToolBar_Common->clear();
    for (int id : CToolButtonSettings::readIds(QStringLiteral("UsualBtn"), QStringLiteral("usualBtn")))
        setUsualTool(id);
}

void MainWindow::ArrangeToolBar_Assistant()
{
    ui->ToolBar_Assistant->clear();
    for (int id :
         CToolButtonSettings::readIds(QStringLiteral("AssistantBtn"), QStringLiteral("assistantBtn")))
        setAssistantTool(id);
}

QStringList MainWindow::toolBarActionNames(int bar) const
{
    // Any number other than 1 or 2 means the common bar.
    QToolBar *b = bar == 1 ? ui->ToolBar_Assistant : bar == 2 ? ui->ToolBar_Draw : ui->ToolBar_Common;
    QStringList names;
    for (QAction *a : b->actions()) {
        // An ordinary action also has a QToolButton on the bar, but its default action is the
        // action itself. Only for a repeated button does it differ from a, which is then just the
        // holder of the widget, so the name is taken from the default action.
        if (auto *again = qobject_cast<QToolButton *>(b->widgetForAction(a)); again && again->defaultAction() && again->defaultAction() != a)
            names.append(again->defaultAction()->objectName());
        else
            names.append(a->objectName());
    }
    return names;
}

void MainWindow::on_action_Record_triggered()
{
    if (!manager)
        return;
    toSetSecAttri();
    manager->Record_CallBack();
}

void MainWindow::on_action_SpecialTools_triggered()
{
    if (!manager)
        return;
    toSetSecAttri();
    manager->SpecialTools_CallBack();
}

void MainWindow::on_action_OpenDBPen_triggered()
{
    if (manager)
        manager->OpenDBPenFrm();
}

void MainWindow::sendRecordMessage(int code, int value)
{
    // Without gUIManage the message is dropped, though a check mark set just before stays changed.
    if (gUIManage)
        gUIManage->ReceiveMessage(3, code, value, 0);
}

void MainWindow::on_action_startRecord_triggered() { sendRecordMessage(62, 1); }
void MainWindow::on_action_pauseRecord_triggered() { sendRecordMessage(62, 2); }
void MainWindow::on_action_playRecord_triggered() { sendRecordMessage(62, 3); }
void MainWindow::on_action_AVI_SWF_triggered() { sendRecordMessage(62, 6); }

void MainWindow::checkOneOf(QAction *chosen, const QList<QAction *> &group)
{
    // The chosen action is set as well: a click flips a checkable action before triggered arrives,
    // so clicking the current choice would otherwise leave the group with nothing checked.
    for (QAction *a : group)
        a->setChecked(a == chosen);
}

void MainWindow::on_action_fullScreenRecord_triggered()
{
    checkOneOf(ui->action_fullScreenRecord, {ui->action_fullScreenRecord, ui->action_areaRecord});
    // The values 0 to 6 sent with code 63 are the positions in the byValue list of
    // MainWindow::ReceiveMessage, so both have to be changed together.
    sendRecordMessage(63, 0);
}

void MainWindow::on_action_areaRecord_triggered()
{
    checkOneOf(ui->action_areaRecord, {ui->action_fullScreenRecord, ui->action_areaRecord});
    sendRecordMessage(63, 1);
}

void MainWindow::on_action_recordSound_triggered()
{
    checkOneOf(ui->action_recordSound, {ui->action_recordSound, ui->action_unRecordSound});
    sendRecordMessage(63, 2);
}

void MainWindow::on_action_unRecordSound_triggered()
{
    checkOneOf(ui->action_unRecordSound, {ui->action_recordSound, ui->action_unRecordSound});
    sendRecordMessage(63, 3);
}

void MainWindow::on_action_High_triggered()
{
    checkOneOf(ui->action_High, {ui->action_High, ui->action_Middle, ui->action_Low});
    sendRecordMessage(63, 4);
}

void MainWindow::on_action_Middle_triggered()
{
    checkOneOf(ui->action_Middle, {ui->action_High, ui->action_Middle, ui->action_Low});
    sendRecordMessage(63, 5);
}

void MainWindow::on_action_Low_triggered()
{
    checkOneOf(ui->action_Low, {ui->action_High, ui->action_Middle, ui->action_Low});
    sendRecordMessage(63, 6);
}

void MainWindow::on_action_Update_triggered()
{
    UpDate_CallBack();
}

void MainWindow::UpDate_CallBack()
{
    // The previous dialog goes first, so asking again starts a fresh check and does not leave two
    // dialogs open. Deleting a null pointer does nothing.
    delete updateDialog.data();
    auto *dialog = new UpdateDialog(mainCanvasWidget());
    dialog->setWindowFlags(dialog->windowFlags() | Qt::Dialog);
    updateDialog = dialog;
    // show() returns at once, so the download proceeds while the main window stays usable.
    dialog->show();
}
