#include "document/WindingMask.h"

#include <algorithm>
#include <utility>
#include <cmath>
#include <vector>

namespace {

struct Edge
{
    double x = 0;     // at the centre of its first row, from the box's left
    double slope = 0; // x per row
    int firstRow = 0; // first and one past the last row whose centre it crosses
    // Packed with the winding: a traced region has millions of edges, and
    // fresh memory is paid for page by page.
    signed int endRow : 30;
    signed int winding : 2;
};

} // namespace

namespace {

// The edges of the polygons that `forEach(add)` hands over one by one as
// (points, count), by the row they start on.
template<class ForEach, class Map>
std::vector<Edge> edgesByRow(const QRect &box, ForEach forEach, Map map)
{
    const int rows = box.height();
    // Each edge that crosses a row centre, handed to `take`.
    auto visit = [&](auto &&take) {
        forEach([&](const QPointF *polygon, int n) {
            for (int i = 0; i < n; ++i) {
                QPointF a = map(polygon[i]), b = map(polygon[(i + 1) % n]);
                if (!std::isfinite(a.x()) || !std::isfinite(a.y()) || !std::isfinite(b.x())
                    || !std::isfinite(b.y()) || a.y() == b.y())
                    continue;
                int winding = 1;
                if (a.y() > b.y()) {
                    std::swap(a, b);
                    winding = -1;
                }
                // Rows whose centre lies in [a.y, b.y).
                const double top = std::ceil(a.y() - 0.5 - box.top());
                const double end = std::ceil(b.y() - 0.5 - box.top());
                const int first = int(std::max(0.0, top));
                const int last = int(std::min(double(rows), end));
                if (first >= last)
                    continue;
                Edge e;
                e.slope = (b.x() - a.x()) / (b.y() - a.y());
                e.x = a.x() + (first + box.top() + 0.5 - a.y()) * e.slope - box.left();
                e.firstRow = first;
                e.endRow = last;
                e.winding = winding;
                take(e);
            }
        });
    };
    // Counted first, then placed by their first row: no sort, and no
    // second copy of millions of edges.
    std::vector<qint64> at(size_t(rows) + 1);
    visit([&](const Edge &e) { ++at[size_t(e.firstRow)]; });
    qint64 total = 0;
    for (qint64 &count : at)
        total += std::exchange(count, total);
    std::vector<Edge> edges(size_t(total), Edge{0, 0, 0, 0, 0});
    visit([&](const Edge &e) { edges[size_t(at[size_t(e.firstRow)]++)] = e; });
    return edges;
}

QImage coverEdges(const std::vector<Edge> &edges, const QRect &box);

} // namespace

QImage WindingMask::cover(const QList<QPolygonF> &polygons, const QRect &box)
{
    if (box.isEmpty() || qint64(box.width()) * box.height() > (qint64(1) << 25))
        return QImage();
    return coverEdges(edgesByRow(
                          box,
                          [&](auto &&add) {
                              for (const QPolygonF &polygon : polygons)
                                  add(polygon.constData(), int(polygon.size()));
                          },
                          [](const QPointF &p) { return p; }),
                      box);
}

QImage WindingMask::cover(const QList<Run> &polygons, const QTransform &toDevice, const QRect &box)
{
    if (box.isEmpty() || qint64(box.width()) * box.height() > (qint64(1) << 25))
        return QImage();
    return coverEdges(edgesByRow(
                          box,
                          [&](auto &&add) {
                              for (const Run &run : polygons)
                                  if (run.points && run.count > 0)
                                      add(run.points, run.count);
                          },
                          [&toDevice](const QPointF &p) { return toDevice.map(p); }),
                      box);
}

namespace {

QImage coverEdges(const std::vector<Edge> &edges, const QRect &box)
{
    QImage mask(box.size(), QImage::Format_ARGB32_Premultiplied);
    if (mask.isNull())
        return mask;
    mask.fill(Qt::transparent);
    const int rows = box.height(), columns = box.width();
    std::vector<Edge> active;
    // Winding changes by column: a crossing at x counts for the pixels whose
    // centre lies right of it, from column ceil(x - 0.5) on.
    std::vector<int> change(size_t(columns) + 1);
    size_t next = 0;
    for (int row = 0; row < rows; ++row) {
        while (next < edges.size() && edges[next].firstRow == row)
            active.push_back(edges[next++]);
        if (active.empty()) {
            if (next >= edges.size())
                break;
            continue;
        }
        std::fill(change.begin(), change.end(), 0);
        size_t kept = 0;
        for (size_t i = 0; i < active.size(); ++i) {
            Edge &e = active[i];
            // From the first row each time, so that no error adds up.
            const double column = std::ceil(e.x + (row - e.firstRow) * e.slope - 0.5);
            const int c = column <= 0 ? 0 : column >= columns ? columns : int(column);
            change[size_t(c)] += e.winding;
            if (row + 1 < e.endRow)
                active[kept++] = e;
        }
        active.resize(kept);
        auto *line = reinterpret_cast<quint32 *>(mask.scanLine(row));
        int winding = 0;
        for (int c = 0; c < columns; ++c) {
            winding += change[size_t(c)];
            if (winding != 0)
                line[c] = 0xffffffffu;
        }
    }
    return mask;
}

} // namespace
