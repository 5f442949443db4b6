// Painting a page's strokes by blocks of rows over threads (see
// StrokeRasterParts.h).

#include "document/StrokeRasterParts.h"

#include "document/DrawingThreadPool.h"
#include "document/VisibleClip.h"

namespace StrokeRasterParts {

namespace {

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

} // namespace

Layers &layers()
{
    thread_local Layers l;
    return l;
}

namespace {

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

} // namespace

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

namespace {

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

} // namespace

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

} // namespace StrokeRasterParts

using namespace StrokeRasterParts;

namespace StrokeRaster {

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
