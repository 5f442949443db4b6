#include "libraries/SymbolGrid.h"

#include <algorithm>

namespace SymbolGrid {

int columns(int pageWidth, int barWidth)
{
    return std::max(1, (pageWidth - barWidth) / cellSize);
}

int contentHeight(int cellCount, int columns)
{
    return (cellCount / std::max(1, columns) + 1) * cellSize;
}

QRect cellRect(int index, int columns)
{
    const int k = std::max(1, columns);
    return QRect((index % k) * cellSize, (index / k) * cellSize, cellSize, cellSize);
}

}
