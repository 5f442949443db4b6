#include "document/StrokeRaster.h"

#include <QColor>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPointF>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Rows gathered before blending: a stroke as tall as the page needs no more
// scratch memory than a small one.
constexpr int kBandRows = 128;
// Columns the four-pixel steps may write past a row's end.
constexpr int kRowSlack = 4;

// Scratch memory kept between strokes. The coverage bytes are all zero
// between strokes: each stroke clears the spans it wrote.
struct Scratch
{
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
struct Band
{
    uchar *coverage;
    int stride;
    int columns;
    int rows;
    int *rowFirst;
    int *rowLast;
};

// A segment in a band's local coordinates, with the rows and columns its
// capsule can reach.
struct Segment
{
    float ax, ay, dx, dy, inverse, reach;
    int x0, x1, y0, y1;
};

// Whether the capsule of radius `reach` around a-b meets the band; the first
// column is rounded down to a multiple of `step`, so that the wide loads and
// stores of later segments meet earlier ones at the same addresses, which the
// processor forwards.
bool placeSegment(const Band &band, float ax, float ay, float bx, float by, float reach,
                  int step, Segment *seg)
{
    const double left = std::ceil(std::min(ax, bx) - reach);
    const double right = std::floor(std::max(ax, bx) + reach);
    const double top = std::ceil(std::min(ay, by) - reach);
    const double bottom = std::floor(std::max(ay, by) + reach);
    if (right < 0 || bottom < 0 || left >= band.columns || top >= band.rows)
        return false;
    seg->x0 = int(std::max(0.0, left)) & ~(step - 1);
    seg->x1 = int(std::min(double(band.columns - 1), right));
    seg->y0 = int(std::max(0.0, top));
    seg->y1 = int(std::min(double(band.rows - 1), bottom));
    seg->ax = ax;
    seg->ay = ay;
    seg->dx = bx - ax;
    seg->dy = by - ay;
    const float length2 = seg->dx * seg->dx + seg->dy * seg->dy;
    seg->inverse = length2 > 1e-12f ? 1.0f / length2 : 0.0f;
    seg->reach = reach;
    for (int y = seg->y0; y <= seg->y1; ++y) {
        band.rowFirst[y] = std::min(band.rowFirst[y], seg->x0);
        band.rowLast[y] = std::max(band.rowLast[y], seg->x1);
    }
    return true;
}

// Raises the coverage of every pixel near the segment to its share of the
// capsule: the pixel's distance to the segment, turned into the part of the
// pixel an edge at that distance covers.
void coverFour(const Band &band, const Segment &seg)
{
#if defined(__SSE2__)
    const __m128 lane = _mm_setr_ps(0, 1, 2, 3);
    const __m128 zero = _mm_setzero_ps();
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 vreach = _mm_set1_ps(seg.reach);
    const __m128 v255 = _mm_set1_ps(255.0f);
    const __m128 half = _mm_set1_ps(0.5f);
    const __m128 vdx = _mm_set1_ps(seg.dx);
    const __m128 vdy = _mm_set1_ps(seg.dy);
    const __m128 vinverse = _mm_set1_ps(seg.inverse);
    for (int y = seg.y0; y <= seg.y1; ++y) {
        uchar *row = band.coverage + size_t(y) * band.stride;
        const __m128 vpy = _mm_set1_ps(float(y) - seg.ay);
        const __m128 pyDy = _mm_mul_ps(vpy, vdy);
        for (int x = seg.x0; x <= seg.x1; x += 4) {
            const __m128 px = _mm_add_ps(_mm_set1_ps(float(x) - seg.ax), lane);
            __m128 h = _mm_mul_ps(_mm_add_ps(_mm_mul_ps(px, vdx), pyDy), vinverse);
            h = _mm_min_ps(_mm_max_ps(h, zero), one);
            const __m128 ex = _mm_sub_ps(px, _mm_mul_ps(vdx, h));
            const __m128 ey = _mm_sub_ps(vpy, _mm_mul_ps(vdy, h));
            __m128 c = _mm_sub_ps(vreach, _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(ex, ex),
                                                                 _mm_mul_ps(ey, ey))));
            c = _mm_min_ps(_mm_max_ps(c, zero), one);
            __m128i ci = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(c, v255), half));
            ci = _mm_packs_epi32(ci, ci);
            ci = _mm_packus_epi16(ci, ci);
            int old;
            std::memcpy(&old, row + x, 4);
            ci = _mm_max_epu8(ci, _mm_cvtsi32_si128(old));
            const int merged = _mm_cvtsi128_si32(ci);
            std::memcpy(row + x, &merged, 4);
        }
    }
#else
    for (int y = seg.y0; y <= seg.y1; ++y) {
        uchar *row = band.coverage + size_t(y) * band.stride;
        const float py = float(y) - seg.ay;
        for (int x = seg.x0; x <= seg.x1; ++x) {
            const float px = float(x) - seg.ax;
            const float h = std::clamp((px * seg.dx + py * seg.dy) * seg.inverse, 0.0f, 1.0f);
            const float ex = px - seg.dx * h;
            const float ey = py - seg.dy * h;
            const float c = std::clamp(seg.reach - std::sqrt(ex * ex + ey * ey), 0.0f, 1.0f);
            const uchar v = uchar(c * 255.0f + 0.5f);
            row[x] = std::max(row[x], v);
        }
    }
#endif
}

void coverSegment(const Band &band, float ax, float ay, float bx, float by, float reach)
{
    Segment seg;
    if (placeSegment(band, ax, ay, bx, by, reach, 4, &seg))
        coverFour(band, seg);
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

bool servable(QPainter *painter, qreal width, Mapping *map)
{
    if (!painter || !painter->isActive() || !painter->device())
        return false;
    const QPaintEngine *engine = painter->paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster)
        return false;
    if (!painter->testRenderHint(QPainter::Antialiasing)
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
        std::memset(in + from, 0, size_t(to - from + 1));
    }
    const QImage picture(
        reinterpret_cast<const uchar *>(s.pixels.data() + size_t(top) * columns + low), width,
        bottom - top, qsizetype(columns) * 4, QImage::Format_ARGB32_Premultiplied);
    painter->drawImage(origin + QPoint(low, top), picture);
}

} // namespace

namespace StrokeRaster {

bool drawRoundPolyline(QPainter *painter, const QPointF *points, int count, qreal width,
                       const QColor &colour)
{
    Mapping map;
    if (!points || count < 2 || !(width > 0) || !servable(painter, width, &map))
        return false;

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
    // Distances are measured in single precision, which stays well under a
    // hundredth of a pixel this close to the device; a stroke reaching
    // farther, or with a point that is no number, goes to the stroker.
    constexpr double kFar = 32768;
    if (!std::isfinite(sum) || !(left >= -kFar) || !(right <= kFar) || !(top >= -kFar)
        || !(bottom <= kFar))
        return false;

    // The part of the device the stroke can touch, in device pixels.
    QRectF area(0, 0, painter->device()->width(), painter->device()->height());
    if (painter->hasClipping())
        area &= painter->deviceTransform().mapRect(painter->clipBoundingRect());
    const QRectF reachable(QPointF(left - reach, top - reach),
                           QPointF(right + reach, bottom + reach));
    const QRect box = (area & reachable).toAlignedRect() & area.toAlignedRect();
    if (box.isEmpty())
        return true;

    const quint32 premultiplied = qPremultiply(colour.rgba());

    Scratch &s = scratch();
    const int columns = box.width();
    const int stride = columns + kRowSlack;
    const size_t coverageSize = size_t(stride) * kBandRows;
    if (s.coverage.size() < coverageSize)
        s.coverage.resize(coverageSize, 0);
    if (s.pixels.size() < size_t(columns) * kBandRows)
        s.pixels.resize(size_t(columns) * kBandRows);
    s.rowFirst.resize(kBandRows);
    s.rowLast.resize(kBandRows);

    // Blending in device pixels: a scaling painter would scale the picture.
    QPoint origin(0, 0);
    if (map.wholeShift)
        origin = -QPoint(int(map.dx), int(map.dy));
    else {
        painter->save();
        painter->resetTransform();
    }
    const float radius = float(reach);
    for (int bandTop = box.top(); bandTop <= box.bottom(); bandTop += kBandRows) {
        const int rows = std::min(kBandRows, box.bottom() + 1 - bandTop);
        std::fill_n(s.rowFirst.begin(), rows, columns);
        std::fill_n(s.rowLast.begin(), rows, -1);
        const Band band{s.coverage.data(), stride, columns, rows, s.rowFirst.data(),
                        s.rowLast.data()};
        // Local coordinates put pixel centres on integers.
        const double ox = map.dx - box.left() - 0.5;
        const double oy = map.dy - bandTop - 0.5;
        const double bandLow = -reach, bandHigh = rows + reach;
        double ay = points[0].y() * map.sy + oy;
        for (int i = 0; i + 1 < count; ++i) {
            const double by = points[i + 1].y() * map.sy + oy;
            if (std::max(ay, by) >= bandLow && std::min(ay, by) <= bandHigh)
                coverSegment(band, float(points[i].x() * map.sx + ox), float(ay),
                             float(points[i + 1].x() * map.sx + ox), float(by), radius);
            ay = by;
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
            blendRows(painter, s, columns, stride, groupTop, y, low, high, premultiplied,
                      origin + QPoint(box.left(), bandTop));
        }
    }
    if (!map.wholeShift)
        painter->restore();
    return true;
}

} // namespace StrokeRaster
