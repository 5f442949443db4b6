#include "document/RecordDigest.h"

#include "document/DocStream.h"
#include "document/FigureContainer.h"

#include <QColorSpace>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <array>
#include <cstring>
#include <typeinfo>

namespace {

// The picture as the writer encodes it: premultiplied pixels are taken back
// to straight ones first, so a picture and the one read back from its bytes
// (straight, as stored) have one key.
QImage asEncoded(const QImage &picture)
{
    switch (picture.format()) {
    case QImage::Format_ARGB32_Premultiplied:
        return picture.convertToFormat(QImage::Format_ARGB32);
    case QImage::Format_RGBA8888_Premultiplied:
        return picture.convertToFormat(QImage::Format_RGBA8888);
    case QImage::Format_RGBA64_Premultiplied:
        return picture.convertToFormat(QImage::Format_RGBA64);
    default:
        // Taken as it lies: another key than an alike picture's at worst,
        // which costs a copy, never a change lost.
        return picture;
    }
}

quint64 keyOfPicture(const QImage &written)
{
    // The stored bytes of a null picture are a count of none.
    if (written.isNull())
        return 0;
    const QImage picture = asEncoded(written);
    size_t seed = size_t(picture.format()) * 0x9E3779B97F4A7C15ULL + size_t(picture.width());
    seed = qHashMulti(seed, picture.height(), written.dotsPerMeterX(), written.dotsPerMeterY(),
                      written.offset().x(), written.offset().y());
    const QList<QRgb> table = picture.colorTable();
    seed = qHash(QByteArrayView(reinterpret_cast<const char *>(table.constData()),
                                table.size() * qsizetype(sizeof(QRgb))),
                 seed);
    seed = qHash(picture.colorSpace().iccProfile(), seed);
    for (const QString &key : picture.textKeys())
        seed = qHashMulti(seed, key, picture.text(key));
    // Each line's pixels, not the padding after them.
    const qsizetype line = (qsizetype(picture.width()) * picture.depth() + 7) / 8;
    for (int y = 0; y < picture.height(); ++y)
        seed = qHash(QByteArrayView(reinterpret_cast<const char *>(picture.constScanLine(y)), line), seed);
    return quint64(seed);
}

} // namespace

quint64 RecordDigest::pictureKey(const QImage &picture)
{
    // A few pictures by identity: a page holds few, and each is asked for at
    // every undo step.
    struct Known
    {
        qint64 identity = 0;
        quint64 key = 0;
    };
    static QMutex guard;
    static std::array<Known, 16> known;
    static size_t next = 0;
    const qint64 identity = picture.cacheKey();
    if (!identity)
        return keyOfPicture(picture);
    {
        QMutexLocker lock(&guard);
        for (const Known &k : known)
            if (k.identity == identity)
                return k.key;
    }
    const quint64 key = keyOfPicture(picture);
    QMutexLocker lock(&guard);
    known[next] = {identity, key};
    next = (next + 1) % known.size();
    return key;
}

qint64 RecordDigest::Sink::writeData(const char *data, qint64 length)
{
    if (Q_UNLIKELY(length <= 0))
        return 0;
    const size_t n = size_t(length);
    // A copy of a field's own size is a move or two, not a call.
    switch (n) {
    case 8:
        append(data, 8);
        break;
    case 4:
        append(data, 4);
        break;
    case 2:
        append(data, 2);
        break;
    case 1:
        append(data, 1);
        break;
    default:
        append(data, n);
    }
    return length;
}

RecordDigest::RecordDigest()
{
    m_sink.open(QIODevice::WriteOnly);
    m_stream.setDevice(&m_sink);
    DocStream::prepare(m_stream);
    // The bytes are compared, never read back: the machine's own order
    // spares a swap of every field.
    m_stream.setByteOrder(QDataStream::ByteOrder(QSysInfo::ByteOrder));
}

size_t RecordDigest::write(FigureContainer *container)
{
    const size_t from = m_sink.used;
    container->SaveToStream(&m_stream);
    if (typeid(*container) != typeid(FigureContainer)) {
        // Media objects and instruments write records of their own that may
        // leave out the base class's flags and frame, which a copy carries.
        container->SaveBasicVar(&m_stream);
        container->SaveRectVar(&m_stream);
        container->SaveLinkVar(&m_stream);
    }
    Fields(&m_stream) << container->getSelected() << container->getShowCenterPoint();
    return m_sink.used - from;
}

void RecordDigest::startRecords()
{
    // The buffer keeps its size between records: only the bytes written
    // from here on are compared and digested.
    m_sink.used = 0;
    m_stream.resetStatus();
}

quint64 RecordDigest::digestOfBytes(size_t size, const FigureContainer *container) const
{
    // The class enters as the address of its type_info, one for each class
    // in the program: the digests are compared within one run only, and
    // hashing the class's name took near a tenth of a stroke's digest.
    const size_t kind = size_t(quintptr(&typeid(*container)));
    const quint64 digest = quint64(qHash(QByteArrayView(m_sink.bytes.data(), qsizetype(size)), kind));
    // 0 is left to mean "not taken yet".
    return digest ? digest : 1;
}

quint64 RecordDigest::of(FigureContainer *container)
{
    if (!container)
        return 0;
    startRecords();
    return digestOfBytes(write(container), container);
}

bool RecordDigest::alike(FigureContainer *a, FigureContainer *b, quint64 *digest)
{
    if (!a || !b || typeid(*a) != typeid(*b))
        return false;
    // Both records side by side in the buffer.
    startRecords();
    const size_t sizeA = write(a);
    const size_t sizeB = write(b);
    if (sizeA != sizeB || std::memcmp(m_sink.bytes.data(), m_sink.bytes.data() + sizeA, sizeA) != 0)
        return false;
    *digest = digestOfBytes(sizeA, a);
    return true;
}
