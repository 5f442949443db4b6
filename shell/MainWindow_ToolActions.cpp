/*
 * Passes the commands of the window's menus and tool bars on to the manager, one slot for each
 * action. The slot names follow the on_object_signal pattern that Qt's connectSlotsByName looks
 * for, so an action and its slot have to be renamed together. Without a manager no command is run.
 * Where a command needs the attribute bar, toSetSecAttri is called before the manager's callback,
 * and that order is the same in all slots that use it.
 */
#include "shell/MainWindow.h"

#include "engine/TGolbalManager.h"
#include "ui/CUIMsgReceiver.h"
#include "ui_MainWindow.h"

// The Insert and Tool commands of the main window. The instruments, the
// custom-programs bar, the handwriting pad and the page background open
// their attribute bar inside this window (toSetSecAttri).

void MainWindow::on_action_AngleDimensions_triggered()
{
    // Tested before toSetSecAttri, so that the attribute bar is not opened for a command that
    // cannot run.
    if (!manager)
        return;
    toSetSecAttri();
    manager->AngleDimension_CallBack();
}

void MainWindow::on_action_BlackScreen_triggered()
{
    // No attribute bar is opened here, nor for the curtains, the spotlight and the highlights:
    // these slots go straight to the manager.
    if (!manager)
        return;
    manager->BlackScreen_CallBack();
}

void MainWindow::on_action_Calculator_triggered()
{
    if (!manager)
        return;
    manager->Calculator_CallBack();
}

void MainWindow::on_action_CancelBackground_triggered()
{
    // Unlike on_action_InsertBackground_triggered, removing the background leaves the attribute
    // bar alone.
    if (!manager)
        return;
    manager->CancelBackground_CallBack();
}

void MainWindow::on_action_Clock_triggered()
{
    if (!manager)
        return;
    manager->Clock_CallBack();
}

void MainWindow::on_action_Compass_triggered()
{
    if (!manager)
        return;
    // The protractor, the ruler and both triangles repeat this same pair of calls, so a change to
    // the order or to the bar belongs in all five slots.
    toSetSecAttri();
    manager->Compass_CallBack();
}

void MainWindow::on_action_CurtainLeftRight_triggered()
{
    if (!manager)
        return;
    manager->CurtainLeftRight_CallBack();
}

void MainWindow::on_action_CurtainSides_triggered()
{
    if (!manager)
        return;
    manager->CurtainSides_CallBack();
}

void MainWindow::on_action_CurtainUpDown_triggered()
{
    if (!manager)
        return;
    manager->CurtainUpDown_CallBack();
}

void MainWindow::on_action_DefineTool_triggered()
{
    if (!manager)
        return;
    toSetSecAttri();
    manager->DefineTool_CallBack();
}

void MainWindow::on_action_Dimension_triggered()
{
    if (!manager)
        return;
    // The only slot here that also refreshes the tool window's buttons. That window can be missing
    // while the manager exists, so it gets a test of its own after the callback.
    toSetSecAttri();
    manager->Dimension_CallBack();
    // The length label is the label tool's default: its tool-bar button
    // shows it pressed.
    if (mainTool)
        mainTool->setBtnDown();
}

void MainWindow::on_action_Handwriting_triggered()
{
    if (!manager)
        return;
    toSetSecAttri();
    manager->Handwriting_CallBack();
}

void MainWindow::on_action_Highlights_triggered()
{
    if (!manager)
        return;
    manager->Highlights_CallBack();
}

void MainWindow::on_action_InsertBackground_triggered()
{
    if (!manager)
        return;
    toSetSecAttri();
    manager->InsertBackground_CallBack();
}

void MainWindow::on_action_InsertClipboard_triggered()
{
    if (!manager)
        return;
    // Inserting from the clipboard, like inserting Flash, pictures and video, only forwards the
    // command; of the insert commands, the background alone opens the attribute bar.
    manager->InsertClipboard_CallBack();
}

void MainWindow::on_action_InsertFlash_triggered()
{
    if (!manager)
        return;
    manager->InsertFlash_CallBack();
}

void MainWindow::on_action_InsertPicture_triggered()
{
    if (!manager)
        return;
    manager->InsertPicture_CallBack();
}

void MainWindow::on_action_InsertVideo_triggered()
{
    if (!manager)
        return;
    manager->InsertVideo_CallBack();
}

void MainWindow::on_action_Magnifier_triggered()
{
    if (!manager)
        return;
    manager->Magnifier_CallBack();
}

void MainWindow::on_action_NetMeeting_triggered()
{
    if (!manager)
        return;
    manager->NetMeeting_CallBack();
}

void MainWindow::on_action_ObjectAttribute_triggered()
{
    if (!manager)
        return;
    manager->ObjectAttribute_CallBack();
}

void MainWindow::on_action_PageNumber_triggered()
{
    if (!manager)
        return;
    manager->PageNumber_CallBack();
}

void MainWindow::on_action_Protractor_triggered()
{
    if (!manager)
        return;
    toSetSecAttri();
    manager->Protractor_CallBack();
}

void MainWindow::on_action_RandomNumberTool_triggered()
{
    if (!manager)
        return;
    manager->RandomNumberTool_CallBack();
}

void MainWindow::on_action_RightTriangle30_triggered()
{
    if (!manager)
        return;
    toSetSecAttri();
    // The spelling is that of the manager's own method, so it can only be changed in both places
    // at once.
    manager->RihgtTriangle30_CallBack();
}

void MainWindow::on_action_RightTriangle45_triggered()
{
    if (!manager)
        return;
    toSetSecAttri();
    manager->RightTriangle45_CallBack();
}

void MainWindow::on_action_Ruler_triggered()
{
    if (!manager)
        return;
    toSetSecAttri();
    manager->Ruler_CallBack();
}

void MainWindow::on_action_ScreenArrow_triggered()
{
    if (!manager)
        return;
    // Here too the callback's name differs from the action's, and the call has to match the
    // manager's declaration.
    manager->ScrenArrow_CallBack();
}

void MainWindow::on_action_ScreenKeyBoard_triggered()
{
    if (!manager)
        return;
    manager->ScreenKeyBoard_CallBack();
}

void MainWindow::on_action_Spotlight_triggered()
{
    if (!manager)
        return;
    manager->Spotlight_CallBack();
}

void MainWindow::on_action_Subtitles_triggered()
{
    if (!manager)
        return;
    manager->Subtitles_CallBack();
}

void MainWindow::on_action_SystemSettings_triggered()
{
    if (!manager)
        return;
    manager->SystemSettings_CallBack();
}

void MainWindow::on_action_ConversionTool_triggered()
{
    // The conversion entry is a submenu with no command of its own.
    if (!manager)
        return;
    manager->ConversionTool_CallBack();
}
void MainWindow::on_action_BlankPage_triggered()
{
    if (manager)
        manager->BlankPage_CallBack();
}

void MainWindow::on_action_NewPage_triggered()
{
    // Runs the same callback as on_action_BlankPage_triggered, so a change to BlankPage_CallBack
    // affects both commands.
    if (manager)
        manager->BlankPage_CallBack();
}

void MainWindow::on_action_FullCapture_triggered()
{
    if (manager)
        manager->FullCapture_CallBack();
}

void MainWindow::on_action_RectCapture_triggered()
{
    if (manager)
        manager->RectCapture_CallBack();
}

void MainWindow::on_action_CustomCapture_triggered()
{
    if (manager)
        manager->CustomCapture_CallBack();
}

void MainWindow::on_action_CaptureInsertNowPage_triggered()
{
    // The two insert targets exclude one another, so choosing this one unchecks the other.
    // setChecked emits no triggered signal, so the other slot does not run and undo the choice.
    // The uncheck stands outside the manager test and happens even when there is no manager.
    if (manager)
        manager->CaptureInsertNowPage_CallBack();
    ui->action_CaptureInsertNextPage->setChecked(false);
}

void MainWindow::on_action_CaptureInsertNextPage_triggered()
{
    if (manager)
        manager->CaptureInsertNextPage_CallBack();
    // The counterpart of the slot above: whatever one slot unchecks, the other has to uncheck in
    // return, or both targets could appear chosen together.
    ui->action_CaptureInsertNowPage->setChecked(false);
}
