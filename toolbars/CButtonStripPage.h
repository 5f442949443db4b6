#pragma once

#include <QList>
#include <QWidget>

class QToolButton;
class TkbNowSystemConfig;

// A page of the secondary tool frame that is one strip of 25 x 25 buttons:
// the eraser and instrument bars, the capture and special-tools pages.
class CButtonStripPage : public QWidget
{
    Q_OBJECT
public:
    TkbNowSystemConfig *setNowSystemConfig(TkbNowSystemConfig *c)
    {
        config = c;
        return c;
    }
    void toSortCtrl(int orientation);
    int getOrientation() const { return orientation; }
    QToolButton *button(int i) const { return i >= 0 && i < buttons.size() ? buttons.at(i) : nullptr; }
    int buttonCount() const { return buttons.size(); }

protected:
    // Buttons lie at first + step * i along the strip, inset from its edge.
    CButtonStripPage(QWidget *parent, const QString &objectName, int length, int thickness, int first,
                     int step, int inset);
    QToolButton *addButton(const QString &name, const QString &icon, const QSize &iconSize, bool checkable);

    TkbNowSystemConfig *config = nullptr;
    QList<QToolButton *> buttons;
    int orientation = 0;
    int length;
    int thickness;

private:
    int first;
    int step;
    int inset;
};
