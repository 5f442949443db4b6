#pragma once

#include <QImage>
#include <QList>
#include <QPolygonF>
#include <QRect>
#include <QTransform>

// The pixels a region covers when filled without antialiasing (non-zero
// winding), found by one pass over its rows: each row adds up the edges
// crossing it at their columns and keeps the pixels whose winding is not
// zero. A region of thousands of long edges (points jumping across the
// board) costs by its rows and edges, where the painting library's scan
// converter sorted thousands of crossings a row.
namespace WindingMask {

// A picture of `box` (device pixels; at most 2^25 of them, else a null
// image): opaque white where the centre of a pixel lies inside the closed
// polygons (device coordinates, each closed back to its first point),
// transparent elsewhere.
QImage cover(const QList<QPolygonF> &polygons, const QRect &box);
// A closed polygon: `count` points from `points`.
struct Run
{
    const QPointF *points = nullptr;
    int count = 0;
};
// The same for polygons given as runs of points, each point taken to the
// device by `toDevice` as it is read: a region traced on the board holds
// millions, and a copy of them on the device cost more than the mask.
QImage cover(const QList<Run> &polygons, const QTransform &toDevice, const QRect &box);

} // namespace WindingMask
