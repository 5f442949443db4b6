#pragma once

#include <QRect>

// The symbol grid's geometry: 70-pixel square cells filling rows left to right.
namespace SymbolGrid {
constexpr int cellSize = 70;
// Columns for a page pageWidth wide whose vertical scroll bar is barWidth wide.
int columns(int pageWidth, int barWidth);
// Height of the scrolled content for cellCount cells in the given columns: one
// row more than the rows in use when the count fills its last row exactly.
int contentHeight(int cellCount, int columns);
QRect cellRect(int index, int columns);
}
