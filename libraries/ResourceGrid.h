#pragma once

#include <QList>
#include <QRect>
#include <QSize>

// Geometry of the picture and template thumbnail grids: cells 140 wide
// filling rows left to right. Below one cell of width the grid falls back to
// one column, whose rows are 140 apart in the template grid and whose
// content is 140 per cell high in both.
namespace ResourceGrid {
constexpr int cellWidth = 140;
constexpr int pictureHeight = 138;
constexpr int templateHeight = 108;

struct Layout
{
    QList<QRect> cells;
    QSize content;
};

// n cells of the given height in a page whose usable width is `width` (the
// holding widget less the scroll bar); the content is `holderWidth` wide.
Layout layout(int n, int width, int holderWidth, int cellHeight, bool oneColumnStep140);
}
