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
class CPlayBackCtrl;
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
    // The lesson playback controller while playback is open, else null.
    CPlayBackCtrl *getPlayBackCtrlManage() const { return m_playBackCtrl; }
    CPlayBackCtrl *toCreatePlayBackCtrlManage();
    void toFreePlayBackCtrlManage();
    void toSetPlayBackFrmCtlBtnEnabled();

    // Insertion at a point (drops onto a canvas).
    void toInsertOneStrObj(const QString &text, const QPoint &at);
    void toInsertFileObj(const QList<QUrl> &urls, const QPoint &at);
    // One picture file placed at `at` as a dropped picture file is: read and
    // decoded off the board's thread, a photograph past the pixel bound
    // reduced to fit it. False when nothing was placed; the reason, when the
    // file was refused, is in `status` for the caller to tell or not.
    bool toInsertPicFileObj(const QString &path, const QPoint &at, PictureReader::Status *status);
    void toInsertOnePicObj(const QPixmap &pixmap, const QPoint &at);
    bool isInPaintbox() const;
    // Places the item a library drag ended with, at a point in global screen
    // coordinates.
    void paintResource(int x, int y);
    // Inserts the pages of the lesson template the libraries chose after
    // the current page.
    void toOpenTemplate();

    // The live widgets of the media objects: players of audio/video and
    // Flash objects, labels of animations.
    void toSetPlayerObjVisibled(bool show, QList<FigureContainer *> *list);
    void toSetPlayerObjVisibled(bool show);
    void toSetAnimationVisibled(bool show, QList<FigureContainer *> *list);

    // Board pens.
    virtual QColor getBoardColor(int slot);
    void setBoardPenColor(const QColor &colour);
    virtual void toSetColorFromBoard(const QColor &colour, bool flag);
    virtual void setDrawStyleFrmBoardMsg(int a, int b);

    // Pointer queries.
    virtual int getMousePosIn();
    virtual bool isMainFrmMinOrHide();
    void toSetFlashMaskPos(int code);

    // Requests relayed to the windows.
    void toClickPencil();
    virtual void toSetSecToolPos(int pos);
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

    // The commands the windows' actions run are virtual, so that a test can
    // put a recording manager in this one's place and count them.
public slots:
    virtual bool NewFile_CallBack();
    virtual bool CloseFile_CallBack();
    virtual bool Open_CallBack();
    virtual void DeletePage_CallBack();
    virtual void Quit_CallBack();
    virtual void UnDo_CallBack();
    virtual void ReDo_CallBack();
    virtual void LimitClone_CallBack();
    void OpenPageIndex_CallBack(int index);

    virtual void Select_CallBack();
    virtual void Pencil_CallBack(bool showBar = true);
    virtual void Pen_CallBack();
    virtual void BrushPen_CallBack();
    virtual void RowPen_CallBack();
    virtual void RowBrush_CallBack();

    virtual void Eraser_CallBack(bool withBar = true);
    void WebSearch_CallBack(bool closing = false);
    virtual void AnnotationPage_CallBack() {}

    virtual void ClickOpen_CallBack();
    virtual void MouseLeft_CallBack();
    virtual void MouseRight_CallBack();
    virtual void FormulaEditor_CallBack() {}
    virtual void DoubleClick_CallBack() {}
    virtual void SaveAuto_CallBack() {}
    virtual void Print_CallBack() {}
    virtual void PrintCurrentPage_CallBack() {}
    virtual void PrintPreview_CallBack() {}
    virtual void PrintSetting_CallBack() {}
    virtual void SetEmail_CallBack() {}
    virtual void OpenHistory_CallBack(int) {}

    // Command slots that forward to the menu-command objects or act in the
    // manager (TGolbalManager_Commands.cpp).
    virtual void Save_CallBack();
    virtual void SaveAs_CallBack();
    void SaveNowPage_CallBack();
    virtual void SaveAsTemplates_CallBack();
    void SaveNowPageAsTemplates_CallBack();
    virtual void FileProtect_CallBack();
    virtual void Cut_CallBack();
    virtual void Copy_CallBack();
    virtual void Paste_CallBack();
    virtual void Clone_CallBack();
    virtual void DelObj_CallBack();
    virtual void SelAll_CallBack();
    virtual void ClearPage_CallBack();
    virtual void FirstPage_CallBack();
    virtual void PrePage_CallBack();
    virtual void NextPage_CallBack();
    virtual void LastPage_CallBack();
    virtual void ReturnPage_CallBack();
    virtual void MovePage_CallBack();
    virtual void ResourcePanel_CallBack();
    virtual void AnmtRuPanel_CallBack();
    virtual void CommonToolBar_CallBack();
    virtual void AssisToolBar_CallBack();
    virtual void DrawTool_CallBack();
    virtual void EnlargePage_CallBack();
    virtual void NarrowPage_CallBack();
    virtual void RestorePage_CallBack();
    virtual void ScalePage_CallBack(int scale);
    virtual void ForPage_CallBack();
    virtual void FullScreenShow_CallBack();
    void cut_PageCallBack();
    void copy_PageCallBack();
    void paste_PageCallBack();
    virtual void SendToFront_CallBack();
    virtual void SendToBack_CallBack();
    virtual void UpOneLevel_CallBack();
    virtual void DownOneLevel_CallBack();
    virtual void AlignUp_CallBack();
    virtual void AlignDown_CallBack();
    virtual void AlignLeft_CallBack();
    virtual void AlignRight_CallBack();
    virtual void AlignCenter_CallBack();
    virtual void AutoLayout_CallBack();
    virtual void SpecifyLayout_CallBack();
    virtual void HTurn_CallBack();
    virtual void VTurn_CallBack();
    virtual void Lock_CallBack();
    virtual void UnLock_CallBack();
    virtual void Combination_CallBack();
    virtual void UnCombination_CallBack();
    virtual void ShowCenterPoint_CallBack();
    virtual void HideCenterPoint_CallBack();
    void SetObjToBackGround_CallBack();
    void SetHinkURL_CallBack();
    void CancelHinkURL_CallBack();
    virtual void OneRightClick_CallBack();
    virtual void Line_CallBack();
    virtual void Function_CallBack();
    virtual void LinesCurve_CallBack();
    virtual void Pie_CallBack();
    virtual void Bar_CallBack();
    virtual void Table_CallBack();
    virtual void Text_CallBack();
    virtual void Fill_CallBack();
    virtual void Shape_CallBack();
    virtual void Arrow_CallBack();
    virtual void Ellipse_CallBack();
    virtual void RadiusCirle_CallBack();
    virtual void RegularTriangle_CallBack();
    virtual void RightAngledTriangle_CallBack();
    virtual void Parallelogram_CallBack();
    virtual void Dimond_CallBack();
    virtual void Rectangle_CallBack();
    virtual void Trapezoid_CallBack();
    virtual void RightAngledTrapezoid_CallBack();
    virtual void Pentagon_CallBack();
    virtual void Hexagon_CallBack();
    virtual void FivePointedStar_CallBack();
    virtual void Arc_CallBack();
    virtual void Fan_CallBack();
    virtual void CustomPolygon_CallBack();
    virtual void Cuboid_CallBack();
    virtual void Tetrahedron_CallBack();
    virtual void Cylindrical_CallBack();
    virtual void Ellipsoid_CallBack();
    virtual void TriangleCylinder_CallBack();
    virtual void ConeTriangle_CallBack();
    virtual void Lengtai_CallBack();
    virtual void Dihedral_CallBack();
    virtual void SmallRoundEraser_CallBack();
    virtual void MiddleRoundEraser_CallBack();
    virtual void LargeRoundEraser_CallBack();
    virtual void SmallSquareEraser_CallBack();
    virtual void MiddleSquareEraser_CallBack();
    virtual void LargeSquareEraser_CallBack();
    virtual void ObjectEraser_CallBack();
    virtual void CircleEraser_CallBack();
    virtual void RectEraser_CallBack();
    virtual void EraserAll_CallBack();
    virtual void ScreenCapture_CallBack();
    void SpecialTools_CallBack();
    void Record_CallBack();
    virtual void LabelTool_CallBack();
    void OnePlayBackFinished_CallBack();
    virtual void About_CallBack();
    virtual void Help_CallBack();
    virtual void PlayAnmt_CallBack();
    virtual void PlayCurrentAnmt_CallBack();
    virtual void AnmtPlaySetting_CallBack();
    virtual void CreateMeeting_CallBack();
    virtual void ParticipateMeeting_CallBack();
    virtual void ExitMeeting_CallBack();

    // Insert commands (TGolbalManager_Commands.cpp).
    virtual void InsertPicture_CallBack();
    virtual void InsertFlash_CallBack();
    virtual void InsertVideo_CallBack();
    virtual void InsertBackground_CallBack();
    virtual void CancelBackground_CallBack();
    virtual void InsertClipboard_CallBack();
    virtual void ObjectAttribute_CallBack();
    virtual void PageNumber_CallBack();
    virtual void BlankPage_CallBack();
    void NewPage_CallBack();

    // Teaching tools (TGolbalManager_Commands.cpp).
    virtual void ScreenKeyBoard_CallBack();
    virtual void Calculator_CallBack();
    virtual void DefineTool_CallBack();
    virtual void CaptureInsertNowPage_CallBack();
    virtual void CaptureInsertNextPage_CallBack();
    virtual void Dimension_CallBack();
    virtual void AngleDimension_CallBack();
    virtual void Compass_CallBack();
    virtual void Ruler_CallBack();
    virtual void Protractor_CallBack();
    virtual void RightTriangle45_CallBack();
    virtual void RihgtTriangle30_CallBack();
    virtual void Clock_CallBack();
    virtual void Subtitles_CallBack();
    virtual void NetMeeting_CallBack();
    virtual void ConversionTool_CallBack();
    virtual void Handwriting_CallBack();
    void HandWrite_CallBack();
    virtual void Magnifier_CallBack();
    virtual void RandomNumberTool_CallBack();
    virtual void CurtainLeftRight_CallBack();
    virtual void CurtainUpDown_CallBack();
    virtual void CurtainSides_CallBack();
    virtual void SystemSettings_CallBack();
    virtual void FullCapture_CallBack();
    virtual void RectCapture_CallBack();
    virtual void CustomCapture_CallBack();
    virtual void ScrenArrow_CallBack();
    virtual void BlackScreen_CallBack();
    virtual void Highlights_CallBack();
    virtual void Spotlight_CallBack();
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
    bool insertPictureFile(const QString &path, const QPointF &at, PictureReader::Status *status);
    void toHidePageMedia(TPageAttr *page);
    bool isListedPage(TPageAttr *page) const;
    void toShowBoardPageMedia();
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
    CPlayBackCtrl *m_playBackCtrl = nullptr;
    bool m_bAllUIIsCreate = false;
    QColor m_boardColors[4];
    int m_boardIndex = 0;
};
