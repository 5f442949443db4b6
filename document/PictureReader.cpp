#include "document/PictureReader.h"

#include "document/DocStream.h"
#include "services/FileUtility.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMovie>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <functional>

#include <zlib.h>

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
        // Nothing but the header is looked into: with nothing to keep, the
        // rest is passed over.
        if (keep && (kept || isHeader)) {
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

// Bytes of a PNG's filtered rows: a filter byte and the packed samples of
// each row, over the seven passes of an interlaced picture.
qint64 pngRowBytes(qint64 w, qint64 h, int bitsPerPixel, bool interlaced)
{
    const auto rows = [bitsPerPixel](qint64 pw, qint64 ph) -> qint64 {
        return pw > 0 && ph > 0 ? ph * (1 + (pw * bitsPerPixel + 7) / 8) : 0;
    };
    if (!interlaced)
        return rows(w, h);
    static const int pass[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                   {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    qint64 total = 0;
    for (const auto &p : pass)
        total += rows((w - p[0] + p[2] - 1) / p[2], (h - p[1] + p[3] - 1) / p[3]);
    return total;
}

// Inflates the pixel data of a walked PNG (`kept`: the signature and the
// chunks the decoder sees) no further than its rows make: libpng inflates the
// whole stream to its end, and a megabyte of it can inflate to a gigabyte
// past the last row. Data past the rows, or a broken stream, is damage.
Status pngDataWithinRows(const QByteArray &kept)
{
    const auto *b = reinterpret_cast<const uchar *>(kept.constData());
    const qint64 n = kept.size();
    if (n < 8 + 8 + 13)
        return Status::Unreadable;
    const qint64 w = be32(kept.constData() + 16);
    const qint64 h = be32(kept.constData() + 20);
    const int depth = b[24];
    int channels = 0;
    switch (b[25]) {
    case 0: case 3: channels = 1; break;
    case 2: channels = 3; break;
    case 4: channels = 2; break;
    case 6: channels = 4; break;
    default: return Status::Unreadable;
    }
    const qint64 expected = pngRowBytes(w, h, channels * depth, b[28] != 0);

    z_stream z = {};
    if (inflateInit(&z) != Z_OK)
        return Status::Unreadable;
    // Where the rows are inflated to, to be counted and dropped. Taken for
    // the walk alone: as thread-local storage it would be set aside, and
    // cleared, in every thread the program starts.
    constexpr qint64 kScratch = 64 * 1024;
    const std::unique_ptr<char[]> scratch(new char[kScratch]);
    qint64 made = 0;
    Status status = Status::Ok;
    bool ended = false;
    for (qint64 pos = 8; pos + 8 <= n && !ended && status == Status::Ok;) {
        const qint64 length = be32(kept.constData() + pos);
        const bool data = std::memcmp(kept.constData() + pos + 4, "IDAT", 4) == 0;
        const qint64 start = pos + 8;
        pos = start + length + 4;
        if (!data)
            continue;
        z.next_in = const_cast<Bytef *>(b + start);
        z.avail_in = uInt(length);
        while (z.avail_in > 0) {
            // Room for one byte past the rows, to see whether there is one.
            const qint64 room = std::min<qint64>(kScratch, expected - made + 1);
            z.next_out = reinterpret_cast<Bytef *>(scratch.get());
            z.avail_out = uInt(room);
            const int r = inflate(&z, Z_NO_FLUSH);
            made += room - z.avail_out;
            if (made > expected || (r != Z_OK && r != Z_STREAM_END && r != Z_BUF_ERROR)) {
                status = Status::Unreadable;
                break;
            }
            if (r == Z_STREAM_END) {
                ended = true;
                break;
            }
            if (r == Z_BUF_ERROR)
                break;
        }
    }
    inflateEnd(&z);
    // A stream cut short still shows the rows it has.
    return status;
}

// ------------------------------------------------------------------ JPEG

// `scaled`: the picture is to be reduced while it is decoded, so a single
// scan of up to MaxScaledJpegPixels is read a row at a time.
PictureReader::Info inspectJpeg(const QByteArray &bytes, bool scaled = false)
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
            // Progressive and hierarchical frames keep every coefficient of the
            // picture until the last scan.
            const bool progressive = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE
                || marker == 0xC3 || marker == 0xC7 || marker == 0xCB || marker == 0xCF;
            Status s = sizeStatus(w, h);
            if (scaled && !progressive && s == Status::TooCostly && w * h <= PictureReader::MaxScaledJpegPixels)
                s = Status::Ok;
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
            // A second scan makes libjpeg keep the whole picture's coefficients.
            if (scans > PictureReader::MaxJpegScans || scans * pixels > PictureReader::MaxJpegScanPixels
                || (scans > 1 && pixels > PictureReader::MaxPixels)) {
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

// Where one frame's LZW data makes its last pixel.
struct LzwWalk
{
    qint64 end = 0;     // just past the frame's block terminator
    qint64 payload = 0; // bytes of data in its sub-blocks
    qint64 needed = -1; // of those, what the decoder needs (-1: all)
};

// Follows the codes of one frame's LZW data (the sub-blocks at `pos`) without
// making any pixel, only counting the pixels each code would make: a decoder
// handed more codes than the frame has pixels goes on decoding them, off the
// frame, each code up to 4096 pixels long. Where the frame is full, where a
// code is one no table holds, or where codes make no pixels for too long, the
// rest of the data is of no use to the picture. False when the blocks run
// past the end.
bool walkLzw(const uchar *b, qint64 n, qint64 pos, int minCodeSize, qint64 pixels, LzwWalk *walk)
{
    const int clear = 1 << minCodeSize;
    const int endCode = clear + 1;
    quint16 lengths[4096];
    for (int i = 0; i < clear; ++i)
        lengths[i] = 1;
    int width = minCodeSize + 1;
    int next = clear + 2;
    int prev = -1;
    quint32 acc = 0;
    int bits = 0;
    qint64 made = 0;
    qint64 codes = 0;
    bool full = false;
    qint64 lastEnd = 0; // where the code before ended
    // A clear code makes no pixel; an honest encoder never sends more of them
    // than codes that do.
    const qint64 mostCodes = 2 * pixels + 8;
    bool done = pixels <= 0;
    if (done)
        walk->needed = 0;
    walk->payload = 0;
    while (pos < n) {
        const int length = b[pos++];
        if (length == 0) {
            walk->end = pos;
            return true;
        }
        if (length > n - pos)
            return false;
        for (int i = 0; i < length && !done; ++i) {
            acc |= quint32(b[pos + i]) << bits;
            bits += 8;
            while (bits >= width && !done) {
                const int code = int(acc & ((1u << width) - 1));
                acc >>= width;
                bits -= width;
                ++codes;
                if (full) {
                    // The end code after the last pixel is kept; anything else
                    // is cut before it.
                    done = true;
                    walk->needed = code == endCode ? walk->payload + i + 1 : lastEnd;
                    break;
                }
                if (code == clear) {
                    width = minCodeSize + 1;
                    next = clear + 2;
                    prev = -1;
                } else if (code == endCode) {
                    done = true;
                } else if (prev < 0) {
                    if (code >= next) {
                        done = true;
                    } else {
                        made += lengths[code];
                        prev = code;
                    }
                } else if (code > next || (code == next && next >= 4096)) {
                    done = true;
                } else {
                    const int added = lengths[prev] + 1;
                    made += code == next ? added : lengths[code];
                    if (next < 4096) {
                        lengths[next++] = quint16(std::min(added, 4096));
                        if (next == (1 << width) && width < 12)
                            ++width;
                    }
                    prev = code;
                }
                lastEnd = walk->payload + i + 1;
                if (done || codes > mostCodes)
                    walk->needed = lastEnd;
                if (codes > mostCodes)
                    done = true;
                full = made >= pixels;
            }
        }
        walk->payload += length;
        pos += length;
    }
    return false;
}

// `cut`, when given, receives the GIF with every frame's data cut where the
// frame is full (the bytes themselves when nothing is cut).
PictureReader::Info inspectGif(const QByteArray &bytes, QByteArray *cut = nullptr)
{
    qint64 copied = 0;
    if (cut)
        cut->clear();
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
            const int minCodeSize = b[pos - 1];
            if (minCodeSize < 1 || minCodeSize > 8) {
                info.status = Status::Unreadable;
                return info;
            }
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
            LzwWalk walk;
            if (!walkLzw(b, n, pos, minCodeSize, w * h, &walk))
                break;
            if (cut && walk.needed >= 0 && walk.needed < walk.payload) {
                cut->append(bytes.constData() + copied, pos - copied);
                QByteArray data;
                data.reserve(walk.needed);
                for (qint64 at = pos; data.size() < walk.needed; at += 1 + b[at])
                    data.append(reinterpret_cast<const char *>(b + at + 1),
                                std::min<qint64>(b[at], walk.needed - data.size()));
                for (qint64 at = 0; at < data.size(); at += 255) {
                    const qint64 part = std::min<qint64>(255, data.size() - at);
                    cut->append(char(part));
                    cut->append(data.constData() + at, part);
                }
                cut->append(char(0));
                copied = walk.end;
            }
            pos = walk.end;
        } else {
            break; // not a block: the decoder stops here too
        }
    }
    if (cut && copied > 0)
        cut->append(bytes.constData() + copied, n - copied);
    else if (cut)
        *cut = bytes;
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

// `size` reduced to fit `most` (an empty `most`: no reduction) and the
// bounds, its aspect ratio kept, never below one pixel.
QSize fitted(const QSize &size, const QSize &most)
{
    QSize t = size;
    if (!most.isEmpty() && (t.width() > most.width() || t.height() > most.height()))
        t = t.scaled(most, Qt::KeepAspectRatio);
    const QSize side(PictureReader::MaxSide, PictureReader::MaxSide);
    if (t.width() > side.width() || t.height() > side.height())
        t = t.scaled(side, Qt::KeepAspectRatio);
    const qint64 pixels = qint64(t.width()) * t.height();
    if (pixels > PictureReader::MaxPixels) {
        const double f = std::sqrt(double(PictureReader::MaxPixels) / double(pixels));
        t = QSize(int(t.width() * f), int(t.height() * f));
    }
    return t.expandedTo(QSize(1, 1));
}

QImage reducedTo(QImage image, const QSize &target)
{
    if (image.width() > target.width() || image.height() > target.height())
        image = image.scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

// libjpeg reduces by 1/2, 1/4 or 1/8 as it decodes: the largest step that
// still gives at least `target`, and at least the step that keeps the decoded
// picture within the pixel bound.
QImage decodeJpegScaled(const QByteArray &bytes, const QSize &full, const QSize &target, Status *status)
{
    const auto stepped = [&](int d) {
        return QSize((full.width() + d - 1) / d, (full.height() + d - 1) / d);
    };
    int d = 1;
    while (d < 8 && full.width() / (d * 2) >= target.width() && full.height() / (d * 2) >= target.height())
        d *= 2;
    while (d < 8 && sizeStatus(stepped(d).width(), stepped(d).height()) != Status::Ok)
        d *= 2;
    if (sizeStatus(stepped(d).width(), stepped(d).height()) != Status::Ok) {
        *status = Status::TooCostly;
        return QImage();
    }
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    reader.setAllocationLimit(int(PictureReader::MaxPixels * 4 / (1024 * 1024)) + 1);
    if (reader.size() != full) {
        *status = Status::Unreadable;
        return QImage();
    }
    if (d > 1)
        reader.setScaledSize(QSize(full.width() / d, full.height() / d));
    QImage image = reader.read();
    if (image.isNull() || sizeStatus(image.width(), image.height()) != Status::Ok) {
        *status = Status::Unreadable;
        return QImage();
    }
    *status = Status::Ok;
    return reducedTo(image, target);
}

// What a decoder of `kind` is handed of `bytes`: a PNG without the side
// chunks it need not see and with its pixel data bounded by its rows, a GIF
// with each frame's data cut where the frame is full.
QByteArray decodableBytes(const QByteArray &bytes, Kind kind, PictureReader::Info *info)
{
    if (bytes.size() > PictureReader::MaxBytes) {
        *info = {};
        info->status = Status::TooCostly;
        return QByteArray();
    }
    QByteArray kept;
    *info = {};
    switch (kind) {
    case Kind::Png:
        *info = inspectPng(bytes, &kept);
        if (info->status == Status::Ok)
            info->status = pngDataWithinRows(kept);
        break;
    case Kind::Gif:
        *info = inspectGif(bytes, &kept);
        break;
    case Kind::Jpeg:
    case Kind::Bmp:
        *info = PictureReader::inspect(bytes, kind);
        kept = bytes;
        break;
    case Kind::None:
        break;
    }
    if (info->status == Status::Unreadable && PictureReader::ofKindNotRead(bytes))
        info->status = Status::KindNotRead;
    return kept;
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

bool PictureReader::ofKindNotRead(const QString &path)
{
    static const char *const suffixes[] = {"webp", "heic", "heif", "avif", "tif",  "tiff", "svg", "svgz", "ico",
                                           "cur",  "jxl",  "jp2",  "j2k",  "psd",  "tga",  "pcx", "xpm",  "xbm",
                                           "ppm",  "pgm",  "pbm",  "wbmp", "emf",  "wmf",  "dng", "cr2",  "nef"};
    const QString suffix = QFileInfo(path).suffix().toLower();
    for (const char *s : suffixes)
        if (suffix == QLatin1String(s))
            return true;
    return false;
}

bool PictureReader::ofKindNotRead(const QByteArray &bytes)
{
    const auto at = [&bytes](qsizetype pos, const char *text) {
        return bytes.mid(pos, qsizetype(std::strlen(text))) == QByteArray(text);
    };
    if (at(0, "RIFF") && at(8, "WEBP"))
        return true;
    if (at(4, "ftyp")) { // HEIC, HEIF, AVIF and their kin
        for (const char *brand : {"heic", "heix", "heim", "heis", "hevc", "hevx", "mif1", "msf1", "avif", "avis"})
            if (at(8, brand))
                return true;
    }
    for (const QByteArray &magic : {QByteArray("II*\0", 4), QByteArray("MM\0*", 4), // TIFF and camera raw
                                    QByteArray("\0\0\0\x0cJXL ", 8), QByteArray("\xff\x0a", 2),
                                    QByteArray("8BPS", 4)})
        if (bytes.startsWith(magic))
            return true;
    // A drawing: markup whose first element is <svg, perhaps after a
    // declaration, comments or a byte-order mark.
    const QByteArray head = bytes.left(4096).trimmed().toLower();
    return (head.startsWith("<?xml") || head.startsWith("<svg") || head.startsWith("<!--")
            || head.startsWith("\xef\xbb\xbf"))
        && head.contains("<svg");
}

PictureReader::Info PictureReader::inspect(const QByteArray &bytes, Kind kind)
{
    if (bytes.size() > MaxBytes) {
        Info info;
        info.status = Status::TooCostly;
        return info;
    }
    Info info;
    switch (kind) {
    case Kind::Png: info = inspectPng(bytes, nullptr); break;
    case Kind::Jpeg: info = inspectJpeg(bytes); break;
    case Kind::Gif: info = inspectGif(bytes); break;
    case Kind::Bmp: info = inspectBmp(bytes); break;
    case Kind::None: break;
    }
    if (info.status == Status::Unreadable && ofKindNotRead(bytes))
        info.status = Status::KindNotRead;
    return info;
}

QImage PictureReader::decode(const QByteArray &bytes, Kind kind, Status *status)
{
    Status ignored;
    Status &s = status ? *status : ignored;
    if (bytes.size() > MaxBytes) {
        s = Status::TooCostly;
        return QImage();
    }
    Info info;
    const QByteArray kept = decodableBytes(bytes, kind, &info);
    s = info.status;
    if (s != Status::Ok)
        return QImage();
    return decodeChecked(kept, kind, info.size, &s);
}

QByteArray PictureReader::decodable(const QByteArray &bytes, Kind kind, Status *status)
{
    Info info;
    QByteArray kept = decodableBytes(bytes, kind, &info);
    if (status)
        *status = info.status;
    return info.status == Status::Ok ? kept : QByteArray();
}

QMovie *PictureReader::movie(const QByteArray &bytes, QObject *parent, Status *status)
{
    Status s = Status::Ok;
    auto *buffer = new QBuffer;
    buffer->setData(decodable(bytes, Kind::Gif, &s));
    if (status)
        *status = s;
    // Told its kind rather than left to guess it; a refused picture plays nothing.
    auto *movie = new QMovie(buffer, "gif", parent);
    buffer->setParent(movie);
    return movie;
}

QImage PictureReader::decodeScaled(const QByteArray &bytes, Kind kind, const QSize &most, Status *status)
{
    Status ignored;
    Status &s = status ? *status : ignored;
    if (kind != Kind::Jpeg) {
        const QImage image = decode(bytes, kind, &s);
        return image.isNull() ? image : reducedTo(image, fitted(image.size(), most));
    }
    if (bytes.size() > MaxBytes) {
        s = Status::TooCostly;
        return QImage();
    }
    const Info info = inspectJpeg(bytes, true);
    s = info.status == Status::Unreadable && ofKindNotRead(bytes) ? Status::KindNotRead : info.status;
    if (s != Status::Ok)
        return QImage();
    return decodeJpegScaled(bytes, info.size, fitted(info.size, most), &s);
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
        return ofKindNotRead(path) || ofKindNotRead(file.read(4096)) ? Status::KindNotRead : Status::Unreadable;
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

// Both ways of decodeFileScaled: the walk of the whole picture is made only
// for a `fit` that asks for it.
static QImage decodeFileFitted(const QString &path, const PictureReader::Fit &fit, const QSize &most,
                               Status *status)
{
    Status ignored;
    Status &s = status ? *status : ignored;
    Kind kind = Kind::None;
    QByteArray bytes;
    s = PictureReader::readFile(path, &kind, &bytes);
    if (s != Status::Ok)
        return QImage();
    QSize target = most;
    if (fit) {
        const PictureReader::Info whole = PictureReader::inspect(bytes, kind);
        const std::optional<QSize> wanted = fit(whole);
        if (!wanted) {
            s = whole.status == Status::Ok ? Status::Unreadable : whole.status;
            return QImage();
        }
        target = *wanted;
    }
    QImage picture = PictureReader::decodeScaled(bytes, kind, target, &s);
    if (picture.isNull() && s == Status::Ok)
        s = Status::Unreadable;
    return picture;
}

QImage PictureReader::decodeFileScaled(const QString &path, const QSize &most, Status *status)
{
    return decodeFileFitted(path, Fit(), most, status);
}

QImage PictureReader::decodeFileScaled(const QString &path, const Fit &most, Status *status)
{
    return decodeFileFitted(path, most, QSize(), status);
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
    Status s = pngDataWithinRows(kept);
    if (s == Status::Ok)
        *image = decodeChecked(kept, Kind::Png, info.size, &s);
    return DocStream::require(stream, s == Status::Ok) && DocStream::ok(stream);
}

bool PictureReader::withinBounds(const QSize &size)
{
    return sizeStatus(size.width(), size.height()) == Status::Ok;
}

namespace {

// The start of a stored picture's record: a marker that says whether a
// picture follows. -1 when the stream fails, 0 for no picture (which is
// fine), 1 when the picture's bytes come next.
int recordStart(QDataStream *stream, PictureReader::Info *info)
{
    *info = PictureReader::Info();
    if (!DocStream::ok(stream))
        return -1;
    qint32 marker = 0;
    *stream >> marker;
    if (!DocStream::ok(stream))
        return -1;
    if (marker == 0) {
        info->status = PictureReader::Status::Ok;
        return 0;
    }
    return 1;
}

} // namespace

bool PictureReader::walkStoredBytes(QDataStream *stream, qint64 *offset, qint64 *length, Info *info,
                                    const Seen &seen)
{
    *offset = 0;
    *length = 0;
    if (const int start = recordStart(stream, info); start <= 0)
        return start == 0;
    QIODevice *device = stream->device();
    if (!device || device->isSequential())
        return DocStream::require(stream, false);
    const qint64 start = device->pos();
    char signature[8];
    if (stream->readRawData(signature, 8) != 8 || std::memcmp(signature, kPngSignature, 8) != 0)
        return DocStream::require(stream, false);
    seen(signature, 8);
    const qint64 left = DocStream::bytesLeft(stream);
    const qint64 budget = left >= MaxBytes ? MaxBytes : left + 8;
    // Every byte passes `seen` once, through one small piece of memory.
    QByteArray piece(64 * 1024, Qt::Uninitialized);
    Take pass = [stream, &seen, &piece](char *to, qint64 n) {
        if (to) {
            if (stream->readRawData(to, int(n)) != n)
                return false;
            seen(to, n);
            return true;
        }
        while (n > 0) {
            const int step = int(qMin<qint64>(n, piece.size()));
            if (stream->readRawData(piece.data(), step) != step)
                return false;
            seen(piece.constData(), step);
            n -= step;
        }
        return true;
    };
    *info = walkPng(pass, budget, nullptr);
    if (info->status != Status::Ok)
        return DocStream::require(stream, false);
    const qint64 end = device->pos();
    if (end - start <= 8 || end - start > MaxBytes)
        return DocStream::require(stream, false);
    *offset = start;
    *length = end - start;
    return DocStream::ok(stream);
}

bool PictureReader::readStoredBytes(QDataStream *stream, QByteArray *bytes, Info *info)
{
    bytes->clear();
    if (const int start = recordStart(stream, info); start <= 0)
        return start == 0;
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

PictureReader::GifFrames::GifFrames(const QByteArray &bytes, Status *status)
{
    Info info;
    QByteArray kept = decodableBytes(bytes, Kind::Gif, &info);
    if (status)
        *status = info.status;
    if (info.status != Status::Ok || info.frames <= 0)
        return;
    m_bytes = std::move(kept);
    m_frames = info.frames;
}

PictureReader::GifFrames::GifFrames(const GifFrames &other)
    : m_bytes(other.m_bytes)
    , m_frames(other.m_frames)
{
}

PictureReader::GifFrames::~GifFrames() = default;

bool PictureReader::GifFrames::read(QImage *frame, int *delayMs)
{
    *frame = QImage();
    if (m_next >= m_frames)
        return false;
    if (!m_reader) {
        m_buffer = std::make_unique<QBuffer>();
        // Used by whichever thread reads the next frame; it belongs to none.
        m_buffer->moveToThread(nullptr);
        m_buffer->setData(m_bytes);
        m_buffer->open(QIODevice::ReadOnly);
        m_reader = std::make_unique<QImageReader>(m_buffer.get(), QByteArray("gif"));
        m_reader->setAutoDetectImageFormat(false);
        m_reader->setDecideFormatFromContent(false);
        m_reader->setAllocationLimit(int(MaxPixels * 4 / (1024 * 1024)) + 1);
    }
    QImage image;
    if (!m_reader->read(&image) || image.isNull() || sizeStatus(image.width(), image.height()) != Status::Ok) {
        rewind();
        return false;
    }
    if (delayMs)
        *delayMs = m_reader->nextImageDelay();
    *frame = std::move(image);
    // After the last frame nothing more is read: the screen composed so far goes.
    if (++m_next >= m_frames) {
        m_reader.reset();
        m_buffer.reset();
    }
    return true;
}

void PictureReader::GifFrames::rewind()
{
    m_reader.reset();
    m_buffer.reset();
    m_next = 0;
}
