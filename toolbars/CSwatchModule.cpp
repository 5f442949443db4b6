/*
 * Provides the six-swatch grid with its More button and leaves the meaning of a click to the
 * subclass through swatchClicked and moreClicked. Subclasses fill colors and call drawSwatches to
 * turn them into icons, while placeButtons arranges the grid for either orientation.
 */
#include "toolbars/CSwatchModule.h"

#include "toolbars/ToolBarCommon.h"

#include <QToolButton>

CSwatchModule::CSwatchModule(QWidget *parent, const QString &name, int longSide_)
    : QWidget(parent), longSide(longSide_)
{
    setObjectName(name);
    resize(89, 44);
    for (int i = 0; i < 6; ++i) {
        QToolButton *b = ToolBarCommon::makeButton(this, QStringLiteral("ColorBtn0%1").arg(i + 1), true);
        b->setStyleSheet(ToolBarCommon::swatchStyle());
        b->setIconSize(QSize(16, 16));
        b->setMouseTracking(true);
        // drawSwatches takes the picture size from the button, and a subclass may draw before
        // placing; this is the size placeButtons gives later.
        b->resize(22, 22);
        buttons[i] = b;
        connect(b, &QToolButton::clicked, this, [this, i] { swatchClicked(i); });
    }
    btnMore = ToolBarCommon::makeButton(this, QStringLiteral("ColorBtnMore"), false);
    btnMore->setAutoExclusive(true);
    btnMore->setIcon(QIcon(QStringLiteral(":/PenToolBar/Other/V02.png")));
    btnMore->setIconSize(QSize(20, 38));
    connect(btnMore, &QToolButton::clicked, this, [this] { moreClicked(); });
    lastClick = clickNow();
}

void CSwatchModule::setSelBtnOrd(int order)
{
    if (order < 0 || order > 5)
        order = 0;
    selected = order;
    // setChecked does not emit clicked, so swatchClicked does not run for a selection made from
    // code.
    buttons[order]->setChecked(true);
}

QColor CSwatchModule::quickColor(int order) const
{
    // An order outside 0 to 5 yields an invalid QColor, which callers can detect with isValid().
    return order >= 0 && order < 6 ? colors[order] : QColor();
}

QToolButton *CSwatchModule::swatchButton(int order) const
{
    return order >= 0 && order < 6 ? buttons[order] : nullptr;
}

void CSwatchModule::drawSwatches()
{
    for (int i = 0; i < 6; ++i) {
        pictures[i] = ToolBarCommon::swatchPixmap(buttons[i]->size(), colors[i]);
        buttons[i]->setIcon(QIcon(pictures[i]));
    }
}

void CSwatchModule::placeButtons(int orient, int x, int y)
{
    orientation = orient;
    const bool horizontal = orient == 0;
    setGeometry(horizontal ? QRect(x, y, longSide, shortSide) : QRect(x, y, shortSide, longSide));
    // Three per row (column), 23 px apart, the second row (column) 23 px on.
    for (int i = 0; i < 6; ++i) {
        // Swatch 5 gets along 48 and across 25: it sits at (48, 25) in the horizontal layout and
        // at (25, 48) in the vertical one.
        const int along = 2 + 23 * (i % 3);
        const int across = 2 + 23 * (i / 3);
        buttons[i]->setGeometry(horizontal ? QRect(along, across, 22, 22) : QRect(across, along, 22, 22));
    }
    if (horizontal) {
        btnMore->setGeometry(71, 1, 20, 48);
        btnMore->setIcon(QIcon(QStringLiteral(":/PenToolBar/Other/V02.png")));
        btnMore->setIconSize(QSize(16, 42));
    } else {
        btnMore->setGeometry(1, 71, 48, 20);
        btnMore->setIcon(QIcon(QStringLiteral(":/PenToolBar/Other/H02.png")));
        btnMore->setIconSize(QSize(42, 16));
    }
}

QPoint CSwatchModule::palettePos(const QSize &palette) const
{
    const QPoint g = mapToGlobal(QPoint(0, 0));
    // With a module 92 px wide and a palette of 200, the palette starts 54 px left of the module.
    return QPoint(g.x() + width() / 2 - palette.width() / 2, g.y() + height());
}
