#pragma once

#include <QColor>
#include <QList>
#include <QRect>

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
    // owner and the "More Colors..." button at customArea; returns the 40.
    static QList<QToolButton *> build(QWidget *owner, const QRect &gridArea,
                                      const QRect &customArea, QToolButton **custom);
    // The colour a grid button shows and applies.
    static QColor colorOf(const QToolButton *button);
};
