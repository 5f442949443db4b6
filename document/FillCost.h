#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <cmath>

// What filling a region costs each way the fill figure can fill it, in
// nanoseconds of processor time, from its edges as the device sees them.
//
// The painting library's antialiasing scan converter (the one for every
// antialiased fill) records a cell for each pixel an edge passes through, in
// a pool of about 256 cells. When a band of rows overflows the pool it is
// converted again as two halves, and every pass walks all the outline's
// points and, for each sloped edge reaching into the band, every row of that
// edge from end to end, inside the band or not. Each row keeps its cells in
// a list sorted by column, walked for every cell it adds. So a region costs
// by its points times its passes, by each sloped edge's rows squared over the
// band height, and by its cells per row squared, not by its crossings alone:
// 200 edges of 1,000 rows cost two seconds, 4,000 edges of 60 rows, more
// crossings in all, a fifth of one. The model follows those three terms;
// its weights were measured on the build machine. It errs high but for
// tiles, which take up to twice their estimate (kTilesAtWorst).
namespace FillCost {

struct Shape
{
    double points = 0;     // points handed to the painter
    double rows = 0;       // device rows the region spans, within the clip
    double columns = 0;    // device columns it spans, within the clip
    double crossings = 0;  // rows crossed, edge by edge, within the clip
    double cells = 0;      // pixels the edges pass through, within the clip
    double slopedRows2 = 0; // each sloped edge's rows within the clip, squared
};

// A closed polygon: `count` points from `points`.
struct Part
{
    const QPointF *points = nullptr;
    int count = 0;
};

// The shape of the closed polygons, taken to the device by `toDevice`,
// within `clip` (device coordinates; everything when invalid), each edge
// counted over `mostRows` rows at most.
Shape measure(const QList<Part> &parts, const QTransform &toDevice, const QRectF &clip,
              double mostRows = HUGE_VAL);

// The painting library's antialiased fill of the whole region in one call.
double whole(const Shape &shape);
// The same fill in tiles of at most `tileRows` rows and `tileCrossings`
// crossings a row, each given the edges cut to it.
double tiles(const Shape &shape, int tileRows, double tileCrossings);
// A mask of the covered pixels worked out in one pass over the rows
// (WindingMask), then painted through.
double mask(const Shape &shape);

// What filling in tiles may cost for each unit of its estimate.
constexpr double kTilesAtWorst = 2;

// What the fill figures of one paint may spend together in the antialiased
// ways: a page of many fills, each cheap enough alone, took seconds.
constexpr double kBudget = 100e6;

// Holds the fill figures painted on this thread while it is alive to one
// kBudget between them. Opened by whatever paints a page (the board, a
// thumbnail, a page picture for an export); one opened while another is
// alive on the same thread joins it. Without one, each fill figure has a
// kBudget of its own.
class PaintBudget
{
public:
    PaintBudget();
    ~PaintBudget();
    PaintBudget(const PaintBudget &) = delete;
    PaintBudget &operator=(const PaintBudget &) = delete;

    // What is left of it on this thread.
    static double left();
    // Takes `cost` from it.
    static void spend(double cost);
};

// Whether the mask, the way of last resort, fills the region within half a
// second on a 1920 x 1080 board at any zoom up to 8. `zoomed` is its shape
// as stored, scaled 8 times, each edge counted over 1,081 rows at most (an
// edge reaching further is cut to the board first): no view of the board
// makes an edge cross more rows than that.
bool bearable(const Shape &zoomed);

// The board's largest zoom.
constexpr double kMostZoom = 8;

// What painting a region costs at most on a 1920 x 1080 board at any zoom up
// to 8, the cheapest way a draw beyond the budget may take: `zoomed` as for
// bearable; `throughMaskOnly` for a region the mask always fills.
double worstDraw(const Shape &zoomed, bool throughMaskOnly);

// What the fill figures of a page (or of an object) may cost together by
// worstDraw: a quarter of a second, so that the antialiased fills the
// budget lets through and the mask taking two or three times its estimate
// on a loaded machine still leave the page's paint within one.
constexpr double kMostTogether = 250e6;

} // namespace FillCost
