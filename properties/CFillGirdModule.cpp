/*
 * Offers hatch patterns in slots and applies the chosen one to the current fill target. The line
 * and background colours are shared by the slots, while width, spacing and line style are kept for
 * each slot and used only for the page target. A click, or an accepted custom dialog, ends in
 * setFillGird, which fetches the target's fill, changes it and commits it. The hatch painter is
 * static, so the slot icons and the grid dialog's preview draw the same patterns.
 */
#include "properties/CFillGirdModule.h"

#include "document/CFillAttributeClass.h"
#include "properties/CFillBackGird.h"
#include "properties/CFillGirdColor.h"
#include "properties/FillCommon.h"

#include <QPainter>
#include <QToolButton>

CFillGirdModule::CFillGirdModule(QWidget *parent)
    : CFillModuleFrame(parent, QStringLiteral("CFillGirdModule"))
{
    InitICON();
    setAttribute(0, Qt::black, Qt::white, 2.0f, 100, 100, 0);
}

void CFillGirdModule::drawHatch(QPainter *painter, int kind, int w, int h, int sx, int sy)
{
    // A step of zero would keep the loops below from ever advancing; callers get one when they
    // divide a very small size.
    if (sx <= 0 || sy <= 0)
        return;
    auto rows = [&] {
        for (int y = 0; y < h; y += sy)
            painter->drawLine(0, y, w, y);
    };
    auto columns = [&] {
        for (int x = 0; x < w; x += sx)
            painter->drawLine(x, 0, x, h);
    };
    auto falling = [&] { // parallel to top left - bottom right
        // Each step draws a pair of lines, one on either side of the diagonal. In a 90 pixel
        // square with steps of 30, k = 1 gives (30, 0) to (90, 60) and (0, 60) to (30, 90).
        for (int k = 0;; ++k) {
            const int x = k * sx, y = h - k * sy;
            if (x >= w || y < 0)
                break;
            painter->drawLine(x, 0, w, y);
            painter->drawLine(0, y, x, h);
        }
    };
    auto rising = [&] { // parallel to bottom left - top right
        // The same pairing, mirrored: in that square k = 1 gives (30, 0) to (0, 30) and (90, 30)
        // to (30, 90).
        for (int k = 0;; ++k) {
            const int x = k * sx, y = k * sy;
            if (x >= w || y >= h)
                break;
            painter->drawLine(x, 0, 0, y);
            painter->drawLine(w, y, x, h);
        }
    };
    switch (kind) {
    case 2: columns(); break;
    case 3: rows(); columns(); break;
    case 4: falling(); break;
    case 5: rising(); break;
    case 6: rising(); falling(); break;
    default: rows(); break;
    }
}

void CFillGirdModule::InitICON()
{
    for (int i = 0; i < slotCount; ++i) {
        const QSize size = buttons[i]->size();
        slotPixmaps[i] = QPixmap(size);
        slotPixmaps[i].fill(Qt::white);
        QPainter painter(&slotPixmaps[i]);
        painter.setPen(QPen(Qt::black, 0));
        // Slots count from 0 and hatch kinds from 1, hence i + 1. A third of the button as the
        // step shows about three cells.
        drawHatch(&painter, i + 1, size.width(), size.height(), size.width() / 3, size.height() / 3);
        painter.end();
        setSlotIcon(i);
    }
}

void CFillGirdModule::setAttribute(int, const QColor &fore, const QColor &back, float width,
                                   int spacing0, int, int lineStyle)
{
    girdForeColor = fore;
    girdBackColor = back;
    for (int i = 0; i < slotCount; ++i) {
        // The slots start out alike, with the width cut to a whole number; they drift apart only
        // through the page dialog.
        slotLineWidths[i] = int(width);
        slotLineSpaces[i] = spacing0;
        slotLineStyles[i] = lineStyle;
    }
}

void CFillGirdModule::setFillGird(int kind, const QColor &fore, const QColor &back, float width,
                                  int spacing0, int spacing1, int lineStyle)
{
    CFillAttributeClass *fill = FillCommon::targetFill(nowSystemConfig, nowFillStyle);
    if (!fill)
        return;
    fill->setFillStyle(2);
    fill->setHatchFillAttri(kind, fore, back, width, spacing0, spacing1, lineStyle);
    // The commit comes after both changes, so the target receives a complete hatch fill.
    FillCommon::commitFill(nowFillStyle, fill);
}

void CFillGirdModule::onQuickClicked(int n)
{
    toClickCallBack(n);
    // The tool target gets fixed line settings, the page target those of the clicked slot; for
    // other targets no fill is set here.
    if (nowFillStyle == FillCommon::ToolTarget)
        setFillGird(n + 1, girdForeColor, girdBackColor, 2.0f, 5, 5, 1);
    else if (nowFillStyle == FillCommon::PageTarget)
        setFillGird(n + 1, girdForeColor, girdBackColor, float(slotLineWidths[n]), slotLineSpaces[n],
                    slotLineSpaces[n], slotLineStyles[n]);
}

void CFillGirdModule::toShowCustomColorForm()
{
    if (nowFillStyle == FillCommon::PageTarget) {
        toShowCustomBackGird();
        return;
    }
    if (nowFillStyle != FillCommon::ToolTarget)
        return;
    auto *dialog = new CFillGirdColor(nullptr);
    setGirdColor(dialog, girdForeColor, girdBackColor);
    // Only acceptance touches the stored colours, and they are read before the dialog is deleted.
    if (FillCommon::runDialog(dialog) == 1) {
        girdForeColor = dialog->frontColor();
        girdBackColor = dialog->backColor();
        setFillGird(selectedSlot() + 1, girdForeColor, girdBackColor, 2.0f, 5, 5, 1);
    }
    delete dialog;
}

void CFillGirdModule::toShowCustomBackGird()
{
    const int s = selectedSlot();
    auto *dialog = new CFillBackGird(nullptr);
    // The hatch kind goes in first because setting it does not repaint; the colour setters that
    // follow redraw with it.
    dialog->pushButton(s);
    setGirdColor(dialog, girdForeColor, girdBackColor);
    dialog->setLineWidth(slotLineWidths[s]);
    dialog->setLineSpace(slotLineSpaces[s]);
    dialog->setLineStyle(slotLineStyles[s]);
    if (FillCommon::runDialog(dialog) == 1) {
        girdForeColor = dialog->frontColor();
        girdBackColor = dialog->backColor();
        // Only the selected slot takes the new line settings, whereas the colours above apply to
        // the whole module.
        slotLineWidths[s] = dialog->lineWidth();
        slotLineStyles[s] = dialog->lineStyle();
        slotLineSpaces[s] = dialog->lineSpace();
        setFillGird(s + 1, girdForeColor, girdBackColor, float(slotLineWidths[s]), slotLineSpaces[s],
                    slotLineSpaces[s], slotLineStyles[s]);
    }
    delete dialog;
}

void CFillGirdModule::setGirdColor(CFillGirdColor *dialog, const QColor &fore, const QColor &back)
{
    dialog->setFrontColor(fore);
    dialog->setBackColor(back);
}

void CFillGirdModule::setGirdColor(CFillBackGird *dialog, const QColor &fore, const QColor &back)
{
    dialog->setFrontColor(fore);
    dialog->setBackColor(back);
}
