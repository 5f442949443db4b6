#pragma once

#include <QtGlobal>

class QColor;
class QPainter;
class QPointF;

// Paints freehand strokes (a polyline under a pen with round caps and round
// joins) straight into raster images, many times faster than QPainter's path
// stroker: a stroke with a round pen is the union of one capsule per segment,
// so each pixel's coverage is its distance to the nearest segment, measured
// once and blended once. Pages of ten thousand strokes paint in a fraction of
// a second this way, where the stroker's round joins took seconds.
namespace StrokeRaster {

// Paints `count` points as QPainter would with a solid pen of `width`, round
// caps, round joins and antialiasing (edges within a few levels of its
// antialiasing). Painters that shift or scale evenly are served; returns
// false and paints nothing when this painter is not one this way serves (not
// a raster device, a rotation or shear, a scale uneven enough to show,
// another composition mode, no antialiasing, fewer than two points): the
// caller then strokes the path itself.
bool drawRoundPolyline(QPainter *painter, const QPointF *points, int count, qreal width,
                       const QColor &colour);

// Whether the eight-lane measure may be used where the processor has it
// (the default); returns whether it will be. Both measures paint the same
// coverage; switching lets the two be compared.
bool allowWideKernel(bool allowed);

} // namespace StrokeRaster
