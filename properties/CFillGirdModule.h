#pragma once

#include "properties/CFillModuleFrame.h"

#include <QColor>

class CFillBackGird;
class CFillGirdColor;

// The fill bar's hatch-grid module: six hatch kinds. On the fill tool's bar
// the slots share two colours and a fixed 5 x 5 tile; on the page's bar each
// slot also remembers its line width, spacing and line style.
class CFillGirdModule : public CFillModuleFrame
{
    Q_OBJECT
public:
    explicit CFillGirdModule(QWidget *parent = nullptr);

    void InitICON();
    void toSetCtrlAttri() override {}
    void setAttribute(int kind, const QColor &fore, const QColor &back, float width, int spacing0,
                      int spacing1, int lineStyle);
    void setFillGird(int kind, const QColor &fore, const QColor &back, float width, int spacing0,
                     int spacing1, int lineStyle);
    static void setGirdColor(CFillGirdColor *dialog, const QColor &fore, const QColor &back);
    static void setGirdColor(CFillBackGird *dialog, const QColor &fore, const QColor &back);
    void toShowCustomColorForm() override;
    void toShowCustomBackGird();

    QColor foreColor() const { return girdForeColor; }
    QColor backColor() const { return girdBackColor; }
    int slotLineWidth(int i) const { return slotLineWidths[qBound(0, i, slotCount - 1)]; }
    int slotLineSpace(int i) const { return slotLineSpaces[qBound(0, i, slotCount - 1)]; }
    int slotLineStyle(int i) const { return slotLineStyles[qBound(0, i, slotCount - 1)]; }
    // Draws hatch kind 1 to 6 over a w x h area, lines every sx / sy.
    static void drawHatch(class QPainter *painter, int kind, int w, int h, int sx, int sy);

protected:
    void onQuickClicked(int n) override;

private:
    void showEditor();

    QColor girdForeColor = Qt::black;
    QColor girdBackColor = Qt::white;
    int slotLineWidths[slotCount] = {2, 2, 2, 2, 2, 2};
    int slotLineStyles[slotCount] = {};
    int slotLineSpaces[slotCount] = {100, 100, 100, 100, 100, 100};
};
