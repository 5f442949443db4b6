/*
 * Works out which rectangle of a painter's coordinates can still show, and cuts segments,
 * polylines and polygons to it. An invalid rectangle is the signal to leave geometry whole: the
 * polyline, polygon and containment functions honour it themselves, but the segment cut does not
 * test for it, so its callers must. The polyline is built from segment cuts, and relies on ends
 * that were not cut coming back unchanged.
 */
#include "document/VisibleClip.h"

#include <QPaintDevice>
#include <QPainter>
#include <QTransform>
#include <cmath>

namespace VisibleClip {

QRectF area(const QPainter *painter, qreal margin)
{
    if (!painter || !painter->isActive() || !painter->device())
        return QRectF();
    const QPaintDevice *device = painter->device();
    // A picture being recorded measures only what it holds so far.
    const int type = device->devType();
    if (type != QInternal::Image && type != QInternal::Pixmap && type != QInternal::Widget
        && type != QInternal::Printer)
        return QRectF();
    if (device->width() <= 0 || device->height() <= 0)
        return QRectF();
    const QTransform toDevice = painter->deviceTransform();
    QRectF onDevice(0, 0, device->width(), device->height());
    // The clip is given in logical coordinates, so it is mapped to the device before the two are
    // intersected.
    if (painter->hasClipping())
        onDevice &= toDevice.mapRect(painter->clipBoundingRect());
    bool invertible = false;
    const QTransform fromDevice = toDevice.inverted(&invertible);
    if (!invertible || !std::isfinite(margin))
        return QRectF();
    // When nothing can show, the area must still be valid, or callers would cut nothing. Collapsed
    // to a point, it becomes 4 x 4 device pixels with the adjustment below.
    if (onDevice.isEmpty())
        onDevice = QRectF(onDevice.topLeft(), QSizeF(0, 0));
    // Under a rotation mapRect gives the bounding box, so the area may be larger than what shows
    // but not smaller.
    const QRectF logical = fromDevice.mapRect(onDevice.adjusted(-2, -2, 2, 2));
    const qreal m = std::max<qreal>(0, margin);
    return logical.adjusted(-m, -m, m, m);
}

// Narrows the kept part, t0 to t1 along a-b, side by side (Liang-Barsky). From (-10, 5) to (30, 5)
// in an area 20 wide and 10 high at the origin, t runs from 0.25 to 0.75, giving (0, 5) and (20,
// 5). On false the ends are untouched. The flags are only ever set to true, so callers clear them
// first.
bool segment(QPointF &a, QPointF &b, const QRectF &area, bool *cutA, bool *cutB)
{
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    double t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - area.left(), area.right() - a.x(), a.y() - area.top(),
                         area.bottom() - a.y()};
    for (int k = 0; k < 4; ++k) {
        // Parallel to this side: the segment is either wholly beyond it or not limited by it.
        // Skipping also avoids dividing by zero.
        if (p[k] == 0) {
            if (q[k] < 0)
                return false;
            continue;
        }
        const double r = q[k] / p[k];
        if (p[k] < 0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        if (t0 > t1)
            return false;
    }
    const QPointF start = a;
    if (t1 < 1) {
        b = QPointF(start.x() + t1 * dx, start.y() + t1 * dy);
        if (cutB)
            *cutB = true;
    }
    if (t0 > 0) {
        a = QPointF(start.x() + t0 * dx, start.y() + t0 * dy);
        if (cutA)
            *cutA = true;
    }
    return true;
}

bool contains(const QPointF *points, int count, const QRectF &area)
{
    if (!area.isValid())
        return true;
    for (int i = 0; i < count; ++i)
        if (!area.contains(points[i]))
            return false;
    return true;
}

QPainterPath polyline(const QPointF *points, int count, const QRectF &area)
{
    QPainterPath path;
    if (!points || count <= 0)
        return path;
    // Also taken for an invalid area, since contains then answers true.
    if (contains(points, count, area)) {
        path.reserve(count);
        path.moveTo(points[0]);
        for (int i = 1; i < count; ++i)
            path.lineTo(points[i]);
        return path;
    }
    if (count == 1) {
        path.moveTo(points[0]);
        return path;
    }
    bool open = false; // whether the path's current subpath ends at points[i]
    for (int i = 0; i + 1 < count; ++i) {
        QPointF a = points[i], b = points[i + 1];
        if (!segment(a, b, area)) {
            open = false;
            continue;
        }
        // Exact comparison is enough because segment leaves an uncut end as it was. A cut start,
        // or a gap before it, begins a new subpath, so no line is drawn across the part left out.
        if (!open || a != points[i])
            path.moveTo(a);
        path.lineTo(b);
        open = b == points[i + 1];
    }
    return path;
}

QPolygonF polygon(const QPolygonF &points, const QRectF &area)
{
    if (!area.isValid() || points.isEmpty())
        return points;
    // One side of the area at a time (Sutherland-Hodgman): inside(p) and the
    // crossing of edge a-b with the side.
    QPolygonF current = points;
    for (int side = 0; side < 4 && !current.isEmpty(); ++side) {
        auto inside = [&](const QPointF &p) {
            switch (side) {
            case 0: return p.x() >= area.left();
            case 1: return p.x() <= area.right();
            case 2: return p.y() >= area.top();
            default: return p.y() <= area.bottom();
            }
        };
        // Called only for ends on opposite sides of the edge, so the divisor is not zero. The edge
        // coordinate is stored directly, which keeps the new point exactly on the border.
        auto crossing = [&](const QPointF &a, const QPointF &b) {
            const double edge = side == 0 ? area.left() : side == 1 ? area.right()
                : side == 2 ? area.top() : area.bottom();
            if (side < 2) {
                const double t = (edge - a.x()) / (b.x() - a.x());
                return QPointF(edge, a.y() + t * (b.y() - a.y()));
            }
            const double t = (edge - a.y()) / (b.y() - a.y());
            return QPointF(a.x() + t * (b.x() - a.x()), edge);
        };
        QPolygonF next;
        next.reserve(current.size() + 4);
        // Starting from the last point brings in the closing edge from last to first.
        QPointF previous = current.last();
        bool previousInside = inside(previous);
        for (const QPointF &p : std::as_const(current)) {
            const bool pInside = inside(p);
            // The crossing goes in before the point itself to keep the order round the outline. An
            // edge going out adds only its crossing.
            if (pInside != previousInside)
                next.append(crossing(previous, p));
            if (pInside)
                next.append(p);
            previous = p;
            previousInside = pInside;
        }
        // Each side cuts what the previous one left; a polygon wholly beyond one side ends up
        // empty.
        current = next;
    }
    return current;
}

} // namespace VisibleClip
