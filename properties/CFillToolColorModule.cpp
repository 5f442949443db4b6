#include "properties/CFillToolColorModule.h"

#include "document/CFillAttributeClass.h"
#include "properties/CFillToolColor.h"
#include "properties/FillCommon.h"

#include <QToolButton>

CFillToolColorModule::CFillToolColorModule(QWidget *parent)
    : CFillModuleFrame(parent, QStringLiteral("CFillToolColorModule"))
{
    InitICON();
}

void CFillToolColorModule::InitICON()
{
    const QColor presets[slotCount] = {Qt::black, Qt::red, Qt::blue, Qt::green, Qt::yellow, Qt::white};
    for (int i = 0; i < slotCount; ++i) {
        slotColors[i] = presets[i];
        slotPixmaps[i] = QPixmap(buttons[i]->size());
        slotPixmaps[i].fill(presets[i]);
        setSlotIcon(i);
    }
}

void CFillToolColorModule::applyColor(const QColor &colour)
{
    CFillAttributeClass *fill = FillCommon::targetFill(nowSystemConfig, nowFillStyle);
    if (!fill)
        return;
    fill->setFillStyle(1);
    fill->setColorFillColor(colour);
    FillCommon::commitFill(nowFillStyle, fill);
}

void CFillToolColorModule::onQuickClicked(int n)
{
    if (n == slotCount - 1) {
        onClearClicked();
        return;
    }
    const QColor colour = slotColors[n];
    if (!toClickCallBack(n))
        applyColor(colour);
}

// The sixth button: the fill tool pours nothing, the page turns plain white.
// It never takes part in the second-click rule.
void CFillToolColorModule::onClearClicked()
{
    CFillAttributeClass *fill = FillCommon::targetFill(nowSystemConfig, nowFillStyle);
    if (!fill)
        return;
    if (nowFillStyle == FillCommon::ToolTarget) {
        fill->setFillStyle(0);
        return;
    }
    fill->setFillStyle(1);
    fill->setColorFillColor(Qt::white);
    FillCommon::commitFill(nowFillStyle, fill);
}

void CFillToolColorModule::toShowCustomColorForm()
{
    const int s = selectedSlot();
    auto *form = new CFillToolColor(nullptr);
    colorForm = form;
    form->setNowFillStyle(nowFillStyle);
    form->setNowSystemConfig(nowSystemConfig);
    form->setColorSelBtn(buttons[s]);
    form->setIColor(&slotColors[s]);
    form->setICONImage(&slotPixmaps[s]);
    // Below the module, centred on it, but never outside the screen.
    const QPoint global = mapToGlobal(QPoint(0, 0));
    const QPoint wanted(global.x() + width() / 2 - form->width() / 2, global.y() + height());
    form->move(FillCommon::keepInside(wanted, form->width(), form->height(),
                                      FillCommon::availableArea(wanted)));
    form->setVisible(true);
}
