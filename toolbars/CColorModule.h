#pragma once

#include "toolbars/CSwatchModule.h"

class CCustomColor;

// Six quick pen colours and the 40-colour palette behind More.
class CColorModule : public CSwatchModule
{
    Q_OBJECT
public:
    explicit CColorModule(QWidget *parent = nullptr);

    void setNowSystemConfig(TkbNowSystemConfig *c) { config = c; }
    void toSortCtrl(int orientation, int x, int y);
    // Shows the plain pen colour on the selected swatch.
    void toSetCtrlAttri();
    // From outside (the board service): order 1-5 selects a swatch; -1 also
    // opens the palette in board-pen mode.
    void toSetColor(const QColor &colour, int order);
    void InitICON();
    void toClickCallBack(const QColor &colour, int order);
    void toShowCustomColorForm(bool boardPen);
    CCustomColor *lastPalette() const { return palette; }

protected:
    void swatchClicked(int order) override { toClickCallBack(colors[order], order); }
    void moreClicked() override { toShowCustomColorForm(false); }

private:
    CCustomColor *palette = nullptr;
};
