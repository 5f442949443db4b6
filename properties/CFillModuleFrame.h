#pragma once

#include <QPixmap>
#include <QWidget>

class QButtonGroup;
class QToolButton;
class TkbNowSystemConfig;
struct CUIParameter;

// The frame of the fill bar's slot modules: six quick buttons in two rows of
// three (two columns in a vertical bar) and a More button beside them, the
// selected slot and the second-click rule. A repeated click on the selected
// slot within 499 ms opens the module's editor for that slot.
class CFillModuleFrame : public QWidget
{
    Q_OBJECT
public:
    static const int slotCount = 6;

    explicit CFillModuleFrame(QWidget *parent, const QString &objectName);

    void setUIParameter(CUIParameter *p) { uiParam = p; }
    void setNowSystemConfig(TkbNowSystemConfig *c) { nowSystemConfig = c; }
    void setNowFillStyle(int target) { nowFillStyle = target; }
    int getNowFillStyle() const { return nowFillStyle; }
    // Adds every tool button of the module to the bar's exclusive group.
    void setExclusiveButton(QButtonGroup *group);
    // Selects slot n (slot 0 when out of range) and checks its button.
    void setSelBtnOrd(int n);
    int getSelBtnOrd() const { return selBtnOrd; }
    // Shows the selected slot's picture on its button.
    virtual void toSetCtrlAttri();
    // Takes the place (x, y) in the bar and lays the buttons out for the
    // orientation (0 horizontal).
    void toSortCtrl(int o, int x, int y);
    int getOrientation() const { return orientation; }

    QToolButton *quickButton(int i) const { return (i >= 0 && i < slotCount) ? buttons[i] : nullptr; }
    QToolButton *moreButton() const { return more; }
    QPixmap slotPixmap(int i) const { return slotPixmaps[qBound(0, i, slotCount - 1)]; }

    // Opens the module's editor for the selected slot.
    virtual void toShowCustomColorForm() = 0;

protected:
    // The second-click rule: true when this click opened the editor.
    bool toClickCallBack(int n);
    // A quick button was clicked.
    virtual void onQuickClicked(int n) = 0;
    int selectedSlot() const { return (selBtnOrd >= 0 && selBtnOrd < slotCount) ? selBtnOrd : 0; }
    void setSlotIcon(int i);

    QToolButton *buttons[slotCount] = {};
    QToolButton *more = nullptr;
    QPixmap slotPixmaps[slotCount];
    QButtonGroup *exclusiveGroup = nullptr;
    TkbNowSystemConfig *nowSystemConfig = nullptr;
    CUIParameter *uiParam = nullptr;
    int nowFillStyle = 0;
    int selBtnOrd = 0;
    int orientation = 0;
    int moduleLength = 88;
    int moduleThickness = 48;
    qint64 lastClickTime = 0;
};
