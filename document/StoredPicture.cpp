#include "document/StoredPicture.h"

#include "document/FrameBudget.h"

#include "document/DocStream.h"
#include "document/RecordDigest.h"
#include "document/RenderQueue.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QThread>

#include <cmath>

namespace {

struct ShownState
{
    int depth = 0;
    quintptr group = 0;
    quint64 placeholders = 0;
};

thread_local ShownState shownState;

bool onBoardThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

QImage asPixmapWas(const QImage &stored)
{
    // Older lessons held the picture as a pixmap, which is a 32-bit picture
    // once painted; cleared first so that its transparent parts stay so.
    if (stored.isNull())
        return stored;
    QImage image(stored.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.drawImage(0, 0, stored);
    return image;
}

QByteArray idOfBytes(const QByteArray &bytes)
{
    // Two independent hashes of every byte: the key names the content, so
    // the same picture pasted eight times is made once, and two pictures
    // never share a key by chance.
    const size_t a = qHashBits(bytes.constData(), size_t(bytes.size()), 0x51ed270b);
    const size_t b = qHashBits(bytes.constData(), size_t(bytes.size()), 0x2545f491);
    return QByteArray("picture:") + QByteArray::number(quint64(a), 16) + '.' + QByteArray::number(quint64(b), 16)
        + '.' + QByteArray::number(bytes.size(), 16);
}

} // namespace

StoredPicture::StoredPicture(const QImage &pixels)
    : m_pixels(pixels)
    , m_size(pixels.size())
{
}

StoredPicture StoredPicture::fromBytes(const QByteArray &bytes, PictureReader::Kind kind,
                                       PictureReader::Status *status)
{
    StoredPicture picture;
    const PictureReader::Info info = PictureReader::inspect(bytes, kind);
    if (status)
        *status = info.status;
    if (info.status != PictureReader::Status::Ok || info.size.isEmpty())
        return picture;
    picture.m_bytes = bytes;
    picture.m_kind = kind;
    picture.m_size = info.size;
    picture.m_id = idOfBytes(bytes);
    return picture;
}

StoredPicture StoredPicture::fromFile(const QString &path, PictureReader::Status *status)
{
    PictureReader::Status ignored;
    PictureReader::Status &s = status ? *status : ignored;
    PictureReader::Kind kind = PictureReader::Kind::None;
    QByteArray bytes;
    s = PictureReader::readFile(path, &kind, &bytes);
    if (s != PictureReader::Status::Ok)
        return StoredPicture();
    if (kind == PictureReader::Kind::Png)
        return fromBytes(bytes, kind, &s);
    // A lesson stores its pictures as PNG: another kind is made into pixels
    // once, when it comes in, and encoded when the lesson is saved.
    const QImage pixels = PictureReader::decode(bytes, kind, &s);
    return pixels.isNull() ? StoredPicture() : StoredPicture(pixels);
}

bool StoredPicture::read(QDataStream *stream, bool asPixmap)
{
    *this = StoredPicture();
    QByteArray bytes;
    PictureReader::Info info;
    if (!PictureReader::readStoredBytes(stream, &bytes, &info))
        return false;
    if (bytes.isEmpty())
        return true;
    m_bytes = std::move(bytes);
    m_kind = PictureReader::Kind::Png;
    m_size = info.size;
    m_id = idOfBytes(m_bytes);
    m_asPixmap = asPixmap;
    return true;
}

void StoredPicture::write(QDataStream *stream) const
{
    if (!m_pixels.isNull() || m_bytes.isEmpty() || m_kind != PictureReader::Kind::Png) {
        DocStream::writeImage(stream, m_pixels.isNull() && !m_bytes.isEmpty() ? image() : m_pixels);
        return;
    }
    if (RecordDigest::isDigesting(stream)) {
        *stream << quint64(qHashBits(m_bytes.constData(), size_t(m_bytes.size()), 0x51ed270b));
        return;
    }
    // Unchanged, so written back exactly as it was read.
    *stream << qint32(1);
    stream->writeRawData(m_bytes.constData(), int(m_bytes.size()));
}

QImage StoredPicture::image() const
{
    if (!m_pixels.isNull() || m_bytes.isEmpty())
        return m_pixels;
    const QImage decoded = PictureReader::decode(m_bytes, m_kind);
    return m_asPixmap ? asPixmapWas(decoded) : decoded;
}

QSize StoredPicture::sizeFor(const QSize &whole, const QSizeF &shown)
{
    if (whole.isEmpty())
        return whole;
    double s = std::max(shown.width() / whole.width(), shown.height() / whole.height());
    if (!(s < 1.0))
        return whole;
    s = std::max(s, 1e-6);
    // Steps of a half power of two: at most twice the pixels shown.
    const double step = std::pow(2.0, std::ceil(2.0 * std::log2(s) - 1e-9) / 2.0);
    if (step >= 1.0)
        return whole;
    return QSize(int(std::ceil(whole.width() * step)), int(std::ceil(whole.height() * step)))
        .expandedTo(QSize(1, 1))
        .boundedTo(whole);
}

QSizeF StoredPicture::shownSize(const QPainter *painter, const QSizeF &target)
{
    const QTransform t = painter->combinedTransform();
    const double sx = std::hypot(t.m11(), t.m12());
    const double sy = std::hypot(t.m21(), t.m22());
    const double ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    return QSizeF(std::abs(target.width()) * sx * ratio, std::abs(target.height()) * sy * ratio);
}

void StoredPicture::drawPlaceholder(QPainter *painter, const QRectF &target)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(QPen(QColor(200, 204, 210), 0));
    painter->setBrush(QColor(238, 240, 243));
    painter->drawRect(target);
    painter->restore();
}

QByteArray StoredPicture::keyFor(const QSize &size) const
{
    const QByteArray at = '@' + QByteArray::number(size.width()) + 'x' + QByteArray::number(size.height());
    if (!m_pixels.isNull())
        return QByteArray("pixels:") + QByteArray::number(m_pixels.cacheKey(), 16) + at;
    return m_id + at;
}

QImage StoredPicture::shownPixels(const QSizeF &shown, bool wait, quintptr group, double *scale) const
{
    if (isNull())
        return QImage();
    const QSize at = sizeFor(m_size, shown);
    if (scale)
        *scale = double(at.width()) / m_size.width();
    const QByteArray key = keyFor(at);
    RenderQueue &queue = RenderQueue::instance();
    QImage ready = queue.find(key);
    if (ready.isNull() && queue.contains(key))
        return ready; // made, and did not decode: nothing more will come
    if (ready.isNull()) {
        // A copy of what the picture is made from: the job never sees the
        // figure, which may change or go meanwhile.
        RenderQueue::Job job = [bytes = m_bytes, kind = m_kind, pixels = m_pixels, at]() -> QImage {
            if (!pixels.isNull())
                return pixels.size() == at ? pixels : pixels.scaled(at, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            return PictureReader::decodeScaled(bytes, kind, at);
        };
        if (!wait) {
            queue.request(key, std::move(job), group);
            ++shownState.placeholders;
            return QImage();
        }
        ready = queue.makeNow(key, job);
    }
    if (!ready.isNull() && onBoardThread())
        m_lastShown = key;
    return ready;
}

QImage StoredPicture::pixelsFor(QPainter *painter, const QSizeF &target) const
{
    if (isNull())
        return QImage();
    const QSizeF shown = shownSize(painter, target);
    quintptr group = 0;
    const bool defer = deferred(&group) && onBoardThread();
    if (!m_pixels.isNull() && sizeFor(m_size, shown) == m_size)
        return m_pixels;
    QImage pixels = shownPixels(shown, !defer, group);
    if (pixels.isNull() && defer && !m_lastShown.isEmpty())
        pixels = RenderQueue::instance().find(m_lastShown); // another size, until this one is ready
    return pixels;
}

void StoredPicture::draw(QPainter *painter, const QRectF &target) const
{
    if (!painter || isNull() || target.isEmpty())
        return;
    // What lies outside the area painted is not worth decoding.
    if (painter->hasClipping() && !painter->clipBoundingRect().intersects(target.normalized()))
        return;
    const QPaintDevice *device = painter->device();
    if (device
        && (device->devType() == QInternal::Image || device->devType() == QInternal::Pixmap
            || device->devType() == QInternal::Widget)) {
        const QRectF onDevice = painter->combinedTransform().mapRect(target.normalized());
        if (!onDevice.intersects(QRectF(0, 0, device->width(), device->height())))
            return;
    }
    const QImage pixels = pixelsFor(painter, target.size());
    if (pixels.isNull()) {
        drawPlaceholder(painter, target);
        return;
    }
    const bool smooth = painter->testRenderHint(QPainter::SmoothPixmapTransform);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter->drawImage(target, pixels);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

StoredPicture::ShownScope::ShownScope(quintptr group)
    : m_group(shownState.group)
{
    ++shownState.depth;
    shownState.group = group;
    // A page's small picture, or a playback, paints on the board's thread
    // as the canvas does: what costs more than a frame has is made off it.
    if (onBoardThread() && !FrameBudget::Frame::current())
        m_frame = std::make_unique<FrameBudget::Frame>(group);
}

StoredPicture::ShownScope::~ShownScope()
{
    m_frame.reset();
    --shownState.depth;
    shownState.group = m_group;
}

bool StoredPicture::deferred(quintptr *group)
{
    if (group)
        *group = shownState.group;
    return shownState.depth > 0;
}

quint64 StoredPicture::placeholdersDrawn()
{
    return shownState.placeholders;
}

void StoredPicture::notePlaceholder()
{
    ++shownState.placeholders;
}
