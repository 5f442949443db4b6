/*
 * Turns menu and tool bar actions, plus the four play-control buttons, into calls on the global
 * manager. The slots follow Qt's on_object_signal naming, which name binding matches at run time,
 * so renaming a slot or its action breaks the connection without a compile error. Each slot tests
 * manager when it fires and does nothing while it is null. The slots keep no state of their own:
 * selection, page and file stay the manager's concern, and only mainTool is told separately, after
 * the manager call, to refresh its buttons. Slots that call toSetSecAttri do so before the manager
 * callback, and that order matters.
 */
#include "shell/MainWindow.h"

#include "engine/TGolbalManager.h"
#include "engine/playback/CPlayBackMenu.h"
#include "ui/CMainWindowLink.h"
#include "ui/CUIMsgReceiver.h"

// Each command action hands its command to the global manager. Tool commands
// first anchor the secondary tool frame in this window (toSetSecAttri), so
// the tool's attribute bar opens over the board rather than beside the
// floating tool bar.

void MainWindow::on_action_AlignCenter_triggered()
{
    // manager starts as null, so an action fired before one is set is dropped silently. The same
    // test guards the other slots, which look at manager itself and not at the link that
    // setManagerLink stores.
    if (!manager)
        return;
    manager->AlignCenter_CallBack();
}

// The align slots pass no objects along and do not look at the selection. The manager has to find
// the selected figures itself, and greying out the entry is the job of applyFigureMenuState.
void MainWindow::on_action_AlignDown_triggered()
{
    if (!manager)
        return;
    manager->AlignDown_CallBack();
}

void MainWindow::on_action_AlignLeft_triggered()
{
    if (!manager)
        return;
    manager->AlignLeft_CallBack();
}

void MainWindow::on_action_AlignRight_triggered()
{
    if (!manager)
        return;
    manager->AlignRight_CallBack();
}

void MainWindow::on_action_AlignUp_triggered()
{
    if (!manager)
        return;
    manager->AlignUp_CallBack();
}

void MainWindow::on_action_AnmtPlaySetting_triggered()
{
    if (!manager)
        return;
    manager->AnmtPlaySetting_CallBack();
}

void MainWindow::on_action_AnmtRuPanel_triggered()
{
    if (!manager)
        return;
    manager->AnmtRuPanel_CallBack();
}

void MainWindow::on_action_Arc_triggered()
{
    if (!manager)
        return;
    // Keep this ahead of the callback: the callback starts the tool, and the frame must already be
    // anchored in this window when the tool's attribute bar opens. The same order holds in the
    // other slots that call toSetSecAttri.
    toSetSecAttri();
    manager->Arc_CallBack();
}

void MainWindow::on_action_Arrow_triggered()
{
    if (!manager)
        return;
    toSetSecAttri();
    manager->Arrow_CallBack();
}

void MainWindow::on_action_AssisToolBar_triggered()
{
    if (!manager)
        return;
    manager->AssisToolBar_CallBack();
}

void MainWindow::on_action_AutoLayout_triggered()
{
    if (!manager)
        return;
    manager->AutoLayout_CallBack();
}

// Goes straight to the manager without anchoring the secondary tool frame, unlike Arc or Line. The
// same is true of Pie.
void MainWindow::on_action_Bar_triggered()
{
    if (!manager)
        return;
    manager->Bar_CallBack();
}

void MainWindow::on_action_BringToFront_triggered()
{
    if (!manager)
        return;
    // The callback's name differs from the action's: BringToFront maps to SendToFront_CallBack,
    // while SendToBack keeps its own name. Take care when searching for one from the other.
    manager->SendToFront_CallBack();
}

void MainWindow::on_action_BrushPen_triggered()
{
    if (!manager)
        return;
    toSetSecAttri();
    manager->BrushPen_CallBack();
}

// The eraser variants have separate callbacks that take no shape or size argument, so adding
// another variant means adding a slot here and a callback in the manager, not a new parameter
// value.
void MainWindow::on_action_CircleEraser_triggered()
{
    if (!manager)
        return;
    toSetSecAttri();
    manager->CircleEraser_CallBack();
}

void MainWindow::on_action_ClearPage_triggered()
{
    if (!manager)
        return;
    // No confirmation is asked for here, and the result is not checked. Any prompt to the user
    // would have to come from the manager.
    manager->ClearPage_CallBack();
}

void MainWindow::on_action_ClickOpen_triggered()
{
    if (!manager)
        return;
    manager->ClickOpen_CallBack();
}

void MainWindow::on_action_Clone_triggered()
{
    if (!manager)
        return;
    manager->Clone_CallBack();
}

// Only forwards the request. The slot neither closes the window nor looks at whether the manager
// went through with it, so code added after the call must not assume that the file is closed.
void MainWindow::on_action_CloseFile_triggered()
{
    if (!manager)
        return;
    manager->CloseFile_CallBack();
}

void MainWindow::on_action_Combination_triggered()
{
    if (!manager)
        return;
    manager->Combination_CallBack();
}

void MainWindow::on_action_CommonToolBar_triggered()
{
    if (!manager)
        return;
    manager->CommonToolBar_CallBack();
}

void MainWindow::on_action_ConeTriangle_triggered()
{
    if (!manager)
        return;
    toSetSecAttri();
    manager->ConeTriangle_CallBack();
}

// The clipboard commands carry no data through this window. Copy, Cut and Paste call the manager
// without arguments, and whether an entry is enabled is worked out elsewhere, by
// currentFigureRules.
void MainWindow::on_action_Copy_triggered()
{
    if (!manager)
        return;
    manager->Copy_CallBack();
}

void MainWindow::on_action_CreateMeeting_triggered()
{
    if (!manager)
        return;
    manager->CreateMeeting_CallBack();
}

void MainWindow::on_action_Cuboid_triggered()
{
    if (!manager)
        return;
    toSetSecAttri();
    manager->Cuboid_CallBack();
}

void MainWindow::on_action_CustomPolygon_triggered()
{
    if (!manager)
        return;
    toSetSecAttri();
    manager->CustomPolygon_CallBack();
}

void MainWindow::on_action_Cut_triggered()
{
    if (!manager)
        return;
    manager->Cut_CallBack();
}

void MainWindow::on_action_Cylindrical_triggered()
{
    if (!manager)
        return;
    toSetSecAttri();
    manager->Cylindrical_CallBack();
}

void MainWindow::on_action_DeletePage_triggered()
{
    if (!manager)
        return;
    // The page to delete is not named, so the manager has to decide which one is meant.
    manager->DeletePage_CallBack();
}

void MainWindow::on_action_DelObj_triggered()
{
    if (!manager)
        return;
    manager->DelObj_CallBack();
}

void MainWindow::on_action_Diamond_triggered()
{
    if (!manager)
        return;
    toSetSecAttri();
    // The callback is spelled Dimond_CallBack, without the first "a" of the action's name. The
    // spelling has to match the manager's declaration.
    manager->Dimond_CallBack();
}

void MainWindow::on_action_Dihedral_triggered()
{
    if (!manager)
        return;
    toSetSecAttri();
    manager->Dihedral_CallBack();
}

void MainWindow::on_action_DoubleClick_triggered()
{
    if (!manager)
        return;
    manager->DoubleClick_CallBack();
}

void MainWindow::on_action_DownOneLevel_triggered()
{
    if (!manager)
        return;
    manager->DownOneLevel_CallBack();
}

void MainWindow::on_action_DrawToolBar_triggered()
{
    if (!manager)
        return;
    // Maps to DrawTool_CallBack, without the "Bar" that the matching callbacks for the assistant
    // and common tool bars have. It concerns the tool bar, not a drawing tool, so the secondary
    // frame is not anchored.
    manager->DrawTool_CallBack();
}

void MainWindow::on_action_Ellipse_triggered()
{
    if (!manager)
        return;
    toSetSecAttri();
    manager->Ellipse_CallBack();
}

void MainWindow::on_action_Ellipsoid_triggered()
{
    if (!manager)
        return;
    toSetSecAttri();
    manager->Ellipsoid_CallBack();
}

// Zooming in and out passes no factor: the step size is the manager's. The fixed scales go through
// ScalePage_CallBack instead.
void MainWindow::on_action_EnlargePage_triggered()
{
    if (!manager)
        return;
    manager->EnlargePage_CallBack();
}

void MainWindow::on_action_EraserAll_triggered()
{
    if (!manager)
        return;
    toSetSecAttri();
    manager->EraserAll_CallBack();
}

void MainWindow::on_action_ExitMeeting_triggered()
{
    if (!manager)
        return;
    manager->ExitMeeting_CallBack();
}

void MainWindow::on_action_Fan_triggered()
{
    if (!manager)
        return;
    toSetSecAttri();
    manager->Fan_CallBack();
}

void MainWindow::on_action_FileProtect_triggered()
{
    if (!manager)
        return;
    manager->FileProtect_CallBack();
}

void MainWindow::on_action_Fill_triggered()
{
    if (!manager)
        return;
    toSetSecAttri();
    manager->Fill_CallBack();
}

void MainWindow::on_action_FirstPage_triggered()
{
    if (!manager)
        return;
    // No check is made that the move is possible. The slot relies on the manager, or on the action
    // having been disabled, when the first page is already showing.
    manager->FirstPage_CallBack();
}

void MainWindow::on_action_FivePointedStar_triggered()
{
    if (!manager)
        return;
    toSetSecAttri();
    manager->FivePointedStar_CallBack();
}

void MainWindow::on_action_FormulaEditor_triggered()
{
    if (!manager)
        return;
    toSetSecAttri();
    manager->FormulaEditor_CallBack();
}

void MainWindow::on_action_ForPage_triggered()
{
    if (!manager)
        return;
    manager->ForPage_CallBack();
}

void MainWindow::on_action_FullScreenShow_triggered()
{
    if (!manager)
        return;
    manager->FullScreenShow_CallBack();
}

void MainWindow::on_action_Function_triggered()
{
    if (!manager)
        return;
    toSetSecAttri();
    manager->Function_CallBack();
}

void MainWindow::on_action_Help_triggered()
{
    if (!manager)
        return;
    manager->Help_CallBack();
}

void MainWindow::on_action_Hexagon_triggered()
{
    if (!manager)
        return;
    // The polygon tools differ only in the callback they name. A new one needs its slot declared
    // in the header, an action of the matching name, and both calls in this order.
    toSetSecAttri();
    manager->Hexagon_CallBack();
}

void MainWindow::on_action_HideCenterPoint_triggered()
{
    if (!manager)
        return;
    manager->HideCenterPoint_CallBack();
}

void MainWindow::on_action_HTurn_triggered()
{
    if (!manager)
        return;
    manager->HTurn_CallBack();
}

void MainWindow::on_action_LargeRoundEraser_triggered()
{
    if (!manager)
        return;
    toSetSecAttri();
    manager->LargeRoundEraser_CallBack();
}

void MainWindow::on_action_LargeSquareEraser_triggered()
{
    if (!manager)
        return;
    toSetSecAttri();
    manager->LargeSquareEraser_CallBack();
}

void MainWindow::on_action_LastPage_triggered()
{
    if (!manager)
        return;
    manager->LastPage_CallBack();
}

void MainWindow::on_action_Lengtai_triggered()
{
    if (!manager)
        return;
    toSetSecAttri();
    manager->Lengtai_CallBack();
}

void MainWindow::on_action_LimitClone_triggered()
{
    if (!manager)
        return;
    manager->LimitClone_CallBack();
}

void MainWindow::on_action_Line_triggered()
{
    if (!manager)
        return;
    toSetSecAttri();
    manager->Line_CallBack();
}

void MainWindow::on_action_LinesCurve_triggered()
{
    if (!manager)
        return;
    toSetSecAttri();
    manager->LinesCurve_CallBack();
}

void MainWindow::on_action_Lock_triggered()
{
    if (!manager)
        return;
    manager->Lock_CallBack();
}

void MainWindow::on_action_MiddleRoundEraser_triggered()
{
    if (!manager)
        return;
    toSetSecAttri();
    manager->MiddleRoundEraser_CallBack();
}

void MainWindow::on_action_MiddleSquareEraser_triggered()
{
    if (!manager)
        return;
    toSetSecAttri();
    manager->MiddleSquareEraser_CallBack();
}

void MainWindow::on_action_MouseLeft_triggered()
{
    if (!manager)
        return;
    manager->MouseLeft_CallBack();
}

void MainWindow::on_action_MouseRight_triggered()
{
    if (!manager)
        return;
    manager->MouseRight_CallBack();
}

void MainWindow::on_action_MovePage_triggered()
{
    if (!manager)
        return;
    manager->MovePage_CallBack();
}

void MainWindow::on_action_NarrowPage_triggered()
{
    if (!manager)
        return;
    manager->NarrowPage_CallBack();
}

void MainWindow::on_action_New_triggered()
{
    if (!manager)
        return;
    // The action is called New but the callback is NewFile_CallBack; new pages have slots of their
    // own, BlankPage and NewPage.
    manager->NewFile_CallBack();
}

void MainWindow::on_action_ObjectEraser_triggered()
{
    if (!manager)
        return;
    toSetSecAttri();
    manager->ObjectEraser_CallBack();
}

void MainWindow::on_action_OneRightClick_triggered()
{
    if (!manager)
        return;
    manager->OneRightClick_CallBack();
}

void MainWindow::on_action_Open_triggered()
{
    if (!manager)
        return;
    manager->Open_CallBack();
}

// The ten history slots pass the entry's number counted from 1, matching the two digits in the
// action's name: OpenHistory01 passes 1 and OpenHistory10 passes 10. Code that indexes a
// zero-based list with this number must subtract one.
void MainWindow::on_action_OpenHistory01_triggered()
{
    if (!manager)
        return;
    manager->OpenHistory_CallBack(1);
}

void MainWindow::on_action_OpenHistory02_triggered()
{
    if (!manager)
        return;
    manager->OpenHistory_CallBack(2);
}

void MainWindow::on_action_OpenHistory03_triggered()
{
    if (!manager)
        return;
    manager->OpenHistory_CallBack(3);
}

void MainWindow::on_action_OpenHistory04_triggered()
{
    if (!manager)
        return;
    manager->OpenHistory_CallBack(4);
}

void MainWindow::on_action_OpenHistory05_triggered()
{
    if (!manager)
        return;
    manager->OpenHistory_CallBack(5);
}

void MainWindow::on_action_OpenHistory06_triggered()
{
    if (!manager)
        return;
    manager->OpenHistory_CallBack(6);
}

void MainWindow::on_action_OpenHistory07_triggered()
{
    if (!manager)
        return;
    manager->OpenHistory_CallBack(7);
}

void MainWindow::on_action_OpenHistory08_triggered()
{
    if (!manager)
        return;
    manager->OpenHistory_CallBack(8);
}

void MainWindow::on_action_OpenHistory09_triggered()
{
    if (!manager)
        return;
    manager->OpenHistory_CallBack(9);
}

// The number is a literal in each history slot, not read from the action's text or position, so
// reordering the menu entries does not change which entry is opened. Ten is the highest number
// sent from here.
void MainWindow::on_action_OpenHistory10_triggered()
{
    if (!manager)
        return;
    manager->OpenHistory_CallBack(10);
}

void MainWindow::on_action_Parallelogram_triggered()
{
    if (!manager)
        return;
    toSetSecAttri();
    manager->Parallelogram_CallBack();
}

void MainWindow::on_action_ParticipateMeeting_triggered()
{
    if (!manager)
        return;
    manager->ParticipateMeeting_CallBack();
}

void MainWindow::on_action_Paste_triggered()
{
    if (!manager)
        return;
    manager->Paste_CallBack();
}

void MainWindow::on_action_Pen_triggered()
{
    if (!manager)
        return;
    toSetSecAttri();
    manager->Pen_CallBack();
}

void MainWindow::on_action_Pencil_triggered()
{
    if (!manager)
        return;
    toSetSecAttri();
    // Pencil and Eraser are the tools here whose callbacks take a flag, and both menu slots pass
    // true. The other tool callbacks take no argument.
    manager->Pencil_CallBack(true);
}

void MainWindow::on_action_Pentagon_triggered()
{
    if (!manager)
        return;
    toSetSecAttri();
    manager->Pentagon_CallBack();
}

void MainWindow::on_action_Pie_triggered()
{
    if (!manager)
        return;
    manager->Pie_CallBack();
}

void MainWindow::on_action_PlayAnmt_triggered()
{
    if (!manager)
        return;
    manager->PlayAnmt_CallBack();
}

void MainWindow::on_action_PlayCurrentAnmt_triggered()
{
    if (!manager)
        return;
    manager->PlayCurrentAnmt_CallBack();
}

void MainWindow::on_action_Print_triggered()
{
    if (!manager)
        return;
    manager->Print_CallBack();
}

void MainWindow::on_action_PrintCurrentPage_triggered()
{
    if (!manager)
        return;
    manager->PrintCurrentPage_CallBack();
}

void MainWindow::on_action_PrintPreview_triggered()
{
    if (!manager)
        return;
    manager->PrintPreview_CallBack();
}

void MainWindow::on_action_PrintSetting_triggered()
{
    if (!manager)
        return;
    manager->PrintSetting_CallBack();
}

void MainWindow::on_action_Quit_triggered()
{
    if (!manager)
        return;
    // The slot does not close the window itself. Without a manager, choosing Quit therefore has no
    // effect.
    manager->Quit_CallBack();
}

void MainWindow::on_action_RadiusCircle_triggered()
{
    if (!manager)
        return;
    toSetSecAttri();
    // The callback is spelled RadiusCirle_CallBack, so a search for "RadiusCircle" finds the slot
    // but not this call.
    manager->RadiusCirle_CallBack();
}

void MainWindow::on_action_Rectangle_triggered()
{
    if (!manager)
        return;
    toSetSecAttri();
    manager->Rectangle_CallBack();
}

void MainWindow::on_action_RectEraser_triggered()
{
    if (!manager)
        return;
    toSetSecAttri();
    manager->RectEraser_CallBack();
}

void MainWindow::on_action_ReDo_triggered()
{
    if (!manager)
        return;
    // ReDo and UnDo do not test whether there is a step to take. Enabling the actions is handled
    // apart from them, through toSetUndoReDoEnabled.
    manager->ReDo_CallBack();
}

void MainWindow::on_action_RegularTriangle_triggered()
{
    if (!manager)
        return;
    toSetSecAttri();
    manager->RegularTriangle_CallBack();
}

void MainWindow::on_action_ResourcePanel_triggered()
{
    if (!manager)
        return;
    manager->ResourcePanel_CallBack();
}

void MainWindow::on_action_RestorePage_triggered()
{
    if (!manager)
        return;
    manager->RestorePage_CallBack();
}

void MainWindow::on_action_ReturnPage_triggered()
{
    if (!manager)
        return;
    manager->ReturnPage_CallBack();
}

void MainWindow::on_action_RightAngledTrapezoid_triggered()
{
    if (!manager)
        return;
    toSetSecAttri();
    manager->RightAngledTrapezoid_CallBack();
}

void MainWindow::on_action_RightAngledTriangle_triggered()
{
    if (!manager)
        return;
    toSetSecAttri();
    manager->RightAngledTriangle_CallBack();
}

void MainWindow::on_action_RowBrushPen_triggered()
{
    if (!manager)
        return;
    toSetSecAttri();
    // RowBrushPen maps to RowBrush_CallBack, whereas RowPen keeps its full name.
    manager->RowBrush_CallBack();
}

void MainWindow::on_action_RowPen_triggered()
{
    if (!manager)
        return;
    toSetSecAttri();
    manager->RowPen_CallBack();
}

void MainWindow::on_action_Save_triggered()
{
    if (!manager)
        return;
    manager->Save_CallBack();
}

void MainWindow::on_action_SaveAs_triggered()
{
    if (!manager)
        return;
    manager->SaveAs_CallBack();
}

void MainWindow::on_action_SaveAsTemplates_triggered()
{
    if (!manager)
        return;
    manager->SaveAsTemplates_CallBack();
}

void MainWindow::on_action_SaveAuto_triggered()
{
    if (!manager)
        return;
    manager->SaveAuto_CallBack();
}

// The scale slots pass a position in the list of fixed scales, not a percentage: 50 is 0, 100 is
// 1, 150 is 2 and 200 is 3. Passing 50 here would not mean fifty percent.
void MainWindow::on_action_Scale50_triggered()
{
    if (!manager)
        return;
    manager->ScalePage_CallBack(0);
}

void MainWindow::on_action_Scale100_triggered()
{
    if (!manager)
        return;
    manager->ScalePage_CallBack(1);
}

void MainWindow::on_action_Scale150_triggered()
{
    if (!manager)
        return;
    manager->ScalePage_CallBack(2);
}

// Index 3 is the last of the four positions sent from this window. Inserting a scale between
// existing ones would shift the later numbers, so these literals and the manager's reading of them
// must change together.
void MainWindow::on_action_Scale200_triggered()
{
    if (!manager)
        return;
    manager->ScalePage_CallBack(3);
}

void MainWindow::on_action_ScreenCapture_triggered()
{
    if (!manager)
        return;
    // Screen capture is treated like a drawing tool here, with the frame anchored before the
    // command starts.
    toSetSecAttri();
    manager->ScreenCapture_CallBack();
}

void MainWindow::on_action_SelAll_triggered()
{
    if (!manager)
        return;
    manager->SelAll_CallBack();
}

void MainWindow::on_action_Select_triggered()
{
    if (!manager)
        return;
    // Select needs no anchoring call in this slot, unlike Pen or Shape.
    manager->Select_CallBack();
}

void MainWindow::on_action_SendToBack_triggered()
{
    if (!manager)
        return;
    manager->SendToBack_CallBack();
}

void MainWindow::on_action_SetEmail_triggered()
{
    if (!manager)
        return;
    manager->SetEmail_CallBack();
    // Runs after the callback so that the tool form sets its buttons from the state the command
    // leaves behind. mainTool is checked separately because it is supplied through setMainToolForm
    // and can still be null when manager is not.
    if (mainTool)
        mainTool->setBtnDown();
}

void MainWindow::on_action_ShowCenterPoint_triggered()
{
    if (!manager)
        return;
    manager->ShowCenterPoint_CallBack();
}

void MainWindow::on_action_SmallRoundEraser_triggered()
{
    if (!manager)
        return;
    toSetSecAttri();
    manager->SmallRoundEraser_CallBack();
}

void MainWindow::on_action_SmallSquareEraser_triggered()
{
    if (!manager)
        return;
    toSetSecAttri();
    manager->SmallSquareEraser_CallBack();
}

void MainWindow::on_action_SpecifyLayout_triggered()
{
    if (!manager)
        return;
    manager->SpecifyLayout_CallBack();
}

void MainWindow::on_action_Table_triggered()
{
    if (!manager)
        return;
    toSetSecAttri();
    manager->Table_CallBack();
}

void MainWindow::on_action_Tetrahedron_triggered()
{
    if (!manager)
        return;
    toSetSecAttri();
    manager->Tetrahedron_CallBack();
}

void MainWindow::on_action_Text_triggered()
{
    if (!manager)
        return;
    toSetSecAttri();
    manager->Text_CallBack();
}

void MainWindow::on_action_Trapezoid_triggered()
{
    if (!manager)
        return;
    toSetSecAttri();
    manager->Trapezoid_CallBack();
}

void MainWindow::on_action_TriangleCylinder_triggered()
{
    if (!manager)
        return;
    toSetSecAttri();
    manager->TriangleCylinder_CallBack();
}

void MainWindow::on_action_UnCombination_triggered()
{
    if (!manager)
        return;
    manager->UnCombination_CallBack();
}

// Like ReDo, this names no step and no page; the manager's own record decides what is undone.
void MainWindow::on_action_UnDo_triggered()
{
    if (!manager)
        return;
    manager->UnDo_CallBack();
}

void MainWindow::on_action_UnLock_triggered()
{
    if (!manager)
        return;
    manager->UnLock_CallBack();
}

void MainWindow::on_action_UpOneLevel_triggered()
{
    if (!manager)
        return;
    manager->UpOneLevel_CallBack();
}

void MainWindow::on_action_VTurn_triggered()
{
    if (!manager)
        return;
    manager->VTurn_CallBack();
}

// Shares PrePage_CallBack with the BTN_Pre button, so both step the same way. A change to page
// stepping belongs in the manager; made in only one of these slots, it would leave the button and
// the action behaving differently.
void MainWindow::on_action_PrePage_triggered()
{
    if (manager)
        manager->PrePage_CallBack();
}

void MainWindow::on_action_NextPage_triggered()
{
    if (manager)
        manager->NextPage_CallBack();
}

void MainWindow::on_BTN_Pre_clicked()
{
    if (manager)
        manager->PrePage_CallBack();
}

// The button counterpart of on_action_NextPage_triggered. It responds to clicked() rather than
// triggered(), hence a second slot with the same call.
void MainWindow::on_BTN_Next_clicked()
{
    if (manager)
        manager->NextPage_CallBack();
}

void MainWindow::on_BTN_Play_clicked()
{
    // Starts playback directly through toStartPlayBack, not through one of the callbacks used for
    // menu commands.
    if (manager)
        manager->toStartPlayBack();
}

// Builds a fresh menu at each click, so the page items reflect what the manager allows at that
// moment. The menu is a local object and is destroyed when the slot returns, so no pointer to it
// may be kept. The early return matters here because the menu is constructed with the manager
// pointer.
void MainWindow::on_BTN_Set_clicked()
{
    if (!manager)
        return;
    // Without an open playback the page items move the board itself.
    CPlayBackMenu menu(manager);
    // Stop is switched off outright since this button is used with no playback to stop.
    menu.toSetStop_Enabled(false);
    // The four page items are asked about separately, so one direction can be off while the other
    // stays on: if getCanPrePage returns false and getCanNextPage returns true, only Next can be
    // chosen of those two.
    menu.toSetFirstPage_Enabled(manager->getCanFirstPage());
    menu.toSetPrePage_Enabled(manager->getCanPrePage());
    menu.toSetNextPage_Enabled(manager->getCanNextPage());
    menu.toSetLastPage_Enabled(manager->getCanLastPage());
    // Must come last: the items need their enabled state before the user sees them.
    menu.showMenu();
}

void MainWindow::on_action_About_triggered()
{
    if (manager)
        manager->About_CallBack();
}

void MainWindow::on_action_Shape_triggered()
{
    if (!manager)
        return;
    toSetSecAttri();
    manager->Shape_CallBack();
}

void MainWindow::on_action_Eraser_triggered()
{
    if (!manager)
        return;
    // Three steps in a fixed order: anchor the frame, switch to the eraser, then let the tool form
    // update its pressed buttons. Refreshing before the switch would show the previous tool. A
    // null mainTool skips only the last step, and the eraser is still selected.
    toSetSecAttri();
    manager->Eraser_CallBack(true);
    if (mainTool)
        mainTool->setBtnDown();
}

void MainWindow::on_action_LabelTool_triggered()
{
    if (!manager)
        return;
    toSetSecAttri();
    manager->LabelTool_CallBack();
}
