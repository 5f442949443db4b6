#include "document/StoredPicture.h"

#include "document/FrameBudget.h"

#include "document/DocStream.h"
#include "document/DocumentLog.h"
#include "document/FileReadDevice.h"
#include "document/RecordDigest.h"
#include "document/RenderQueue.h"
#include "services/SafeSaveFile.h"

#include <QBuffer>
#include <QDataStream>
#include <QHash>
#include <QImageWriter>
#include <QPaintDevice>
#include <QPainter>

#include <cmath>
#include <limits>
#include <zlib.h>

namespace {

struct ShownState
{
    int depth = 0;
    quintptr group = 0;
    quint64 placeholders = 0;
};

thread_local ShownState shownState;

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

// A digest of a picture's bytes, taken as they pass by: the CRC-32 of every
// 64 KiB (cheap enough to take while a lesson is read), and two independent
// hashes of those. The key names the content, so the same picture pasted
// eight times is made once, and two pictures never share a key by chance;
// it is taken alike from memory and from a file, so a picture read from a
// lesson and a copy of it share it, and bytes fetched again are checked
// against it.
class BytesDigest
{
public:
    void add(const char *data, qint64 size)
    {
        m_size += size;
        while (size > 0) {
            const qint64 n = qMin(size, kWindow - m_inWindow);
            m_crc = crc32(m_crc, reinterpret_cast<const Bytef *>(data), uInt(n));
            m_inWindow += n;
            data += n;
            size -= n;
            if (m_inWindow == kWindow)
                endWindow();
        }
    }

    QByteArray id()
    {
        if (m_inWindow > 0)
            endWindow();
        const size_t bytes = size_t(m_crcs.size()) * sizeof(quint32);
        const size_t a = qHashBits(m_crcs.constData(), bytes, 0x51ed270b);
        const size_t b = qHashBits(m_crcs.constData(), bytes, 0x2545f491);
        return QByteArray("picture:") + QByteArray::number(quint64(a), 16) + '.'
            + QByteArray::number(quint64(b), 16) + '.' + QByteArray::number(m_size, 16);
    }

private:
    static constexpr qint64 kWindow = 64 * 1024;

    void endWindow()
    {
        m_crcs.append(quint32(m_crc));
        m_crc = crc32(0, nullptr, 0);
        m_inWindow = 0;
    }

    QList<quint32> m_crcs;
    uLong m_crc = crc32(0, nullptr, 0);
    qint64 m_inWindow = 0;
    qint64 m_size = 0;
};

QByteArray idOfBytes(const QByteArray &bytes)
{
    BytesDigest digest;
    digest.add(bytes.constData(), bytes.size());
    return digest.id();
}

// The bytes where a picture read from a lesson lies, when they still are
// what was read there.
bool fetchFrom(const StoredFile &file, qint64 offset, qint64 length, const QByteArray &id, QByteArray *bytes)
{
    QByteArray whole(length, Qt::Uninitialized);
    if (!file.readAt(offset, whole.data(), length) || idOfBytes(whole) != id) {
        bytes->clear();
        return false;
    }
    *bytes = std::move(whole);
    return true;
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
    picture.m_length = bytes.size();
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

bool StoredPicture::fetch(QByteArray *bytes) const
{
    if (!m_file) {
        *bytes = m_bytes;
        return true;
    }
    return fetchFrom(*m_file, m_offset, m_length, m_id, bytes);
}

StoredPicture StoredPicture::importFile(const QString &path, PictureReader::Status *status)
{
    PictureReader::Kind kind = PictureReader::Kind::None;
    QByteArray bytes;
    *status = PictureReader::readFile(path, &kind, &bytes);
    if (*status != PictureReader::Status::Ok)
        return StoredPicture();
    *status = PictureReader::inspect(bytes, kind).status;
    if (*status == PictureReader::Status::Ok) {
        PictureReader::Status decoded = PictureReader::Status::Ok;
        StoredPicture picture = kind == PictureReader::Kind::Png
                                    ? fromBytes(bytes, kind, &decoded)
                                    : heldAsPng(PictureReader::decode(bytes, kind, &decoded));
        // Walked well but did not decode.
        if (picture.isNull())
            *status = PictureReader::Status::Unreadable;
        return picture;
    }
    if (*status != PictureReader::Status::TooCostly)
        return StoredPicture();
    StoredPicture reduced = heldAsPng(PictureReader::decodeScaled(bytes, kind, QSize(), status));
    if (reduced.isNull() && *status == PictureReader::Status::Ok)
        *status = PictureReader::Status::Unreadable;
    return reduced;
}

StoredPicture StoredPicture::heldAsPng(const QImage &pixels)
{
    if (pixels.isNull())
        return StoredPicture();
    // Encoded once, off the board's thread, rather than at every save on it.
    QByteArray png;
    StoredPicture held;
    if (encodePng(pixels, &png))
        held = fromBytes(png, PictureReader::Kind::Png);
    png = QByteArray();
    // A PNG the walk would refuse (the picture carried text past its
    // bounds) leaves the pixels as they were held before: encoded when
    // written.
    if (held.isNull() || held.size() != pixels.size())
        return StoredPicture(pixels);
    // What the board first shows is the picture at its own size: the pixels
    // at hand are kept for it, in the render queue within its budget, rather
    // than decoded again from the PNG.
    RenderQueue::instance().makeNow(held.keyFor(held.m_size), [&pixels] { return pixels; });
    return held;
}

bool StoredPicture::read(QDataStream *stream, bool asPixmap)
{
    *this = StoredPicture();
    PictureReader::Info info;
    if (auto *file = dynamic_cast<FileReadDevice *>(stream->device())) {
        // Read once, as the walk goes: the bytes stay in the file, and are
        // fetched from it where they are needed.
        BytesDigest digest;
        qint64 offset = 0, length = 0;
        if (!PictureReader::walkStoredBytes(stream, &offset, &length, &info,
                                            [&digest](const char *data, qint64 size) { digest.add(data, size); }))
            return false;
        if (length == 0)
            return true;
        m_file = file->storedFile();
        if (m_file) {
            m_offset = offset;
            m_length = length;
        } else {
            // No descriptor of its own to be had (the program holds as many
            // as the system lets it): the bytes are kept in memory instead.
            // The file is whole; nothing about it is damaged.
            const qint64 end = file->pos();
            QByteArray bytes(length, Qt::Uninitialized);
            if (!file->seek(offset) || file->read(bytes.data(), length) != length || !file->seek(end))
                return DocStream::require(stream, false);
            m_bytes = std::move(bytes);
            m_length = m_bytes.size();
        }
        m_id = digest.id();
    } else {
        QByteArray bytes;
        if (!PictureReader::readStoredBytes(stream, &bytes, &info))
            return false;
        if (bytes.isEmpty())
            return true;
        m_bytes = std::move(bytes);
        m_length = m_bytes.size();
        m_id = idOfBytes(m_bytes);
    }
    m_kind = PictureReader::Kind::Png;
    m_size = info.size;
    m_asPixmap = asPixmap;
    return true;
}

void StoredPicture::write(QDataStream *stream) const
{
    if (!m_pixels.isNull() || m_length == 0) {
        writePixels(stream, m_pixels);
        return;
    }
    // Only bytes kept in memory can be of another kind than PNG: they are
    // stored as the PNG of their pixels.
    if (m_kind != PictureReader::Kind::Png) {
        if (RecordDigest::isDigesting(stream))
            DocStream::writeImage(stream, image());
        else
            writeMade(stream, [copy = *this] { return copy.image(); });
        return;
    }
    if (RecordDigest::isDigesting(stream)) {
        *stream << quint64(qHashBits(m_id.constData(), size_t(m_id.size()), 0x51ed270b));
        return;
    }
    // Unchanged, so written back exactly as it was read.
    if (!m_file) {
        *stream << qint32(1);
        stream->writeRawData(m_bytes.constData(), int(m_bytes.size()));
        return;
    }
    auto *saving = dynamic_cast<SafeSaveFile *>(stream->device());
    const auto refused = [stream, saving]() {
        // Nothing else goes in its place: the stream says so, and a save
        // fails for this reason.
        qCWarning(lcDocument) << "a picture's lesson file has changed since it was opened";
        if (saving)
            saving->failSource();
        stream->setStatus(QDataStream::WriteFailed);
    };
    if (!saving) {
        // Whatever reads this stream gets the bytes whole and right, or none.
        QByteArray bytes;
        if (!fetch(&bytes))
            return refused();
        *stream << qint32(1);
        stream->writeRawData(bytes.constData(), int(bytes.size()));
        return;
    }
    // Into a file being saved, copied through a block at a time; the save
    // fails, and the file under its name stays as it was, when the bytes
    // turn out not to be those read.
    *stream << qint32(1);
    QByteArray block(qMin<qint64>(m_length, 1 << 20), Qt::Uninitialized);
    BytesDigest digest;
    for (qint64 done = 0; done < m_length;) {
        const qint64 n = qMin<qint64>(block.size(), m_length - done);
        if (!m_file->readAt(m_offset + done, block.data(), n))
            break;
        digest.add(block.constData(), n);
        if (stream->writeRawData(block.constData(), int(n)) != n)
            return;
        done += n;
    }
    if (digest.id() != m_id)
        refused();
}

void StoredPicture::writePixels(QDataStream *stream, const QImage &pixels)
{
    if (RecordDigest::isDigesting(stream)) {
        DocStream::writeImage(stream, pixels);
        return;
    }
    writeMade(stream, [pixels] { return pixels; });
}

void StoredPicture::writeMade(QDataStream *stream, const std::function<QImage()> &make)
{
    // A stream that has failed takes nothing more: not worth the encoding.
    if (stream->status() != QDataStream::Ok)
        return;
    bool made = false;
    bool encoded = false;
    QByteArray png;
    const auto work = [&make, &made, &encoded, &png] {
        const QImage pixels = make();
        made = !pixels.isNull();
        encoded = made && encodePng(pixels, &png);
    };
    if (dynamic_cast<SafeSaveFile *>(stream->device()))
        RenderQueue::instance().runAsideAndWait(work);
    else
        work();
    if (!made) {
        *stream << qint32(0); // as a null QImage is written
        return;
    }
    if (!encoded) {
        // A marker without its picture would leave the rest of the lesson
        // unreadable: the stream fails, and a save with it.
        qCWarning(lcDocument) << "a picture could not be encoded as PNG";
        stream->setStatus(QDataStream::WriteFailed);
        return;
    }
    *stream << qint32(1);
    stream->writeRawData(png.constData(), int(png.size()));
}

bool StoredPicture::encodePng(const QImage &pixels, QByteArray *png)
{
    png->clear();
    if (pixels.isNull())
        return false;
    QBuffer buffer(png);
    if (!buffer.open(QIODevice::WriteOnly))
        return false;
    // The writer and settings QDataStream uses for a QImage, so that the
    // bytes stored are the same whichever way they were written.
    QImageWriter writer(&buffer, "png");
    if (!writer.write(pixels) || png->size() > std::numeric_limits<int>::max()) {
        png->clear();
        return false;
    }
    return true;
}

QImage StoredPicture::image() const
{
    if (!m_pixels.isNull() || m_length == 0)
        return m_pixels;
    QByteArray bytes;
    if (!fetch(&bytes))
        return QImage();
    const QImage decoded = PictureReader::decode(bytes, m_kind);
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
    painter->setBrush(placeholderColour());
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
    QSize at = sizeFor(m_size, shown);
    QByteArray key = keyFor(at);
    RenderQueue &queue = RenderQueue::instance();
    QImage ready = queue.find(key);
    // A board canvas's frame asks for no more pictures than the budget
    // holds: past it, a picture is made smaller than shown and drawn
    // enlarged, rather than each one made pushing out another. Each still
    // gets a small picture's worth, so that every one shows.
    FrameBudget::Frame *frame = !wait && RenderQueue::onBoardThread() ? FrameBudget::Frame::current() : nullptr;
    const auto bytesAt = [](const QSize &size) { return qint64(size.width()) * size.height() * 4; };
    if (frame && ready.isNull() && !queue.contains(key) && bytesAt(at) > frame->pictureRoom()) {
        constexpr qint64 kLeast = 256 * 256 * 4;
        const qint64 room = std::max(frame->pictureRoom(), kLeast);
        QSizeF smaller = QSizeF(at) * std::sqrt(double(room) / double(bytesAt(at)));
        at = sizeFor(m_size, smaller);
        while (bytesAt(at) > room && (at.width() > 1 || at.height() > 1)) {
            smaller /= std::sqrt(2.0);
            at = sizeFor(m_size, smaller);
        }
        key = keyFor(at);
        ready = queue.find(key);
    }
    if (scale)
        *scale = double(at.width()) / m_size.width();
    if (ready.isNull() && queue.contains(key))
        return ready; // made, and did not decode: nothing more will come
    if (frame)
        frame->countPictureBytes(bytesAt(at));
    if (ready.isNull()) {
        // A copy of what the picture is made from: the job never sees the
        // figure, which may change or go meanwhile.
        // Bytes that lie in a lesson file are fetched by the job, off the
        // board's thread; when they are not what was read there, nothing is
        // made and the cheap form stays.
        RenderQueue::Job job = [bytes = m_bytes, file = m_file, offset = m_offset, length = m_length, id = m_id,
                                kind = m_kind, pixels = m_pixels, at]() -> QImage {
            if (!pixels.isNull())
                return pixels.size() == at ? pixels : pixels.scaled(at, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            if (!file)
                return PictureReader::decodeScaled(bytes, kind, at);
            QByteArray fetched;
            if (!fetchFrom(*file, offset, length, id, &fetched))
                return QImage();
            return PictureReader::decodeScaled(fetched, kind, at);
        };
        if (!wait) {
            queue.request(key, std::move(job), group);
            ++shownState.placeholders;
            return QImage();
        }
        ready = queue.makeNow(key, job);
    }
    if (!ready.isNull() && RenderQueue::onBoardThread())
        m_lastShown = key;
    return ready;
}

QImage StoredPicture::pixelsFor(QPainter *painter, const QSizeF &target) const
{
    if (isNull())
        return QImage();
    const QSizeF shown = shownSize(painter, target);
    quintptr group = 0;
    const bool defer = deferred(&group) && RenderQueue::onBoardThread();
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
    if (RenderQueue::onBoardThread() && !FrameBudget::Frame::current())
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
