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

// Raises the coverage of every pixel near the segment a-b to its share of
// the capsule of radius `reach` - 0.5 around it: the pixel's distance to the
// segment, turned into the part of the pixel an edge at that distance covers.
void coverSegment(const Band &band, float ax, float ay, float bx, float by, float reach)
{
    const double left = std::ceil(std::min(ax, bx) - reach);
    const double right = std::floor(std::max(ax, bx) + reach);
    const double top = std::ceil(std::min(ay, by) - reach);
    const double bottom = std::floor(std::max(ay, by) + reach);
    if (right < 0 || bottom < 0 || left >= band.columns || top >= band.rows)
        return;
    // Steps of four from a multiple of four: the loads then meet the stores
    // of earlier segments at the same addresses, which the processor forwards.
    const int x0 = int(std::max(0.0, left)) & ~3;
    const int x1 = int(std::min(double(band.columns - 1), right));
    const int y0 = int(std::max(0.0, top));
    const int y1 = int(std::min(double(band.rows - 1), bottom));
    const float dx = bx - ax;
    const float dy = by - ay;
    const float length2 = dx * dx + dy * dy;
    const float inverse = length2 > 1e-12f ? 1.0f / length2 : 0.0f;
#if defined(__SSE2__)
    const __m128 lane = _mm_setr_ps(0, 1, 2, 3);
    const __m128 zero = _mm_setzero_ps();
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 vreach = _mm_set1_ps(reach);
    const __m128 v255 = _mm_set1_ps(255.0f);
    const __m128 half = _mm_set1_ps(0.5f);
    const __m128 vdx = _mm_set1_ps(dx);
    const __m128 vdy = _mm_set1_ps(dy);
    const __m128 vinverse = _mm_set1_ps(inverse);
#endif
    for (int y = y0; y <= y1; ++y) {
        uchar *row = band.coverage + size_t(y) * band.stride;
        band.rowFirst[y] = std::min(band.rowFirst[y], x0);
        band.rowLast[y] = std::max(band.rowLast[y], x1);
        const float py = float(y) - ay;
#if defined(__SSE2__)
        const __m128 vpy = _mm_set1_ps(py);
        const __m128 pyDy = _mm_mul_ps(vpy, vdy);
        for (int x = x0; x <= x1; x += 4) {
            const __m128 px = _mm_add_ps(_mm_set1_ps(float(x) - ax), lane);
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
#else
        for (int x = x0; x <= x1; ++x) {
            const float px = float(x) - ax;
            const float h = std::clamp((px * dx + py * dy) * inverse, 0.0f, 1.0f);
            const float ex = px - dx * h;
            const float ey = py - dy * h;
            const float c = std::clamp(reach - std::sqrt(ex * ex + ey * ey), 0.0f, 1.0f);
            const uchar v = uchar(c * 255.0f + 0.5f);
            row[x] = std::max(row[x], v);
        }
#endif
    }
}

bool servable(QPainter *painter, QPoint *offset)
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
    if (t.type() > QTransform::TxTranslate)
        return false;
    // Whole-pixel shifts only: the blended picture must land on the pixels
    // the coverage was measured for.
    if (t.dx() != std::round(t.dx()) || t.dy() != std::round(t.dy())
        || std::fabs(t.dx()) > 1e7 || std::fabs(t.dy()) > 1e7)
        return false;
    *offset = QPoint(int(t.dx()), int(t.dy()));
    return true;
}

// Turns the coverage of rows [top, bottom) within columns [low, high] into
// the stroke's colour, clears that coverage for the next stroke and blends
// the rows onto the painter; `origin` is the band's top-left in the
// painter's coordinates.
void blendRows(QPainter *painter, Scratch &s, int columns, int stride, int top, int bottom,
               int low, int high, const quint32 *shade, QPoint origin)
{
    const int width = high - low + 1;
    for (int y = top; y < bottom; ++y) {
        quint32 *out = s.pixels.data() + size_t(y) * columns + low;
        uchar *in = s.coverage.data() + size_t(y) * stride;
        const int from = s.rowFirst[y], to = s.rowLast[y];
        std::memset(out, 0, size_t(from - low) * 4);
        for (int x = from; x <= to; ++x)
            out[x - low] = shade[in[x]];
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
    QPoint offset;
    if (!points || count < 2 || !(width > 0) || !servable(painter, &offset))
        return false;

    const double reach = width / 2.0 + 0.5;
    double left = points[0].x(), right = left, top = points[0].y(), bottom = top;
    for (int i = 1; i < count; ++i) {
        left = std::min(left, points[i].x());
        right = std::max(right, points[i].x());
        top = std::min(top, points[i].y());
        bottom = std::max(bottom, points[i].y());
    }
    if (!std::isfinite(left) || !std::isfinite(right) || !std::isfinite(top)
        || !std::isfinite(bottom))
        return false;

    // The part of the device the stroke can touch, in device pixels.
    QRectF area(0, 0, painter->device()->width(), painter->device()->height());
    if (painter->hasClipping())
        area &= painter->clipBoundingRect().translated(offset);
    const QRectF reachable(QPointF(left + offset.x() - reach, top + offset.y() - reach),
                           QPointF(right + offset.x() + reach, bottom + offset.y() + reach));
    const QRect box = (area & reachable).toAlignedRect() & area.toAlignedRect();
    if (box.isEmpty())
        return true;

    const QRgb premultiplied = qPremultiply(colour.rgba());
    quint32 shade[256];
    for (int c = 0; c < 256; ++c) {
        auto part = [c](int channel) { return quint32((channel * c + 127) / 255); };
        shade[c] = part(qAlpha(premultiplied)) << 24 | part(qRed(premultiplied)) << 16
            | part(qGreen(premultiplied)) << 8 | part(qBlue(premultiplied));
    }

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

    const float radius = float(reach);
    for (int bandTop = box.top(); bandTop <= box.bottom(); bandTop += kBandRows) {
        const int rows = std::min(kBandRows, box.bottom() + 1 - bandTop);
        std::fill_n(s.rowFirst.begin(), rows, columns);
        std::fill_n(s.rowLast.begin(), rows, -1);
        const Band band{s.coverage.data(), stride, columns, rows, s.rowFirst.data(),
                        s.rowLast.data()};
        // Local coordinates put pixel centres on integers.
        const double ox = box.left() - offset.x() + 0.5;
        const double oy = bandTop - offset.y() + 0.5;
        const double bandLow = oy - reach, bandHigh = oy + rows + reach;
        for (int i = 0; i + 1 < count; ++i) {
            const QPointF &a = points[i];
            const QPointF &b = points[i + 1];
            if (std::max(a.y(), b.y()) < bandLow || std::min(a.y(), b.y()) > bandHigh)
                continue;
            coverSegment(band, float(a.x() - ox), float(a.y() - oy), float(b.x() - ox),
                         float(b.y() - oy), radius);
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
            blendRows(painter, s, columns, stride, groupTop, y, low, high, shade,
                      QPoint(box.left() - offset.x(), bandTop - offset.y()));
        }
    }
    return true;
}

} // namespace StrokeRaster
