#include "toolbars/CColorModule.h"

#include "engine/TGolbalManager.h"
#include "services/TkbNowSystemConfig.h"
#include "toolbars/CCustomColor.h"
#include "toolbars/ToolBarCommon.h"

#include <QToolButton>

static void endElasticLine()
{
    if (TGolbalManager *m = ToolBarCommon::manager())
        m->toEndElasticLineDraw();
}

CColorModule::CColorModule(QWidget *parent) : CSwatchModule(parent, QStringLiteral("CColorModule"), 90)
{
    colors[0] = QColor(0, 0, 0);
    colors[1] = QColor(255, 0, 0);
    colors[2] = QColor(0, 0, 255);
    colors[3] = QColor(0, 255, 0);
    colors[4] = QColor(255, 255, 0);
    colors[5] = QColor(255, 255, 255);
    InitICON();
}

void CColorModule::InitICON()
{
    drawSwatches();
}

void CColorModule::toSetCtrlAttri()
{
    if (!config)
        return;
    ToolBarCommon::paintSwatch(&pictures[selected], buttons[selected], config->penColor);
}

void CColorModule::toSortCtrl(int orient, int x, int y)
{
    orientation = orient;
    toSetCtrlAttri();
    placeButtons(orient, x, y);
}

void CColorModule::toClickCallBack(const QColor &colour, int order)
{
    endElasticLine();
    const qint64 now = clickNow();
    if (isSecondClick(now, lastClick) && order == selected) {
        lastClick = now;
        toShowCustomColorForm(false);
        return;
    }
    if (config)
        config->toSetPenColor(colour);
    selected = order;
    lastClick = now;
}

void CColorModule::toShowCustomColorForm(bool boardPen)
{
    endElasticLine();
    palette = new CCustomColor(nullptr);
    palette->setNowSystemConfig(config);
    palette->setColorSelBtn(buttons[selected]);
    palette->setIColor(&colors[selected]);
    palette->setICONImage(&pictures[selected]);
    if (!boardPen) {
        palette->setWindowFlags(Qt::Popup);
        palette->move(palettePos(palette->size()));
        palette->show();
        return;
    }
    palette->setBoardColor(true);
    palette->setModal(true);
    palette->setWindowFlags(Qt::WindowStaysOnTopHint);
    palette->move(palettePos(palette->size()));
    ToolBarCommon::runDialog(palette);
}

void CColorModule::toSetColor(const QColor &colour, int order)
{
    if (order >= 1 && order <= 5)
        selected = order;
    if (config)
        config->toSetPenColor(colour);
    buttons[selected]->setChecked(true);
    toSetCtrlAttri();
    if (order == -1)
        toShowCustomColorForm(true);
}
