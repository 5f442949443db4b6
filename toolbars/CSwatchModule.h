#pragma once

#include "toolbars/CModuleBasic.h"

#include <QColor>
#include <QPixmap>
#include <QWidget>

class QToolButton;
class TkbNowSystemConfig;

// Six colour swatches in two rows (or columns) and a More button: the layout
// and swatch pictures that the pen colour and row-brush colour modules share.
class CSwatchModule : public QWidget, public CModuleBasic
{
    Q_OBJECT
public:
    CSwatchModule(QWidget *parent, const QString &objectName, int longSide);

    void setSelBtnOrd(int order);
    int selectedOrder() const { return selected; }
    int getOrientation() const { return orientation; }
    QColor quickColor(int order) const;
    QToolButton *swatchButton(int order) const;
    QToolButton *moreButton() const { return btnMore; }

    // Where a palette of that size opens: centred below the module, in both
    // orientations, not kept on screen.
    QPoint palettePos(const QSize &palette) const;

protected:
    // Places the module at (x, y) and its buttons for the orientation.
    void placeButtons(int orientation, int x, int y);
    // Redraws the six swatches from the quick colours.
    void drawSwatches();
    virtual void swatchClicked(int order) = 0;
    virtual void moreClicked() = 0;

    TkbNowSystemConfig *config = nullptr;
    QToolButton *buttons[6] = {};
    QToolButton *btnMore = nullptr;
    QPixmap pictures[6];
    QColor colors[6];
    int orientation = 0;
    int selected = 0;
    qint64 lastClick = 0;
    int longSide;
    int shortSide = 48;
};
