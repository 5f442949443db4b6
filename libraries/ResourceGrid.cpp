#include "libraries/ResourceGrid.h"

namespace ResourceGrid {

Layout layout(int n, int width, int holderWidth, int cellHeight, bool oneColumnStep140)
{
    Layout out;
    if (n <= 0)
        return out;
    if (width >= cellWidth) {
        const int c = width / cellWidth;
        for (int i = 0; i < n; ++i)
            out.cells.append(QRect((i % c) * cellWidth, (i / c) * cellHeight, cellWidth, cellHeight));
        out.content = QSize(holderWidth, (n / c) * cellHeight + cellHeight);
    } else {
        const int step = oneColumnStep140 ? cellWidth : cellHeight;
        for (int i = 0; i < n; ++i)
            out.cells.append(QRect(0, i * step, cellWidth, cellHeight));
        out.content = QSize(holderWidth, n * cellWidth);
    }
    return out;
}

}
