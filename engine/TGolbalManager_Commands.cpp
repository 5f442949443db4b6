#include "engine/TGolbalManager.h"

#include "document/TPageAttr.h"
#include "document/TPageAttrList.h"
#include "services/TkbNowSystemConfig.h"

// The command set: most slots hand the command to one menu-command object,
// which brackets the change itself; the few the manager carries out follow.

void TGolbalManager::Save_CallBack() { m_file.Save_CallBack(); }
void TGolbalManager::SaveAs_CallBack() { m_file.SaveAs_CallBack(); }
void TGolbalManager::SaveNowPage_CallBack() { m_file.SaveNowPage_CallBack(); }
void TGolbalManager::SaveAsTemplates_CallBack() { m_file.SaveAsTemplates_CallBack(); }
void TGolbalManager::SaveNowPageAsTemplates_CallBack() { m_file.SaveNowPageAsTemplates_CallBack(); }
void TGolbalManager::FileProtect_CallBack() { m_file.FileProtect_CallBack(); }

void TGolbalManager::Cut_CallBack() { m_edit.toCut(); }
void TGolbalManager::Copy_CallBack() { m_edit.toCopy(); }
void TGolbalManager::Clone_CallBack() { m_edit.toClone(); }
void TGolbalManager::DelObj_CallBack() { m_edit.toDelete(); }
void TGolbalManager::SelAll_CallBack() { m_edit.toSelAll(); }
void TGolbalManager::ClearPage_CallBack() { m_edit.toClearPage(); }

void TGolbalManager::FirstPage_CallBack() { m_view.FirstPage_CallBack(); }
void TGolbalManager::PrePage_CallBack() { m_view.PrePage_CallBack(); }
void TGolbalManager::NextPage_CallBack() { m_view.NextPage_CallBack(); }
void TGolbalManager::LastPage_CallBack() { m_view.LastPage_CallBack(); }
void TGolbalManager::ReturnPage_CallBack() { m_view.ReturnPage_CallBack(); }
void TGolbalManager::MovePage_CallBack() { m_view.MovePage_CallBack(); }
void TGolbalManager::ResourcePanel_CallBack() { m_view.ResourcePanel_CallBack(); }
void TGolbalManager::AnmtRuPanel_CallBack() { m_view.AnmtRuPanel_CallBack(); }
void TGolbalManager::CommonToolBar_CallBack() { m_view.CommonToolBar_CallBack(); }
void TGolbalManager::AssisToolBar_CallBack() { m_view.AssisToolBar_CallBack(); }
void TGolbalManager::DrawTool_CallBack() { m_view.DrawTool_CallBack(); }
void TGolbalManager::EnlargePage_CallBack() { m_view.EnlargePage_CallBack(); }
void TGolbalManager::NarrowPage_CallBack() { m_view.NarrowPage_CallBack(); }
void TGolbalManager::RestorePage_CallBack() { m_view.RestorePage_CallBack(); }
void TGolbalManager::ForPage_CallBack() { m_view.ForPage_CallBack(); }
void TGolbalManager::FullScreenShow_CallBack() { m_view.FullScreenShow_CallBack(); }

void TGolbalManager::SendToFront_CallBack() { m_format.toSendToFront(); }
void TGolbalManager::SendToBack_CallBack() { m_format.toSendToBack(); }
void TGolbalManager::UpOneLevel_CallBack() { m_format.toUpOneLevel(); }
void TGolbalManager::DownOneLevel_CallBack() { m_format.toDownOneLevel(); }
void TGolbalManager::AlignUp_CallBack() { m_format.toAlignUp(); }
void TGolbalManager::AlignDown_CallBack() { m_format.toAlignDown(); }
void TGolbalManager::AlignLeft_CallBack() { m_format.toAlignLeft(); }
void TGolbalManager::AlignRight_CallBack() { m_format.toAlignRight(); }
void TGolbalManager::AlignCenter_CallBack() { m_format.toAlignCenter(); }
void TGolbalManager::AutoLayout_CallBack() { m_format.toAutoLayout(); }
void TGolbalManager::SpecifyLayout_CallBack() { m_format.toSpecifyLayout(); }
void TGolbalManager::HTurn_CallBack() { m_format.toHTurn(); }
void TGolbalManager::VTurn_CallBack() { m_format.toVTurn(); }
void TGolbalManager::Lock_CallBack() { m_format.toLock(); }
void TGolbalManager::UnLock_CallBack() { m_format.toUnLock(); }
void TGolbalManager::Combination_CallBack() { m_format.toCombination(); }
void TGolbalManager::UnCombination_CallBack() { m_format.toUnCombination(); }
void TGolbalManager::ShowCenterPoint_CallBack() { m_format.toShowCenterPoint(); }
void TGolbalManager::HideCenterPoint_CallBack() { m_format.toHideCenterPoint(); }
void TGolbalManager::SetObjToBackGround_CallBack() { m_format.SetObjToBackGround_CallBack(); }
void TGolbalManager::SetHinkURL_CallBack() { m_format.toSetHinkURL(); }
void TGolbalManager::CancelHinkURL_CallBack() { m_format.toCancelHinkURL(); }

void TGolbalManager::OneRightClick_CallBack() { m_draw.OneRightClick_CallBack(); }
void TGolbalManager::Line_CallBack() { m_draw.Line_CallBack(); }
void TGolbalManager::Function_CallBack() { m_draw.Function_CallBack(); }
void TGolbalManager::LinesCurve_CallBack() { m_draw.LinesCurve_CallBack(); }
void TGolbalManager::Pie_CallBack() { m_draw.Pie_CallBack(); }
void TGolbalManager::Bar_CallBack() { m_draw.Bar_CallBack(); }
void TGolbalManager::Table_CallBack() { m_draw.Table_CallBack(); }
void TGolbalManager::Text_CallBack() { m_draw.Text_CallBack(); }
void TGolbalManager::Fill_CallBack() { m_draw.Fill_CallBack(); }
void TGolbalManager::Shape_CallBack() { m_draw.Shape_CallBack(); }
void TGolbalManager::Arrow_CallBack() { m_draw.Arrow_CallBack(); }
void TGolbalManager::Ellipse_CallBack() { m_draw.Ellipse_CallBack(); }
void TGolbalManager::RadiusCirle_CallBack() { m_draw.RadiusCirle_CallBack(); }
void TGolbalManager::RegularTriangle_CallBack() { m_draw.RegularTriangle_CallBack(); }
void TGolbalManager::RightAngledTriangle_CallBack() { m_draw.RightAngledTriangle_CallBack(); }
void TGolbalManager::Parallelogram_CallBack() { m_draw.Parallelogram_CallBack(); }
void TGolbalManager::Dimond_CallBack() { m_draw.Dimond_CallBack(); }
void TGolbalManager::Rectangle_CallBack() { m_draw.Rectangle_CallBack(); }
void TGolbalManager::Trapezoid_CallBack() { m_draw.Trapezoid_CallBack(); }
void TGolbalManager::RightAngledTrapezoid_CallBack() { m_draw.RightAngledTrapezoid_CallBack(); }
void TGolbalManager::Pentagon_CallBack() { m_draw.Pentagon_CallBack(); }
void TGolbalManager::Hexagon_CallBack() { m_draw.Hexagon_CallBack(); }
void TGolbalManager::FivePointedStar_CallBack() { m_draw.FivePointedStar_CallBack(); }
void TGolbalManager::Arc_CallBack() { m_draw.Arc_CallBack(); }
void TGolbalManager::Fan_CallBack() { m_draw.Fan_CallBack(); }
void TGolbalManager::CustomPolygon_CallBack() { m_draw.CustomPolygon_CallBack(); }
void TGolbalManager::Cuboid_CallBack() { m_draw.Cuboid_CallBack(); }
void TGolbalManager::Tetrahedron_CallBack() { m_draw.Tetrahedron_CallBack(); }
void TGolbalManager::Cylindrical_CallBack() { m_draw.Cylindrical_CallBack(); }
void TGolbalManager::Ellipsoid_CallBack() { m_draw.Ellipsoid_CallBack(); }
void TGolbalManager::TriangleCylinder_CallBack() { m_draw.TriangleCylinder_CallBack(); }
void TGolbalManager::ConeTriangle_CallBack() { m_draw.ConeTriangle_CallBack(); }
void TGolbalManager::Lengtai_CallBack() { m_draw.Lengtai_CallBack(); }
void TGolbalManager::Dihedral_CallBack() { m_draw.Dihedral_CallBack(); }
void TGolbalManager::SmallRoundEraser_CallBack() { m_draw.SmallRoundEraser_CallBack(); }
void TGolbalManager::MiddleRoundEraser_CallBack() { m_draw.MiddleRoundEraser_CallBack(); }
void TGolbalManager::LargeRoundEraser_CallBack() { m_draw.LargeRoundEraser_CallBack(); }
void TGolbalManager::SmallSquareEraser_CallBack() { m_draw.SmallSquareEraser_CallBack(); }
void TGolbalManager::MiddleSquareEraser_CallBack() { m_draw.MiddleSquareEraser_CallBack(); }
void TGolbalManager::LargeSquareEraser_CallBack() { m_draw.LargeSquareEraser_CallBack(); }
void TGolbalManager::ObjectEraser_CallBack() { m_draw.ObjectEraser_CallBack(); }
void TGolbalManager::CircleEraser_CallBack() { m_draw.CircleEraser_CallBack(); }
void TGolbalManager::RectEraser_CallBack() { m_draw.RectEraser_CallBack(); }
void TGolbalManager::EraserAll_CallBack() { m_draw.EraserAll_CallBack(); }

void TGolbalManager::About_CallBack() { m_help.showAboutFrm(); }
void TGolbalManager::Help_CallBack() { m_help.runHelpText(); }
void TGolbalManager::PlayAnmt_CallBack() { m_play.PlayAnmt_CallBack(); }
void TGolbalManager::PlayCurrentAnmt_CallBack() { m_play.PlayCurrentAnmt_CallBack(); }
void TGolbalManager::AnmtPlaySetting_CallBack() { m_play.AnmtPlaySetting_CallBack(); }
void TGolbalManager::CreateMeeting_CallBack() { m_meeting.CreateMeeting_CallBack(); }
void TGolbalManager::ParticipateMeeting_CallBack() { m_meeting.ParticipateMeeting_CallBack(); }
void TGolbalManager::ExitMeeting_CallBack() { m_meeting.ExitMeeting_CallBack(); }

void TGolbalManager::Paste_CallBack()
{
    m_edit.toPaste(m_config ? m_config->pastePos : QPointF());
}

void TGolbalManager::ScalePage_CallBack(int scale)
{
    m_view.ScalePage_CallBack(scale);
}

void TGolbalManager::cut_PageCallBack()
{
    m_page.pageCutCallBack();
}

void TGolbalManager::copy_PageCallBack()
{
    m_page.pageCopyCallBack();
}

void TGolbalManager::paste_PageCallBack()
{
    TPageAttr *before = m_nowPage;
    m_page.pagePasteCallBack();
    m_nowPage = m_page.getNowPageAttri();
    SetMenuCallBackConfig();
    if (before && before != m_nowPage)
        toHidePageMedia(before);
}

void TGolbalManager::ScreenCapture_CallBack()
{
    sendUI(3, 8, 75);
}

void TGolbalManager::SpecialTools_CallBack()
{
    sendUI(3, 8, 80);
}

void TGolbalManager::Record_CallBack()
{
    // Kind 79 keeps the tool in use; only the recording bar is shown.
    if (m_config)
        m_config->LoadKindActionIndex(79);
    sendUI(3, 8, 79);
}

void TGolbalManager::LabelTool_CallBack()
{
    m_tool.toDoChangeStart(true, true, true, true);
    if (m_config)
        m_config->LoadKindActionIndex(19);
    sendUI(3, 8, 19);
    m_tool.toDoChangeEnd(true, true, true, false);
}

void TGolbalManager::OnePlayBackFinished_CallBack()
{
    sendUI(0, 83);
}

void TGolbalManager::InsertPicture_CallBack() { m_insert.InsertPicture_CallBack(); }
void TGolbalManager::InsertFlash_CallBack() { m_insert.InsertFlash_CallBack(); }
void TGolbalManager::InsertVideo_CallBack() { m_insert.InsertVideo_CallBack(); }
void TGolbalManager::InsertBackground_CallBack() { m_insert.InsertBackground_CallBack(); }
void TGolbalManager::CancelBackground_CallBack() { m_insert.CancelBackground_CallBack(); }
void TGolbalManager::InsertClipboard_CallBack() { m_insert.InsertClipboard_CallBack(); }
void TGolbalManager::ObjectAttribute_CallBack() { m_insert.ObjectAttribute_CallBack(); }
void TGolbalManager::PageNumber_CallBack() { m_insert.PageNumber_CallBack(); }

void TGolbalManager::NewPage_CallBack()
{
    // Only the page itself, without the re-wiring of BlankPage_CallBack.
    m_insert.BlankPage_CallBack();
}

void TGolbalManager::BlankPage_CallBack()
{
    TPageAttr *before = m_nowPage;
    m_insert.BlankPage_CallBack();
    m_nowPage = m_insert.getNowPageAttri();
    SetMenuCallBackConfig();
    // The insert command refreshed the windows while the board still held the
    // page it left: the zoom label would keep that page's scale.
    sendUI(1, 49);
    if (before && before != m_nowPage)
        toHidePageMedia(before);
    if (getIsWindowMode() && m_winPaintBox)
        m_winPaintBox->PaintRegion1(0, 0, m_winPaintBox->width(), m_winPaintBox->height());
    else
        repaintBoard();
}

void TGolbalManager::ScreenKeyBoard_CallBack() { m_tool.ScreenKeyBoard_CallBack(); }
void TGolbalManager::Calculator_CallBack() { m_tool.Calculator_CallBack(); }
void TGolbalManager::DefineTool_CallBack() { m_tool.DefineTool_CallBack(); }
void TGolbalManager::CaptureInsertNowPage_CallBack() { m_tool.CaptureInsertNowPage_CallBack(); }
void TGolbalManager::CaptureInsertNextPage_CallBack() { m_tool.CaptureInsertNextPage_CallBack(); }
void TGolbalManager::Dimension_CallBack() { m_tool.Dimension_CallBack(); }
void TGolbalManager::AngleDimension_CallBack() { m_tool.AngleDimension_CallBack(); }
void TGolbalManager::Compass_CallBack() { m_tool.Compass_CallBack(); }
void TGolbalManager::Ruler_CallBack() { m_tool.Ruler_CallBack(); }
void TGolbalManager::Protractor_CallBack() { m_tool.Protractor_CallBack(); }
void TGolbalManager::RightTriangle45_CallBack() { m_tool.RightTriangle45_CallBack(); }
void TGolbalManager::RihgtTriangle30_CallBack() { m_tool.RihgtTriangle30_CallBack(); }
void TGolbalManager::Clock_CallBack() { m_tool.Clock_CallBack(); }
void TGolbalManager::Subtitles_CallBack() { m_tool.Subtitles_CallBack(); }
void TGolbalManager::NetMeeting_CallBack() { m_tool.NetMeeting_CallBack(); }
void TGolbalManager::ConversionTool_CallBack() { m_tool.ConversionTool_CallBack(); }
void TGolbalManager::Handwriting_CallBack() { m_tool.Handwriting_CallBack(); }
void TGolbalManager::HandWrite_CallBack() { m_tool.Handwriting_CallBack(); }
void TGolbalManager::Magnifier_CallBack() { m_tool.showPixelTool(); }
void TGolbalManager::RandomNumberTool_CallBack() { m_tool.showRandom(); }
void TGolbalManager::CurtainLeftRight_CallBack() { m_tool.showHPullScreen(); }
void TGolbalManager::CurtainUpDown_CallBack() { m_tool.showVPullScreen(); }
void TGolbalManager::CurtainSides_CallBack() { m_tool.showAPullScreen(); }
void TGolbalManager::SystemSettings_CallBack() { m_tool.showsystem(); }
void TGolbalManager::FullCapture_CallBack() { m_tool.fullCapture(); }
void TGolbalManager::RectCapture_CallBack() { m_tool.rectCapture(); }
void TGolbalManager::CustomCapture_CallBack() { m_tool.customCapture(); }
void TGolbalManager::ScrenArrow_CallBack() { m_tool.showArrow(); }
void TGolbalManager::BlackScreen_CallBack() { m_tool.showBlank(); }
void TGolbalManager::Highlights_CallBack() { m_tool.showOutScreen(); }
void TGolbalManager::Spotlight_CallBack() { m_tool.showSpotLight(); }
