#include "toolbars/CCustomRowBrushPenColor.h"

#include "services/TkbNowSystemConfig.h"
#include "properties/CPaletteGrid.h"
#include "toolbars/ToolBarCommon.h"

#include <QColorDialog>
#include <QToolButton>

CCustomRowBrushPenColor::CCustomRowBrushPenColor(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CCustomRowBrushPenColor"));
    setWindowTitle(QStringLiteral("Form"));
    resize(216, 165);
    CPaletteGrid::build(this, QRect(3, 1, 211, 141), QRect(3, 140, 211, 22), [this](QToolButton *b) { toSetColor(b); },
                        [this] { on_toolButton_Custom_clicked(); });
    setWindowFlags(Qt::Popup);
    setAttribute(Qt::WA_DeleteOnClose, true);
}

void CCustomRowBrushPenColor::apply(const QColor &colour)
{
    if (config)
        config->toSetRowBrushColor(colour, slot);
    if (iColor)
        *iColor = colour;
    ToolBarCommon::paintSwatch(iconImage, selBtn, colour);
}

void CCustomRowBrushPenColor::toSetColor(QToolButton *button)
{
    apply(CPaletteGrid::colorOf(button));
    close();
}

void CCustomRowBrushPenColor::on_toolButton_Custom_clicked()
{
    auto *dialog = new QColorDialog(iColor ? *iColor : QColor(Qt::white), this);
    ToolBarCommon::runPaletteColorDialog(this, dialog, [this](const QColor &c) { apply(c); });
}
