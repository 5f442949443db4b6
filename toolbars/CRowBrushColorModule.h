#pragma once

#include "toolbars/CSwatchModule.h"

class CCustomRowBrushPenColor;

// The first six colours of the row brush's colour list, one slot each, and
// the palette behind More for the current slot.
class CRowBrushColorModule : public CSwatchModule
{
    Q_OBJECT
public:
    explicit CRowBrushColorModule(QWidget *parent = nullptr);

    void setNowSystemConfig(TkbNowSystemConfig *c);
    void toSetCtrlAttri();
    void toSortCtrl(int orientation, int x, int y);
    void InitICON();
    void toClickCallBack(const QColor &colour, int slot);
    void toShowCustomColorForm();
    CCustomRowBrushPenColor *lastPalette() const { return palette; }

protected:
    void swatchClicked(int order) override { toClickCallBack(colors[order], order); }
    void moreClicked() override { toShowCustomColorForm(); }

private:
    void loadColors();

    CCustomRowBrushPenColor *palette = nullptr;
};
