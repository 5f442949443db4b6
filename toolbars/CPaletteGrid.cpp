/*
 * Fills a palette window with 40 colour buttons in a grid and one button for further colours. Each
 * colour button carries its colour as a property, and using it hands the button itself to the
 * caller's pick, which can get the colour back through colorOf. What is done with the colour is
 * left to the two callbacks.
 */
#include "toolbars/CPaletteGrid.h"

#include "toolbars/ToolBarCommon.h"

#include <QGridLayout>
#include <QToolButton>

// The 40 colours, 8 to a row. Their names are the palette's tooltips, in
// English in every language.
const CPaletteGrid::Swatch CPaletteGrid::swatches[40] = {
    {0, 0, 0, "Black"},
    {153, 51, 0, "Brown"},
    {51, 51, 0, "Olive Green"},
    {0, 51, 0, "Dark Green"},
    {0, 51, 102, "Dark Teal"},
    {0, 0, 128, "Dark Blue"},
    {51, 51, 153, "Indigo"},
    {51, 51, 51, "Gray 80%"},
    {128, 0, 0, "Dark Red"},
    {255, 102, 0, "Orange"},
    {128, 128, 0, "Dark Yellow"},
    {0, 128, 0, "Green"},
    {0, 128, 128, "Teal"},
    {0, 0, 255, "Blue"},
    {102, 102, 153, "Blue Gray"},
    {128, 128, 128, "Gray 50%"},
    {255, 0, 0, "Red"},
    {255, 153, 0, "Light Orange"},
    {153, 204, 0, "Lime"},
    {51, 153, 102, "Sea Green"},
    {51, 153, 153, "Aqua"},
    {51, 102, 255, "Light Blue"},
    {128, 0, 128, "Violet"},
    {153, 153, 153, "Gray 40%"},
    {255, 0, 255, "Pink"},
    {255, 204, 0, "Gold"},
    {255, 255, 0, "Yellow"},
    {0, 255, 0, "Bright Green"},
    {0, 255, 255, "Turquoise"},
    {0, 204, 255, "Sky Blue"},
    {153, 51, 102, "Plum"},
    {192, 192, 192, "Gray 25%"},
    {255, 153, 204, "Rose"},
    {255, 204, 153, "Tan"},
    {255, 255, 153, "Light Yellow"},
    {204, 255, 204, "Light Green"},
    {204, 255, 255, "Light Turquoise"},
    {153, 204, 255, "Pale Blue"},
    {204, 153, 255, "Lavender"},
    {255, 255, 255, "White"}
};

void CPaletteGrid::build(QWidget *owner, const QRect &gridArea, const QRect &customArea,
                         const std::function<void(QToolButton *)> &pick, const std::function<void()> &more)
{
    auto *holder = new QWidget(owner);
    holder->setObjectName(QStringLiteral("layoutWidget"));
    holder->setGeometry(gridArea);
    auto *grid = new QGridLayout(holder);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(3);
    grid->setContentsMargins(0, 0, 0, 0);
    for (int n = 0; n < 40; ++n) {
        // The table order fixes both place and name: n = 10, Dark Yellow, becomes toolButton_11 in
        // row 1, column 2, counted from 0. An entry moved in the table moves its button.
        const Swatch &s = swatches[n];
        auto *b = new QToolButton(holder);
        b->setObjectName(QStringLiteral("toolButton_%1").arg(n + 1, 2, 10, QLatin1Char('0')));
        b->setCursor(Qt::PointingHandCursor);
        b->setFocusPolicy(Qt::TabFocus);
        b->setAutoRaise(true);
        b->setToolTip(QString::fromLatin1(s.name));
        b->setStyleSheet(QStringLiteral("background-color: rgb(%1, %2, %3);").arg(s.r).arg(s.g).arg(s.b));
        // The style sheet only paints the button; the property keeps the colour in a form colorOf
        // can read without parsing text.
        b->setProperty("swatchColor", QColor(s.r, s.g, s.b));
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        grid->addWidget(b, n / 8, n % 8);
        // pick is copied into each connection, so the caller's function object need not outlive
        // build. With owner as context, the connections end when owner is destroyed.
        if (n == 0)
            QObject::connect(b, &QToolButton::pressed, owner, [pick, b] { pick(b); });
        else
            QObject::connect(b, &QToolButton::clicked, owner, [pick, b] { pick(b); });
    }
    auto *custom = new QToolButton(owner);
    custom->setObjectName(QStringLiteral("toolButton_Custom"));
    custom->setGeometry(customArea);
    custom->setText(QStringLiteral("More Colors..."));
    custom->setStyleSheet(QStringLiteral("background-color: rgb(220, 220, 220);"));
    custom->setAutoRaise(true);
    QObject::connect(custom, &QToolButton::clicked, owner, more);
}

// A null button, or one without the property, gives an invalid QColor, which callers can tell by
// isValid().
QColor CPaletteGrid::colorOf(const QToolButton *button)
{
    return button ? button->property("swatchColor").value<QColor>() : QColor();
}
