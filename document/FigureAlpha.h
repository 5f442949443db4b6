#pragma once

#include <QtGlobal>

// Transparency percent <-> colour alpha, as every figure with a pen colour
// stores it: 0 percent is opaque, the division on integers.
namespace FigureAlpha {

inline int alphaFromPercent(int percent)
{
    return 255 - (percent * 255 / 100);
}

inline int percentFromAlpha(int alpha)
{
    return qRound((255.0 - alpha) / 255.0 * 100.0);
}

} // namespace FigureAlpha
