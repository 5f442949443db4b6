// Coverage kernels of the stroke rasteriser: how much of each pixel of a band
// the capsules of a stroke's segments cover (see StrokeRasterParts.h).

#include "document/StrokeRasterParts.h"

#include "document/DrawingThreadPool.h"
#include "document/VisibleClip.h"

namespace StrokeRasterParts {

namespace {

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

// Boxes at least this many columns wide are fitted to their rows.
constexpr int kFitColumns = 32;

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

// Which of a run's segments meet the band, and which of those have boxes
// at least kFitColumns wide, to be fitted to their rows: bit k for segment
// k. Returned in registers.
struct RunPlaced
{
    unsigned meets, fit;
};

// placeSegment for the `n` (at most eight) segments after the local points
// `p` (x, y pairs; the loads read eight points and the one after, however
// few are wanted): where segment k meets the band, segs[k] is placed exactly
// as placeSegment places it with step 4.
__attribute__((target("avx2"))) RunPlaced placeRunWide(const Band &band, const float *p, int n,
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
        return {0, 0};
    alignas(32) int x0[8], x1[8], y0[8], y1[8];
    alignas(32) float sx[8], sy[8], dx[8], dy[8];
    const __m256i first = _mm256_and_si256(_mm256_max_epi32(left, zero), _mm256_set1_epi32(~3));
    const __m256i last = _mm256_min_epi32(right, _mm256_set1_epi32(band.columns - 1));
    _mm256_store_si256(reinterpret_cast<__m256i *>(x0), first);
    _mm256_store_si256(reinterpret_cast<__m256i *>(x1), last);
    const unsigned fit = unsigned(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(
                             _mm256_sub_epi32(last, first), _mm256_set1_epi32(kFitColumns - 1)))))
        & meets;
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
    return {meets, fit};
}
#endif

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

} // namespace

bool wideKernelAvailable()
{
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
}

namespace {

#endif

auto chooseKernel(bool bevel, bool wide) -> void (*)(const Band &, const Segment &)
{
#ifdef STROKE_RASTER_WIDE
    if (wide)
        return bevel ? coverTwoRowsWith<true> : coverTwoRowsWith<false>;
#endif
    return bevel ? coverFourWith<true> : coverFourWith<false>;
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

} // namespace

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

namespace {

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

} // namespace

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

namespace {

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

} // namespace

namespace {

// Narrows a placed segment's columns to those its capsule can reach in the
// rows it was placed on. False when no column is left. Every pixel left out
// lies farther than the reach from the segment, so none it covers is lost.
bool fitColumns(const Band &band, Segment *seg)
{
    if (!(std::fabs(seg->dy) > 1e-3f))
        return true;
    // Centre-line points the rows' pixel centres can be within reach of,
    // with a pixel to spare for rounding.
    const float slack = seg->reach + 1.0f;
    const float top = float(seg->y0 + band.firstRow) - slack;
    const float bottom = float(seg->y1 + band.firstRow) + slack;
    float t0 = (top - seg->ay) / seg->dy, t1 = (bottom - seg->ay) / seg->dy;
    if (t0 > t1)
        std::swap(t0, t1);
    t0 = std::max(t0, 0.0f);
    t1 = std::min(t1, 1.0f);
    if (t0 > t1)
        return true; // only rounding can bring this; keep the whole box
    const float xa = seg->ax + t0 * seg->dx, xb = seg->ax + t1 * seg->dx;
    const int left = floorToInt(std::min(xa, xb) - slack);
    const int right = ceilToInt(std::max(xa, xb) + slack);
    seg->x0 = std::max(seg->x0, std::max(0, left) & ~3);
    seg->x1 = std::min(seg->x1, right);
    return seg->x0 <= seg->x1;
}

// Measures a segment that finds no spans (a thin pen's) in pieces of a few
// rows, each over the columns it can reach: the box of a slanting line is
// as wide as its rows are many times its slope, while each row holds only a
// few pixels of it. Pieces start at even rows from the box's top, so rows
// pair as they would whole; a pixel is measured as it would be whole.
void coverInPieces(const Band &band, const Segment &seg)
{
    const int rows = seg.y1 - seg.y0 + 1;
    const float slope = std::fabs(seg.dy) > 1e-3f ? std::fabs(seg.dx / seg.dy) : 1e6f;
    // Pieces high enough that the slope widens each by no more than the
    // capsule's own width (and the step it is aligned to).
    const float own = 2 * (seg.reach + 1) + 4;
    const int high = std::clamp(int(own / std::max(slope, 1e-3f)) & ~1, 2, 32);
    if (rows <= high || float(seg.x1 - seg.x0 + 1) < 2 * (float(high) * slope + own)) {
        band.cover(band, seg);
        return;
    }
    for (int y = seg.y0; y <= seg.y1; y += high) {
        Segment piece = seg;
        piece.y0 = y;
        piece.y1 = std::min(seg.y1, y + high - 1);
        if (fitColumns(band, &piece))
            band.cover(band, piece);
    }
}

// A long steep segment's box spans all the columns it crosses on the whole
// board, while one band's rows meet only a few of them: a thin line jumping
// across the board measured hundreds of empty pixels for each it covers, in
// every band it passed. Kept out of line, off the way of the short segments
// that make most of a page.
[[gnu::noinline]] void coverLong(const Band &band, Segment seg)
{
    if (!fitColumns(band, &seg))
        return;
    if (useSpans(band, seg))
        band.cover(band, seg);
    else
        coverInPieces(band, seg);
}

} // namespace

Measure measureFor(const Job &job)
{
#ifdef STROKE_RASTER_WIDE
    const bool wide = wideKernelAvailable() && job.wide;
#else
    const bool wide = false;
#endif
    return Measure{chooseKernel(job.bevel, wide), wide, wide ? 8 : 4};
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
void coverBand(const Job &job, const Band &band, const Measure &measure, bool seeded)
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
    // Every segment of the job is placed with its reach, so what follows
    // from the pen and the band is decided once, not read again after each
    // segment's cover (an indirect call the compiler cannot see through).
    const bool skipping = skipCovered(band, radius);
    const bool tiles = radius >= kTileReach;
    const bool bevel = job.bevel;
    // Long boxes are fitted to their rows (coverLong) where the band finds
    // spans; most segments of a page are short, and go straight in.
    const bool spans = band.spans;
    // Measures segment i once placed, unless its box is already wholly
    // covered; `longBox(seg)` tells whether its box is long, asked only of
    // a segment that is measured (a scribble over its own ink finds most of
    // its boxes covered). Inlined into the loops below: a call for every
    // segment costs a page of short ones as much as the rest of its placing.
    // The pen's flags are copied in: read through a reference each costs
    // every segment a load more, and a register held for it.
    auto coverPlaced = [&, skipping, tiles, bevel, spans](int i, Segment &seg, bool cutStart,
                                                          bool cutEnd, auto longBox)
        __attribute__((always_inline)) {
        // A thin pen's box is read row by row: its tiles would reach
        // well past it, and all of them would have to be covered.
        if (skipping
            && (tiles ? boxCovered(band, seg)
#ifdef STROKE_RASTER_WIDE
                : wide                  ? boxRowsCoveredWide(band, seg)
#endif
                                        : boxRowsCovered(band, seg)))
            return;
        measureLength(&seg);
        if (bevel)
            bevelCuts(job, joins, i, cutStart, cutEnd, &seg);
        if (__builtin_expect(spans && longBox(seg), 0))
            coverLong(band, seg);
        else
            band.cover(band, seg);
    };
    auto isLong = [](const Segment &seg) { return seg.x1 - seg.x0 >= kFitColumns; };
    auto paintSegment = [&](int i, double ay, double by) {
        if (!(std::max(ay, by) >= bandLow && std::min(ay, by) <= bandHigh))
            return;
        double x0 = points[i].x() * map.sx + ox, y0 = ay;
        double x1 = points[i + 1].x() * map.sx + ox, y1 = by;
        if (bevel && joins.anyLength && !hasLength(x1 - x0, y1 - y0))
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
            coverPlaced(i, seg, cutStart, cutEnd, isLong);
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
            coverPlaced(i, seg, false, false, isLong);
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
            const RunPlaced run = placeRunWide(band, local + 2 * from, to - from + 1, radius, placed);
            auto coverRun = [&](auto fitOf) {
                for (unsigned m = run.meets; m; m &= m - 1) {
                    const int k = int(qCountTrailingZeroBits(m));
                    coverPlaced(from + k, placed[k], false, false,
                                [&](const Segment &) { return fitOf(k); });
                }
            };
            // Told for the run at once: most runs of a page hold no long
            // box, and their loop then tests none (coverPlaced asks
            // whether the band finds spans).
            if (__builtin_expect(!run.fit, 1))
                coverRun([](int) { return false; });
            else
                coverRun([&](int k) { return bool(run.fit >> k & 1); });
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
    const bool runs = job.spans && (tiles || seeded);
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

} // namespace StrokeRasterParts
