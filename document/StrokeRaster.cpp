#include "document/StrokeRaster.h"

#include "document/StrokeRasterParts.h"

namespace StrokeRasterParts {

// `antialiased`: whether the painter must already antialias (callers that
// turn it on themselves ask about the rest).
bool servable(QPainter *painter, qreal width, Mapping *map, bool antialiased)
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

} // namespace StrokeRasterParts

using namespace StrokeRasterParts;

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

} // namespace StrokeRaster
