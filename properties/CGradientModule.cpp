#include "properties/CGradientModule.h"

#include "document/CFillAttributeClass.h"
#include "properties/FillCommon.h"
#include "properties/QtGradientEditor.h"

#include <QPainter>
#include <QToolButton>

#include <cmath>

CGradientModule::CGradientModule(QWidget *parent)
    : CFillModuleFrame(parent, QStringLiteral("CGradientModule"))
{
    InitICON();
}

void CGradientModule::paintSlot(int i)
{
    slotPixmaps[i].fill(Qt::transparent);
    QPainter painter(&slotPixmaps[i]);
    painter.fillRect(slotPixmaps[i].rect(), QBrush(slotGradients[i]));
    painter.end();
    setSlotIcon(i);
}

void CGradientModule::InitICON()
{
    for (int i = 0; i < slotCount; ++i) {
        slotPixmaps[i] = QPixmap(buttons[i]->size());
        const qreal w = slotPixmaps[i].width(), h = slotPixmaps[i].height();
        switch (i) {
        case 0: slotGradients[i] = QLinearGradient(0, 0, w, 0); break;
        case 1: slotGradients[i] = QLinearGradient(0, 0, 0, h); break;
        case 3: slotGradients[i] = QLinearGradient(0, h, w, 0); break;
        default: slotGradients[i] = QLinearGradient(0, 0, w, h); break;
        }
        paintSlot(i);
    }
}

int CGradientModule::gradientStyleOf(const QLinearGradient &g)
{
    const QPointF s = g.start(), f = g.finalStop();
    if (s.x() == 0 && s.y() > 0 && f.x() > 0 && f.y() == 0)
        return 4;
    const bool atOrigin = std::fabs(s.x()) <= 1e-12 && std::fabs(s.y()) <= 1e-12;
    if (atOrigin && f.x() > 0 && f.y() > 0)
        return 3;
    if (atOrigin && f.x() == 0 && f.y() > 0)
        return 2;
    return 1;
}

void CGradientModule::setFillGradient(const QLinearGradient *g)
{
    CFillAttributeClass *fill = FillCommon::targetFill(nowSystemConfig, nowFillStyle);
    if (!fill)
        return;
    FillCommon::setGradientStops(fill, gradientStyleOf(*g), g->stops());
    FillCommon::commitFill(nowFillStyle, fill);
}

void CGradientModule::onQuickClicked(int n)
{
    toClickCallBack(n);
    setFillGradient(&slotGradients[n]);
}

void CGradientModule::toShowCustomColorForm()
{
    const int s = selectedSlot();
    auto *editor = new lumenta::QtGradientEditor(nullptr, &slotGradients[s]);
    if (FillCommon::runDialog(editor) == 1)
        setFillType(editor, s);
    delete editor;
}

void CGradientModule::setFillType(lumenta::QtGradientEditor *editor, int slot)
{
    if (!editor || slot < 0 || slot >= slotCount)
        return;
    QLinearGradient &g = slotGradients[slot];
    const qreal w = slotPixmaps[slot].width(), h = slotPixmaps[slot].height();
    switch (editor->returnFillType()) {
    case 0: g.setStart(0, 0); g.setFinalStop(w, 0); break;
    case 1: g.setStart(0, 0); g.setFinalStop(0, h); break;
    case 2: g.setStart(0, 0); g.setFinalStop(w, h); break;
    case 3: g.setStart(0, h); g.setFinalStop(w, 0); break;
    default: break;
    }
    g.setStops(editor->gradientStops());
    paintSlot(slot);
    setFillGradient(&g);
}
