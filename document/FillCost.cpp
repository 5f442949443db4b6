#include "document/FillCost.h"

#include <algorithm>
#include <cmath>

namespace {

// Nanoseconds: a point walked by one pass of the scan converter; a row of a
// sloped edge stepped through by one pass; a step along a row's sorted
// cells; a cell recorded; a pixel blended.
constexpr double kPointPass = 7;
constexpr double kRowStep = 16;
constexpr double kListStep = 0.5;
constexpr double kCell = 10;
constexpr double kPixel = 1.5;
// Cells the scan converter's pool holds in a band it converts whole (half
// its 8 KiB of 32-byte cells: bands split in halves fill it half on average).
constexpr double kPoolCells = 128;

} // namespace

namespace FillCost {

Shape measure(const QList<Part> &parts, const QTransform &toDevice, const QRectF &clip, double mostRows)
{
    Shape s;
    const bool clipped = clip.isValid();
    double top = HUGE_VAL, bottom = -HUGE_VAL, left = HUGE_VAL, right = -HUGE_VAL;
    for (const Part &part : parts) {
        const int n = part.count;
        if (n <= 0)
            continue;
        s.points += n;
        QPointF b = toDevice.map(part.points[0]);
        for (int i = 0; i < n; ++i) {
            const QPointF a = b;
            b = toDevice.map(part.points[(i + 1) % n]);
            if (!std::isfinite(a.x()) || !std::isfinite(a.y()) || !std::isfinite(b.x()) || !std::isfinite(b.y()))
                continue;
            double y0 = std::min(a.y(), b.y()), y1 = std::max(a.y(), b.y());
            double x0 = std::min(a.x(), b.x()), x1 = std::max(a.x(), b.x());
            if (clipped) {
                if (y1 < clip.top() || y0 > clip.bottom())
                    continue;
                x0 = std::max(x0, clip.left());
                x1 = std::min(x1, clip.right());
            }
            const double rows = std::min(mostRows, std::floor(y1) - std::floor(y0) + 1);
            const double inside = std::min(rows, clipped ? std::floor(std::min(y1, clip.bottom())) - std::floor(std::max(y0, clip.top())) + 1
                                                         : rows);
            const double across = x1 >= x0 ? std::min(std::floor(x1) - std::floor(x0), 4 * mostRows) : 0;
            s.crossings += inside;
            s.cells += inside + across;
            // A region reaching past the clip is cut to it before it is
            // filled; the runs the cut adds along the clip are upright.
            if (a.x() != b.x() && inside > 1)
                s.slopedRows2 += inside * inside;
            top = std::min(top, clipped ? std::max(y0, clip.top()) : y0);
            bottom = std::max(bottom, clipped ? std::min(y1, clip.bottom()) : y1);
            left = std::min(left, x0);
            right = std::max(right, x1);
        }
    }
    if (bottom >= top) {
        s.rows = std::min(std::floor(bottom) - std::floor(top) + 1, mostRows);
        s.columns = right >= left ? std::min(std::floor(right) - std::floor(left) + 1, 4 * mostRows) : 1;
    }
    return s;
}

double whole(const Shape &s)
{
    if (s.rows <= 0)
        return kPointPass * s.points;
    const double passes = std::clamp(s.cells / kPoolCells, 1.0, s.rows);
    const double bandRows = s.rows / passes;
    return kPointPass * s.points * passes + kRowStep * (s.slopedRows2 / bandRows + s.crossings)
        + kListStep * s.cells * (s.cells / s.rows) / 2 + kCell * s.cells + kPixel * s.rows * s.columns;
}

double tiles(const Shape &s, int tileRows, double tileCrossings)
{
    if (s.rows <= 0)
        return kPointPass * s.points;
    const double bands = std::ceil(s.rows / std::max(1, tileRows));
    const double columns = std::max(1.0, std::ceil(s.crossings / s.rows / tileCrossings));
    // Every band cuts every part, every tile every part its band holds; the
    // cuts add runs along the borders a part crosses.
    const double cutPoints = s.points + 4 * (s.crossings / std::max(1.0, double(tileRows)) + s.cells / 64);
    Shape tile;
    tile.points = cutPoints / (bands * columns);
    tile.rows = std::min(s.rows, double(tileRows));
    tile.columns = std::max(1.0, s.columns / columns);
    tile.crossings = s.crossings / (bands * columns);
    tile.cells = s.cells / (bands * columns);
    // A sloped edge's rows in a tile: its rows, weighted by them, at most the tile's.
    tile.slopedRows2 = tile.crossings * std::min(tile.rows, s.slopedRows2 / std::max(1.0, s.crossings));
    constexpr double kCut = 12;       // a point cut to a band or tile
    constexpr double kTile = 20000;   // a tile's path and fill call
    return kCut * (s.points * bands + cutPoints * columns) + bands * columns * (kTile + whole(tile));
}

double mask(const Shape &s)
{
    constexpr double kPoint = 100; // a point mapped, cut and made an edge
    constexpr double kStep = 8;    // an edge stepped one row
    constexpr double kMaskPixel = 6; // cleared, filled through and blended
    return kPoint * s.points + kStep * s.crossings + kMaskPixel * s.rows * s.columns;
}

} // namespace FillCost

namespace FillCost {

bool bearable(const Shape &zoomed)
{
    Shape board = zoomed;
    board.rows = 1080;
    board.columns = 1920;
    // Most of the second: a loaded or slower machine takes longer than the
    // estimate, which leaves out the first touch of fresh memory.
    return mask(board) <= 600e6;
}

double worstDraw(const Shape &zoomed, bool throughMaskOnly)
{
    // What shows of it on the board: its own extent, zoomed, within the
    // board's; its edges are already counted over the board's rows at most.
    Shape shown = zoomed;
    shown.rows = std::min(zoomed.rows, 1080.0);
    shown.columns = std::min(zoomed.columns, 1920.0);
    return throughMaskOnly ? mask(shown) : std::min(whole(shown), mask(shown));
}

namespace {

struct Held
{
    int open = 0;
    double spent = 0;
};
thread_local Held tHeld;

} // namespace

PaintBudget::PaintBudget()
{
    if (tHeld.open++ == 0)
        tHeld.spent = 0;
}

PaintBudget::~PaintBudget()
{
    --tHeld.open;
}

double PaintBudget::left()
{
    return tHeld.open ? kBudget - tHeld.spent : kBudget;
}

void PaintBudget::spend(double cost)
{
    if (tHeld.open && std::isfinite(cost) && cost > 0)
        tHeld.spent += cost;
}

} // namespace FillCost
