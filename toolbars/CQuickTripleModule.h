#pragma once

#include "toolbars/CModuleBasic.h"

#include <QWidget>

class QToolButton;
class TkbNowSystemConfig;

// Three quick buttons in a row (column) with a long More button under (beside)
// them: the transparency, width and shape style modules. A click writes the
// button's value; the same button again within 499 ms opens the pop-up.
class CQuickTripleModule : public QWidget, public CModuleBasic
{
    Q_OBJECT
public:
    CQuickTripleModule(QWidget *parent, const QString &objectName, const QString &buttonPrefix);

    void setNowSystemConfig(TkbNowSystemConfig *c) { config = c; }
    void setSelBtnOrd(int order);
    int selectedOrder() const { return selected; }
    int value(int order) const { return order >= 0 && order < 3 ? values[order] : 0; }
    int getOrientation() const { return orientation; }
    QToolButton *quickButton(int order) const { return order >= 0 && order < 3 ? buttons[order] : nullptr; }
    QToolButton *moreButton() const { return btnMore; }
    // The pop-up opened last; it deletes itself when it closes.
    QWidget *lastPopup() const { return popup; }

protected:
    void placeButtons(int orientation, int x, int y);
    // Runs the second-click rule for quick button order.
    void quickClicked(int order);
    // Global top-left corner for a pop-up of size opened from More.
    QPoint popupPos(const QSize &size) const;
    // The order whose button and value a pop-up works on (0 for any other).
    int popupOrder() const { return selected == 1 || selected == 2 ? selected : 0; }
    void showPopup(QWidget *p);

    virtual void writeValue(int order) = 0;
    virtual void openPopup() = 0;
    virtual void beforeClick() {}
    virtual void afterClick() {}

    TkbNowSystemConfig *config = nullptr;
    QToolButton *buttons[3] = {};
    QToolButton *btnMore = nullptr;
    int values[3] = {0, 0, 0};
    int orientation = 0;
    int selected = 0;
    qint64 lastClick = 0;
    QWidget *popup = nullptr;
};

// A pop-up column of value buttons, each 66 px wide, that closes on a pick or
// a click outside and then deletes itself.
class CValueListPopup : public QWidget
{
    Q_OBJECT
public:
    struct Item
    {
        const char *name;
        int left;
        int top;
        int height;
        QString icon;
        int value;
    };
    CValueListPopup(const QString &objectName, const QSize &size, const QList<Item> &items);

    void setNowSystemConfig(TkbNowSystemConfig *c) { config = c; }
    QToolButton *button(const QString &name) const;

protected:
    virtual void pick(int value) = 0;

    TkbNowSystemConfig *config = nullptr;
};
