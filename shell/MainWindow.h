#pragma once

#include "ui/CMainWindowLink.h"

#include <QMainWindow>
#include <QDialog>
#include <QPointer>

#include "ui/CWebSearchLink.h"

namespace Ui {
class MainWindow;
}

class QActionGroup;
class QFrame;
class QGridLayout;
class QScrollArea;
class QToolBar;
class QDialog;

class QAction;
class CShellManagerLink;
struct MenuEnableRules;
class CAnmtAttri;
class CAnmtPlayThread;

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
    // The folder the picture library shows ("" for none).
    QString libraryPictureFolder() const;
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
    // Icons of the resource tabs for the side the panel is on.
    void toSetReSourceICON();
    void toShowOrHidePosPaintbox();
    void toSetShowHidePosPaintboxBtnPos();
    void toChangeFullScreen(int mode);
    // Web search: the panel in the resource tabs (made on first use), the
    // floating panel, and web addresses from document links.
    CWebSearchLink *ensureWebSearch();
    void toCreateWebSearchFrm();
    void giveHandOver(CWebSearchLink *panel);
    void toOpenLinkWeb(const QString &url);
    CWebSearchLink *embeddedWebSearch() const { return webSearch; }
    CWebSearchLink *floatingWebSearch() const { return webSearchFrm; }
    // On minimising: notes whether the menus must be rebuilt on restore.
    void toMinShowSetMenu();
    // Gives every selected object a copy of `record` as its only animation.
    void toSetOneAnmt(CAnmtAttri *record);
    // Reveal-animation preview of the current page on the main canvas.
    void toPlayAnmt();
    void toEndAnmt();
    CAnmtPlayThread *anmtPlayThread() const;
    // Sets on the action of the live configuration's current tool.
    void setBtnDown();
    // Rebuild one tool bar from the settings file (MainWindow_ToolBars.cpp).
    void ArrangeToolBar_Draw() override;
    void ArrangeToolBar_Common() override;
    void ArrangeToolBar_Assistant() override;
    void setDrawTool(int id);
    void setUsualTool(int id);
    void setAssistantTool(int id);
    // Object name of the action of tool-bar id `id` in bar 1 (assistant),
    // 2 (drawing) or 3 (common); "" when the id names nothing in that bar.
    static QString toolBarActionName(int bar, int id);
    // Object names of the actions a tool bar shows, in order.
    QStringList toolBarActionNames(int bar) const;
    // Object name of the tool action for a (mode, kind) pair; "" for none.
    static QString toolActionName(int mode, int kind);
    // The animation effect code of the effect list's item (0 for none).
    static int anmtEffectForItem(int index);

    // Widths of the splitter's panes in the current side's order.
    QList<int> splitterSizes() const;
    // The width list last given to the splitter (it scales a list whose sum
    // differs from its own width).
    QList<int> lastSplitterList() const { return lastList; }
    // The remembered widths: page view, symbols, templates, pictures, local
    // files, main canvas, annotation canvas.
    QList<int> rememberedWidths() const
    {
        return {pageViewWidth, symbolWidth, templateWidth, pictureWidth, localFileWidth,
                mainCanvasWidth, annotationWidth};
    }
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
    void on_cbbAnmtEffect_activated(int index);
    void on_btnAnmtPlay_clicked();
    void AnmtViewPlayFinished();

    // Menus and command actions (MainWindow_Menus.cpp, MainWindow_Actions.cpp).
public:
    // Sets the object entries from the rules worked out for the selection.
    void applyFigureMenuState(const MenuEnableRules &rules);
    // The rules for the current page, selection and figure clipboard.
    MenuEnableRules currentFigureRules();
    // Each menu twin (an action named after a command action plus "Menu")
    // triggers its command action, so a command runs the same from either.
    void bindMenuTwins();
public slots:
    // Page stepping, About and the tool-bar group tools, which the menus
    // and tool bars reach too.
    void on_action_PrePage_triggered();
    void on_action_NextPage_triggered();
    void on_BTN_Pre_clicked();
    void on_BTN_Next_clicked();
    void on_BTN_Play_clicked();
    void on_BTN_Set_clicked();
    void on_action_About_triggered();
    void on_action_Shape_triggered();
    void on_action_Eraser_triggered();
    void on_action_LabelTool_triggered();
    void on_action_AlignCenter_triggered();
    void on_action_AlignDown_triggered();
    void on_action_AlignLeft_triggered();
    void on_action_AlignRight_triggered();
    void on_action_AlignUp_triggered();
    void on_action_AnmtPlaySetting_triggered();
    void on_action_AnmtRuPanel_triggered();
    void on_action_Arc_triggered();
    void on_action_Arrow_triggered();
    void on_action_AssisToolBar_triggered();
    void on_action_AutoLayout_triggered();
    void on_action_Bar_triggered();
    void on_action_BringToFront_triggered();
    void on_action_BrushPen_triggered();
    void on_action_CircleEraser_triggered();
    void on_action_ClearPage_triggered();
    void on_action_ClickOpen_triggered();
    void on_action_Clone_triggered();
    void on_action_CloseFile_triggered();
    void on_action_Combination_triggered();
    void on_action_CommonToolBar_triggered();
    void on_action_ConeTriangle_triggered();
    void on_action_Copy_triggered();
    void on_action_CreateMeeting_triggered();
    void on_action_Cuboid_triggered();
    void on_action_CustomPolygon_triggered();
    void on_action_Cut_triggered();
    void on_action_Cylindrical_triggered();
    void on_action_DeletePage_triggered();
    void on_action_DelObj_triggered();
    void on_action_Diamond_triggered();
    void on_action_Dihedral_triggered();
    void on_action_DoubleClick_triggered();
    void on_action_DownOneLevel_triggered();
    void on_action_DrawToolBar_triggered();
    void on_action_Ellipse_triggered();
    void on_action_Ellipsoid_triggered();
    void on_action_EnlargePage_triggered();
    void on_action_EraserAll_triggered();
    void on_action_ExitMeeting_triggered();
    void on_action_Fan_triggered();
    void on_action_FileProtect_triggered();
    void on_action_Fill_triggered();
    void on_action_FirstPage_triggered();
    void on_action_FivePointedStar_triggered();
    void on_action_FormulaEditor_triggered();
    void on_action_ForPage_triggered();
    void on_action_FullScreenShow_triggered();
    void on_action_Function_triggered();
    void on_action_Help_triggered();
    void on_action_Hexagon_triggered();
    void on_action_HideCenterPoint_triggered();
    void on_action_HTurn_triggered();
    void on_action_LargeRoundEraser_triggered();
    void on_action_LargeSquareEraser_triggered();
    void on_action_LastPage_triggered();
    void on_action_Lengtai_triggered();
    void on_action_LimitClone_triggered();
    void on_action_Line_triggered();
    void on_action_LinesCurve_triggered();
    void on_action_Lock_triggered();
    void on_action_MiddleRoundEraser_triggered();
    void on_action_MiddleSquareEraser_triggered();
    void on_action_MouseLeft_triggered();
    void on_action_MouseRight_triggered();
    void on_action_MovePage_triggered();
    void on_action_NarrowPage_triggered();
    void on_action_New_triggered();
    void on_action_ObjectEraser_triggered();
    void on_action_OneRightClick_triggered();
    void on_action_Open_triggered();
    void on_action_OpenHistory01_triggered();
    void on_action_OpenHistory02_triggered();
    void on_action_OpenHistory03_triggered();
    void on_action_OpenHistory04_triggered();
    void on_action_OpenHistory05_triggered();
    void on_action_OpenHistory06_triggered();
    void on_action_OpenHistory07_triggered();
    void on_action_OpenHistory08_triggered();
    void on_action_OpenHistory09_triggered();
    void on_action_OpenHistory10_triggered();
    void on_action_Parallelogram_triggered();
    void on_action_ParticipateMeeting_triggered();
    void on_action_Paste_triggered();
    void on_action_Pen_triggered();
    void on_action_Pencil_triggered();
    void on_action_Pentagon_triggered();
    void on_action_Pie_triggered();
    void on_action_PlayAnmt_triggered();
    void on_action_PlayCurrentAnmt_triggered();
    void on_action_Print_triggered();
    void on_action_PrintCurrentPage_triggered();
    void on_action_PrintPreview_triggered();
    void on_action_PrintSetting_triggered();
    void on_action_Quit_triggered();
    void on_action_RadiusCircle_triggered();
    void on_action_Rectangle_triggered();
    void on_action_RectEraser_triggered();
    void on_action_ReDo_triggered();
    void on_action_RegularTriangle_triggered();
    void on_action_ResourcePanel_triggered();
    void on_action_RestorePage_triggered();
    void on_action_ReturnPage_triggered();
    void on_action_RightAngledTrapezoid_triggered();
    void on_action_RightAngledTriangle_triggered();
    void on_action_RowBrushPen_triggered();
    void on_action_RowPen_triggered();
    void on_action_Save_triggered();
    void on_action_SaveAs_triggered();
    void on_action_SaveAsTemplates_triggered();
    void on_action_SaveAuto_triggered();
    void on_action_Scale50_triggered();
    void on_action_Scale100_triggered();
    void on_action_Scale150_triggered();
    void on_action_Scale200_triggered();
    void on_action_ScreenCapture_triggered();
    void on_action_SelAll_triggered();
    void on_action_Select_triggered();
    void on_action_SendToBack_triggered();
    void on_action_SetEmail_triggered();
    void on_action_ShowCenterPoint_triggered();
    void on_action_SmallRoundEraser_triggered();
    void on_action_SmallSquareEraser_triggered();
    void on_action_SpecifyLayout_triggered();
    void on_action_Table_triggered();
    void on_action_Tetrahedron_triggered();
    void on_action_Text_triggered();
    void on_action_Trapezoid_triggered();
    void on_action_TriangleCylinder_triggered();
    void on_action_UnCombination_triggered();
    void on_action_UnDo_triggered();
    void on_action_UnLock_triggered();
    void on_action_UpOneLevel_triggered();
    void on_action_VTurn_triggered();
    // Insert and Tool commands (MainWindow_ToolActions.cpp).
    void on_action_AngleDimensions_triggered();
    void on_action_BlackScreen_triggered();
    void on_action_Calculator_triggered();
    void on_action_CancelBackground_triggered();
    void on_action_Clock_triggered();
    void on_action_Compass_triggered();
    void on_action_CurtainLeftRight_triggered();
    void on_action_CurtainSides_triggered();
    void on_action_CurtainUpDown_triggered();
    void on_action_DefineTool_triggered();
    void on_action_Dimension_triggered();
    void on_action_Handwriting_triggered();
    void on_action_Highlights_triggered();
    void on_action_InsertBackground_triggered();
    void on_action_InsertClipboard_triggered();
    void on_action_InsertFlash_triggered();
    void on_action_InsertPicture_triggered();
    void on_action_InsertVideo_triggered();
    void on_action_Magnifier_triggered();
    void on_action_NetMeeting_triggered();
    void on_action_ObjectAttribute_triggered();
    void on_action_PageNumber_triggered();
    void on_action_Protractor_triggered();
    void on_action_RandomNumberTool_triggered();
    void on_action_RightTriangle30_triggered();
    void on_action_RightTriangle45_triggered();
    void on_action_Ruler_triggered();
    void on_action_ScreenArrow_triggered();
    void on_action_ScreenKeyBoard_triggered();
    void on_action_Spotlight_triggered();
    void on_action_Subtitles_triggered();
    void on_action_SystemSettings_triggered();
    // New page and screen capture.
    void on_action_BlankPage_triggered();
    void on_action_NewPage_triggered();
    void on_action_FullCapture_triggered();
    void on_action_RectCapture_triggered();
    void on_action_CustomCapture_triggered();
    void on_action_CaptureInsertNowPage_triggered();
    void on_action_CaptureInsertNextPage_triggered();
    // Tool bars, recording and dual pen (MainWindow_ToolBars.cpp).
    void on_action_Record_triggered();
    void on_action_SpecialTools_triggered();
    void on_action_OpenDBPen_triggered();
    void on_action_startRecord_triggered();
    void on_action_pauseRecord_triggered();
    void on_action_playRecord_triggered();
    void on_action_AVI_SWF_triggered();
    void on_action_fullScreenRecord_triggered();
    void on_action_areaRecord_triggered();
    void on_action_recordSound_triggered();
    void on_action_unRecordSound_triggered();
    void on_action_High_triggered();
    void on_action_Middle_triggered();
    void on_action_Low_triggered();
    // Help > Check for updates: a fresh update dialog, not modal.
    void on_action_Update_triggered();
    void UpDate_CallBack();

public:
    // Not a slot: the object of that name is the conversion submenu, which
    // has no triggered() signal to bind it to.
    void on_action_ConversionTool_triggered();

protected:
    bool eventFilter(QObject *obj, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void InitUI();
    void appendToolBarAction(QToolBar *bar, int barNo, int id);
    void sendRecordMessage(int code, int value);
    static void checkOneOf(QAction *chosen, const QList<QAction *> &group);
    void InitPaintBox();
    void InitPageViewManage();
    void InitOther();
    void repaintMainCanvas();
    void setSplitterList(int panelWidth);
    void setSplitterSizes(const QList<int> &sizes);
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
    QPointer<CAnmtPlayThread> anmtThread;
    QPaintbox *annotationCanvas = nullptr;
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

    QPointer<QDialog> updateDialog;
    CWebSearchLink *webSearch = nullptr;
    // The resource libraries on the panel's pages; null without them.
    class CResourceLibLink *libraries = nullptr;
    CWebSearchLink *webSearchFrm = nullptr;
    QList<int> lastList;
    QString picturePath;
    QString multimediaPath;
    QString templatePath;
};
