#pragma once

#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>

class QPainter;

// Cuts what a figure would stroke or fill to the part of the device its
// painter can still change. A stored point may lie far off the board (a
// stroke moved or scaled away, or a crafted file), and the painting
// library's stroker and rasteriser spend seconds on geometry that far out
// even though none of it shows; cut first, the same picture costs what the
// visible part costs.
namespace VisibleClip {

// The rectangle, in the painter's current coordinates, that holds every
// pixel the painter can still change, grown by `margin` of those units (and
// two device pixels for antialiased edges). Invalid when the painter cannot
// tell (no such device, a transform without inverse): then nothing is cut.
QRectF area(const QPainter *painter, qreal margin);

// Cuts the segment a-b to `area`, keeping its direction; false when nothing
// of it lies inside. An end that lies inside is kept exactly; an end moved
// by the cut is flagged in `cutA` or `cutB` when given.
bool segment(QPointF &a, QPointF &b, const QRectF &area, bool *cutA = nullptr,
             bool *cutB = nullptr);

// The polyline through the first `count` points with the parts outside
// `area` left out, each run inside a subpath of its own; the plain path
// through the points when `area` is invalid. Within an area grown by at least
// the pen's reach (half its width, the joins and caps included), a pen
// strokes the cut path as it strokes the whole one.
QPainterPath polyline(const QPointF *points, int count, const QRectF &area);

// The closed polygon cut to `area` (each edge outside replaced by a run
// along the area's border): within the area it winds round every point as
// often as the whole one, so either fill rule fills it alike there.
QPolygonF polygon(const QPolygonF &points, const QRectF &area);

// Whether every point lies inside `area` (true when `area` is invalid).
bool contains(const QPointF *points, int count, const QRectF &area);

} // namespace VisibleClip
