#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QUrl>

#include "engine/QPaintbox.h"
#include "engine/commands/CDrawMenuCallBack.h"
#include "engine/commands/CEditMenuCallBack.h"
#include "engine/commands/CFileMenuCallBack.h"
#include "engine/commands/CFormatMenuCallBack.h"
#include "engine/commands/CHelpMenuCallBack.h"
#include "engine/commands/CInsertMenuCallBack.h"
#include "engine/commands/CPageMenuCallBack.h"
#include "engine/commands/CPlayMenuCallBack.h"
#include "engine/commands/CToolMenuCallBack.h"
#include "engine/commands/CVideoMeetingMenuCallBack.h"
#include "engine/commands/CViewMenuCallBack.h"

class TAcionCategory;
class QPaintbox;
class TPageAttrList;
class TPageAttr;
class TkbNowSystemConfig;
class CUnDoReDo;
class CUIManageBase;
class FigureContainer;
class CFillAttributeClass;
class QWidget;

// The one service object of the program (gServiceManager): it owns the open
// document, the live tool configuration, the undo store and the menu-command
// objects, and is the single door through which windows, tool bars and the
// board-service link reach the document.
class TGolbalManager : public QObject
{
    Q_OBJECT
public:
    explicit TGolbalManager(const QString &startFile = QString());
    ~TGolbalManager() override;

    // Wiring.
    void SetUIManager(CUIManageBase *ui);
    CUIManageBase *getUIManager() const { return m_uiManage; }
    void toInit();
    void SetMenuCallBackConfig();
    void setFigureList(QList<FigureContainer *> *all, QList<FigureContainer *> *selected);
    void setbAllUIIsCreate(bool created) { m_bAllUIIsCreate = created; }
    bool getbAllUIIsCreate() const { return m_bAllUIIsCreate; }
    QString getDBClickOpenFileName() const { return m_startFile; }
    void toSetDBClickOpenFileName(const QString &path) { m_startFile = path; }

    // Plain getters.
    TkbNowSystemConfig *getNowSystemConfig() const { return m_config; }
    TPageAttrList *getPagesList() const { return m_pageList; }
    CUnDoReDo *getUnDoReDo() const { return m_unDoReDo; }
    TPageAttr *getWinPageAttri() const { return m_winPage; }
    QPaintbox *getWindowPaintBox() const { return m_winPaintBox; }
    QPaintbox *getMainPaintBox() const { return m_mainPaintBox; }
    QPaintbox *getPosPaintBox() const { return m_posPaintBox; }
    bool getIsWindowMode() const;
    TPageAttr *getNowPageAttri() const;
    TPageAttr *getBoardPageAttri() const { return m_nowPage; }
    int getPageListCount() const;
    QList<FigureContainer *> *getSelFiguresList() const;
    QList<FigureContainer *> *getAllFiguresList() const;
    int getCopyFigureListCount() const;
    bool getCanUnDo() const;
    bool getCanReDo() const;
    bool getCanPrePage() const;
    bool getCanFirstPage() const { return getCanPrePage(); }
    bool getCanNextPage() const;
    bool getCanLastPage() const;

    // Canvases handed in by window mode, the dual-pen board and playback.
    void SetWinModePaintBox(QPaintbox *paintbox);
    void SetWinModeAttri(TPageAttr *page) { m_winPage = page; }
    void SetTeaPaintBox(QPaintbox *paintbox);
    void SetStuPaintBox(QPaintbox *paintbox);
    void setPlayBackPaintBox(QPaintbox *paintbox);
    void SetStuNowPageAttri(TPageAttr *page);
    void SetStuNowSystemConfig(TkbNowSystemConfig *config);

    // Pages and documents.
    void SetNowPageAttri(TPageAttr *page);
    bool toOpenCdfFile(const QString &path);
    int toCloseMessageDiglog();
    void toSetPageListNeedSave(bool needSave);
    void toOpenOrCloseWindowMode(bool open, bool showMain);
    void toSaveWindowModePage(TPageAttr *page);
    void toSetWindowMode();
    void toSetMouseCurosr();
    void toSetPageFill(CFillAttributeClass *fill);
    void toRepaint(int which);
    void toAddOnUndo();
    void toClearUnDoReDo();
    void toCleanSelect();
    void toEndTextEdit();
    void toEndElasticLineDraw();
    void toFreeVars();
    // Re-reads the settings file into the live configuration (after the
    // settings dialog was accepted).
    void applyStoredSettings();
    void toReSetVideoLan();
    void toOnePlayBackEnd_Doing();

    // Insertion at a point (drops onto a canvas).
    void toInsertOneStrObj(const QString &text, const QPoint &at);
    void toInsertFileObj(const QList<QUrl> &urls, const QPoint &at);
    void toInsertOnePicObj(const QPixmap &pixmap, const QPoint &at);
    bool isInPaintbox() const;

    // Board pens.
    QColor getBoardColor(int slot);
    void setBoardPenColor(const QColor &colour);
    void toSetColorFromBoard(const QColor &colour, bool flag);
    void setDrawStyleFrmBoardMsg(int a, int b);

    // Pointer queries.
    int getMousePosIn();
    bool isMainFrmMinOrHide();
    void toSetFlashMaskPos(int code);

    // Requests relayed to the windows.
    void toClickPencil();
    void toSetSecToolPos(int pos);
    void sendChangPageUIMsg();
    void toSetFrmVisibleWhenCatchScreen(bool show);
    void toSetWindowMask(bool first, bool second);
    void toShowOrHideWMMouseFrm(bool show);
    void toSetWindowFocus();
    void toViewAllPages();
    void toPageViewNowPage();
    void OpenDBPenFrm();
    void toStartPlayBack();
    void toSetMainToolFrmParent(QWidget *widget, int a, bool flag);
    void toOpenWebLink(const QString &url);
    void toChangeToEraserMode();
    void toSetMainToolFrmTop();
    void toSetPosition(int position);
    void toSetPlayBackSpeed(int speed);

public slots:
    bool NewFile_CallBack();
    bool CloseFile_CallBack();
    bool Open_CallBack();
    void DeletePage_CallBack();
    void Quit_CallBack();
    void UnDo_CallBack();
    void ReDo_CallBack();
    void LimitClone_CallBack();
    void OpenPageIndex_CallBack(int index);

    void Select_CallBack();
    void Pencil_CallBack(bool showBar = true);
    void Pen_CallBack();
    void BrushPen_CallBack();
    void RowPen_CallBack();
    void RowBrush_CallBack();

    void Eraser_CallBack(bool withBar = true);
    void WebSearch_CallBack(bool closing = false);
    void AnnotationPage_CallBack() {}

    void ClickOpen_CallBack();
    void MouseLeft_CallBack();
    void MouseRight_CallBack();
    void FormulaEditor_CallBack() {}
    void DoubleClick_CallBack() {}
    void SaveAuto_CallBack() {}
    void Print_CallBack() {}
    void PrintCurrentPage_CallBack() {}
    void PrintPreview_CallBack() {}
    void PrintSetting_CallBack() {}
    void SetEmail_CallBack() {}
    void OpenHistory_CallBack(int) {}

    // Command slots that forward to the menu-command objects or act in the
    // manager (TGolbalManager_Commands.cpp).
    void Save_CallBack();
    void SaveAs_CallBack();
    void SaveNowPage_CallBack();
    void SaveAsTemplates_CallBack();
    void SaveNowPageAsTemplates_CallBack();
    void FileProtect_CallBack();
    void Cut_CallBack();
    void Copy_CallBack();
    void Paste_CallBack();
    void Clone_CallBack();
    void DelObj_CallBack();
    void SelAll_CallBack();
    void ClearPage_CallBack();
    void FirstPage_CallBack();
    void PrePage_CallBack();
    void NextPage_CallBack();
    void LastPage_CallBack();
    void ReturnPage_CallBack();
    void MovePage_CallBack();
    void ResourcePanel_CallBack();
    void AnmtRuPanel_CallBack();
    void CommonToolBar_CallBack();
    void AssisToolBar_CallBack();
    void DrawTool_CallBack();
    void EnlargePage_CallBack();
    void NarrowPage_CallBack();
    void RestorePage_CallBack();
    void ScalePage_CallBack(int scale);
    void ForPage_CallBack();
    void FullScreenShow_CallBack();
    void cut_PageCallBack();
    void copy_PageCallBack();
    void paste_PageCallBack();
    void SendToFront_CallBack();
    void SendToBack_CallBack();
    void UpOneLevel_CallBack();
    void DownOneLevel_CallBack();
    void AlignUp_CallBack();
    void AlignDown_CallBack();
    void AlignLeft_CallBack();
    void AlignRight_CallBack();
    void AlignCenter_CallBack();
    void AutoLayout_CallBack();
    void SpecifyLayout_CallBack();
    void HTurn_CallBack();
    void VTurn_CallBack();
    void Lock_CallBack();
    void UnLock_CallBack();
    void Combination_CallBack();
    void UnCombination_CallBack();
    void ShowCenterPoint_CallBack();
    void HideCenterPoint_CallBack();
    void SetObjToBackGround_CallBack();
    void SetHinkURL_CallBack();
    void CancelHinkURL_CallBack();
    void OneRightClick_CallBack();
    void Line_CallBack();
    void Function_CallBack();
    void LinesCurve_CallBack();
    void Pie_CallBack();
    void Bar_CallBack();
    void Table_CallBack();
    void Text_CallBack();
    void Fill_CallBack();
    void Shape_CallBack();
    void Arrow_CallBack();
    void Ellipse_CallBack();
    void RadiusCirle_CallBack();
    void RegularTriangle_CallBack();
    void RightAngledTriangle_CallBack();
    void Parallelogram_CallBack();
    void Dimond_CallBack();
    void Rectangle_CallBack();
    void Trapezoid_CallBack();
    void RightAngledTrapezoid_CallBack();
    void Pentagon_CallBack();
    void Hexagon_CallBack();
    void FivePointedStar_CallBack();
    void Arc_CallBack();
    void Fan_CallBack();
    void CustomPolygon_CallBack();
    void Cuboid_CallBack();
    void Tetrahedron_CallBack();
    void Cylindrical_CallBack();
    void Ellipsoid_CallBack();
    void TriangleCylinder_CallBack();
    void ConeTriangle_CallBack();
    void Lengtai_CallBack();
    void Dihedral_CallBack();
    void SmallRoundEraser_CallBack();
    void MiddleRoundEraser_CallBack();
    void LargeRoundEraser_CallBack();
    void SmallSquareEraser_CallBack();
    void MiddleSquareEraser_CallBack();
    void LargeSquareEraser_CallBack();
    void ObjectEraser_CallBack();
    void CircleEraser_CallBack();
    void RectEraser_CallBack();
    void EraserAll_CallBack();
    void ScreenCapture_CallBack();
    void SpecialTools_CallBack();
    void Record_CallBack();
    void LabelTool_CallBack();
    void OnePlayBackFinished_CallBack();
    void About_CallBack();
    void Help_CallBack();
    void PlayAnmt_CallBack();
    void PlayCurrentAnmt_CallBack();
    void AnmtPlaySetting_CallBack();
    void CreateMeeting_CallBack();
    void ParticipateMeeting_CallBack();
    void ExitMeeting_CallBack();

    // Insert commands (TGolbalManager_Commands.cpp).
    void InsertPicture_CallBack();
    void InsertFlash_CallBack();
    void InsertVideo_CallBack();
    void InsertBackground_CallBack();
    void CancelBackground_CallBack();
    void InsertClipboard_CallBack();
    void ObjectAttribute_CallBack();
    void PageNumber_CallBack();
    void BlankPage_CallBack();
    void NewPage_CallBack();

    // Teaching tools (TGolbalManager_Commands.cpp).
    void ScreenKeyBoard_CallBack();
    void Calculator_CallBack();
    void DefineTool_CallBack();
    void CaptureInsertNowPage_CallBack();
    void CaptureInsertNextPage_CallBack();
    void Dimension_CallBack();
    void AngleDimension_CallBack();
    void Compass_CallBack();
    void Ruler_CallBack();
    void Protractor_CallBack();
    void RightTriangle45_CallBack();
    void RihgtTriangle30_CallBack();
    void Clock_CallBack();
    void Subtitles_CallBack();
    void NetMeeting_CallBack();
    void ConversionTool_CallBack();
    void Handwriting_CallBack();
    void HandWrite_CallBack();
    void Magnifier_CallBack();
    void RandomNumberTool_CallBack();
    void CurtainLeftRight_CallBack();
    void CurtainUpDown_CallBack();
    void CurtainSides_CallBack();
    void SystemSettings_CallBack();
    void FullCapture_CallBack();
    void RectCapture_CallBack();
    void CustomCapture_CallBack();
    void ScrenArrow_CallBack();
    void BlackScreen_CallBack();
    void Highlights_CallBack();
    void Spotlight_CallBack();
public:
    // The command objects, for the windows' enabling rules and for tests.
    CFileMenuCallBack *fileCommands() { return &m_file; }
    CEditMenuCallBack *editCommands() { return &m_edit; }
    CViewMenuCallBack *viewCommands() { return &m_view; }
    CPageMenuCallBack *pageCommands() { return &m_page; }
    CFormatMenuCallBack *formatCommands() { return &m_format; }
    CDrawMenuCallBack *drawCommands() { return &m_draw; }
    CInsertMenuCallBack *insertCommands() { return &m_insert; }
    CToolMenuCallBack *toolCommands() { return &m_tool; }
public slots:

private:
    void toShowOpenedDocument();
    QList<CMenuBasicCallBack *> commands();
    QList<CMenuBasicCallBack *> commandsWithout(std::initializer_list<const CMenuBasicCallBack *> skip);
    void sendUI(int target, int code, int a = 0, int b = 0);
    void repaintBoard();
    void insertCreated(FigureContainer *container);
    void finishInsert();

    TAcionCategory *m_mainActions = nullptr;
    TAcionCategory *m_posActions = nullptr;
    TAcionCategory *m_winActions = nullptr;
    TAcionCategory *m_teaActions = nullptr;
    TAcionCategory *m_stuActions = nullptr;
    // The main window may delete its canvases before the manager.
    QPointer<QPaintbox> m_mainPaintBox;
    QPointer<QPaintbox> m_posPaintBox;
    QPaintbox *m_winPaintBox = nullptr;
    QPaintbox *m_teaPaintBox = nullptr;
    QPaintbox *m_stuPaintBox = nullptr;
    TPageAttrList *m_pageList = nullptr;
    TPageAttr *m_nowPage = nullptr;
    TPageAttr *m_winPage = nullptr;
    TPageAttr *m_stuPage = nullptr;
    TkbNowSystemConfig *m_config = nullptr;
    TkbNowSystemConfig *m_stuConfig = nullptr;
    CUnDoReDo *m_unDoReDo = nullptr;

    CFileMenuCallBack m_file;
    CEditMenuCallBack m_edit;
    CViewMenuCallBack m_view;
    CInsertMenuCallBack m_insert;
    CFormatMenuCallBack m_format;
    CDrawMenuCallBack m_draw;
    CToolMenuCallBack m_tool;
    CVideoMeetingMenuCallBack m_meeting;
    CPlayMenuCallBack m_play;
    CHelpMenuCallBack m_help;
    CPageMenuCallBack m_page;

    QWidget *m_updateDialog = nullptr;
    CUIManageBase *m_uiManage = nullptr;
    QString m_startFile;
    bool m_bAllUIIsCreate = false;
    QColor m_boardColors[4];
    int m_boardIndex = 0;
};
