// Strokes made ready a batch at a time, and the scratch memory kept between
// them (see StrokeRasterParts.h).

#include "document/StrokeRasterParts.h"

#include "document/DrawingThreadPool.h"
#include "document/VisibleClip.h"

namespace StrokeRasterParts {

Scratch &scratch()
{
    thread_local Scratch s;
    return s;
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

namespace {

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

} // namespace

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

namespace {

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

} // namespace

namespace {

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

} // namespace

// Prepares one stroke, with its store, for the painter `setting` was read
// from: false when this way cannot serve it. Touches no painter, so the
// strokes of a bulk paint are prepared side by side. `local`, when given,
// has room for the stroke's mapped points (see localPoints); else the store
// keeps them.
bool prepareStroke(const Setting &setting, const StrokeRaster::Polyline &line,
                   StrokeStore *store, Job *job, float *local)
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

} // namespace StrokeRasterParts
