#include "document/RowBands.h"

#include "document/DrawingThreadPool.h"
#include "document/StrokeRaster.h"

#include <QImage>
#include <QPainter>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

namespace {
std::atomic<quint64> offThread{0};
}

quint64 RowBands::stripsOffThread()
{
    return offThread;
}

namespace {
// While alive, the painter's coordinates are the device's pixels, whatever
// its transforms; they come back as they were (a painter may have its view
// transform turned off).
class DevicePixels
{
public:
    explicit DevicePixels(QPainter *painter)
        : m_painter(painter), m_world(painter->worldTransform()), m_view(painter->viewTransformEnabled())
    {
        painter->setWorldTransform(QTransform());
        painter->setViewTransformEnabled(false);
    }
    ~DevicePixels()
    {
        m_painter->setViewTransformEnabled(m_view);
        m_painter->setWorldTransform(m_world);
    }
    DevicePixels(const DevicePixels &) = delete;
    DevicePixels &operator=(const DevicePixels &) = delete;

private:
    QPainter *m_painter;
    QTransform m_world;
    bool m_view;
};

// Two threads at most, each with ~128 rows at least. The painting library's
// span blending takes a lock of the whole process on every call, so more
// strips cost more processor time than they save: through 20,000 writing
// brush pieces two strips took about the time of one thread's draw and half
// its wall time, eight a third more time for a fifth less wall time.
constexpr int kMostStrips = 2;
constexpr int kLeastStripRows = 128;

// The image `painter` paints straight into at one pixel a unit and the rows
// of it its clip keeps, as the device sees them: a figure's frame (the
// writing brush's nib, a shear) would make a rectangle clip look like
// another shape. Null when it paints otherwise.
QImage *stripImage(QPainter *painter, const PaintSwitches &switches, QRect *rows)
{
    if (!switches.rowStrips || !painter || !painter->isActive())
        return nullptr;
    const DevicePixels pixels(painter);
    QImage *image = painter->deviceTransform().isIdentity() ? StrokeRaster::paintedImage(painter) : nullptr;
    *rows = image ? image->rect() : QRect();
    if (image && painter->hasClipping())
        *rows &= painter->clipBoundingRect().toAlignedRect();
    return image;
}

int stripsOf(const QRect &rows)
{
    return std::min({QThread::idealThreadCount(), kMostStrips, rows.height() / kLeastStripRows});
}
} // namespace

int RowBands::rowStripsFor(QPainter *painter, const PaintSwitches &switches)
{
    QRect rows;
    const int strips = stripImage(painter, switches, &rows) ? stripsOf(rows) : 0;
    return strips >= 2 ? strips : 0;
}

bool RowBands::paintInRowStrips(QPainter *painter, const PaintSwitches &switches,
                                 const std::function<void(QPainter *, const QRect &)> &paint)
{
    const QTransform toDevice = painter ? painter->deviceTransform() : QTransform();
    QRect rows;
    QImage *image = stripImage(painter, switches, &rows);
    const int threads = image ? stripsOf(rows) : 0;
    if (!image || threads < 2)
        return false;

    // Each strip paints through an image of its own over the same pixels;
    // the painting library writes them on each call and defers nothing, so
    // the painters of other rows, this one included, never see a stale pixel.
    uchar *bits = const_cast<uchar *>(image->constBits());
    const int width = image->width(), height = image->height();
    const qsizetype bytesPerLine = image->bytesPerLine();
    const QImage::Format format = image->format();
    const QPainter::RenderHints hints = painter->renderHints();
    const QPainter::CompositionMode mode = painter->compositionMode();
    const std::thread::id caller = std::this_thread::get_id();
    runInShares(threads, [&](int share) {
        const int top = rows.top() + int(qint64(rows.height()) * share / threads);
        const int bottom = rows.top() + int(qint64(rows.height()) * (share + 1) / threads);
        QImage strip(bits, width, height, bytesPerLine, format);
        QPainter on(&strip);
        on.setRenderHints(hints);
        on.setCompositionMode(mode);
        const QRect kept(rows.left(), top, rows.width(), bottom - top);
        on.setClipRect(kept);
        on.setWorldTransform(toDevice);
        paint(&on, kept);
        on.end();
        if (std::this_thread::get_id() != caller)
            ++offThread;
    });
    return true;
}

bool RowBands::bandsServe(const QPainter *painter, qreal width, const PaintSwitches &switches)
{
    if (!switches.rowBands || !painter)
        return false;
    // How far the painter scales a pen, as the painting library measures it.
    const QTransform t = painter->combinedTransform();
    const qreal scale = std::sqrt(std::max({t.m11() * t.m11() + t.m21() * t.m21(),
                                            t.m12() * t.m12() + t.m22() * t.m22(),
                                            t.m11() * t.m11() + t.m12() * t.m12(),
                                            t.m21() * t.m21() + t.m22() * t.m22()}));
    return width * scale > 2;
}

void RowBands::drawInRowBands(QPainter *painter, const QRectF &box, const std::function<void()> &draw,
                               int bandRows)
{
    // Fewer rows than the 96 spans from which the painting library shares
    // a call's spans out over its threads.
    const int kBandRows = qBound(1, bandRows, 95);
    QPaintDevice *device = painter ? painter->device() : nullptr;
    const QRectF onDevice = painter ? painter->combinedTransform().mapRect(box) : QRectF();
    if (!device || !(onDevice.height() >= kBandRows) || !std::isfinite(onDevice.top())
        || !std::isfinite(onDevice.bottom())) {
        if (painter)
            draw();
        return;
    }
    const int top = int(qBound(0.0, std::floor(onDevice.top()), double(device->height())));
    const int bottom = int(qBound(0.0, std::ceil(onDevice.bottom()) + 1, double(device->height())));
    for (int y = top; y < bottom; y += kBandRows) {
        painter->save();
        clipToDeviceRows(painter, y, qMin(kBandRows, bottom - y));
        draw();
        painter->restore();
    }
}

void RowBands::clipToDeviceRows(QPainter *painter, int top, int rows)
{
    clipToDevice(painter, QRect(0, top, painter->device()->width(), rows), Qt::IntersectClip);
}

void RowBands::clipToDevice(QPainter *painter, const QRect &clip, Qt::ClipOperation operation)
{
    const DevicePixels pixels(painter);
    painter->setClipRect(clip, operation);
}
