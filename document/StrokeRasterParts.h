#pragma once

// The parts of the stroke rasteriser (StrokeRaster) that its files share:
// the bands of coverage and the segments measured into them, the strokes
// made ready for painting, and the scratch memory kept between them. Its
// files: StrokeCoverage.cpp measures coverage (the four- and eight-pixel
// kernels, bevel joins, a long stroke's segment index); StrokeBlend.cpp
// blends coverage onto the device; StrokeBatch.cpp makes strokes ready a
// batch at a time and keeps the scratch memory; StrokeBulk.cpp paints a
// page's strokes by blocks of rows over threads; StrokeRaster.cpp serves
// one stroke and the calls of StrokeRaster.h.

#include "document/StrokeRaster.h"
#include "document/SystemBlocks.h"

#include <QColor>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPointF>
#include <QRect>
#include <QRectF>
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
// The eight-lane measure and blend, chosen at run time where the processor
// has them.
#define STROKE_RASTER_WIDE 1
#endif

namespace StrokeRasterParts {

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

// The inverse of the placed segment's squared length, which only a segment
// that is measured needs: most of a long scribble's are passed over as
// lying on ink it laid before.
inline void measureLength(Segment *seg)
{
    const float length2 = seg->dx * seg->dx + seg->dy * seg->dy;
    seg->inverse = length2 > 1e-12f ? 1.0f / length2 : 0.0f;
}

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
inline bool skipCovered(const Band &band, float reach)
{
    return band.spans && reach >= kSpanReach;
}

inline bool skipCovered(const Band &band, const Segment &seg)
{
    return skipCovered(band, seg.reach);
}

// Bytes the covered test may read past a row's last column.
constexpr int kReadSlack = 32;

// Pens whose reach is at least this test their segments' boxes by tiles.
constexpr float kTileReach = 8.0f;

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

// An image the painter paints straight into, where a stroke's pixels can be
// blended in the pass that reads their coverage instead of being handed to
// QPainter as a picture.
struct Canvas
{
    uchar *bits = nullptr;
    qsizetype bytesPerLine = 0;
};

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

// How a job's segments are measured, the same in every band of it.
struct Measure
{
    void (*kernel)(const Band &, const Segment &);
    // Eight pixels a step where the processor has eight-lane arithmetic.
    bool wide;
    int step;
};

// Strokes painted together are spread over threads only when there is
// enough of them to repay handing work to the threads.
constexpr qint64 kPointsPerThread = 20000;
constexpr int kMostThreads = 8;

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

// Scratch memory of the calling thread.
Scratch &scratch();
// Makes `s` large enough for bands of `rows` rows of a box `columns` wide
// (and for their pictures, when `pictures`); returns the stride of its coverage rows.
int readyScratch(Scratch &s, int columns, int rows, bool pictures);

// StrokeCoverage.cpp
#ifdef STROKE_RASTER_WIDE
bool wideKernelAvailable();
#endif
void bevelJoins(const Job &job, Joins *out);
void segmentIndex(const Job &job, SegmentIndex *out);
Measure measureFor(const Job &job);
Band bandOf(const Job &job, Scratch &s, const Measure &measure, int bandTop, int rows);
void coverBand(const Job &job, const Band &band, const Measure &measure, bool seeded = false);

// StrokeBlend.cpp
void shadeRow(const uchar *in, quint32 *out, int n, quint32 colour);
void blendRows(QPainter *painter, Scratch &s, int columns, int stride, int top, int bottom,
               int low, int high, quint32 colour, QPoint origin);
bool directCanvas(QPainter *painter, Canvas *canvas);
void blendBand(const Job &job, const Band &band, const Measure &measure, const Canvas &canvas);

// StrokeBatch.cpp
StrokeStore &singleStore();
void trimSingleStore();
BulkScratch &bulkScratch();
int &bulkDraws();
void trimBulkScratch(BulkScratch &bulk);
bool prepareStroke(const Setting &setting, const StrokeRaster::Polyline &line,
                   StrokeStore *store, Job *job, float *local = nullptr);
int paintBatch(QPainter *painter, const StrokeRaster::Polyline *lines, int count,
               const Canvas &canvas, BulkScratch &bulk, int runThreads, const PaintSwitches &switches);

// StrokeBulk.cpp
bool anyMayHide(const BatchList<Job> &jobs);
void paintInShares(const BatchList<Job> &jobs, const Canvas &canvas, int threads);
int threadsFor(qint64 points);

// StrokeRaster.cpp
bool servable(QPainter *painter, qreal width, Mapping *map, bool antialiased = true);
bool settingFor(QPainter *painter, qreal width, const PaintSwitches &switches, Setting *setting);
void paintRows(const Job &job, int top, int bottom, const Canvas *canvas, QPainter *painter,
               QPoint origin);
bool drawPolyline(QPainter *painter, const QPointF *points, int count, qreal width,
                  const QColor &colour, bool bevel, const PaintSwitches &switches);

} // namespace StrokeRasterParts
