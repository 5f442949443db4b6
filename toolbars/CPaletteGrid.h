#pragma once

#include <QColor>
#include <QList>
#include <QRect>

#include <functional>

class QToolButton;
class QWidget;

// The 40-colour grid that the pen colour and row-brush colour palettes share.
class CPaletteGrid
{
public:
    struct Swatch
    {
        int r, g, b;
        const char *name;
    };
    static const Swatch swatches[40];

    // Builds toolButton_01 .. toolButton_40 in an 8 x 5 grid inside gridArea of
    // owner and the "More Colors..." button at customArea. pick runs for a
    // grid button (the first on press, the others on release), more for
    // "More Colors...".
    static void build(QWidget *owner, const QRect &gridArea, const QRect &customArea,
                      const std::function<void(QToolButton *)> &pick, const std::function<void()> &more);
    // The colour a grid button shows and applies.
    static QColor colorOf(const QToolButton *button);
};
