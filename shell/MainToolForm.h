#pragma once

#include "ui/CUIMsgReceiver.h"

#include <QButtonGroup>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QToolButton;
class MainWindow;

// The floating main tool bar: a small frameless window that stays on top and
// carries the board's tools as icon buttons in one or two columns. It stays
// at hand when the main window steps aside (window mode), places the
// attribute frame beside the button that opened it, can be dragged by its
// background and turns half transparent while the pointer is away.
class MainToolForm : public QWidget, public CMainToolLink
{
    Q_OBJECT
public:
    struct ButtonDef;

    explicit MainToolForm(QWidget *parent = nullptr);
    ~MainToolForm() override;

    // CMainToolLink
    QWidget *toolWidget() override { return this; }
    void toPencilClick() override;
    void setBtnDown() override;
    void toSetBoardWindowICO(bool board) override;
    void toSetSecAttri(int kind, bool fromButton) override;
    void toSetParent(QWidget *parent, int offset, bool useOffset) override;
    void SetGolbalManager(TGolbalManager *manager) override { this->manager = manager; }
    void setNowSystemConfig(TkbNowSystemConfig *config) override;
    void setUIParam(CUIParameter *param) override { uiParam = param; }
    void setMainForm(QWidget *mainWindow) override;
    void setToolBarFrm(CToolFrameLink *frame) override { toolFrame = frame; }
    void reloadLanguage() override;
    int ReceiveMessage(int code, int a, int b) override;
    void ReceiveMessage(RUIMSG &msg) override;

    void sortSingleMainTool() override;
    void sortDoubleMainTool() override;
    // Shows the button of `id` and returns it; null for an id naming none.
    QToolButton *getToolButton(int id);
    QToolButton *button(const QString &objectName) const;
    void toChangeDrawStyleFromBaord(int kind, int mode);
    bool isMouseInForm();
    void toSetMainToolWMBtnWnabled(bool enabled);
    void toSetFrmAlpha(int on);
    void toSetEditBtnEnabled();
    void toSetFrmShape();
    void toChangeToBoardMode();
    // The one-column list in display order (for scrolling).
    QList<QToolButton *> singleList() const { return singleColumn; }
    QToolButton *anchorButton() const { return anchor; }
    int lastModeValue() const { return lastMode; }

    // Object name of the button for a frame kind; "" for none.
    static QString anchorNameForKind(int kind);
    // Object name of the button setBtnDown checks for (mode, kind).
    static QString markNameFor(int mode, int kind);
    // Object name of the button a board-service tool choice clicks.
    static QString boardChoiceNameFor(int mode, int kind);
    // Object name of the button of a settings id; "" for none.
    static QString nameForId(int id);


protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void buildButtons();
    void sortDoubleColumns(const QList<int> &left, const QList<int> &right);
    void rebuildButtonGroup();
    QList<QToolButton *> findSingleMainTool();
    void placeSingle();
    void scrollSingle(bool down);
    void onButtonClicked(const ButtonDef &def);
    void toChangeWindowMode();
    void maskStep();
    void boardWindowChange();
    void drawWithShownTool();
    void showFileMenu(const QPoint &globalPos);
    void mainSetBtnDown();
    MainWindow *mainWin() const;
    TGolbalManager *mgr() const { return mainFormSet && !mainForm ? nullptr : manager; }
    void setOpacityFromSetting();
    void reparent(QWidget *parent, int offset);
    void watchHost(QWidget *parent);
    void leaveDyingHost();

    TGolbalManager *manager = nullptr;
    int lastMode = 1;
    // The main window owns the manager: once it is gone, so is the manager.
    QPointer<QWidget> mainForm;
    bool mainFormSet = false;
    TkbNowSystemConfig *config = nullptr;
    CUIParameter *uiParam = nullptr;
    CToolFrameLink *toolFrame = nullptr;
    QToolButton *anchor = nullptr;
    bool dragLock = false;
    bool dragging = false;
    int pressY = 0;
    int pressX = 0;
    bool mouseInside = false;
    int parentOffset = 0;
    // Connections to the destroyed() of the widgets the bar sits in.
    QList<QMetaObject::Connection> hostWatch;
    QButtonGroup group;
    QList<QToolButton *> singleColumn;
    QHash<QString, QToolButton *> buttons;
    QList<QToolButton *> allButtons;
};
