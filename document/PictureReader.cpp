#include "document/PictureReader.h"

#include "document/DocStream.h"
#include "services/FileUtility.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

using Status = PictureReader::Status;
using Kind = PictureReader::Kind;

const char kPngSignature[8] = {char(0x89), 'P', 'N', 'G', '\r', '\n', char(0x1a), '\n'};

quint32 be32(const char *p)
{
    return (quint32(quint8(p[0])) << 24) | (quint32(quint8(p[1])) << 16) | (quint32(quint8(p[2])) << 8)
        | quint32(quint8(p[3]));
}

quint16 be16(const uchar *p)
{
    return quint16((p[0] << 8) | p[1]);
}

quint16 le16(const uchar *p)
{
    return quint16(p[0] | (p[1] << 8));
}

quint32 le32(const uchar *p)
{
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

Status sizeStatus(qint64 w, qint64 h)
{
    if (w <= 0 || h <= 0)
        return Status::Unreadable;
    if (w > PictureReader::MaxSide || h > PictureReader::MaxSide || w * h > PictureReader::MaxPixels)
        return Status::TooCostly;
    return Status::Ok;
}

// ------------------------------------------------------------------ PNG

// Reads `n` bytes into `to` (or past them when `to` is null); false when the
// source has fewer.
using Take = std::function<bool(char *to, qint64 n)>;

// Walks a PNG's chunks from just after its signature and copies into `kept`
// (signature included) the chunks the pixels are made of: IHDR, PLTE, IDAT,
// IEND, the transparency and the small fixed-size colour chunks, and one
// colour profile of bounded size. Text, time stamps, animation frames and the
// rest are passed over unread by the decoder: a compressed text chunk is
// inflated by libpng even though nothing keeps it.
PictureReader::Info walkPng(const Take &take, qint64 budget, QByteArray *kept)
{
    PictureReader::Info info;
    if (kept)
        kept->append(kPngSignature, 8);
    qint64 used = 8;
    bool first = true;
    bool profile = false;
    bool data = false;
    for (;;) {
        char head[8];
        if (!take(head, 8))
            return info;
        used += 8;
        const quint32 length = be32(head);
        const QByteArray type(head + 4, 4);
        for (char c : type)
            if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
                return info;
        // The chunk's data and its CRC.
        if (length > 0x7fffffffu || qint64(length) + 4 > budget - used)
            return info;
        const qint64 whole = qint64(length) + 4;
        used += whole;
        const bool isHeader = type == "IHDR";
        if (first != isHeader)
            return info; // IHDR comes first, and once
        first = false;
        bool keep = false;
        if (isHeader || type == "PLTE" || type == "IEND") {
            keep = true;
        } else if (type == "IDAT") {
            keep = true;
            data = true;
        } else if (type == "tRNS") {
            keep = length <= 256;
        } else if (type == "gAMA") {
            keep = length == 4;
        } else if (type == "cHRM") {
            keep = length == 32;
        } else if (type == "sRGB") {
            keep = length == 1;
        } else if (type == "pHYs") {
            keep = length == 9;
        } else if (type == "iCCP") {
            keep = !profile && length <= PictureReader::MaxPngProfileBytes;
            profile = true;
        } else if ((type.at(0) & 0x20) == 0) {
            return info; // a critical chunk no decoder here knows
        }
        if (keep) {
            QByteArray chunk(8 + whole, Qt::Uninitialized);
            std::memcpy(chunk.data(), head, 8);
            if (!take(chunk.data() + 8, whole))
                return info;
            if (isHeader) {
                if (length != 13)
                    return info;
                const qint64 w = be32(chunk.constData() + 8);
                const qint64 h = be32(chunk.constData() + 12);
                info.size = QSize(int(std::min<qint64>(w, INT_MAX)), int(std::min<qint64>(h, INT_MAX)));
                info.status = sizeStatus(w, h);
                if (info.status != Status::Ok)
                    return info;
                info.status = Status::Unreadable;
            }
            if (kept)
                kept->append(chunk);
        } else if (!take(nullptr, whole)) {
            return info;
        }
        if (type == "IEND") {
            if (data) {
                info.status = Status::Ok;
                info.frames = 1;
            }
            return info;
        }
    }
}

Take takeFromBytes(const QByteArray &bytes, qint64 *pos)
{
    return [&bytes, pos](char *to, qint64 n) {
        if (n < 0 || n > bytes.size() - *pos)
            return false;
        if (to)
            std::memcpy(to, bytes.constData() + *pos, size_t(n));
        *pos += n;
        return true;
    };
}

PictureReader::Info inspectPng(const QByteArray &bytes, QByteArray *kept)
{
    if (bytes.size() < 8 || std::memcmp(bytes.constData(), kPngSignature, 8) != 0)
        return {};
    qint64 pos = 8;
    return walkPng(takeFromBytes(bytes, &pos), bytes.size(), kept);
}

// ------------------------------------------------------------------ JPEG

PictureReader::Info inspectJpeg(const QByteArray &bytes)
{
    PictureReader::Info info;
    const auto *b = reinterpret_cast<const uchar *>(bytes.constData());
    const qint64 n = bytes.size();
    if (n < 4 || b[0] != 0xFF || b[1] != 0xD8)
        return info;
    qint64 pos = 2;
    int scans = 0;
    qint64 pixels = 0;
    while (pos < n) {
        if (b[pos] != 0xFF)
            return info;
        while (pos < n && b[pos] == 0xFF)
            ++pos;
        if (pos >= n)
            return info;
        const uchar marker = b[pos++];
        if (marker == 0xD9)
            break;
        if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01)
            continue;
        if (marker == 0xD8 || marker == 0x00 || pos + 2 > n)
            return info;
        const qint64 length = be16(b + pos);
        if (length < 2 || pos + length > n)
            return info;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (pixels != 0 || length < 8)
                return info; // one frame only
            const qint64 h = be16(b + pos + 3);
            const qint64 w = be16(b + pos + 5);
            info.size = QSize(int(w), int(h));
            const Status s = sizeStatus(w, h);
            if (s != Status::Ok) {
                info.status = s;
                return info;
            }
            pixels = w * h;
        }
        pos += length;
        if (marker == 0xDA) {
            if (pixels == 0)
                return info;
            ++scans;
            if (scans > PictureReader::MaxJpegScans || scans * pixels > PictureReader::MaxJpegScanPixels) {
                info.status = Status::TooCostly;
                return info;
            }
            // The entropy-coded data runs to the next marker that is neither
            // a stuffed zero nor a restart.
            while (pos < n) {
                if (b[pos] == 0xFF && pos + 1 < n) {
                    const uchar next = b[pos + 1];
                    if (next == 0x00 || (next >= 0xD0 && next <= 0xD7)) {
                        pos += 2;
                        continue;
                    }
                    if (next != 0xFF)
                        break;
                }
                ++pos;
            }
        }
    }
    // A file cut short after its first scan still shows what it holds.
    if (scans > 0) {
        info.status = Status::Ok;
        info.frames = 1;
    }
    return info;
}

// ------------------------------------------------------------------ GIF

bool skipSubBlocks(const uchar *b, qint64 n, qint64 *pos)
{
    while (*pos < n) {
        const int length = b[(*pos)++];
        if (length == 0)
            return true;
        *pos += length;
    }
    return false;
}

PictureReader::Info inspectGif(const QByteArray &bytes)
{
    PictureReader::Info info;
    const auto *b = reinterpret_cast<const uchar *>(bytes.constData());
    const qint64 n = bytes.size();
    if (n < 13 || (std::memcmp(b, "GIF87a", 6) != 0 && std::memcmp(b, "GIF89a", 6) != 0))
        return info;
    qint64 screenW = le16(b + 6);
    qint64 screenH = le16(b + 8);
    const uchar flags = b[10];
    qint64 pos = 13;
    if (flags & 0x80)
        pos += 3LL * (2 << (flags & 7));
    // The frames are composed on a canvas as large as the screen and every
    // frame together.
    qint64 canvasW = screenW;
    qint64 canvasH = screenH;
    int frames = 0;
    bool ended = false;
    while (pos < n && !ended) {
        const uchar block = b[pos++];
        if (block == 0x3B) {
            ended = true;
        } else if (block == 0x21) {
            if (pos >= n)
                break;
            ++pos; // label
            if (!skipSubBlocks(b, n, &pos))
                break;
        } else if (block == 0x2C) {
            if (pos + 10 > n)
                break;
            const qint64 left = le16(b + pos);
            const qint64 top = le16(b + pos + 2);
            const qint64 w = le16(b + pos + 4);
            const qint64 h = le16(b + pos + 6);
            const uchar local = b[pos + 8];
            pos += 9;
            if (local & 0x80)
                pos += 3LL * (2 << (local & 7));
            ++pos; // the LZW code size
            if (pos > n)
                break;
            canvasW = std::max(canvasW, left + w);
            canvasH = std::max(canvasH, top + h);
            const Status s = sizeStatus(canvasW, canvasH);
            if (s == Status::TooCostly) {
                info.size = QSize(int(canvasW), int(canvasH));
                info.status = s;
                return info;
            }
            ++frames;
            if (frames > PictureReader::MaxGifFrames
                || frames * std::max<qint64>(1, canvasW * canvasH) > PictureReader::MaxGifFramePixels) {
                info.size = QSize(int(canvasW), int(canvasH));
                info.status = Status::TooCostly;
                return info;
            }
            if (!skipSubBlocks(b, n, &pos))
                break;
        } else {
            break; // not a block: the decoder stops here too
        }
    }
    info.size = QSize(int(canvasW), int(canvasH));
    if (frames == 0) {
        info.status = Status::Unreadable;
        return info;
    }
    info.status = sizeStatus(canvasW, canvasH);
    info.frames = frames;
    return info;
}

// ------------------------------------------------------------------ BMP

PictureReader::Info inspectBmp(const QByteArray &bytes)
{
    PictureReader::Info info;
    const auto *b = reinterpret_cast<const uchar *>(bytes.constData());
    const qint64 n = bytes.size();
    if (n < 26 || b[0] != 'B' || b[1] != 'M')
        return info;
    const qint64 offset = le32(b + 10);
    const qint64 header = le32(b + 14);
    qint64 w = 0, h = 0;
    int planes = 0, bits = 0;
    quint32 compression = 0;
    if (header == 12) {
        w = le16(b + 18);
        h = le16(b + 20);
        planes = le16(b + 22);
        bits = le16(b + 24);
    } else if (header >= 40 && header <= 124 && n >= 14 + 40) {
        w = qint32(le32(b + 18));
        h = qint32(le32(b + 22));
        planes = le16(b + 26);
        bits = le16(b + 28);
        compression = le32(b + 30);
    } else {
        return info;
    }
    if (h < 0)
        h = -h; // rows stored top to bottom
    info.size = QSize(int(std::clamp<qint64>(w, 0, INT_MAX)), int(std::clamp<qint64>(h, 0, INT_MAX)));
    const Status s = sizeStatus(w, h);
    if (s != Status::Ok) {
        info.status = s;
        return info;
    }
    if (planes != 1 || offset < 14 + header || offset > n)
        return info;
    switch (bits) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return info;
    }
    if (compression == 0 || compression == 3) {
        // Uncompressed rows must all be there: a header that claims more
        // than the file holds is not trusted for the picture's size.
        const qint64 row = ((w * bits + 31) / 32) * 4;
        if (row * h > n - offset)
            return info;
    } else if (!((compression == 1 && bits == 8) || (compression == 2 && bits == 4))) {
        return info;
    }
    info.status = Status::Ok;
    info.frames = 1;
    return info;
}

QImage decodeChecked(const QByteArray &bytes, Kind kind, const QSize &expected, Status *status)
{
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, PictureReader::formatName(kind));
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    reader.setAllocationLimit(int(PictureReader::MaxPixels * 4 / (1024 * 1024)) + 1);
    const QSize size = reader.size();
    // The decoder's own reading of the size must agree with ours.
    if (size.isValid() && (sizeStatus(size.width(), size.height()) != Status::Ok
                           || (expected.isValid() && kind != Kind::Gif && size != expected))) {
        *status = sizeStatus(size.width(), size.height()) == Status::TooCostly ? Status::TooCostly
                                                                             : Status::Unreadable;
        return QImage();
    }
    QImage image = reader.read();
    if (image.isNull() || sizeStatus(image.width(), image.height()) != Status::Ok) {
        *status = Status::Unreadable;
        return QImage();
    }
    *status = Status::Ok;
    return image;
}

} // namespace

PictureReader::Kind PictureReader::kindOfSuffix(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return Kind::None;
    return kindOfLabel(name.mid(dot + 1));
}

PictureReader::Kind PictureReader::kindOfLabel(const QString &label)
{
    const QString l = label.toLower();
    if (l == QLatin1String("png"))
        return Kind::Png;
    if (l == QLatin1String("jpg") || l == QLatin1String("jpeg"))
        return Kind::Jpeg;
    if (l == QLatin1String("gif"))
        return Kind::Gif;
    if (l == QLatin1String("bmp"))
        return Kind::Bmp;
    return Kind::None;
}

const char *PictureReader::formatName(Kind kind)
{
    switch (kind) {
    case Kind::Png: return "png";
    case Kind::Jpeg: return "jpeg";
    case Kind::Gif: return "gif";
    case Kind::Bmp: return "bmp";
    case Kind::None: break;
    }
    return "";
}

PictureReader::Info PictureReader::inspect(const QByteArray &bytes, Kind kind)
{
    if (bytes.size() > MaxBytes) {
        Info info;
        info.status = Status::TooCostly;
        return info;
    }
    switch (kind) {
    case Kind::Png: return inspectPng(bytes, nullptr);
    case Kind::Jpeg: return inspectJpeg(bytes);
    case Kind::Gif: return inspectGif(bytes);
    case Kind::Bmp: return inspectBmp(bytes);
    case Kind::None: break;
    }
    return {};
}

QImage PictureReader::decode(const QByteArray &bytes, Kind kind, Status *status)
{
    Status ignored;
    Status &s = status ? *status : ignored;
    if (bytes.size() > MaxBytes) {
        s = Status::TooCostly;
        return QImage();
    }
    if (kind == Kind::Png) {
        QByteArray kept;
        const Info info = inspectPng(bytes, &kept);
        s = info.status;
        if (s != Status::Ok)
            return QImage();
        return decodeChecked(kept, kind, info.size, &s);
    }
    const Info info = inspect(bytes, kind);
    s = info.status;
    if (s != Status::Ok)
        return QImage();
    return decodeChecked(bytes, kind, info.size, &s);
}

PictureReader::Status PictureReader::readFile(const QString &path, Kind *kind, QByteArray *bytes)
{
    const Kind k = kindOfSuffix(path);
    if (kind)
        *kind = k;
    if (bytes)
        bytes->clear();
    QFile file;
    bool notRegular = false;
    // Opened without waiting and checked on the open handle, so a FIFO put
    // in the file's place cannot block the board.
    if (!FileUtility::openRegularFile(file, path, &notRegular))
        return notRegular ? Status::NotAFile : Status::Unreadable;
    if (k == Kind::None)
        return Status::Unreadable;
    if (file.size() > MaxBytes)
        return Status::TooCostly;
    const QByteArray all = file.read(MaxBytes + 1);
    if (all.size() > MaxBytes)
        return Status::TooCostly;
    if (bytes)
        *bytes = all;
    return Status::Ok;
}

QImage PictureReader::decodeFile(const QString &path, Status *status)
{
    Status ignored;
    Status &s = status ? *status : ignored;
    Kind kind = Kind::None;
    QByteArray bytes;
    s = readFile(path, &kind, &bytes);
    if (s != Status::Ok)
        return QImage();
    return decode(bytes, kind, &s);
}

bool PictureReader::readStored(QDataStream *stream, QImage *image)
{
    if (image)
        *image = QImage();
    if (!DocStream::ok(stream))
        return false;
    qint32 marker = 0;
    *stream >> marker;
    if (!DocStream::ok(stream))
        return false;
    if (marker == 0)
        return true;
    char signature[8];
    if (stream->readRawData(signature, 8) != 8 || std::memcmp(signature, kPngSignature, 8) != 0)
        return DocStream::require(stream, false);
    // A device that cannot tell what is left answers a huge number.
    const qint64 left = DocStream::bytesLeft(stream);
    const qint64 budget = left >= MaxBytes ? MaxBytes : left + 8;
    Take take = [stream](char *to, qint64 n) {
        if (to)
            return stream->readRawData(to, int(n)) == n;
        return stream->skipRawData(int(n)) == n;
    };
    QByteArray kept;
    const Info info = walkPng(take, budget, image ? &kept : nullptr);
    if (info.status != Status::Ok)
        return DocStream::require(stream, false);
    if (!image)
        return DocStream::ok(stream);
    Status s = Status::Ok;
    *image = decodeChecked(kept, Kind::Png, info.size, &s);
    return DocStream::require(stream, s == Status::Ok) && DocStream::ok(stream);
}

bool PictureReader::withinBounds(const QSize &size)
{
    return sizeStatus(size.width(), size.height()) == Status::Ok;
}

bool PictureReader::readStoredBytes(QDataStream *stream, QByteArray *bytes, Info *info)
{
    bytes->clear();
    *info = Info();
    if (!DocStream::ok(stream))
        return false;
    qint32 marker = 0;
    *stream >> marker;
    if (!DocStream::ok(stream))
        return false;
    if (marker == 0) {
        info->status = Status::Ok;
        return true;
    }
    QIODevice *device = stream->device();
    const bool seekable = device && !device->isSequential();
    const qint64 start = seekable ? device->pos() : 0;
    char signature[8];
    if (stream->readRawData(signature, 8) != 8 || std::memcmp(signature, kPngSignature, 8) != 0)
        return DocStream::require(stream, false);
    const qint64 left = DocStream::bytesLeft(stream);
    const qint64 budget = left >= MaxBytes ? MaxBytes : left + 8;
    if (seekable) {
        // Walked without keeping anything, so the picture's length is known
        // before a byte of it is held; then read once into its own block.
        Take skip = [stream](char *to, qint64 n) {
            if (to)
                return stream->readRawData(to, int(n)) == n;
            return stream->skipRawData(int(n)) == n;
        };
        *info = walkPng(skip, budget, nullptr);
        if (info->status != Status::Ok)
            return DocStream::require(stream, false);
        const qint64 length = device->pos() - start;
        if (length <= 8 || length > MaxBytes || !device->seek(start))
            return DocStream::require(stream, false);
        QByteArray whole(length, Qt::Uninitialized);
        if (stream->readRawData(whole.data(), int(length)) != length)
            return DocStream::require(stream, false);
        *bytes = std::move(whole);
        return DocStream::ok(stream);
    }
    // A stream that cannot go back keeps every chunk as it passes.
    QByteArray whole(kPngSignature, 8);
    Take keep = [stream, &whole](char *to, qint64 n) {
        const qsizetype at = whole.size();
        whole.resize(at + n);
        if (stream->readRawData(whole.data() + at, int(n)) != n)
            return false;
        if (to)
            std::memcpy(to, whole.constData() + at, size_t(n));
        return true;
    };
    *info = walkPng(keep, budget, nullptr);
    if (info->status != Status::Ok)
        return DocStream::require(stream, false);
    *bytes = std::move(whole);
    return DocStream::ok(stream);
}

QImage PictureReader::decodeAtMost(const QByteArray &bytes, Kind kind, const QSize &most, Status *status)
{
    Status ignored;
    Status &s = status ? *status : ignored;
    const Info info = inspect(bytes, kind);
    s = info.status;
    if (s != Status::Ok)
        return QImage();
    const QSize whole = info.size;
    if (most.isEmpty() || (whole.width() <= most.width() && whole.height() <= most.height()))
        return decode(bytes, kind, &s);
    const QSize target = whole.scaled(most, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    if (kind == Kind::Jpeg) {
        // libjpeg scales by eighths while it decodes: a 12-megapixel photo
        // shown as an icon never exists whole in memory.
        QByteArray data = bytes;
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, formatName(kind));
        reader.setAutoDetectImageFormat(false);
        reader.setDecideFormatFromContent(false);
        reader.setAllocationLimit(int(MaxPixels * 4 / (1024 * 1024)) + 1);
        if (reader.size() != whole) {
            s = Status::Unreadable;
            return QImage();
        }
        reader.setScaledSize(target);
        const QImage image = reader.read();
        if (image.isNull() || image.size() != target) {
            s = Status::Unreadable;
            return QImage();
        }
        return image;
    }
    const QImage full = decode(bytes, kind, &s);
    if (full.isNull())
        return full;
    return full.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
