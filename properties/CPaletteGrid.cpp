#include "properties/CPaletteGrid.h"

#include "properties/FillCommon.h"

#include <QGridLayout>
#include <QToolButton>

namespace
{
// 8 to a row; the colour names are the tooltips in the language file.
const QRgb kSwatches[CPaletteGrid::swatchCount] = {
    0x000000, 0x993300, 0x333300, 0x003300, 0x003366, 0x000080, 0x333399, 0x333333,
    0x800000, 0xff6600, 0x808000, 0x008000, 0x008080, 0x0000ff, 0x666699, 0x808080,
    0xff0000, 0xff9900, 0x99cc00, 0x339966, 0x339999, 0x3366ff, 0x800080, 0x999999,
    0xff00ff, 0xffcc00, 0xffff00, 0x00ff00, 0x00ffff, 0x00ccff, 0x993366, 0xc0c0c0,
    0xff99cc, 0xffcc99, 0xffff99, 0xccffcc, 0xccffff, 0x99ccff, 0xcc99ff, 0xffffff};

const QString kSection = QStringLiteral("ColorPalette");
}

QColor CPaletteGrid::swatchColor(int i)
{
    return QColor(kSwatches[qBound(0, i, swatchCount - 1)]);
}

CPaletteGrid::Buttons CPaletteGrid::build(QWidget *owner, const QRect &gridArea, const QRect &customArea,
                                          const std::function<void(QToolButton *)> &pick,
                                          const std::function<void()> &more)
{
    Buttons made;
    auto *holder = new QWidget(owner);
    holder->setObjectName(QStringLiteral("layoutWidget"));
    holder->setGeometry(gridArea);
    auto *grid = new QGridLayout(holder);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(3);
    grid->setContentsMargins(0, 0, 0, 0);
    for (int n = 0; n < swatchCount; ++n) {
        const QColor colour = swatchColor(n);
        auto *b = new QToolButton(holder);
        const QString name = QStringLiteral("toolButton_%1").arg(n + 1, 2, 10, QLatin1Char('0'));
        b->setObjectName(name);
        b->setCursor(Qt::PointingHandCursor);
        b->setFocusPolicy(Qt::TabFocus);
        b->setAutoRaise(true);
        b->setAutoFillBackground(false);
        b->setToolTip(FillCommon::text(kSection, name + QStringLiteral("_hint")));
        b->setStyleSheet(QStringLiteral("background-color: rgb(%1, %2, %3);")
                             .arg(colour.red()).arg(colour.green()).arg(colour.blue()));
        b->setProperty("swatchColor", colour);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        grid->addWidget(b, n / 8, n % 8);
        // Black picks on press, the others on release over the button.
        if (n == 0)
            QObject::connect(b, &QToolButton::pressed, owner, [pick, b] { pick(b); });
        else
            QObject::connect(b, &QToolButton::clicked, owner, [pick, b] { pick(b); });
        made.swatches << b;
    }
    auto *custom = new QToolButton(owner);
    custom->setObjectName(QStringLiteral("toolButton_Custom"));
    custom->setGeometry(customArea);
    custom->setText(FillCommon::text(kSection, QStringLiteral("toolButton_Custom")));
    custom->setStyleSheet(QStringLiteral("background-color: rgb(220, 220, 220);"));
    custom->setAutoRaise(true);
    QObject::connect(custom, &QToolButton::clicked, owner, more);
    made.custom = custom;
    return made;
}

QColor CPaletteGrid::colorOf(const QToolButton *button)
{
    return button ? button->property("swatchColor").value<QColor>() : QColor();
}
