/*
 * Shows six row-brush colours as swatches, stores the clicked one in the configuration and opens a
 * palette for the current slot. Colours are copied from the configuration into colors and drawn
 * from there, and toSortCtrl repeats both steps before it places the buttons.
 */
#include "toolbars/CRowBrushColorModule.h"

#include "services/TkbNowSystemConfig.h"
#include "toolbars/CCustomRowBrushPenColor.h"

#include <QToolButton>

CRowBrushColorModule::CRowBrushColorModule(QWidget *parent)
    : CSwatchModule(parent, QStringLiteral("CRowBrushColorModule"), 92)
{
    buttons[0]->setChecked(true);
}

void CRowBrushColorModule::loadColors()
{
    for (int i = 0; i < 6; ++i) {
        // Slots beyond the count or the list turn white: with a count of 4, slots 4 and 5 are
        // white even if the list has entries for them.
        QColor c = config && i < config->rowBrushColorCount && i < config->rowBrushColors.size()
                       ? config->rowBrushColors.at(i)
                       : QColor(255, 255, 255);
        // Just the copy is made opaque; the configuration's colour keeps its alpha.
        c.setAlpha(255);
        colors[i] = c;
    }
}

void CRowBrushColorModule::setNowSystemConfig(TkbNowSystemConfig *c)
{
    config = c;
    for (int i = 0; i < 6; ++i) {
        QColor colour(255, 255, 255);
        if (config && i < config->rowBrushColors.size())
            colour = config->rowBrushColors.at(i);
        colour.setAlpha(255);
        colors[i] = colour;
    }
    InitICON();
}

void CRowBrushColorModule::InitICON()
{
    drawSwatches();
}

void CRowBrushColorModule::toSetCtrlAttri()
{
    loadColors();
    InitICON();
    if (config && selected >= config->rowBrushColorCount)
        buttons[0]->setChecked(true);
}

void CRowBrushColorModule::toSortCtrl(int orient, int x, int y)
{
    orientation = orient;
    toSetCtrlAttri();
    placeButtons(orient, x, y);
}

void CRowBrushColorModule::toClickCallBack(const QColor &colour, int slot)
{
    const qint64 now = clickNow();
    if (isSecondClick(now, lastClick) && slot == selected) {
        lastClick = now;
        toShowCustomColorForm();
        return;
    }
    if (config)
        config->toSetRowBrushColor(colour, slot);
    selected = slot;
    lastClick = now;
}

void CRowBrushColorModule::toShowCustomColorForm()
{
    palette = new CCustomRowBrushPenColor(nullptr);
    palette->setNowSystemConfig(config);
    palette->setColorSelBtn(buttons[selected]);
    // The palette gets addresses inside this module's arrays, so the module must outlive it.
    palette->setIColor(&colors[selected]);
    palette->setICONImage(&pictures[selected]);
    palette->setOrd(selected);
    palette->move(palettePos(palette->size()));
    palette->show();
}
