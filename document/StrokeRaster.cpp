#include "document/StrokeRaster.h"

#include "document/DrawingThreadPool.h"
#include "document/SystemBlocks.h"
#include "document/VisibleClip.h"

#include <QColor>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPointF>
#include <QThread>
#include <QTransform>
#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#endif

namespace {

// Rows gathered before blending: a stroke as tall as the page needs no more
// scratch memory than a small one.
constexpr int kBandRows = 128;
// The side of the squares of a band that are marked once found wholly
// covered.
constexpr int kTile = 8;
// Columns the four-pixel steps may write past a row's end.
constexpr int kRowSlack = 4;

// Scratch memory kept between strokes. The coverage bytes are all zero
// between strokes: each stroke clears the spans it wrote.
struct Scratch
{
    std::vector<quint64> tilesFull;
    std::vector<uchar> coverage;
    std::vector<quint32> pixels;
    std::vector<int> rowFirst;
    std::vector<int> rowLast;
};

Scratch &scratch()
{
    thread_local Scratch s;
    return s;
}

// One band of the stroke's box: `columns` x `rows` pixels whose centres are
// at integer local coordinates.
struct Segment;

struct Band
{
    // The measure in use: four pixels or two rows of four a step.
    void (*cover)(const Band &, const Segment &);
    // The row of the stroke's box that the band's first row is: segments
    // are placed in the box's coordinates, so a pixel is measured alike
    // whichever band (or thread) paints it.
    int firstRow;
    uchar *coverage;
    int stride;
    int columns;
    int rows;
    int *rowFirst;
    int *rowLast;
    // Per tile of kTile x kTile pixels, a bit set once it is known to be
    // wholly covered; `tileWords` words a row of tiles.
    quint64 *tilesFull;
    int tileWords;
    // Whether the draw measures only near its capsules' edges
    // (PaintSwitches::spansOnly).
    bool spans;
};

// A segment in its stroke box's coordinates, with the band rows and columns
// its capsule can reach.
struct Segment
{
    // inverse: 1 / (dx * dx + dy * dy), set by measureLength only once the
    // segment is to be measured.
    float ax, ay, dx, dy, inverse, reach;
    int x0, x1, y0, y1;
    // Bevel joins: beyond each end the capsule's cap is cut by the bevel's
    // chord, kept where limit - (x * nx + y * ny) is positive (local
    // coordinates from a); no cut is a limit too large to matter.
    float startNx = 0, startNy = 0, startLimit = 1e30f;
    float endNx = 0, endNy = 0, endLimit = 1e30f;
};

// floor and ceil of coordinates within the stroke's box (well inside the
// range of int), without the library call.
inline int floorToInt(float v)
{
    const int i = int(v);
    return i - (float(i) > v);
}

inline int ceilToInt(float v)
{
    return -floorToInt(-v);
}

// Whether the capsule of radius `reach` around a-b meets the band; the first
// column is rounded down to a multiple of `step`, so that the wide loads and
// stores of later segments meet earlier ones at the same addresses, which the
// processor forwards.
bool placeSegment(const Band &band, float ax, float ay, float bx, float by, float reach,
                  int step, Segment *seg)
{
    const int left = ceilToInt(std::min(ax, bx) - reach);
    const int right = floorToInt(std::max(ax, bx) + reach);
    const int top = ceilToInt(std::min(ay, by) - reach) - band.firstRow;
    const int bottom = floorToInt(std::max(ay, by) + reach) - band.firstRow;
    if (right < 0 || bottom < 0 || left >= band.columns || top >= band.rows)
        return false;
    seg->x0 = std::max(0, left) & ~(step - 1);
    seg->x1 = std::min(band.columns - 1, right);
    seg->y0 = std::max(0, top);
    seg->y1 = std::min(band.rows - 1, bottom);
    seg->ax = ax;
    seg->ay = ay;
    seg->dx = bx - ax;
    seg->dy = by - ay;
    seg->reach = reach;
    return true;
}

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
// floorToInt on eight lanes, rounding alike.
[[gnu::always_inline]] __attribute__((target("avx2"))) inline __m256i floorEight(__m256 v)
{
    const __m256i truncated = _mm256_cvttps_epi32(v);
    return _mm256_add_epi32(
        truncated,
        _mm256_castps_si256(_mm256_cmp_ps(_mm256_cvtepi32_ps(truncated), v, _CMP_GT_OQ)));
}

// x and y of eight points in order, from sixteen interleaved floats.
[[gnu::always_inline]] __attribute__((target("avx2"))) inline void
splitEight(const float *q, __m256 *x, __m256 *y)
{
    const __m256 low = _mm256_loadu_ps(q), high = _mm256_loadu_ps(q + 8);
    *x = _mm256_castpd_ps(
        _mm256_permute4x64_pd(_mm256_castps_pd(_mm256_shuffle_ps(low, high, 0x88)), 0xd8));
    *y = _mm256_castpd_ps(
        _mm256_permute4x64_pd(_mm256_castps_pd(_mm256_shuffle_ps(low, high, 0xdd)), 0xd8));
}

// placeSegment for the `n` (at most eight) segments after the local points
// `p` (x, y pairs; the loads read eight points and the one after, however
// few are wanted): bit k of the result is set when segment k meets the band,
// and segs[k] is then placed exactly as placeSegment places it with step 4.
__attribute__((target("avx2"))) unsigned placeRunWide(const Band &band, const float *p, int n,
                                                      float reach, Segment *segs)
{
    __m256 ax, ay, bx, by;
    splitEight(p, &ax, &ay);
    splitEight(p + 2, &bx, &by);
    const __m256 vreach = _mm256_set1_ps(reach);
    const __m256 negative = _mm256_set1_ps(-0.0f);
    const __m256i firstRow = _mm256_set1_epi32(band.firstRow);
    // As std::min(a, b) and std::max(a, b) choose.
    const __m256i left = _mm256_sub_epi32(
        _mm256_setzero_si256(),
        floorEight(_mm256_xor_ps(_mm256_sub_ps(_mm256_min_ps(bx, ax), vreach), negative)));
    const __m256i top = _mm256_sub_epi32(
        _mm256_sub_epi32(
            _mm256_setzero_si256(),
            floorEight(_mm256_xor_ps(_mm256_sub_ps(_mm256_min_ps(by, ay), vreach), negative))),
        firstRow);
    const __m256i right = floorEight(_mm256_add_ps(_mm256_max_ps(bx, ax), vreach));
    const __m256i bottom =
        _mm256_sub_epi32(floorEight(_mm256_add_ps(_mm256_max_ps(by, ay), vreach)), firstRow);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i outside = _mm256_or_si256(
        _mm256_or_si256(_mm256_cmpgt_epi32(zero, right), _mm256_cmpgt_epi32(zero, bottom)),
        _mm256_or_si256(_mm256_cmpgt_epi32(left, _mm256_set1_epi32(band.columns - 1)),
                        _mm256_cmpgt_epi32(top, _mm256_set1_epi32(band.rows - 1))));
    unsigned meets = unsigned(~_mm256_movemask_ps(_mm256_castsi256_ps(outside))) & ((1u << n) - 1);
    if (!meets)
        return 0;
    alignas(32) int x0[8], x1[8], y0[8], y1[8];
    alignas(32) float sx[8], sy[8], dx[8], dy[8];
    _mm256_store_si256(reinterpret_cast<__m256i *>(x0),
                       _mm256_and_si256(_mm256_max_epi32(left, zero), _mm256_set1_epi32(~3)));
    _mm256_store_si256(reinterpret_cast<__m256i *>(x1),
                       _mm256_min_epi32(right, _mm256_set1_epi32(band.columns - 1)));
    _mm256_store_si256(reinterpret_cast<__m256i *>(y0), _mm256_max_epi32(top, zero));
    _mm256_store_si256(reinterpret_cast<__m256i *>(y1),
                       _mm256_min_epi32(bottom, _mm256_set1_epi32(band.rows - 1)));
    _mm256_store_ps(sx, ax);
    _mm256_store_ps(sy, ay);
    _mm256_store_ps(dx, _mm256_sub_ps(bx, ax));
    _mm256_store_ps(dy, _mm256_sub_ps(by, ay));
    for (unsigned m = meets; m; m &= m - 1) {
        const int k = int(qCountTrailingZeroBits(m));
        Segment &seg = segs[k];
        seg.x0 = x0[k];
        seg.x1 = x1[k];
        seg.y0 = y0[k];
        seg.y1 = y1[k];
        seg.ax = sx[k];
        seg.ay = sy[k];
        seg.dx = dx[k];
        seg.dy = dy[k];
        seg.reach = reach;
    }
    return meets;
}
#endif

// The inverse of the placed segment's squared length, which only a segment
// that is measured needs: most of a long scribble's are passed over as
// lying on ink it laid before.
inline void measureLength(Segment *seg)
{
    const float length2 = seg->dx * seg->dx + seg->dy * seg->dy;
    seg->inverse = length2 > 1e-12f ? 1.0f / length2 : 0.0f;
}

// Widens row y's span of columns to be blended to the columns the segment
// measures in it, before it writes coverage there. A row the segment passes
// over as wholly covered needs nothing: the segments that covered it
// widened it.
inline void touchRow(const Band &band, int y, int first, int last)
{
    band.rowFirst[y] = std::min(band.rowFirst[y], first);
    band.rowLast[y] = std::max(band.rowLast[y], last);
}

// The columns of one row a segment's capsule can reach, and those it covers
// wholly: a wide pen's many short segments overlap over and over, and
// measuring only the pixels near an edge of each, writing full coverage
// into the rest, keeps their cost near that of the edges. Both spans are
// conservative (a little narrower for the core, wider for the reach), so
// every pixel still gets exactly the coverage the measure gives it.
struct Span
{
    float low = 1, high = 0;
    bool empty() const { return !(low <= high); }
    void hull(const Span &o)
    {
        if (o.empty())
            return;
        if (empty()) {
            *this = o;
            return;
        }
        low = std::min(low, o.low);
        high = std::max(high, o.high);
    }
    // Adds `o` only where it meets this span, so that the result is still
    // one run of pixels each inside one of the two.
    void join(const Span &o)
    {
        if (o.empty())
            return;
        if (empty()) {
            *this = o;
            return;
        }
        if (o.low <= high + 1 && o.high >= low - 1) {
            low = std::min(low, o.low);
            high = std::max(high, o.high);
        }
    }
    // Keeps the part where c * x <= k; `inverse` is 1 / c (unused when c is
    // all but zero).
    void bound(float c, float inverse, float k)
    {
        if (c > kFlat)
            high = std::min(high, k * inverse);
        else if (c < -kFlat)
            low = std::max(low, k * inverse);
        else if (k < 0)
            *this = Span();
    }
    static constexpr float kFlat = 1e-9f;
};

// What the spans of all rows of a segment share, worked out once: its
// length and the inverses the edges' and cuts' columns are scaled by (a
// product instead of a division in every row; the spans' margins hold the
// last bit the product may round differently).
struct SpanPlan
{
    float length2 = 0, length = 0;
    float invDx = 0, invDy = 0, invStartNx = 0, invEndNx = 0;

    // Nothing worked out, for a segment measured whole.
    SpanPlan() = default;
    explicit SpanPlan(const Segment &seg)
        : length2(seg.dx * seg.dx + seg.dy * seg.dy), length(std::sqrt(length2)),
          invDx(inverse(seg.dx)), invDy(inverse(seg.dy)), invStartNx(inverse(seg.startNx)),
          invEndNx(inverse(seg.endNx))
    {
    }
    bool hasLength() const { return length2 > 1e-12f; }
    static float inverse(float c) { return std::fabs(c) > Span::kFlat ? 1.0f / c : 0.0f; }
};

// The x (relative to the segment's start) of the points of rows py0 and py1
// (one row when they are the same) within distance r of the segment's
// rectangle (a hair short of its ends): each edge's limit is taken at
// whichever of the two rows it lies further out in, so that the span holds
// the spans of both rows; a row pair costs one span, not two and their hull.
Span rectSpan(const Segment &seg, const SpanPlan &plan, float py0, float py1, float r)
{
    Span span{-1e30f, 1e30f};
    if (!plan.hasLength())
        return Span();
    const float length = plan.length;
    const float rl = r * length;
    const float alongLow = std::min(py0 * seg.dy, py1 * seg.dy);
    const float alongHigh = std::max(py0 * seg.dy, py1 * seg.dy);
    const float acrossLow = std::min(py0 * seg.dx, py1 * seg.dx);
    const float acrossHigh = std::max(py0 * seg.dx, py1 * seg.dx);
    // A hundredth of a pixel inside both ends, where no cut applies.
    span.bound(-seg.dx, -plan.invDx, alongHigh - 0.01f * length);
    span.bound(seg.dx, plan.invDx, plan.length2 - alongLow - 0.01f * length);
    span.bound(seg.dy, plan.invDy, rl + acrossHigh);
    span.bound(-seg.dy, -plan.invDy, rl - acrossLow);
    return span;
}

// The same for the disc of radius r around (cx, cy): as wide as it is in
// the nearer of the two rows.
Span discSpan(float cx, float cy, float py0, float py1, float r)
{
    const float h = std::max(r * r - (py0 - cy) * (py0 - cy), r * r - (py1 - cy) * (py1 - cy));
    if (h < 0)
        return Span();
    const float w = std::sqrt(h);
    return Span{cx - w, cx + w};
}

// The columns the capsule of this segment can reach in rows py0 and py1 (a
// fiftieth of a pixel further).
Span reachSpan(const Segment &seg, const SpanPlan &plan, float py0, float py1)
{
    const float r = seg.reach + 0.02f;
    Span span = rectSpan(seg, plan, py0, py1, r);
    span.hull(discSpan(0, 0, py0, py1, r));
    span.hull(discSpan(seg.dx, seg.dy, py0, py1, r));
    return span;
}

// The columns the segment covers wholly in row py (coverage at least one
// with three hundredths of a pixel to spare). `cut`: the ends are cut by
// bevels.
Span coreSpan(const Segment &seg, const SpanPlan &plan, float py, bool cut)
{
    const float r = seg.reach - 1.03f;
    if (!(r > 0))
        return Span();
    Span span = rectSpan(seg, plan, py, py, r);
    for (int end = 0; end < 2; ++end) {
        Span disc = end ? discSpan(seg.dx, seg.dy, py, py, r) : discSpan(0, 0, py, py, r);
        if (cut) {
            // Both cuts, wherever they apply, leave at least one.
            disc.bound(seg.startNx, plan.invStartNx, seg.startLimit - 1.03f - py * seg.startNy);
            disc.bound(seg.endNx, plan.invEndNx, seg.endLimit - 1.03f - py * seg.endNy);
        }
        span.join(disc);
    }
    return span;
}

// The first and last four-pixel steps of a row to measure, and the steps
// between them that are wholly covered (an empty range when none is).
struct Steps
{
    int first, last, coreFirst, coreLast;
};

// Working out the spans costs a few square roots a row: thin pens, whose
// boxes are small, measure every pixel of them as before, and so do the
// short segments of wider pens whose rows are at most about ten steps (a
// scribble's: measuring them whole, less what is already covered, is
// cheaper than finding where to measure).
constexpr float kSpanReach = 4.0f;
constexpr int kSpanColumns = 40;

// Whether the wholly covered steps of the segment's wide rows are filled
// rather than measured: a pen up to some thirty pixels wide covers few steps
// wholly in a row, and its scribbles mostly pass over their own ink, where
// no step needs measuring and finding the core would only cost.
inline bool fillsCore(const Segment &seg)
{
    return seg.reach >= 16.0f;
}

// Columns a row's reach must leave out of the box's width for its span to
// be worth finding.
constexpr float kSpanSaving = 16;

// A thin pen's segment whose box is at least this many rows high, and
// whose rows' spans leave most of its columns out, finds its spans too: a
// thin line across the board measured a box of a million pixels for the few
// it covers in each row (a group of 2,000 such strokes took seconds).
constexpr int kThinSpanRows = 64;

inline bool useSpans(const Band &band, const Segment &seg)
{
    if (!band.spans || seg.x1 - seg.x0 < kSpanColumns)
        return false;
    if (seg.reach < kSpanReach && seg.y1 - seg.y0 < kThinSpanRows)
        return false;
    // Wide pens fill their rows' cores, which only spans find.
    if (fillsCore(seg))
        return true;
    // In a row, the capsule's sides lie 2 r L / |dy| apart, in a box |dx| + 2 r
    // wide: a long segment near level reaches across nearly all of it, and
    // its rows are measured whole (a row brush's outer bands are full of
    // them).
    const float wide = std::fabs(seg.dx) + 2 * seg.reach - kSpanSaving;
    return wide > 0
        && wide * wide * seg.dy * seg.dy
        >= 4 * seg.reach * seg.reach * (seg.dx * seg.dx + seg.dy * seg.dy);
}

// Whether rows and steps already wholly covered are passed over: where a
// wide pen's scribble goes back and forth over its own ink. A thin pen's
// small boxes rarely are, and looking costs them more than it saves.
inline bool skipCovered(const Band &band, const Segment &seg)
{
    return band.spans && seg.reach >= kSpanReach;
}

// Whether every pixel of columns [from, to] of `row` and of `below` (the
// same row again for a single one) is already wholly covered, where no
// segment can add anything: a scribble going back and forth over its own
// ink measures only what is still open. Sixteen bytes a step, the last step
// ending at `to` (a short run reads on past it, into memory the scratch
// buffer keeps for that, and looks only at its own bytes).
inline bool rowsCovered(const uchar *row, const uchar *below, int from, int to)
{
    const int n = to - from + 1;
    if (n <= 0)
        return true;
    row += from;
    below += from;
#if defined(__SSE2__)
    auto full = [&](int x) {
        const __m128i both =
            _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i *>(row + x)),
                          _mm_loadu_si128(reinterpret_cast<const __m128i *>(below + x)));
        return _mm_movemask_epi8(_mm_cmpeq_epi8(both, _mm_set1_epi8(-1)));
    };
    if (n <= 16) {
        const int wanted = (1 << n) - 1;
        return (full(0) & wanted) == wanted;
    }
    for (int x = 0; x + 16 < n; x += 16)
        if (full(x) != 0xffff)
            return false;
    return full(n - 16) == 0xffff;
#else
    for (int x = 0; x < n; ++x)
        if ((row[x] & below[x]) != 0xff)
            return false;
    return true;
#endif
}

// Bytes the covered test may read past a row's last column.
constexpr int kReadSlack = 32;

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
// Of the 32 bytes from `row` and from `below`, one bit each for those wholly
// covered in both.
[[gnu::always_inline]] __attribute__((target("avx2"))) inline unsigned
coveredBytes32(const uchar *row, const uchar *below)
{
    const __m256i both =
        _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(row)),
                         _mm256_loadu_si256(reinterpret_cast<const __m256i *>(below)));
    return unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi8(both, _mm256_set1_epi8(-1))));
}

// rowsCovered on processors with eight-lane arithmetic: 32 bytes a step, so
// that a thin pen's rows are looked at in one.
__attribute__((target("avx2"))) inline bool rowsCoveredWide(const uchar *row, const uchar *below,
                                                            int from, int to)
{
    const int n = to - from + 1;
    if (n <= 0)
        return true;
    row += from;
    below += from;
    if (n <= 32) {
        const unsigned wanted = ~0u >> (32 - n);
        return (coveredBytes32(row, below) & wanted) == wanted;
    }
    for (int x = 0; x + 32 < n; x += 32)
        if (coveredBytes32(row + x, below + x) != ~0u)
            return false;
    return coveredBytes32(row + n - 32, below + n - 32) == ~0u;
}
#endif

// The columns of a row to measure, from the span the segment can reach in
// it: the first rounded down to a four-pixel step; false when it reaches
// none of the band's.
bool reachColumns(const Segment &seg, const Span &reach, int *first, int *last)
{
    if (reach.empty())
        return false;
    const float low = std::max(reach.low + seg.ax, float(seg.x0));
    const float high = std::min(reach.high + seg.ax, float(seg.x1));
    if (!(low <= high))
        return false;
    *first = seg.x0 + ((int(low) - seg.x0) & ~3);
    *last = std::min(seg.x1, int(high) + 1);
    return true;
}

// Whether a row's columns to measure are wide enough for its wholly covered
// steps to repay finding them: a steep segment's rows are a few steps wide.
inline bool wideRow(const Segment &seg, int first, int last)
{
    return fillsCore(seg) && last - first >= 32;
}

// The steps of [first, last] that the core span covers wholly.
Steps rowSteps(const Segment &seg, int first, int last, const Span &core)
{
    Steps steps{first, last, 1, 0};
    if (!core.empty()) {
        // Pixel centres at whole x: a step is covered when its four are.
        const float from = core.low + seg.ax, to = core.high + seg.ax;
        if (from > -1e7f && to < 1e7f) {
            int c0 = int(std::ceil(from)), c1 = int(std::floor(to));
            c0 = seg.x0 + ((c0 - seg.x0 + 3) & ~3);
            steps.coreFirst = c0;
            steps.coreLast = c1 - 3;
        }
    }
    return steps;
}

// Whether tile (tx, ty) of the band is wholly covered; a tile reaching past
// the band's rows or columns never counts as covered.
inline bool tileCovered(const Band &band, int tx, int ty)
{
    if ((ty + 1) * kTile > band.rows || (tx + 1) * kTile > band.columns)
        return false;
    const uchar *p = band.coverage + size_t(ty) * kTile * band.stride + size_t(tx) * kTile;
    quint64 all = ~quint64(0);
    for (int r = 0; r < kTile; ++r) {
        quint64 eight;
        std::memcpy(&eight, p + size_t(r) * band.stride, 8);
        all &= eight;
    }
    return all == ~quint64(0);
}

// Whether every pixel of the segment's box is already wholly covered, so
// that the segment can add nothing: most of a long scribble's segments pass
// over ink it laid before. Looks at whole tiles, remembering those found
// covered, and stops at the first that is not.
bool boxCovered(const Band &band, const Segment &seg)
{
    static_assert(kTile == 8, "tiles are found by shifting and read eight bytes a row");
    const int tx0 = seg.x0 >> 3, tx1 = seg.x1 >> 3;
    if (tx0 >> 6 == tx1 >> 6) {
        // The box's tiles in each row lie in one word: its mask is the same
        // in every row, and rows whose tiles are all known cost a test.
        const quint64 wanted = (~quint64(0) << (tx0 & 63)) & (~quint64(0) >> (63 - (tx1 & 63)));
        const int w = tx0 >> 6;
        for (int ty = seg.y0 >> 3; ty <= seg.y1 >> 3; ++ty) {
            quint64 &known = band.tilesFull[size_t(ty) * band.tileWords + size_t(w)];
            for (quint64 open = wanted & ~known; open; open &= open - 1) {
                const int bit = qCountTrailingZeroBits(open);
                if (!tileCovered(band, w * 64 + bit, ty))
                    return false;
                known |= quint64(1) << bit;
            }
        }
        return true;
    }
    for (int ty = seg.y0 >> 3; ty <= seg.y1 >> 3; ++ty) {
        quint64 *known = band.tilesFull + size_t(ty) * band.tileWords;
        for (int w = tx0 >> 6; w <= tx1 >> 6; ++w) {
            quint64 wanted = ~quint64(0);
            if (w == tx0 >> 6)
                wanted &= ~quint64(0) << (tx0 & 63);
            if (w == tx1 >> 6)
                wanted &= ~quint64(0) >> (63 - (tx1 & 63));
            for (quint64 open = wanted & ~known[w]; open; open &= open - 1) {
                const int bit = qCountTrailingZeroBits(open);
                if (!tileCovered(band, w * 64 + bit, ty))
                    return false;
                known[w] |= quint64(1) << bit;
            }
        }
    }
    return true;
}

// Pens whose reach is at least this test their segments' boxes by tiles.
constexpr float kTileReach = 8.0f;

// Whether every pixel of the segment's box is already wholly covered, row
// pair by row pair, stopping at the first pair that is not.
bool boxRowsCovered(const Band &band, const Segment &seg)
{
    for (int y = seg.y0; y <= seg.y1; y += 2) {
        const uchar *row = band.coverage + size_t(y) * band.stride;
        if (!rowsCovered(row, y < seg.y1 ? row + band.stride : row, seg.x0, seg.x1))
            return false;
    }
    return true;
}

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
// Passes the rows found covered: the measure need not look at them again.
__attribute__((target("avx2"))) bool boxRowsCoveredWide(const Band &band, Segment &seg)
{
    const int n = seg.x1 - seg.x0 + 1;
    if (n <= 32) {
        // A thin pen's box, a load a row: four rows at a time, the last
        // rows standing in for those past the box. Rows before the first
        // four that are not all covered are left out of the segment's box:
        // it can add nothing there.
        const unsigned wanted = ~0u >> (32 - n);
        const size_t stride = size_t(band.stride);
        const uchar *last = band.coverage + seg.x0 + size_t(seg.y1) * stride;
        int y = seg.y0;
        const uchar *r = band.coverage + seg.x0 + size_t(y) * stride;
        for (; y + 3 <= seg.y1; y += 4, r += 4 * stride) {
            if ((coveredBytes32(r, r + stride) & coveredBytes32(r + 2 * stride, r + 3 * stride)
                 & wanted)
                != wanted) {
                seg.y0 = y;
                return false;
            }
        }
        if (y <= seg.y1
            && (coveredBytes32(r, std::min(r + stride, last))
                & coveredBytes32(std::min(r + 2 * stride, last), last) & wanted)
                != wanted) {
            seg.y0 = y;
            return false;
        }
        return true;
    }
    for (int y = seg.y0; y <= seg.y1; y += 2) {
        const uchar *row = band.coverage + size_t(y) * band.stride;
        if (!rowsCoveredWide(row, y < seg.y1 ? row + band.stride : row, seg.x0, seg.x1))
            return false;
    }
    return true;
}
#endif

// Raises the coverage of every pixel near the segment to its share of the
// capsule: the pixel's distance to the segment, turned into the part of the
// pixel an edge at that distance covers. `Bevel`: past each end of the
// segment, where its round cap would be, the coverage is also bounded by the
// bevel's chord (the caps of the polyline's two ends are not cut and stay
// round).
template <bool Bevel>
void coverFourWith(const Band &band, const Segment &seg)
{
#if defined(__SSE2__)
    const bool spans = useSpans(band, seg);
    const bool skip = skipCovered(band, seg);
    const SpanPlan plan = spans ? SpanPlan(seg) : SpanPlan();
    const __m128 lane = _mm_setr_ps(0, 1, 2, 3);
    const __m128 zero = _mm_setzero_ps();
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 vreach = _mm_set1_ps(seg.reach);
    const __m128 v255 = _mm_set1_ps(255.0f);
    const __m128 half = _mm_set1_ps(0.5f);
    const __m128 vdx = _mm_set1_ps(seg.dx);
    const __m128 vdy = _mm_set1_ps(seg.dy);
    const __m128 vinverse = _mm_set1_ps(seg.inverse);
    const __m128 snx = _mm_set1_ps(seg.startNx), sny = _mm_set1_ps(seg.startNy);
    const __m128 slimit = _mm_set1_ps(seg.startLimit);
    const __m128 enx = _mm_set1_ps(seg.endNx), eny = _mm_set1_ps(seg.endNy);
    const __m128 elimit = _mm_set1_ps(seg.endLimit);
    for (int y = seg.y0; y <= seg.y1; ++y) {
        uchar *row = band.coverage + size_t(y) * band.stride;
        const float fy = float(y + band.firstRow) - seg.ay;
        int first = seg.x0, last = seg.x1;
        if (spans && !reachColumns(seg, reachSpan(seg, plan, fy, fy), &first, &last))
            continue;
        if (skip && rowsCovered(row, row, first, last))
            continue;
        touchRow(band, y, first, last);
        const Steps steps = spans && wideRow(seg, first, last)
            ? rowSteps(seg, first, last, coreSpan(seg, plan, fy, Bevel))
            : Steps{first, last, 1, 0};
        const __m128 vpy = _mm_set1_ps(fy);
        const __m128 pyDy = _mm_mul_ps(vpy, vdy);
        const __m128 startY = _mm_sub_ps(slimit, _mm_mul_ps(vpy, sny));
        const __m128 endY = _mm_sub_ps(elimit, _mm_mul_ps(vpy, eny));
        for (int x = steps.first; x <= steps.last; x += 4) {
            if (x >= steps.coreFirst && x <= steps.coreLast) {
                std::memset(row + x, 0xff, 4);
                continue;
            }
            int old;
            std::memcpy(&old, row + x, 4);
            if (skip && old == -1)
                continue;
            const __m128 px = _mm_add_ps(_mm_set1_ps(float(x) - seg.ax), lane);
            const __m128 t = _mm_mul_ps(_mm_add_ps(_mm_mul_ps(px, vdx), pyDy), vinverse);
            const __m128 h = _mm_min_ps(_mm_max_ps(t, zero), one);
            const __m128 ex = _mm_sub_ps(px, _mm_mul_ps(vdx, h));
            const __m128 ey = _mm_sub_ps(vpy, _mm_mul_ps(vdy, h));
            __m128 c = _mm_sub_ps(vreach, _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(ex, ex),
                                                                 _mm_mul_ps(ey, ey))));
            if constexpr (Bevel) {
                const __m128 before = _mm_cmplt_ps(t, zero);
                const __m128 past = _mm_cmpgt_ps(t, one);
                const __m128 startCut = _mm_sub_ps(startY, _mm_mul_ps(px, snx));
                const __m128 endCut = _mm_sub_ps(endY, _mm_mul_ps(px, enx));
                c = _mm_or_ps(_mm_and_ps(before, _mm_min_ps(c, startCut)),
                              _mm_andnot_ps(before, c));
                c = _mm_or_ps(_mm_and_ps(past, _mm_min_ps(c, endCut)), _mm_andnot_ps(past, c));
            }
            c = _mm_min_ps(_mm_max_ps(c, zero), one);
            __m128i ci = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(c, v255), half));
            ci = _mm_packs_epi32(ci, ci);
            ci = _mm_packus_epi16(ci, ci);
            ci = _mm_max_epu8(ci, _mm_cvtsi32_si128(old));
            const int merged = _mm_cvtsi128_si32(ci);
            std::memcpy(row + x, &merged, 4);
        }
    }
#else
    for (int y = seg.y0; y <= seg.y1; ++y) {
        uchar *row = band.coverage + size_t(y) * band.stride;
        touchRow(band, y, seg.x0, seg.x1);
        const float py = float(y + band.firstRow) - seg.ay;
        for (int x = seg.x0; x <= seg.x1; ++x) {
            const float px = float(x) - seg.ax;
            const float t = (px * seg.dx + py * seg.dy) * seg.inverse;
            const float h = std::clamp(t, 0.0f, 1.0f);
            const float ex = px - seg.dx * h;
            const float ey = py - seg.dy * h;
            float c = seg.reach - std::sqrt(ex * ex + ey * ey);
            if (Bevel && t < 0)
                c = std::min(c, seg.startLimit - py * seg.startNy - px * seg.startNx);
            if (Bevel && t > 1)
                c = std::min(c, seg.endLimit - py * seg.endNy - px * seg.endNx);
            c = std::clamp(c, 0.0f, 1.0f);
            const uchar v = uchar(c * 255.0f + 0.5f);
            row[x] = std::max(row[x], v);
        }
    }
#endif
}

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define STROKE_RASTER_WIDE 1
// What every step of a segment's eight-lane measure shares.
struct EightLanes
{
    __m256 lane, secondRow, zero, one, reach, v255, half, dx, dy, inverse;
    __m256 startNx, startNy, startLimit, endNx, endNy, endLimit;
    float ax;
};

[[gnu::always_inline]] __attribute__((target("avx2"))) inline EightLanes
eightLanes(const Segment &seg)
{
    return EightLanes{_mm256_setr_ps(0, 1, 2, 3, 0, 1, 2, 3),
                      _mm256_setr_ps(0, 0, 0, 0, 1, 1, 1, 1),
                      _mm256_setzero_ps(),
                      _mm256_set1_ps(1.0f),
                      _mm256_set1_ps(seg.reach),
                      _mm256_set1_ps(255.0f),
                      _mm256_set1_ps(0.5f),
                      _mm256_set1_ps(seg.dx),
                      _mm256_set1_ps(seg.dy),
                      _mm256_set1_ps(seg.inverse),
                      _mm256_set1_ps(seg.startNx),
                      _mm256_set1_ps(seg.startNy),
                      _mm256_set1_ps(seg.startLimit),
                      _mm256_set1_ps(seg.endNx),
                      _mm256_set1_ps(seg.endNy),
                      _mm256_set1_ps(seg.endLimit),
                      seg.ax};
}

// What every step of one row pair shares: its rows' y (fy for the first,
// relative to the segment's start), times the segment's dy, and the bevels'
// limits less their share of y.
struct RowPair
{
    __m256 vpy, pyDy, startY, endY;
};

[[gnu::always_inline]] __attribute__((target("avx2"))) inline RowPair
rowPair(const EightLanes &k, float fy)
{
    const __m256 vpy = _mm256_add_ps(_mm256_set1_ps(fy), k.secondRow);
    return RowPair{vpy, _mm256_mul_ps(vpy, k.dy),
                   _mm256_sub_ps(k.startLimit, _mm256_mul_ps(vpy, k.startNy)),
                   _mm256_sub_ps(k.endLimit, _mm256_mul_ps(vpy, k.endNy))};
}

// The coverage of one step: row pair (py, py + 1) at columns x to x + 3, as
// bytes in the low four of each half; the operations of coverFourWith in
// the same order (no fused multiply-add), so both paint identical coverage.
template <bool Bevel>
[[gnu::always_inline]] __attribute__((target("avx2"))) inline __m256i
measureEight(const EightLanes &k, int x, const RowPair &r)
{
    const __m256 vpy = r.vpy, pyDy = r.pyDy, startY = r.startY, endY = r.endY;
    const __m256 px = _mm256_add_ps(_mm256_set1_ps(float(x) - k.ax), k.lane);
    const __m256 t = _mm256_mul_ps(_mm256_add_ps(_mm256_mul_ps(px, k.dx), pyDy), k.inverse);
    const __m256 h = _mm256_min_ps(_mm256_max_ps(t, k.zero), k.one);
    const __m256 ex = _mm256_sub_ps(px, _mm256_mul_ps(k.dx, h));
    const __m256 ey = _mm256_sub_ps(vpy, _mm256_mul_ps(k.dy, h));
    __m256 c = _mm256_sub_ps(
        k.reach, _mm256_sqrt_ps(_mm256_add_ps(_mm256_mul_ps(ex, ex), _mm256_mul_ps(ey, ey))));
    if constexpr (Bevel) {
        const __m256 before = _mm256_cmp_ps(t, k.zero, _CMP_LT_OQ);
        const __m256 past = _mm256_cmp_ps(t, k.one, _CMP_GT_OQ);
        const __m256 startCut = _mm256_sub_ps(startY, _mm256_mul_ps(px, k.startNx));
        const __m256 endCut = _mm256_sub_ps(endY, _mm256_mul_ps(px, k.endNx));
        c = _mm256_blendv_ps(c, _mm256_min_ps(c, startCut), before);
        c = _mm256_blendv_ps(c, _mm256_min_ps(c, endCut), past);
    }
    c = _mm256_min_ps(_mm256_max_ps(c, k.zero), k.one);
    __m256i ci = _mm256_cvttps_epi32(_mm256_add_ps(_mm256_mul_ps(c, k.v255), k.half));
    ci = _mm256_packs_epi32(ci, ci);
    return _mm256_packus_epi16(ci, ci);
}

// Raises the step's bytes of `row` (and of `below`, when `both`) to the
// coverage measured for them.
[[gnu::always_inline]] __attribute__((target("avx2"))) inline void
storeEight(uchar *row, uchar *below, int x, __m256i ci, int old, int oldBelow, bool both)
{
    int merged =
        _mm_cvtsi128_si32(_mm_max_epu8(_mm256_castsi256_si128(ci), _mm_cvtsi32_si128(old)));
    std::memcpy(row + x, &merged, 4);
    // An odd box leaves the lower half of its last step unused: that row may
    // belong to the next band.
    if (!both)
        return;
    merged = _mm_cvtsi128_si32(
        _mm_max_epu8(_mm256_extracti128_si256(ci, 1), _mm_cvtsi32_si128(oldBelow)));
    std::memcpy(below + x, &merged, 4);
}

// Measures the steps of a row pair whose bits are set in `open` (bit 4 s for
// the step s after column `first`) and raises their bytes.
template <bool Bevel>
[[gnu::always_inline]] __attribute__((target("avx2"))) inline void
measureOpen(const EightLanes &k, const RowPair &r, uchar *row, uchar *below, int first,
            unsigned open, bool both)
{
    for (; open; open &= open - 1) {
        const int x = first + int(qCountTrailingZeroBits(open));
        int old, oldBelow;
        std::memcpy(&old, row + x, 4);
        std::memcpy(&oldBelow, below + x, 4);
        storeEight(row, below, x, measureEight<Bevel>(k, x, r), old, oldBelow, both);
    }
}

// The same measure on two rows of four pixels a step, on processors with
// eight-lane arithmetic: half the instructions for the short, squat boxes of
// handwriting, where eight pixels of one row would mostly fall outside the
// stroke. The operations are those of coverFourWith in the same order (no fused
// multiply-add), so both paint identical coverage; `Bevel` as there.
// `Core`: the wholly covered steps of wide rows are filled, not measured
// (see wideRow).
template <bool Bevel, bool Core>
__attribute__((target("avx2"))) void coverTwoRows(const Band &band, const Segment &seg)
{
    const bool spans = useSpans(band, seg);
    const SpanPlan plan = spans ? SpanPlan(seg) : SpanPlan();
    const EightLanes k = eightLanes(seg);
    const bool skip = skipCovered(band, seg);
    for (int y = seg.y0; y <= seg.y1; y += 2) {
        uchar *row = band.coverage + size_t(y) * band.stride;
        uchar *below = row + band.stride;
        const bool pair = y < seg.y1;
        const float fy = float(y + band.firstRow) - seg.ay;
        // Both rows: every column either can reach, and only those both cover.
        int first = seg.x0, last = seg.x1;
        if (spans) {
            const Span reach = reachSpan(seg, plan, fy, pair ? fy + 1 : fy);
            if (!reachColumns(seg, reach, &first, &last))
                continue;
        }
        // A row pair of at most eight steps (a thin pen's, a scribble's)
        // is looked at in one load of each row, which also tells which of
        // its steps are open: bit 4 s for step s.
        unsigned open = 0;
        const bool narrow = last - first < 32;
        if (skip && narrow) {
            open = ~coveredBytes32(row + first, pair ? below + first : row + first)
                & (~0u >> (31 - (last - first)));
            if (!open)
                continue;
            open |= open >> 1;
            open |= open >> 2;
            open &= 0x11111111u;
        } else if (skip && rowsCoveredWide(row, pair ? below : row, first, last)) {
            continue;
        }
        touchRow(band, y, first, last);
        if (pair)
            touchRow(band, y + 1, first, last);
        Steps steps{first, last, 1, 0};
        if (Core && wideRow(seg, first, last)) {
            Span core = coreSpan(seg, plan, fy, Bevel);
            if (pair) {
                const Span next = coreSpan(seg, plan, fy + 1, Bevel);
                core.low = std::max(core.low, next.low);
                core.high = std::min(core.high, next.high);
                if (next.empty())
                    core = Span();
            }
            steps = rowSteps(seg, first, last, core);
        }
        const RowPair r = rowPair(k, fy);
        if (pair && skip && steps.coreFirst > steps.coreLast) {
            // The common row pair of a scribble: nothing to fill, only steps
            // to pass over where both rows are already covered. A step whose
            // bytes past `last` are open but the rest covered is passed
            // over: past `last` the capsule does not reach, its coverage
            // there is none.
            if (narrow) {
                measureOpen<Bevel>(k, r, row, below, first, open, true);
                continue;
            }
            for (int x = steps.first; x <= steps.last; x += 4) {
                int old, oldBelow;
                std::memcpy(&old, row + x, 4);
                std::memcpy(&oldBelow, below + x, 4);
                if ((old & oldBelow) == -1)
                    continue;
                storeEight(row, below, x, measureEight<Bevel>(k, x, r), old, oldBelow, true);
            }
            continue;
        }
        for (int x = steps.first; x <= steps.last; x += 4) {
            if (Core && x >= steps.coreFirst && x <= steps.coreLast) {
                std::memset(row + x, 0xff, 4);
                if (pair)
                    std::memset(below + x, 0xff, 4);
                continue;
            }
            int old, oldBelow = -1;
            std::memcpy(&old, row + x, 4);
            if (pair)
                std::memcpy(&oldBelow, below + x, 4);
            if (skip && (old & oldBelow) == -1)
                continue;
            storeEight(row, below, x, measureEight<Bevel>(k, x, r), old, oldBelow, pair);
        }
    }
}

// Widens the spans of rows [from, to] to [first, last] eight rows a load;
// the last load may overlap the one before, which min and max allow.
[[gnu::always_inline]] __attribute__((target("avx2"))) inline void
touchRowsWide(const Band &band, int from, int to, int first, int last)
{
    const int n = to - from + 1;
    const __m256i vfirst = _mm256_set1_epi32(first), vlast = _mm256_set1_epi32(last);
    if (n < 8) {
        // Most segments' boxes: one masked load of each, no row past `to`.
        const __m256i mask =
            _mm256_cmpgt_epi32(_mm256_set1_epi32(n), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        int *f = band.rowFirst + from;
        int *l = band.rowLast + from;
        _mm256_maskstore_epi32(f, mask, _mm256_min_epi32(_mm256_maskload_epi32(f, mask), vfirst));
        _mm256_maskstore_epi32(l, mask, _mm256_max_epi32(_mm256_maskload_epi32(l, mask), vlast));
        return;
    }
    for (int y = from;; y += 8) {
        // The last eight end at `to`, overlapping those before.
        y = std::min(y, to - 7);
        auto *f = reinterpret_cast<__m256i *>(band.rowFirst + y);
        auto *l = reinterpret_cast<__m256i *>(band.rowLast + y);
        _mm256_storeu_si256(f, _mm256_min_epi32(_mm256_loadu_si256(f), vfirst));
        _mm256_storeu_si256(l, _mm256_max_epi32(_mm256_loadu_si256(l), vlast));
        if (y + 8 > to)
            return;
    }
}

// coverTwoRows for a box of at most 32 columns on ink that may already
// cover it (a thin pen's scribble): each row pair is one load of each row,
// which tells its open steps, and nothing else is worked out for a pair
// with none. The rows from the first pair with an open step to the last
// are touched at once: a pair between them with none is wholly covered
// over the box's columns, so its span already holds them.
template <bool Bevel>
__attribute__((target("avx2"))) void coverNarrowRows(const Band &band, const Segment &seg)
{
    const EightLanes k = eightLanes(seg);
    const int x0 = seg.x0;
    const unsigned wanted = ~0u >> (31 - (seg.x1 - x0));
    const size_t stride = size_t(band.stride);
    int touchedFirst = -1, touchedLast = -1;
    for (int y = seg.y0; y <= seg.y1; y += 2) {
        uchar *row = band.coverage + size_t(y) * stride;
        const bool pair = y < seg.y1;
        uchar *below = pair ? row + stride : row;
        unsigned open = ~coveredBytes32(row + x0, below + x0) & wanted;
        if (!open)
            continue;
        if (touchedFirst < 0)
            touchedFirst = y;
        touchedLast = pair ? y + 1 : y;
        open |= open >> 1;
        open |= open >> 2;
        open &= 0x11111111u;
        measureOpen<Bevel>(k, rowPair(k, float(y + band.firstRow) - seg.ay), row, below, x0,
                           open, pair);
    }
    if (touchedFirst >= 0)
        touchRowsWide(band, touchedFirst, touchedLast, x0, seg.x1);
}

// coverTwoRows for a segment that measures its whole box and looks at no
// coverage first (a thin pen's): nothing is decided per row or step, and its
// rows are touched at once. Most of a page of handwriting is painted here.
template <bool Bevel>
__attribute__((target("avx2"))) void coverWholeBox(const Band &band, const Segment &seg)
{
    const EightLanes k = eightLanes(seg);
    const size_t stride = size_t(band.stride);
    int y = seg.y0;
    for (; y < seg.y1; y += 2) {
        uchar *row = band.coverage + size_t(y) * stride;
        uchar *below = row + stride;
        const RowPair r = rowPair(k, float(y + band.firstRow) - seg.ay);
        for (int x = seg.x0; x <= seg.x1; x += 4) {
            int old, oldBelow;
            std::memcpy(&old, row + x, 4);
            std::memcpy(&oldBelow, below + x, 4);
            storeEight(row, below, x, measureEight<Bevel>(k, x, r), old, oldBelow, true);
        }
    }
    if (y == seg.y1) {
        // An odd box's last row alone: the row below may be the next band's.
        uchar *row = band.coverage + size_t(y) * stride;
        const RowPair r = rowPair(k, float(y + band.firstRow) - seg.ay);
        for (int x = seg.x0; x <= seg.x1; x += 4) {
            int old;
            std::memcpy(&old, row + x, 4);
            storeEight(row, row, x, measureEight<Bevel>(k, x, r), old, old, false);
        }
    }
    touchRowsWide(band, seg.y0, seg.y1, seg.x0, seg.x1);
}

template <bool Bevel>
__attribute__((target("avx2"))) void coverTwoRowsWith(const Band &band, const Segment &seg)
{
    if (!skipCovered(band, seg) && !useSpans(band, seg))
        coverWholeBox<Bevel>(band, seg);
    else if (seg.x1 - seg.x0 < 32 && skipCovered(band, seg) && !useSpans(band, seg))
        coverNarrowRows<Bevel>(band, seg);
    else if (useSpans(band, seg) && fillsCore(seg))
        coverTwoRows<Bevel, true>(band, seg);
    else
        coverTwoRows<Bevel, false>(band, seg);
}

bool wideKernelAvailable()
{
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
}

#endif

auto chooseKernel(bool bevel, bool wide) -> void (*)(const Band &, const Segment &)
{
#ifdef STROKE_RASTER_WIDE
    if (wide)
        return bevel ? coverTwoRowsWith<true> : coverTwoRowsWith<false>;
#endif
    return bevel ? coverFourWith<true> : coverFourWith<false>;
}

// How the painter maps its coordinates onto device pixels, when this way
// can serve it: scaling and shifting only.
struct Mapping
{
    double sx = 1, sy = 1, dx = 0, dy = 0;
    // Whether the picture can be blended through the painter's own
    // transform: a shift by whole pixels.
    bool wholeShift = true;
    double deviceWidth = 0;
};

// `antialiased`: whether the painter must already antialias (callers that
// turn it on themselves ask about the rest).
bool servable(QPainter *painter, qreal width, Mapping *map, bool antialiased = true)
{
    if (!painter || !painter->isActive() || !painter->device())
        return false;
    const QPaintEngine *engine = painter->paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster)
        return false;
    if ((antialiased && !painter->testRenderHint(QPainter::Antialiasing))
        || painter->compositionMode() != QPainter::CompositionMode_SourceOver
        || painter->device()->devicePixelRatio() != 1)
        return false;
    const QTransform t = painter->deviceTransform();
    if (t.type() > QTransform::TxScale || !(t.m11() > 0) || !(t.m22() > 0)
        || std::fabs(t.dx()) > 1e7 || std::fabs(t.dy()) > 1e7)
        return false;
    // A pen scaled unevenly is an ellipse; within a quarter pixel it still
    // looks round.
    if (std::fabs(width * t.m11() - width * t.m22()) > 0.25)
        return false;
    map->sx = t.m11();
    map->sy = t.m22();
    map->dx = t.dx();
    map->dy = t.dy();
    map->wholeShift = t.type() <= QTransform::TxTranslate && t.dx() == std::round(t.dx())
        && t.dy() == std::round(t.dy());
    // The raster engine strokes a pen of at most one device pixel as a
    // one-pixel line.
    map->deviceWidth = std::max(1.0, width * std::sqrt(t.m11() * t.m22()));
    return true;
}

// The colour at one coverage: each premultiplied channel times c / 255,
// rounded.
inline quint32 shadeOne(quint32 colour, quint32 c)
{
    quint32 out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const quint32 t = ((colour >> shift) & 0xff) * c + 128;
        out |= ((t + (t >> 8)) >> 8) << shift;
    }
    return out;
}

// Turns `n` coverage bytes into premultiplied pixels of `colour`.
void shadeRow(const uchar *in, quint32 *out, int n, quint32 colour)
{
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i channels = _mm_unpacklo_epi8(_mm_set1_epi32(int(colour)), zero);
    const __m128i rounding = _mm_set1_epi16(128);
    for (; x + 4 <= n; x += 4) {
        int four;
        std::memcpy(&four, in + x, 4);
        __m128i c = _mm_cvtsi32_si128(four);
        c = _mm_unpacklo_epi8(c, c);             // c0 c0 c1 c1 c2 c2 c3 c3
        c = _mm_unpacklo_epi16(c, c);            // each coverage four times
        __m128i low = _mm_mullo_epi16(_mm_unpacklo_epi8(c, zero), channels);
        __m128i high = _mm_mullo_epi16(_mm_unpackhi_epi8(c, zero), channels);
        low = _mm_add_epi16(low, rounding);
        high = _mm_add_epi16(high, rounding);
        low = _mm_srli_epi16(_mm_add_epi16(low, _mm_srli_epi16(low, 8)), 8);
        high = _mm_srli_epi16(_mm_add_epi16(high, _mm_srli_epi16(high, 8)), 8);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + x), _mm_packus_epi16(low, high));
    }
#endif
    for (; x < n; ++x)
        out[x] = shadeOne(colour, in[x]);
}

// Clears a row's coverage for the next stroke: the span [from, to] and the
// lanes of the last four-pixel step past it, which hold coverage when the
// span was cut at the box's right edge.
inline void clearCoverage(uchar *row, int from, int to)
{
    // Most rows of a thin pen's strokes are a few steps: two stores that may
    // overlap, where a call to memset would cost more than the clearing.
    static_assert(kRowSlack >= 4, "a row's clear is at least four bytes");
    uchar *p = row + from;
    const size_t n = size_t(to - from + kRowSlack);
    const quint64 zero = 0;
    if (n <= 8) {
        std::memcpy(p, &zero, 4);
        std::memcpy(p + n - 4, &zero, 4);
    } else if (n <= 16) {
        std::memcpy(p, &zero, 8);
        std::memcpy(p + n - 8, &zero, 8);
    } else if (n <= 32) {
        std::memcpy(p, &zero, 8);
        std::memcpy(p + 8, &zero, 8);
        std::memcpy(p + n - 16, &zero, 8);
        std::memcpy(p + n - 8, &zero, 8);
    } else {
        std::memset(p, 0, n);
    }
}

// Turns the coverage of rows [top, bottom) within columns [low, high] into
// the stroke's colour, clears that coverage for the next stroke and blends
// the rows onto the painter; `origin` is the band's top-left in the
// coordinates the painter paints in.
void blendRows(QPainter *painter, Scratch &s, int columns, int stride, int top, int bottom,
               int low, int high, quint32 colour, QPoint origin)
{
    const int width = high - low + 1;
    for (int y = top; y < bottom; ++y) {
        quint32 *out = s.pixels.data() + size_t(y) * columns + low;
        uchar *in = s.coverage.data() + size_t(y) * stride;
        const int from = s.rowFirst[y], to = s.rowLast[y];
        std::memset(out, 0, size_t(from - low) * 4);
        shadeRow(in + from, out + (from - low), to - from + 1, colour);
        std::memset(out + (to - low + 1), 0, size_t(high - to) * 4);
        clearCoverage(in, from, to);
    }
    const QImage picture(
        reinterpret_cast<const uchar *>(s.pixels.data() + size_t(top) * columns + low), width,
        bottom - top, qsizetype(columns) * 4, QImage::Format_ARGB32_Premultiplied);
    painter->drawImage(origin + QPoint(low, top), picture);
}

// An image the painter paints straight into, where a stroke's pixels can be
// blended in the pass that reads their coverage instead of being handed to
// QPainter as a picture.
struct Canvas
{
    uchar *bits = nullptr;
    qsizetype bytesPerLine = 0;
};

// Whether this painter's pixels can be written directly (see paintedImage).
bool directCanvas(QPainter *painter, Canvas *canvas)
{
    QImage *image = StrokeRaster::paintedImage(painter);
    if (!image)
        return false;
    // The engine holds its own, unshared copy of the pixels while it paints:
    // constBits() reaches them without detaching.
    canvas->bits = const_cast<uchar *>(image->constBits());
    canvas->bytesPerLine = image->bytesPerLine();
    return true;
}

// x * a / 255 on each 8-bit channel, rounded as QPainter's blending rounds.
inline quint32 byteMul(quint32 x, quint32 a)
{
    quint32 t = (x & 0xff00ff) * a;
    t = ((t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = (x + ((x >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return x | t;
}

#if defined(__GNUC__)
typedef uchar Bytes16 __attribute__((vector_size(16)));
typedef uchar Bytes32 __attribute__((vector_size(32)));
typedef quint16 Lanes16 __attribute__((vector_size(32)));
typedef quint16 Lanes32 __attribute__((vector_size(64)));
typedef quint64 Words2 __attribute__((vector_size(16)));

// blendRow's arithmetic on N pixels a step, written once for every vector
// width (I runs over the 4 N channels); returns how many pixels it blended
// (whole steps only). Always inlined, so that it is compiled for the
// instruction set of the function that calls it.
template <int N, size_t... I>
[[gnu::always_inline]] inline int blendSteps(const uchar *in, quint32 *out, int n,
                                             quint32 colour, std::index_sequence<I...>)
{
    // N pixels: their bytes, their channels widened to 16 bits, their
    // coverages.
    using Bytes = std::conditional_t<N == 4, Bytes16, Bytes32>;
    using Lanes = std::conditional_t<N == 4, Lanes16, Lanes32>;
    using Word = std::conditional_t<N == 4, quint32, quint64>;
    quint32 repeated[N];
    std::fill_n(repeated, N, colour);
    Bytes bytes;
    std::memcpy(&bytes, repeated, sizeof bytes);
    const Lanes channels = __builtin_convertvector(bytes, Lanes);
    // An opaque colour at full coverage hides what lies below: the pixels
    // become the colour itself, as the arithmetic below would make them. A
    // scribble's bands are mostly such steps.
    const bool opaque = qAlpha(colour) == 255;
    int x = 0;
    for (; x + N <= n; x += N) {
        Word word;
        std::memcpy(&word, in + x, N);
        if (word == 0)
            continue;
        if (opaque && word == Word(~Word(0))) {
            std::memcpy(out + x, repeated, sizeof repeated);
            continue;
        }
        // Widened in registers: read back from memory, the freshly stored
        // coverage would stall the load.
        const Bytes16 c = Bytes16(Words2{word, 0});
        // The source: the colour at each pixel's coverage.
        Lanes source =
            __builtin_convertvector(__builtin_shufflevector(c, c, (I / 4)...), Lanes) * channels
            + 128;
        source = (source + (source >> 8)) >> 8;
        // The destination keeps 255 - the source's alpha, in every channel.
        const Lanes keep = 255 - __builtin_shufflevector(source, source, (I / 4 * 4 + 3)...);
        std::memcpy(&bytes, out + x, sizeof bytes);
        Lanes kept = __builtin_convertvector(bytes, Lanes) * keep;
        kept = (kept + (kept >> 8) + 128) >> 8;
        bytes = __builtin_convertvector(source, Bytes) + __builtin_convertvector(kept, Bytes);
        std::memcpy(out + x, &bytes, sizeof bytes);
    }
    return x;
}

int blendFour(const uchar *in, quint32 *out, int n, quint32 colour)
{
    return blendSteps<4>(in, out, n, colour, std::make_index_sequence<16>{});
}
#endif

#ifdef STROKE_RASTER_WIDE
__attribute__((target("avx2"))) int blendEight(const uchar *in, quint32 *out, int n,
                                               quint32 colour)
{
    return blendSteps<8>(in, out, n, colour, std::make_index_sequence<32>{});
}
#endif

// Blends `n` pixels of `colour` at the coverages `in` onto `out`, source
// over, as QPainter blends the shaded picture: the source is the colour at
// that coverage, the destination keeps 255 - its alpha. `wide`: eight pixels
// a step where the processor can.
void blendRow(const uchar *in, quint32 *out, int n, quint32 colour, bool wide)
{
    int x = 0;
    // Each width sets up its colour's lanes first: only where a step fits.
#ifdef STROKE_RASTER_WIDE
    if (wide && n >= 8)
        x = blendEight(in, out, n, colour);
#else
    Q_UNUSED(wide);
#endif
#if defined(__GNUC__)
    if (n - x >= 4)
        x += blendFour(in + x, out + x, n - x, colour);
#endif
    for (; x < n; ++x) {
        if (!in[x])
            continue;
        const quint32 source = shadeOne(colour, in[x]);
        out[x] = source + byteMul(out[x], 255 - qAlpha(source));
    }
}

// Beyond this distance from the box (in device pixels) single precision no
// longer measures a distance to a hundredth of a pixel.
constexpr double kFar = 32768;

inline bool far(double x, double y)
{
    return !(std::fabs(x) <= kFar && std::fabs(y) <= kFar);
}

struct Joins;
struct SegmentIndex;

// A list a batch of strokes fills afresh for each draw.
template <typename T>
using BatchList = SystemBlockList<T>;


// A stroke made ready for painting: how its points map onto the device and
// the device pixels it can touch.
struct Job
{
    const QPointF *points = nullptr;
    int count = 0;
    Mapping map;
    double reach = 0;
    QRect box;
    quint32 colour = 0;
    // Bevel joins instead of round ones (the two end caps stay round).
    bool bevel = false;
    // The bevels, worked out once for every share of rows (set whenever
    // `bevel` is; see prepareStroke).
    const Joins *joins = nullptr;
    // The segments that can reach each block of rows, for a long stroke
    // shared out over threads; null: each share walks every segment.
    const SegmentIndex *index = nullptr;
    // Whether every point lies well within kFar of the box, so that no
    // segment needs the test for being cut: a long stroke's every segment
    // would otherwise take it, once for each band of rows it reaches.
    bool near = false;
    // For a near stroke of a thin pen with round joins, its points in the
    // box's local coordinates (x, y in turn), mapped once for every band and
    // share rather than each time a segment is placed; null: mapped as
    // placed.
    const float *local = nullptr;
    // The draw's PaintSwitches::spansOnly and wideKernel.
    bool spans = true;
    bool wide = true;
};

// What the job's mapping adds to put its points in its box's local
// coordinates, where pixel centres fall on whole numbers: a point maps to
// (x sx + ox, y sy + oy).
inline void localOffset(const Job &job, double *ox, double *oy)
{
    *ox = job.map.dx - job.box.left() - 0.5;
    *oy = job.map.dy - job.box.top() - 0.5;
}

// What preparing a stroke needs of the painter, read on the painting thread
// (the rest of the preparation may run on any): how it maps the stroke's
// points, and the part of the device it paints.
struct Setting
{
    Mapping map;
    QRectF area;
    // The draw's PaintSwitches::spansOnly and wideKernel.
    bool spans = true;
    bool wide = true;
};

// False when this way cannot serve a stroke of this width on this painter.
bool settingFor(QPainter *painter, qreal width, const PaintSwitches &switches, Setting *setting)
{
    setting->spans = switches.spansOnly;
    setting->wide = switches.wideKernel;
    if (!(width > 0) || !servable(painter, width, &setting->map))
        return false;
    QRectF area(0, 0, painter->device()->width(), painter->device()->height());
    if (painter->hasClipping())
        area &= painter->deviceTransform().mapRect(painter->clipBoundingRect());
    setting->area = area;
    return true;
}

// Prepares a stroke for the painter `setting` was read from; false when
// this way cannot serve it. An empty box means there is nothing to paint.
bool prepare(const Setting &setting, const QPointF *points, int count, const QColor &colour,
             Job *job)
{
    if (!points || count < 2)
        return false;
    const Mapping &map = setting.map;
    job->map = map;
    const double reach = map.deviceWidth / 2.0 + 0.5;
    double left = points[0].x(), right = left, top = points[0].y(), bottom = top;
    double sum = 0;
    for (int i = 1; i < count; ++i) {
        left = std::min(left, points[i].x());
        right = std::max(right, points[i].x());
        top = std::min(top, points[i].y());
        bottom = std::max(bottom, points[i].y());
        sum += points[i].x() + points[i].y();
    }
    left = left * map.sx + map.dx;
    right = right * map.sx + map.dx;
    top = top * map.sy + map.dy;
    bottom = bottom * map.sy + map.dy;
    // A point that is no number goes to the stroker; points far off the
    // device are served, their segments cut to the box (see paintRows).
    if (!std::isfinite(sum) || !std::isfinite(left + right + top + bottom))
        return false;

    // The part of the device the stroke can touch, in device pixels.
    const QRectF &area = setting.area;
    const QRectF reachable(QPointF(left - reach, top - reach),
                           QPointF(right + reach, bottom + reach));
    job->points = points;
    job->count = count;
    job->reach = reach;
    job->spans = setting.spans;
    job->wide = setting.wide;
    job->box = (area & reachable).toAlignedRect() & area.toAlignedRect();
    // Half of kFar to spare: the segments' ends are mapped again, rounding
    // otherwise.
    const double nearBy = kFar / 2;
    job->near = std::max({std::fabs(left - job->box.left()), std::fabs(right - job->box.left()),
                          std::fabs(top - job->box.top()), std::fabs(bottom - job->box.top())})
        <= nearBy;
    // From the colour's full precision, as QPainter fills with it.
    job->colour = colour.rgba64().premultiplied().toArgb32();
    return true;
}

// The bevel at a point where the polyline turns: past the chord between the
// outer corners of the two segments nothing is painted. In device pixels,
// relative to the point: kept where x * nx + y * ny <= limit.
struct Join
{
    float nx = 0, ny = 0;
    float limit = 1e30f;
};

// The join at every point of the polyline (none at its two ends, whose caps
// stay round). Segments of no length are passed over, as the stroker passes
// over them.
struct Joins
{
    std::vector<Join> at;
    // Whether any segment has a length; when none has, the stroke is a dot.
    bool anyLength = false;
    // Whether every segment has a length, so that the join at a point
    // depends on its two neighbours alone and is worked out when a segment
    // is measured (joinAt); `at` is then left empty. Most of a scribble's
    // segments are passed over, hidden or on ink already laid.
    bool each = false;
};

inline bool hasLength(double dx, double dy)
{
    return dx * dx + dy * dy > 1e-18;
}

// The direction from point i to point j in device pixels, of unit length
// when it has one; false when it has none.
inline bool unitDirection(const Job &job, int i, int j, double *dx, double *dy)
{
    *dx = (job.points[j].x() - job.points[i].x()) * job.map.sx;
    *dy = (job.points[j].y() - job.points[i].y()) * job.map.sy;
    if (!hasLength(*dx, *dy))
        return false;
    const double length = std::sqrt(*dx * *dx + *dy * *dy);
    *dx /= length;
    *dy /= length;
    return true;
}

// The join where a polyline coming in along (inX, inY) leaves along (dx,
// dy), both of unit length, for a pen of half width `half`.
inline Join joinOf(double inX, double inY, double dx, double dy, double half)
{
    Join join;
    const double mx = inX - dx, my = inY - dy;
    const double m = std::sqrt(mx * mx + my * my);
    if (m > 1e-6) {
        join.nx = float(mx / m);
        join.ny = float(my / m);
        // Half the width times the cosine of half the turn, plus
        // the half pixel at which an edge is half covered.
        join.limit = float(half * std::sqrt(std::max(0.0, (1.0 + inX * dx + inY * dy) / 2.0)) + 0.5);
    }
    return join;
}

// The join at point i of a polyline all of whose segments have a length
// (Joins::each): none at its two ends.
Join joinAt(const Job &job, int i)
{
    double inX, inY, dx, dy;
    if (i <= 0 || i >= job.count - 1 || !unitDirection(job, i - 1, i, &inX, &inY)
        || !unitDirection(job, i, i + 1, &dx, &dy))
        return Join();
    return joinOf(inX, inY, dx, dy, job.map.deviceWidth / 2.0);
}

// Works the joins out into `result`, whose storage is kept from stroke to
// stroke: a long stroke's would otherwise be fresh pages at every draw.
// When every segment has a length they are left to joinAt.
void bevelJoins(const Job &job, Joins *out)
{
    const int n = job.count;
    Joins &result = *out;
    result.anyLength = false;
    result.each = n >= 2;
    for (int i = 0; i + 1 < n && result.each; ++i) {
        const double dx = (job.points[i + 1].x() - job.points[i].x()) * job.map.sx;
        const double dy = (job.points[i + 1].y() - job.points[i].y()) * job.map.sy;
        result.each = hasLength(dx, dy);
    }
    if (result.each) {
        result.anyLength = true;
        result.at.clear();
        return;
    }
    std::vector<Join> &joins = result.at;
    joins.assign(size_t(std::max(0, n)), Join());
    const double half = job.map.deviceWidth / 2.0;
    // The direction of the last segment of some length before point i.
    double inX = 0, inY = 0;
    bool haveIn = false;
    int i = 0;
    while (i + 1 < n) {
        int j = i + 1;
        double dx = 0, dy = 0;
        for (; j < n; ++j) {
            dx = (job.points[j].x() - job.points[i].x()) * job.map.sx;
            dy = (job.points[j].y() - job.points[i].y()) * job.map.sy;
            if (hasLength(dx, dy))
                break;
        }
        if (j >= n)
            break;
        result.anyLength = true;
        const double length = std::sqrt(dx * dx + dy * dy);
        dx /= length;
        dy /= length;
        if (haveIn)
            joins[size_t(i)] = joinOf(inX, inY, dx, dy, half);
        // Points on the way that repeat point i share its join.
        for (int k = i + 1; k < j; ++k)
            joins[size_t(k)] = joins[size_t(i)];
        inX = dx;
        inY = dy;
        haveIn = true;
        i = j;
    }
}

// Sets the cuts of segment i from the joins at its two points; an end that
// the box cut off keeps its cap, which lies outside.
void bevelCuts(const Job &job, const Joins &all, int i, bool cutStart, bool cutEnd, Segment *seg)
{
    auto joinAtPoint = [&](int k) { return all.each ? joinAt(job, k) : all.at[size_t(k)]; };
    if (!cutStart) {
        const Join start = joinAtPoint(i);
        seg->startNx = start.nx;
        seg->startNy = start.ny;
        seg->startLimit = start.limit;
    }
    if (!cutEnd) {
        const Join end = joinAtPoint(i + 1);
        seg->endNx = end.nx;
        seg->endNy = end.ny;
        seg->endLimit = end.limit >= 1e29f ? end.limit
                                           : end.limit + seg->dx * end.nx + seg->dy * end.ny;
    }
}

// Rows are dealt out to the threads in blocks of this many, in turn, so that
// each gets a share of every part of the page.
constexpr int kBlockRows = 64;

// Segments that are listed, and tested for being wholly covered, together.
constexpr int kRunSegments = 8;
// Floats past a stroke's last local point that a run's wide loads may read.
constexpr int kRunReadSlack = 16;

// For each block of kBlockRows device rows in a stroke's box, the runs of
// kRunSegments consecutive segments (run r: segments from r kRunSegments)
// whose capsules can reach it, in rising order: a thread painting its
// blocks of a long stroke looks only at those, not at every segment once
// per block. Generous by a row at each side; painting still tests each
// segment exactly.
struct SegmentIndex
{
    int firstBlock = 0;
    // Per block, where its runs start in `runs`; one more at the end.
    std::vector<int> start;
    std::vector<int> runs;
    // Per run, the first and last blocks it is listed in.
    std::vector<int> lowBlock, highBlock;
    // Where each block's next run goes, while the lists are filled.
    std::vector<int> next;
};

// Strokes shorter than this walk all their segments for each block: the
// index would cost more than it saves.
constexpr int kIndexedPoints = 1000;

// Lists the runs of each block into `index`, whose storage is kept from
// stroke to stroke. Rows within the box are never negative, so a row's
// block is its whole part over kBlockRows.
void segmentIndex(const Job &job, SegmentIndex *out)
{
    static_assert(kBlockRows == 64, "blocks are found by shifting");
    SegmentIndex &index = *out;
    const int firstBlock = job.box.top() / kBlockRows;
    const int lastBlock = job.box.bottom() / kBlockRows;
    const int blocks = lastBlock - firstBlock + 1;
    index.firstBlock = firstBlock;
    const int segments = std::max(0, job.count - 1);
    const int runs = (segments + kRunSegments - 1) / kRunSegments;
    index.lowBlock.resize(size_t(runs));
    index.highBlock.resize(size_t(runs));
    index.start.assign(size_t(blocks) + 1, 0);
    int *counts = index.start.data();
    const double reach = job.reach + 1;
    const double top = job.box.top(), bottom = job.box.bottom();
    const double sy = job.map.sy, dy = job.map.dy;
    for (int r = 0; r < runs; ++r) {
        const int first = r * kRunSegments, last = std::min(first + kRunSegments, segments);
        double low = job.points[first].y(), high = low;
        for (int i = first + 1; i <= last; ++i) {
            low = std::min(low, job.points[i].y());
            high = std::max(high, job.points[i].y());
        }
        // Device rows, kept within the box before they are made whole.
        const double a = low * sy + dy, b = high * sy + dy;
        low = std::max(std::min(a, b) - reach, top);
        high = std::min(std::max(a, b) + reach, bottom);
        if (!(low <= high)) {
            index.lowBlock[size_t(r)] = INT_MAX;
            index.highBlock[size_t(r)] = INT_MIN;
            continue;
        }
        const int lo = int(low) >> 6, hi = int(high) >> 6;
        index.lowBlock[size_t(r)] = lo;
        index.highBlock[size_t(r)] = hi;
        for (int k = lo; k <= hi; ++k)
            ++counts[k - firstBlock + 1];
    }
    for (int k = 0; k < blocks; ++k)
        counts[k + 1] += counts[k];
    index.runs.resize(size_t(counts[blocks]));
    // Filled through a copy of the starts, which the painting still needs.
    index.next.assign(index.start.begin(), index.start.end() - 1);
    int *next = index.next.data();
    for (int r = 0; r < runs; ++r)
        for (int k = index.lowBlock[size_t(r)]; k <= index.highBlock[size_t(r)]; ++k)
            index.runs[size_t(next[k - firstBlock]++)] = r;
}

// Whether every pixel the `count` segments after `points` can reach in the
// band is already wholly covered (or none is in the band): a box holding
// all their boxes, found from their points alone, is tested by tiles.
// `sx`, `ox`, `sy`, `oy` map the points onto the band's local coordinates.
bool runCovered(const Band &band, const QPointF *points, int count, double sx, double ox,
                double sy, double oy, double reach)
{
    double left = points[0].x(), right = left, top = points[0].y(), bottom = top;
    for (int i = 1; i <= count; ++i) {
        left = std::min(left, points[i].x());
        right = std::max(right, points[i].x());
        top = std::min(top, points[i].y());
        bottom = std::max(bottom, points[i].y());
    }
    // A pixel more than any segment's box, and a step more to the left,
    // where its first column is rounded down to.
    const double margin = reach + 1;
    left = std::max(left * sx + ox - margin - 8, 0.0);
    right = std::min(right * sx + ox + margin, double(band.columns - 1));
    top = std::max(top * sy + oy - margin - band.firstRow, 0.0);
    bottom = std::min(bottom * sy + oy + margin - band.firstRow, double(band.rows - 1));
    if (!(left <= right && top <= bottom))
        return true;
    Segment box;
    box.x0 = int(left);
    box.x1 = int(std::ceil(right));
    box.y0 = int(top);
    box.y1 = int(std::ceil(bottom));
    return boxCovered(band, box);
}

// How a job's segments are measured, the same in every band of it.
struct Measure
{
    void (*kernel)(const Band &, const Segment &);
    // Eight pixels a step where the processor has eight-lane arithmetic.
    bool wide;
    int step;
};

Measure measureFor(const Job &job)
{
#ifdef STROKE_RASTER_WIDE
    const bool wide = wideKernelAvailable() && job.wide;
#else
    const bool wide = false;
#endif
    return Measure{chooseKernel(job.bevel, wide), wide, wide ? 8 : 4};
}

// Makes `s` large enough for bands of `rows` rows of a box `columns` wide
// (and for their pictures, when `pictures`); returns the stride of its coverage rows.
int readyScratch(Scratch &s, int columns, int rows, bool pictures)
{
    const int stride = columns + kRowSlack;
    const size_t coverageSize = size_t(stride) * size_t(rows) + kReadSlack;
    if (s.coverage.size() < coverageSize)
        s.coverage.resize(coverageSize, 0);
    if (pictures && s.pixels.size() < size_t(columns) * size_t(rows))
        s.pixels.resize(size_t(columns) * size_t(rows));
    if (s.rowFirst.size() < size_t(rows)) {
        s.rowFirst.resize(size_t(rows));
        s.rowLast.resize(size_t(rows));
    }
    const int tileWords = columns / (kTile * 64) + 1;
    const size_t tiles = size_t(tileWords) * size_t((rows + kTile - 1) / kTile);
    if (s.tilesFull.size() < tiles)
        s.tilesFull.resize(tiles);
    return stride;
}

// The band of the job's box made of the device rows [bandTop, bandTop +
// rows), over the scratch readied for it: no spans yet, no tiles known.
Band bandOf(const Job &job, Scratch &s, const Measure &measure, int bandTop, int rows)
{
    const int columns = job.box.width();
    const int tileWords = columns / (kTile * 64) + 1;
    std::fill_n(s.rowFirst.begin(), rows, columns);
    std::fill_n(s.rowLast.begin(), rows, -1);
    std::fill_n(s.tilesFull.begin(), size_t(tileWords) * ((rows + kTile - 1) / kTile), 0);
    return Band{measure.kernel, bandTop - job.box.top(), s.coverage.data(), columns + kRowSlack,
                columns, rows, s.rowFirst.data(), s.rowLast.data(), s.tilesFull.data(),
                tileWords, job.spans};
}

// Raises the band's coverage to what the job's segments give its pixels
// and widens its rows' spans to what they wrote. `seeded`: the band was
// seeded with pixels later strokes hide (see paintLayered).
void coverBand(const Job &job, const Band &band, const Measure &measure, bool seeded = false)
{
    const Mapping &map = job.map;
    const QRect &box = job.box;
    const QPointF *points = job.points;
    const int count = job.count;
    const double reach = job.reach;
    const float radius = float(reach);
#ifdef STROKE_RASTER_WIDE
    const bool wide = measure.wide;
#else
    Q_UNUSED(measure);
#endif
    // The directions the polyline leaves each point in, for bevel joins.
    static const Joins noJoins;
    const Joins &joins = job.bevel ? *job.joins : noJoins;
    const int firstRow = band.firstRow, rows = band.rows, columns = band.columns;
    const int bandTop = firstRow + box.top();
    double ox, oy;
    localOffset(job, &ox, &oy);
    const double bandLow = firstRow - reach, bandHigh = firstRow + rows + reach;
    // Where a segment is cut to the band when it reaches far off it.
    const double margin = reach + 2;
    const QRectF clipArea(QPointF(-margin, firstRow - margin),
                          QPointF(columns + margin, firstRow + rows + margin));
    // Measures segment i once placed, unless its box is already wholly
    // covered.
    auto coverPlaced = [&](int i, Segment &seg, bool cutStart, bool cutEnd) {
        // A thin pen's box is read row by row: its tiles would reach
        // well past it, and all of them would have to be covered.
        if (skipCovered(band, seg)
            && (seg.reach >= kTileReach ? boxCovered(band, seg)
#ifdef STROKE_RASTER_WIDE
                : wide                  ? boxRowsCoveredWide(band, seg)
#endif
                                        : boxRowsCovered(band, seg)))
            return;
        measureLength(&seg);
        if (job.bevel)
            bevelCuts(job, joins, i, cutStart, cutEnd, &seg);
        band.cover(band, seg);
    };
    auto paintSegment = [&](int i, double ay, double by) {
        if (!(std::max(ay, by) >= bandLow && std::min(ay, by) <= bandHigh))
            return;
        double x0 = points[i].x() * map.sx + ox, y0 = ay;
        double x1 = points[i + 1].x() * map.sx + ox, y1 = by;
        if (job.bevel && joins.anyLength && !hasLength(x1 - x0, y1 - y0))
            return;
        // Cut far segments to the band, keeping their direction, so that
        // within it every pixel is as near to the cut segment as to the
        // whole one; an end moved by the cut keeps its cap, which lies
        // outside.
        bool cutStart = false, cutEnd = false;
        if (!job.near && (far(x0, y0) || far(x1, y1))) {
            QPointF a(x0, y0), b(x1, y1);
            if (!VisibleClip::segment(a, b, clipArea, &cutStart, &cutEnd))
                return;
            x0 = a.x();
            y0 = a.y();
            x1 = b.x();
            y1 = b.y();
        }
        Segment seg;
        if (placeSegment(band, float(x0), float(y0), float(x1), float(y1), radius, 4, &seg))
            coverPlaced(i, seg, cutStart, cutEnd);
    };
    // The same from the stroke's local points: a near stroke's segments are
    // never cut, and the points are the very floats placed above.
    const float *local = job.local;
    const float localLow = float(bandLow) - 1, localHigh = float(bandHigh) + 1;
    auto paintLocal = [&](int i) {
        const float *p = local + 2 * i;
        if (!(std::max(p[1], p[3]) >= localLow && std::min(p[1], p[3]) <= localHigh))
            return;
        Segment seg;
        if (placeSegment(band, p[0], p[1], p[2], p[3], radius, 4, &seg))
            coverPlaced(i, seg, false, false);
    };
    auto paintAt = [&](int i) {
        if (local)
            paintLocal(i);
        else
            paintSegment(i, points[i].y() * map.sy + oy, points[i + 1].y() * map.sy + oy);
    };
    // Segments `from` to `to` (a run at most) of the local points, placed
    // eight at once where the processor can.
#ifdef STROKE_RASTER_WIDE
    Segment placed[kRunSegments];
#endif
    auto paintLocalRun = [&](int from, int to) {
#ifdef STROKE_RASTER_WIDE
        if (wide) {
            for (unsigned m = placeRunWide(band, local + 2 * from, to - from + 1, radius, placed);
                 m; m &= m - 1) {
                const int k = int(qCountTrailingZeroBits(m));
                coverPlaced(from + k, placed[k], false, false);
            }
            return;
        }
#endif
        for (int i = from; i <= to; ++i)
            paintLocal(i);
    };
    // A run of consecutive segments whose joint box is already wholly
    // covered is passed over at once: a scribble going back and forth
    // over its own ink would otherwise place each of them only to find
    // it so. Not for thin pens, whose boxes are tested row by row, unless
    // later strokes hide much of the band.
    const bool runs = job.spans && (radius >= kTileReach || seeded);
    auto paintRun = [&](int from, int to) {
        if (to > from && runCovered(band, points + from, to - from + 1, map.sx, ox, map.sy, oy,
                                    reach))
            return;
        for (int i = from; i <= to; ++i)
            paintAt(i);
    };
    // One run of segments, each as the stroke's measure has it.
    auto paintListed = [&](int from, int to) {
        if (runs)
            paintRun(from, to);
        else if (local)
            paintLocalRun(from, to);
        else
            for (int i = from; i <= to; ++i)
                paintAt(i);
    };
    if (job.index) {
        // Only the runs listed for the band's blocks; one listed for an
        // earlier block of this band was painted there.
        const SegmentIndex &index = *job.index;
        const int firstBlock = bandTop / kBlockRows;
        const int lastBlock = (bandTop + rows - 1) / kBlockRows;
        for (int block = firstBlock; block <= lastBlock; ++block) {
            const int slot = block - index.firstBlock;
            for (int k = index.start[size_t(slot)]; k < index.start[size_t(slot) + 1]; ++k) {
                const int r = index.runs[size_t(k)];
                if (block > firstBlock && index.lowBlock[size_t(r)] < block)
                    continue;
                const int from = r * kRunSegments;
                paintListed(from, std::min(from + kRunSegments, count - 1) - 1);
            }
        }
    } else if (runs || local) {
        for (int i = 0; i + 1 < count; i += kRunSegments)
            paintListed(i, std::min(i + kRunSegments, count - 1) - 1);
    } else {
        double ay = points[0].y() * map.sy + oy;
        for (int i = 0; i + 1 < count; ++i) {
            const double by = points[i + 1].y() * map.sy + oy;
            paintSegment(i, ay, by);
            ay = by;
        }
    }
}

// Blends the band's coverage straight into the canvas and clears it for the
// next stroke.
void blendBand(const Job &job, const Band &band, const Measure &measure, const Canvas &canvas)
{
    const int bandTop = band.firstRow + job.box.top();
    const int step = measure.step;
    for (int y = 0; y < band.rows; ++y) {
        const int from = band.rowFirst[y], to = band.rowLast[y];
        if (to < 0)
            continue;
        uchar *in = band.coverage + size_t(y) * band.stride;
        auto *out = reinterpret_cast<quint32 *>(canvas.bits
                                                + qsizetype(bandTop + y) * canvas.bytesPerLine)
            + job.box.left();
        // Whole steps where the box allows: past the span the coverage is
        // zero, which leaves those pixels as they are, and the narrower
        // steps are left to the box edge.
        const int n = std::min((to - from + step) & -step, band.columns - from);
        blendRow(in + from, out + from, n, job.colour, measure.wide);
        clearCoverage(in, from, to);
    }
}

// Paints the device rows [top, bottom] of the job's box: straight into the
// canvas when there is one, otherwise through the painter as pictures whose
// top-left lands at `origin` plus their place on the device.
void paintRows(const Job &job, int top, int bottom, const Canvas *canvas, QPainter *painter,
               QPoint origin)
{
    const bool direct = canvas != nullptr;
    Scratch &s = scratch();
    const int columns = job.box.width();
    const int stride = readyScratch(s, columns, kBandRows, !direct);
    const Measure measure = measureFor(job);
    for (int bandTop = top; bandTop <= bottom; bandTop += kBandRows) {
        const int rows = std::min(kBandRows, bottom + 1 - bandTop);
        const Band band = bandOf(job, s, measure, bandTop, rows);
        coverBand(job, band, measure);
        if (direct) {
            blendBand(job, band, measure, *canvas);
            continue;
        }

        // Rows go out in groups whose box is not much larger than the spans
        // they hold: a long slanting stroke is blended along its spans, not
        // over the whole square it spans.
        for (int y = 0; y < rows;) {
            if (s.rowLast[y] < 0) {
                ++y;
                continue;
            }
            const int groupTop = y;
            int low = s.rowFirst[y], high = s.rowLast[y];
            qint64 spans = high - low + 1;
            for (++y; y < rows && s.rowLast[y] >= 0; ++y) {
                const int newLow = std::min(low, s.rowFirst[y]);
                const int newHigh = std::max(high, s.rowLast[y]);
                const qint64 newSpans = spans + s.rowLast[y] - s.rowFirst[y] + 1;
                if (qint64(newHigh - newLow + 1) * (y - groupTop + 1) > 2 * newSpans + 512)
                    break;
                low = newLow;
                high = newHigh;
                spans = newSpans;
            }
            blendRows(painter, s, columns, stride, groupTop, y, low, high, job.colour,
                      origin + QPoint(job.box.left(), bandTop));
        }
    }
}

// Strokes of one block whose pixels a later opaque stroke wholly covers
// are measured together, at most this many at a time (each needs a band of
// coverage of its own until all are blended).
constexpr int kLayers = 16;

// A group's scratch, per thread: one band of coverage per stroke, and the
// pixels of the block the strokes after the one being measured hide.
struct Layers
{
    Scratch layer[kLayers];
    Band band[kLayers];
    // Per stroke and band row, the columns of its coverage seeded from
    // `hidden` (last < first: none).
    std::vector<int> seededFirst[kLayers], seededLast[kLayers];
    // 255 where a stroke measured after the current one (a later one)
    // is opaque and covers the pixel wholly, else 0; rows of the block,
    // columns of the group's joint box. All zero between groups.
    std::vector<uchar> hidden;
    // Per row, the columns of `hidden` that may hold 255.
    std::vector<int> hiddenFirst, hiddenLast;
};

Layers &layers()
{
    thread_local Layers l;
    return l;
}

// For `n` pixels of a stroke's coverage `in` and of `hidden` (what the
// strokes after it hide): when `hides`, marks hidden what the stroke covers
// wholly; and clears the coverage of what was hidden before.
void hideBehind(uchar *in, uchar *hidden, int n, bool hides)
{
    int x = 0;
#if defined(__SSE2__)
    const __m128i full = _mm_set1_epi8(-1);
    for (; x + 16 <= n; x += 16) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + x));
        const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i *>(hidden + x));
        if (hides)
            _mm_storeu_si128(reinterpret_cast<__m128i *>(hidden + x), _mm_cmpeq_epi8(c, full));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(in + x), _mm_andnot_si128(before, c));
    }
#endif
    for (; x < n; ++x) {
        const uchar before = hidden[x];
        if (hides)
            hidden[x] = in[x] == 255 ? 255 : 0;
        in[x] = before ? 0 : in[x];
    }
}

// Whether a stroke can hide what strokes before it lay: an opaque one wide
// enough to cover pixels wholly.
inline bool canHide(const Job &job)
{
    return qAlpha(job.colour) == 255 && job.reach >= kSpanReach;
}

// Whether a stroke can pass over what later strokes hide: one that passes
// over its own ink (thinner pens measure every pixel of their boxes).
inline bool canSkip(const Job &job)
{
    return job.reach >= kSpanReach;
}

// Whether measuring `jobs` (all reaching the block) together can leave
// anything out: a stroke that can skip meets one after it that can hide.
bool anyHidden(const Job *const *jobs, int count)
{
    for (int k = count - 1; k > 0; --k) {
        if (!canHide(*jobs[k]))
            continue;
        const QRect &box = jobs[k]->box;
        for (int j = 0; j < k; ++j)
            if (canSkip(*jobs[j]) && jobs[j]->box.intersects(box))
                return true;
    }
    return false;
}

// Whether any stroke of `jobs` can skip and is followed by one that can
// hide, wherever they lie.
bool anyMayHide(const BatchList<Job> &jobs)
{
    bool hiding = false;
    for (auto job = jobs.rbegin(); job != jobs.rend(); ++job) {
        if (hiding && canSkip(*job))
            return true;
        hiding = hiding || canHide(*job);
    }
    return false;
}

// Paints the device rows [top, bottom] (one block) of `count` strokes, in
// order, exactly as painting them one after another would. The strokes are
// measured last first: where a later opaque stroke covers a pixel wholly,
// whatever the earlier ones lay there is painted over with its colour and
// nothing else, so their coverage is seeded with 255 there and their
// segments and steps lying wholly on such pixels are passed over as if on
// their own ink. A row brush's scribble is mostly its last band's: the
// bands before it show only along its edge. Then each stroke's coverage is
// blended, first first; a seeded pixel it blends gets the later stroke's
// colour over it.
void paintLayered(const Job *const *jobs, int count, int top, int bottom, const Canvas &canvas)
{
    Layers &l = layers();
    const int rows = bottom - top + 1;
    int left = INT_MAX, right = INT_MIN;
    for (int j = 0; j < count; ++j) {
        left = std::min(left, jobs[j]->box.left());
        right = std::max(right, jobs[j]->box.right());
    }
    const int width = right - left + 1;
    if (l.hidden.size() < size_t(width) * size_t(rows))
        l.hidden.resize(size_t(width) * size_t(rows), 0);
    l.hiddenFirst.assign(size_t(rows), width);
    l.hiddenLast.assign(size_t(rows), -1);
    Measure measures[kLayers];
    for (int j = count - 1; j >= 0; --j) {
        const Job &job = *jobs[j];
        Scratch &s = l.layer[j];
        const int jobTop = std::max(job.box.top(), top);
        const int jobRows = std::min(job.box.bottom(), bottom) + 1 - jobTop;
        const int columns = job.box.width();
        readyScratch(s, columns, kBlockRows, false);
        measures[j] = measureFor(job);
        const Band band = bandOf(job, s, measures[j], jobTop, jobRows);
        l.band[j] = band;
        l.seededFirst[j].resize(size_t(jobRows));
        l.seededLast[j].resize(size_t(jobRows));
        // Columns of `hidden` from the box's.
        const int shift = job.box.left() - left;
        bool seeded = false;
        for (int y = 0; y < jobRows; ++y) {
            const int h = jobTop + y - top;
            const int from = std::max(l.hiddenFirst[size_t(h)], shift);
            const int to = std::min(l.hiddenLast[size_t(h)], shift + columns - 1);
            l.seededFirst[j][size_t(y)] = from - shift;
            l.seededLast[j][size_t(y)] = to - shift;
            if (from <= to) {
                std::memcpy(band.coverage + size_t(y) * band.stride + (from - shift),
                            l.hidden.data() + size_t(h) * width + from, size_t(to - from + 1));
                seeded = true;
            }
        }
        coverBand(job, band, measures[j], seeded);
        // The stroke's coverage only ever rose from the seed: where it is
        // 255 the pixel is hidden from the strokes before it. What the
        // strokes after it hide, it need not blend: its coverage there
        // goes back to none.
        const bool hides = j > 0 && canHide(job);
        if (!seeded && !hides)
            continue;
        for (int y = 0; y < jobRows; ++y) {
            if (band.rowLast[y] < 0)
                continue;
            const int from = band.rowFirst[y];
            const int to = std::min(band.rowLast[y] + kRowSlack - 1, columns - 1);
            const int h = jobTop + y - top;
            hideBehind(band.coverage + size_t(y) * band.stride + from,
                       l.hidden.data() + size_t(h) * width + shift + from, to - from + 1, hides);
            if (hides) {
                l.hiddenFirst[size_t(h)] = std::min(l.hiddenFirst[size_t(h)], from + shift);
                l.hiddenLast[size_t(h)] = std::max(l.hiddenLast[size_t(h)], to + shift);
            }
        }
    }
    for (int j = 0; j < count; ++j) {
        const Band &band = l.band[j];
        blendBand(*jobs[j], band, measures[j], canvas);
        for (int y = 0; y < band.rows; ++y) {
            const int from = l.seededFirst[j][size_t(y)], to = l.seededLast[j][size_t(y)];
            if (from <= to)
                std::memset(band.coverage + size_t(y) * band.stride + from, 0,
                            size_t(to - from + 1));
        }
    }
    for (int h = 0; h < rows; ++h) {
        const int from = l.hiddenFirst[size_t(h)], to = l.hiddenLast[size_t(h)];
        if (from <= to)
            std::memset(l.hidden.data() + size_t(h) * width + from, 0, size_t(to - from + 1));
    }
}

// Paints the device rows [top, bottom] (one block) of every job reaching
// them, in order.
void paintBlock(const BatchList<Job> &jobs, int top, int bottom, const Canvas &canvas)
{
    const Job *group[kLayers];
    int grouped = 0;
    auto flush = [&] {
        if (grouped > 1 && group[0]->spans && anyHidden(group, grouped)) {
            paintLayered(group, grouped, top, bottom, canvas);
        } else {
            for (int j = 0; j < grouped; ++j)
                paintRows(*group[j], std::max(group[j]->box.top(), top),
                          std::min(group[j]->box.bottom(), bottom), &canvas, nullptr, QPoint());
        }
        grouped = 0;
    };
    for (const Job &job : jobs) {
        if (job.box.bottom() < top || job.box.top() > bottom)
            continue;
        group[grouped++] = &job;
        if (grouped == kLayers)
            flush();
    }
    flush();
}

// Strokes painted together are spread over threads only when there is
// enough of them to repay handing work to the threads.
constexpr qint64 kPointsPerThread = 20000;
constexpr int kMostThreads = 8;

// Paints the jobs on `threads` threads, a block of rows at a time: each
// thread takes the next block no thread has taken and paints every job's
// rows in it, in order. The pixels any two threads write never meet, each
// pixel sees the strokes in the order one thread alone would paint them,
// and a thread the system holds up leaves its blocks to be taken by the
// others instead of keeping the draw waiting for its share.
void paintInShares(const BatchList<Job> &jobs, const Canvas &canvas, int threads)
{
    int first = INT_MAX, last = INT_MIN;
    for (const Job &job : jobs) {
        first = std::min(first, job.box.top() / kBlockRows);
        last = std::max(last, job.box.bottom() / kBlockRows);
    }
    std::atomic<int> next{first};
    auto paintShare = [&](int) {
        for (int block = next++; block <= last; block = next++)
            paintBlock(jobs, block * kBlockRows, block * kBlockRows + kBlockRows - 1, canvas);
    };
    runInShares(threads, paintShare);
}

int threadsFor(qint64 points)
{
    return int(std::min<qint64>(
        {qint64(QThread::idealThreadCount()), qint64(kMostThreads), points / kPointsPerThread}));
}

// The polyline without points that repeat the one before: the row brush's
// bands hold every inner point twice. A repeated point adds a segment of no
// length, whose disc lies within its neighbour's cap and which a bevel join
// passes over, so the stroke paints the same without it. Returns the points
// to paint: `points` itself when none repeats, else those copied to `kept`.
const QPointF *withoutRepeats(const QPointF *points, int *count, std::vector<QPointF> *kept)
{
    // Exactly the same point: QPointF's own comparison is fuzzy.
    auto same = [](const QPointF &a, const QPointF &b) { return a.x() == b.x() && a.y() == b.y(); };
    const int n = *count;
    int first = 1;
    while (first < n && !same(points[first], points[first - 1]))
        ++first;
    if (first >= n)
        return points;
    // Room for them all at once: growing a long stroke's copy step by step
    // would copy it and touch fresh memory over and over.
    kept->reserve(size_t(n));
    kept->assign(points, points + first);
    for (int i = first; i < n; ++i)
        if (!same(points[i], kept->back()))
            kept->push_back(points[i]);
    // A stroke of one point repeated is a dot: kept as a segment of no length.
    if (kept->size() < 2)
        return points;
    *count = int(kept->size());
    return kept->data();
}

// What painting a stroke needs besides its points, kept from draw to draw
// (a long stroke's would otherwise be fresh pages every time): its points
// without repeats, its bevels and its blocks' lists of segments.
struct StrokeStore
{
    std::vector<QPointF> kept;
    std::vector<float> local;
    Joins joins;
    SegmentIndex index;
};

// What the stores may keep between draws: a scribble's bands, not a whole
// page of long strokes, which would stay held for as long as the board runs.
constexpr size_t kKeptStoreBytes = size_t(64) << 20;

size_t storeBytes(const StrokeStore &store)
{
    const SegmentIndex &index = store.index;
    return store.kept.capacity() * sizeof(QPointF) + store.local.capacity() * sizeof(float)
        + store.joins.at.capacity() * sizeof(Join)
        + (index.start.capacity() + index.runs.capacity() + index.lowBlock.capacity()
           + index.highBlock.capacity() + index.next.capacity())
        * sizeof(int);
}

// The calling thread's store for strokes painted one at a time; it gives
// its memory back once a stroke has left it holding more than it may keep.
StrokeStore &singleStore()
{
    thread_local StrokeStore store;
    return store;
}

void trimSingleStore()
{
    StrokeStore &store = singleStore();
    if (storeBytes(store) > kKeptStoreBytes)
        store = StrokeStore();
}

// Strokes painted in bulk are prepared and painted this many at a time:
// what a stroke needs besides its points (its setting, its job, its mapped
// points) then takes the memory of one batch, not of a page of a million
// strokes (several hundred bytes each, which the allocator kept). Each
// batch paints its strokes in order over the ones before, as one call
// would; large enough to keep the cores busy.
constexpr int kBatchStrokes = 8192;
// A batch of more than kBatchFew strokes also ends at this many points: a
// page of long strokes maps two floats per point. A few long strokes (a
// row brush's bands, which hide one another) stay in one batch.
constexpr qint64 kBatchPoints = qint64(1) << 15;
constexpr int kBatchFew = 64;
// What the lists of a batch may keep between draws: a row brush's, not a
// page's (allocated afresh for each draw of a page, as the page's run is).
constexpr size_t kKeptBatchBytes = size_t(256) << 10;

// The calling thread's memory for painting in bulk, kept from batch to
// batch and draw to draw: one store per stroke of a batch (their
// vectors stay empty unless a stroke repeats points, has bevels or is
// long enough to be indexed) and one buffer for all the batch's mapped
// points, where a vector per stroke left a page's worth of small blocks
// with the allocator.
struct BulkScratch
{
    BatchList<Setting> settings;
    BatchList<Job> jobs;
    BatchList<char> ready;
    BatchList<size_t> localAt;
    BatchList<float> local;
    BatchList<StrokeStore> stores;
    // Whether the last batch ended at its points rather than at a stroke
    // it could not serve.
    bool full = false;
};

BulkScratch &bulkScratch()
{
    thread_local BulkScratch bulk;
    return bulk;
}

// How many BulkDraw scopes are open on this thread.
int &bulkDraws()
{
    thread_local int open = 0;
    return open;
}

// Gives the stores' memory back once strokes have left them holding more
// than they may keep, as the single store does.
void trimBulkScratch(BulkScratch &bulk)
{
    size_t bytes = bulk.local.capacity() * sizeof(float);
    for (const StrokeStore &store : bulk.stores)
        bytes += storeBytes(store);
    if (bytes > kKeptStoreBytes || bulk.stores.size() > size_t(kBatchFew))
        BatchList<StrokeStore>().swap(bulk.stores);
    const size_t lists = bulk.settings.capacity() * sizeof(Setting)
        + bulk.jobs.capacity() * sizeof(Job) + bulk.ready.capacity()
        + bulk.localAt.capacity() * sizeof(size_t) + bulk.local.capacity() * sizeof(float);
    if (bytes > kKeptStoreBytes || lists > kKeptBatchBytes) {
        BatchList<Setting>().swap(bulk.settings);
        BatchList<Job>().swap(bulk.jobs);
        BatchList<char>().swap(bulk.ready);
        BatchList<size_t>().swap(bulk.localAt);
        BatchList<float>().swap(bulk.local);
    }
}

// The job's points in its box's local coordinates, as coverBand maps them,
// into `p`, which holds 2 count + kRunReadSlack floats: a run's wide loads
// may read a run's worth of points past the last.
const float *localPoints(const Job &job, float *p)
{
    const Mapping &map = job.map;
    double ox, oy;
    localOffset(job, &ox, &oy);
    for (int i = 0; i < job.count; ++i) {
        p[2 * i] = float(job.points[i].x() * map.sx + ox);
        p[2 * i + 1] = float(job.points[i].y() * map.sy + oy);
    }
    std::fill(p + 2 * job.count, p + 2 * job.count + kRunReadSlack, 0.0f);
    return p;
}

const float *localPoints(const Job &job, std::vector<float> *out)
{
    out->resize(size_t(job.count) * 2 + kRunReadSlack);
    return localPoints(job, out->data());
}

// Prepares one stroke, with its store, for the painter `setting` was read
// from: false when this way cannot serve it. Touches no painter, so the
// strokes of a bulk paint are prepared side by side. `local`, when given,
// has room for the stroke's mapped points (see localPoints); else the store
// keeps them.
bool prepareStroke(const Setting &setting, const StrokeRaster::Polyline &line,
                   StrokeStore *store, Job *job, float *local = nullptr)
{
    const QPointF *points = line.points;
    int count = line.count;
    if (setting.spans && points)
        points = withoutRepeats(points, &count, &store->kept);
    if (!prepare(setting, points, count, line.colour, job))
        return false;
    job->bevel = line.bevel;
    if (job->bevel && !job->box.isEmpty()) {
        bevelJoins(*job, &store->joins);
        job->joins = &store->joins;
    }
    // Pens wide enough to pass runs of segments over at once place few of
    // theirs: mapping them all first would cost more than it saves.
    if (!job->bevel && job->near && job->reach < kTileReach && job->spans && !job->box.isEmpty())
        job->local = local ? localPoints(*job, local) : localPoints(*job, &store->local);
    return true;
}

bool drawPolyline(QPainter *painter, const QPointF *points, int count, qreal width,
                  const QColor &colour, bool bevel, const PaintSwitches &switches)
{
    StrokeStore *store = &singleStore();
    Setting setting;
    Job job;
    if (!settingFor(painter, width, switches, &setting)
        || !prepareStroke(setting, StrokeRaster::Polyline{points, count, width, colour, bevel},
                          store, &job))
        return false;
    if (job.box.isEmpty())
        return true;
    Canvas canvas;
    const bool direct = directCanvas(painter, &canvas);
    // A long stroke (a scribble with the multi-colour brush) is shared out
    // over the cores as a page of pencil strokes is.
    const int threads = direct ? threadsFor(job.count) : 1;
    if (threads > 1) {
        if (job.spans) {
            segmentIndex(job, &store->index);
            job.index = &store->index;
        }
        paintInShares({job}, canvas, threads);
        trimSingleStore();
        return true;
    }
    // Blending in device pixels: a scaling painter would scale the picture.
    QPoint origin(0, 0);
    const bool resetTransform = !direct && !job.map.wholeShift;
    if (job.map.wholeShift)
        origin = -QPoint(int(job.map.dx), int(job.map.dy));
    else if (resetTransform) {
        painter->save();
        painter->resetTransform();
    }
    paintRows(job, job.box.top(), job.box.bottom(), direct ? &canvas : nullptr, painter, origin);
    if (resetTransform)
        painter->restore();
    trimSingleStore();
    return true;
}

// Paints up to `count` strokes in order (see drawPolylines) and returns
// how many it painted: it stops before the first stroke it cannot serve,
// and once it holds a batch's points.
int paintBatch(QPainter *painter, const StrokeRaster::Polyline *lines, int count,
               const Canvas &canvas, BulkScratch &bulk, int runThreads, const PaintSwitches &switches)
{
    // The painter is read here, up to the first stroke it cannot serve.
    BatchList<Setting> &settings = bulk.settings;
    settings.clear();
    bulk.full = false;
    settings.reserve(size_t(std::max(0, count)));
    qint64 points = 0;
    size_t localFloats = 0;
    bulk.localAt.clear();
    for (int i = 0; i < count; ++i) {
        if (i >= kBatchFew && points >= kBatchPoints) {
            bulk.full = true;
            break;
        }
        Setting setting;
        if (!settingFor(painter, lines[i].width, switches, &setting))
            break;
        settings.push_back(setting);
        points += std::max(0, lines[i].count);
        bulk.localAt.push_back(localFloats);
        // Only round-joined strokes map their points first (see
        // prepareStroke); leaving out repeated points never makes a stroke
        // longer.
        if (!lines[i].bevel)
            localFloats += size_t(std::max(0, lines[i].count)) * 2 + kRunReadSlack;
    }
    int served = int(settings.size());
    if (bulk.local.size() < localFloats)
        bulk.local.resize(localFloats);
    if (bulk.stores.size() < size_t(served))
        bulk.stores.resize(size_t(served));
    StrokeStore *stores = bulk.stores.data();
    float *local = bulk.local.data();
    // Each stroke is prepared (its points without repeats, its box, its
    // bevels and its blocks' lists) on whichever thread takes it: a long
    // scribble's bands take as long to prepare as to paint on one core.
    BatchList<Job> &prepared = bulk.jobs;
    prepared.assign(size_t(served), Job());
    bulk.ready.assign(size_t(served), 0);
    char *ready = bulk.ready.data();
    std::atomic<int> next{0};
    // A batch is kept small for its memory; the threads are those the whole
    // run of strokes is worth.
    const int prepareThreads = std::min(served, std::max(runThreads, threadsFor(points)));
    // Threads take strokes a few at a time: one at a time, a page's short
    // strokes left them contending for the counter more than preparing.
    const int claim = std::max(1, served / (std::max(1, prepareThreads) * 16));
    auto prepareShare = [&](int) {
        for (int from = next.fetch_add(claim); from < served; from = next.fetch_add(claim)) {
            const int to = std::min(served, from + claim);
            for (int i = from; i < to; ++i) {
                Job &job = prepared[size_t(i)];
                if (!prepareStroke(settings[size_t(i)], lines[i], &stores[i], &job,
                                   local + bulk.localAt[size_t(i)]))
                    continue;
                ready[i] = 1;
                if (!job.box.isEmpty() && job.spans && job.count >= kIndexedPoints
                    && job.box.height() > kBlockRows) {
                    segmentIndex(job, &stores[i].index);
                    job.index = &stores[i].index;
                }
            }
        }
    };
    runInShares(prepareThreads, prepareShare);
    // The strokes with something to paint, in order, moved to the front.
    size_t jobs = 0;
    points = 0;
    for (int i = 0; i < served; ++i) {
        if (!ready[i]) {
            served = i;
            break;
        }
        const Job &job = prepared[size_t(i)];
        if (job.box.isEmpty())
            continue;
        points += job.count;
        if (jobs != size_t(i))
            prepared[jobs] = job;
        ++jobs;
    }
    prepared.resize(jobs);
    const int threads = std::max(runThreads, threadsFor(points));
    if (threads <= 1 && !(switches.spansOnly && anyMayHide(prepared))) {
        for (const Job &job : prepared)
            paintRows(job, job.box.top(), job.box.bottom(), &canvas, nullptr, QPoint());
    } else {
        // Strokes that may hide one another go by blocks even on one
        // thread (see paintLayered).
        paintInShares(prepared, canvas, std::max(1, threads));
    }
    return served;
}

} // namespace

namespace StrokeRaster {

QImage *paintedImage(QPainter *painter)
{
    QPaintEngine *engine = painter && painter->isActive() ? painter->paintEngine() : nullptr;
    QPaintDevice *device = engine ? engine->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image || painter->opacity() != 1.0
        || !engine->systemClip().isEmpty())
        return nullptr;
    auto *image = static_cast<QImage *>(device);
    if (image->format() != QImage::Format_ARGB32_Premultiplied
        && image->format() != QImage::Format_RGB32)
        return nullptr;
    if (painter->hasClipping()) {
        // Other clips go through QPainter, which knows them exactly.
        const QRegion region = painter->clipRegion();
        const QRectF logical = painter->clipBoundingRect();
        if (region.rectCount() != 1 || logical != QRectF(region.boundingRect()))
            return nullptr;
        const QRectF mapped = painter->deviceTransform().mapRect(logical);
        if (mapped != QRectF(mapped.toAlignedRect()))
            return nullptr;
    }
    return image;
}

bool hasWideKernel()
{
#ifdef STROKE_RASTER_WIDE
    return wideKernelAvailable();
#else
    return false;
#endif
}

bool drawRoundPolyline(QPainter *painter, const QPointF *points, int count, qreal width,
                       const QColor &colour, const PaintSwitches &switches)
{
    return drawPolyline(painter, points, count, width, colour, false, switches);
}

bool drawBevelPolyline(QPainter *painter, const QPointF *points, int count, qreal width,
                       const QColor &colour, const PaintSwitches &switches)
{
    return drawPolyline(painter, points, count, width, colour, true, switches);
}

bool paintsInBulk(QPainter *painter)
{
    Canvas canvas;
    Mapping map;
    return servable(painter, 1, &map, false) && directCanvas(painter, &canvas);
}

int drawPolylines(QPainter *painter, const Polyline *lines, int count, const PaintSwitches &switches)
{
    Canvas canvas;
    Mapping map;
    if (!servable(painter, 1, &map) || !directCanvas(painter, &canvas))
        return 0;
    BulkScratch &bulk = bulkScratch();
    // The threads the run's points are worth, counted up to the most.
    qint64 runPoints = 0;
    for (int i = 0; i < count && runPoints < kPointsPerThread * kMostThreads; ++i)
        runPoints += std::max(0, lines[i].count);
    const int runThreads = threadsFor(runPoints);
    int served = 0;
    while (served < count) {
        const int wanted = std::min(count - served, kBatchStrokes);
        const int batch = paintBatch(painter, lines + served, wanted, canvas, bulk, runThreads, switches);
        served += batch;
        // A batch ended early at a stroke this way cannot serve, which the
        // caller strokes itself, or at its points (and goes on).
        if (batch == 0 || (batch < wanted && !bulk.full))
            break;
    }
    if (bulkDraws() == 0)
        trimBulkScratch(bulk);
    return served;
}

BulkDraw::BulkDraw()
{
    ++bulkDraws();
}

BulkDraw::~BulkDraw()
{
    if (--bulkDraws() == 0)
        trimBulkScratch(bulkScratch());
}

} // namespace StrokeRaster
