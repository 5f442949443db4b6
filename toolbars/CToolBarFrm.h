#pragma once

#include "ui/CToolFramePage.h"

#include <QWidget>

class CAttributeToolBar;
class CFillToolBar;
class CEraserToolBar;
class CGeometryToolBar;
class CLabelToolToolBar;
class CPencilToolBar;
class CScreenCapture;
class CSpecialTool;
class CTableToolBar;
class QStackedWidget;
class QTimer;
class QToolButton;
class TkbNowSystemConfig;
struct CUIParameter;

// The secondary tool frame: shows the attribute bar of the tool just chosen
// (or a classroom tool's page) beside the floating main tool bar or over the
// board in the main window, with a lock that keeps it open.
class CToolBarFrm : public QWidget, public CToolFrameLink
{
    Q_OBJECT
public:
    explicit CToolBarFrm(QWidget *parent = nullptr);
    ~CToolBarFrm() override;

    // CToolFrameLink
    QWidget *frameWidget() override { return this; }
    void LoadLanguage() override;
    void setNowSystemConfig(TkbNowSystemConfig *config) override;
    void setUIParameter(CUIParameter *param) override;
    int ReceiveMessage(int code, int a, int b) override;
    void ReceiveMessage(RUIMSG &msg) override;

    void setShow(int kind, int flag) override;
    void toReSetPosWhileMainToolCall(int width, int height);
    void toSetFrmShape();
    bool isMouseInForm();
    void toSetPenColor(RUIMSG msg);
    void toSetAlphaModuleEnabled();
    void toSetEraserToolBtnDown();
    void toSetLabelToolBtnDown();

    int getShowKind() const { return showKind; }
    int getOrientation() const { return orientation; }
    QStackedWidget *pages() const { return pageStyle; }
    QToolButton *lockButton() const { return lock; }
    // The page object that shows kind, or null.
    QWidget *pageObject(int kind) const;
    CAttributeToolBar *drawingBar(int kind) const;
    CEraserToolBar *eraserBar() const { return eraser; }
    CLabelToolToolBar *instrumentBar() const { return labelTool; }
    CScreenCapture *capturePage() const { return capture; }
    CSpecialTool *specialPage() const { return special; }
    // The recording bar, when a part of the program provides it.
    QWidget *recordPage() const { return record; }
    CFillToolBar *fillBar(int kind) const { return kind == 16 ? pageFill : toolFill; }
    // While a recording runs and the frame does not show the recording
    // page, the recording bar sits in this small window of its own, so that
    // a way to stop is always on screen. Null until first needed.
    QWidget *recordFloat() const { return recordBox; }
    // Puts the recording bar where it can be seen now: in its page, or in
    // its own window while a recording runs and the page is out of sight.
    void toPlaceRecordBar();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private slots:
    void on_TBtn_Lock_clicked();

private:
    struct Page
    {
        int kind;
        QWidget *object;
        std::function<void(int)> sort;
    };
    QWidget *addPage(const char *name);
    template <class T>
    T *addSorted(int kind, T *object, QWidget *page);
    // The object of a page registered in CToolFrameLink::providedPages(),
    // or null when none is.
    QWidget *addProvided(int kind, QWidget *page);
    const Page *pageOf(int kind) const;
    void schedulePlaceRecordBar();
    void dockRecordBar();
    void textRecordFloat();

    QStackedWidget *pageStyle = nullptr;
    QToolButton *lock = nullptr;
    int orientation = 0;
    int showKind = 1;
    QList<Page> pageList;
    QList<CAttributeToolBar *> bars;
    CPencilToolBar *pencil = nullptr;
    CGeometryToolBar *geometryBar = nullptr;
    CTableToolBar *tableBar = nullptr;
    CEraserToolBar *eraser = nullptr;
    CLabelToolToolBar *labelTool = nullptr;
    CScreenCapture *capture = nullptr;
    CSpecialTool *special = nullptr;
    QWidget *record = nullptr;
    // How the frame drives the recording bar (registered with it).
    CToolFramePage recordCalls;
    QWidget *recordPageWidget = nullptr;
    QWidget *recordBox = nullptr;
    QTimer *recordWatch = nullptr;
    bool recordPlacePending = false;
    CFillToolBar *toolFill = nullptr;
    CFillToolBar *pageFill = nullptr;
    TkbNowSystemConfig *config = nullptr;
    CUIParameter *uiParam = nullptr;
};
