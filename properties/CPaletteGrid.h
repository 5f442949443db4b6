#pragma once

#include <QColor>
#include <QList>
#include <QRect>

#include <functional>

class QToolButton;
class QWidget;

// The 40-colour grid that every colour palette shares: the pen colour, the
// row-brush colour and the fill colour palettes.
class CPaletteGrid
{
public:
    static const int swatchCount = 40;

    struct Buttons
    {
        QList<QToolButton *> swatches;
        QToolButton *custom = nullptr;
    };

    // Builds toolButton_01 .. toolButton_40 in an 8 x 5 grid inside gridArea of
    // owner and the "More Colors..." button at customArea, their texts from the
    // current language. pick runs for a grid button (the first on press, the
    // others on release), more for "More Colors...".
    static Buttons build(QWidget *owner, const QRect &gridArea, const QRect &customArea,
                         const std::function<void(QToolButton *)> &pick, const std::function<void()> &more);
    // The colour a grid button shows and applies.
    static QColor colorOf(const QToolButton *button);
    // Swatch i of the grid, row by row; i is clamped to the grid.
    static QColor swatchColor(int i);
};
