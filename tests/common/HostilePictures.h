#pragma once

// Pictures made to cost a decoder dearly, or to make it read something else,
// each generated here from a small honest picture: tests of the picture
// reader, lesson tests and fuzz seeds share them.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QString>
#include <QtEndian>

#include <algorithm>
#include <array>

#include <zlib.h>

namespace HostilePictures {

inline quint32 crc32(const QByteArray &bytes)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 c = 0xFFFFFFFFu;
    for (char b : bytes)
        c = table[(c ^ quint8(b)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

inline QByteArray be32(quint32 v)
{
    QByteArray out(4, '\0');
    qToBigEndian(v, out.data());
    return out;
}

inline QByteArray le16(quint16 v)
{
    QByteArray out(2, '\0');
    qToLittleEndian(v, out.data());
    return out;
}

// A PNG chunk with its length and a correct CRC.
inline QByteArray pngChunk(const QByteArray &type, const QByteArray &data)
{
    return be32(quint32(data.size())) + type + data + be32(crc32(type + data));
}

// A photograph-like picture (every pixel different), so that nothing about
// it compresses away.
inline QImage photo(int w = 64, int h = 64, bool alpha = false)
{
    QImage image(w, h, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgba((x * 7 + y * 3) & 255, (x * y) & 255, (x ^ y) & 255, alpha ? (x + y) & 255 : 255));
    return image;
}

inline QByteArray encoded(const QImage &image, const char *format, bool progressive = false)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

// zlib data that inflates to `size` zero bytes.
inline QByteArray deflatedZeros(int size)
{
    return qCompress(QByteArray(size, '\0'), 9).mid(4); // qCompress puts a length first
}

// The PNG of `image` with `count` compressed side chunks of `type` ("zTXt",
// "iTXt" or "iCCP") before its pixels, each inflating to `inflated` bytes.
inline QByteArray pngWithSideChunks(int count, const QByteArray &type, int inflated = 1 << 20,
                                    const QImage &image = photo())
{
    const QByteArray png = encoded(image, "png");
    const QByteArray z = deflatedZeros(inflated);
    QByteArray data;
    if (type == "zTXt")
        data = QByteArray("Comment") + '\0' + '\0' + z;
    else if (type == "iTXt")
        data = QByteArray("Comment") + '\0' + '\1' + '\0' + '\0' + '\0' + z;
    else
        data = QByteArray("profile") + '\0' + '\0' + z;
    const QByteArray chunk = pngChunk(type, data);
    QByteArray out = png.left(8 + 25); // signature and IHDR
    for (int i = 0; i < count; ++i)
        out += chunk;
    out += png.mid(8 + 25);
    return out;
}

// The PNG with its header chunk's length field set to `length`.
inline QByteArray pngWithChunkLength(quint32 length)
{
    QByteArray png = encoded(photo(), "png");
    png.replace(8, 4, be32(length));
    return png;
}

// The PNG with one byte of its pixel data changed, so its CRC is wrong.
inline QByteArray pngWithBadCrc()
{
    QByteArray png = encoded(photo(), "png");
    const qsizetype at = png.indexOf("IDAT");
    png[at + 10] = char(png[at + 10] ^ 0x5a);
    return png;
}

// A PNG header that declares a picture of w x h pixels over a tiny one.
inline QByteArray pngDeclaring(quint32 w, quint32 h)
{
    QByteArray png = encoded(photo(4, 4), "png");
    QByteArray header = png.mid(16, 13);
    header.replace(0, 4, be32(w));
    header.replace(4, 4, be32(h));
    png.replace(8, 25, pngChunk("IHDR", header));
    return png;
}

// A progressive JPEG whose last scan is repeated until it has `scans`.
inline QByteArray jpegWithScans(int scans, const QImage &image = photo())
{
    const QByteArray jpeg = encoded(image, "jpeg", true);
    const qsizetype last = jpeg.lastIndexOf(QByteArray("\xff\xda", 2));
    const qsizetype end = jpeg.lastIndexOf(QByteArray("\xff\xd9", 2));
    if (last < 0 || end < last)
        return QByteArray();
    const QByteArray scan = jpeg.mid(last, end - last);
    int have = int(jpeg.count(QByteArray("\xff\xda", 2)));
    QByteArray out = jpeg.left(end);
    out.reserve(out.size() + qsizetype(scan.size()) * std::max(0, scans - have) + 2);
    while (have < scans) {
        out += scan;
        ++have;
    }
    return out + QByteArray("\xff\xd9", 2);
}

// A JPEG whose frame header declares w x h pixels.
inline QByteArray jpegDeclaring(quint16 w, quint16 h)
{
    QByteArray jpeg = encoded(photo(16, 16), "jpeg");
    const qsizetype sof = jpeg.indexOf(QByteArray("\xff\xc0", 2));
    if (sof < 0)
        return QByteArray();
    jpeg[sof + 5] = char(h >> 8);
    jpeg[sof + 6] = char(h & 0xff);
    jpeg[sof + 7] = char(w >> 8);
    jpeg[sof + 8] = char(w & 0xff);
    return jpeg;
}

// LZW data for `pixels` pixels of colour `index` (of a two-bit code): a
// clear code before every two pixels keeps the codes three bits wide (the
// third would fill the table's first eight entries and widen the codes).
inline QByteArray gifPixels(qint64 pixels, int index)
{
    QByteArray out;
    quint32 acc = 0;
    int bits = 0;
    auto put = [&](int code) {
        acc |= quint32(code) << bits;
        bits += 3;
        while (bits >= 8) {
            out += char(acc & 0xff);
            acc >>= 8;
            bits -= 8;
        }
    };
    for (qint64 i = 0; i < pixels; ++i) {
        if (i % 2 == 0)
            put(4);
        put(index);
    }
    put(5);
    if (bits > 0)
        out += char(acc & 0xff);
    QByteArray blocks;
    blocks += char(2); // LZW code size
    for (qsizetype at = 0; at < out.size(); at += 255) {
        const QByteArray part = out.mid(at, 255);
        blocks += char(part.size());
        blocks += part;
    }
    blocks += char(0);
    return blocks;
}

// A GIF of `frames` frames of w x h on a screen of screenW x screenH (the
// frame's size when 0), alternating black and white, 10 ms apart.
inline QByteArray gifAnimation(int frames, int w, int h, int screenW = 0, int screenH = 0)
{
    if (screenW == 0)
        screenW = w;
    if (screenH == 0)
        screenH = h;
    QByteArray out("GIF89a");
    out += le16(quint16(screenW)) + le16(quint16(screenH));
    out += char(0x81); // a global table of 4 colours
    out += char(0);
    out += char(0);
    out += QByteArray("\x00\x00\x00\xff\xff\xff\xff\x00\x00\x00\x00\xff", 12);
    // Loop for ever.
    out += QByteArray("\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    const QByteArray black = gifPixels(qint64(w) * h, 0);
    const QByteArray white = gifPixels(qint64(w) * h, 1);
    for (int f = 0; f < frames; ++f) {
        out += QByteArray("\x21\xf9\x04\x00\x01\x00\x00\x00", 8);
        out += char(0x2c);
        out += le16(0) + le16(0) + le16(quint16(w)) + le16(quint16(h));
        out += char(0);
        out += (f % 2) ? white : black;
    }
    out += char(0x3b);
    return out;
}

// A GIF of one w x h frame over a four-colour table whose LZW data (of a
// two-bit code) is `codes`.
inline QByteArray gifOfCodes(int w, int h, const QByteArray &codes)
{
    QByteArray out("GIF89a");
    out += le16(quint16(w)) + le16(quint16(h));
    out += char(0x81);
    out += char(0);
    out += char(0);
    out += QByteArray("\x00\x00\x00\xff\xff\xff\xff\x00\x00\x00\x00\xff", 12);
    out += char(0x2c);
    out += le16(0) + le16(0) + le16(quint16(w)) + le16(quint16(h));
    out += char(0);
    out += char(2);
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const QByteArray part = codes.mid(at, 255);
        out += char(part.size());
        out += part;
    }
    out += char(0);
    out += char(0x3b);
    return out;
}

// LZW codes that go on for `bytes` bytes: after a clear code and one pixel,
// every code names the entry the decoder is about to add, so each makes one
// pixel more than the one before, up to 4096 pixels (the costliest codes a
// decoder can be handed); the table full, a clear code starts again.
inline QByteArray lzwLongCodes(qint64 bytes)
{
    QByteArray out;
    quint32 acc = 0;
    int bits = 0;
    auto put = [&](int code, int width) {
        acc |= quint32(code) << bits;
        bits += width;
        while (bits >= 8) {
            out += char(acc & 0xff);
            acc >>= 8;
            bits -= 8;
        }
    };
    int width = 3;
    int next = 6;
    put(4, width);
    put(0, width);
    while (out.size() < bytes) {
        if (next >= 4096) {
            put(4, width);
            width = 3;
            next = 6;
            put(0, width);
            continue;
        }
        put(next, width);
        if (++next == (1 << width) && width < 12)
            ++width;
    }
    put(5, width);
    if (bits > 0)
        out += char(acc & 0xff);
    return out;
}

// `count` clear codes of a two-bit code: no pixel at all.
inline QByteArray lzwClearCodes(qint64 count)
{
    QByteArray out;
    quint32 acc = 0;
    int bits = 0;
    for (qint64 i = 0; i < count; ++i) {
        acc |= 4u << bits;
        bits += 3;
        while (bits >= 8) {
            out += char(acc & 0xff);
            acc >>= 8;
            bits -= 8;
        }
    }
    if (bits > 0)
        out += char(acc & 0xff);
    return out;
}

// A w x h PNG of 8-bit RGBA (interlaced or not) whose pixel data is `rows`
// (filter bytes and samples), compressed.
inline QByteArray pngOfRows(quint32 w, quint32 h, const QByteArray &rows, bool interlaced = false)
{
    QByteArray header = be32(w) + be32(h);
    header += char(8);
    header += char(6);
    header += char(0);
    header += char(0);
    header += char(interlaced ? 1 : 0);
    QByteArray out("\x89PNG\r\n\x1a\n", 8);
    out += pngChunk("IHDR", header);
    out += pngChunk("IDAT", qCompress(rows, 9).mid(4)); // qCompress puts a length first
    out += pngChunk("IEND", QByteArray());
    return out;
}

// A 1 x 1 PNG whose pixel data inflates to `inflated` bytes of zeros, made a
// megabyte at a time.
inline QByteArray pngInflatingTo(qint64 inflated)
{
    z_stream z = {};
    deflateInit(&z, 9);
    const QByteArray zeros(1 << 20, '\0');
    QByteArray data;
    QByteArray chunk(1 << 16, Qt::Uninitialized);
    for (qint64 left = inflated; left > 0;) {
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(zeros.constData()));
        z.avail_in = uInt(std::min<qint64>(left, zeros.size()));
        left -= z.avail_in;
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        do {
            z.next_out = reinterpret_cast<Bytef *>(chunk.data());
            z.avail_out = uInt(chunk.size());
            deflate(&z, flush);
            data.append(chunk.constData(), chunk.size() - qsizetype(z.avail_out));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    QByteArray header = be32(1) + be32(1);
    header += QByteArray("\x08\x06\x00\x00\x00", 5);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", data)
        + pngChunk("IEND", QByteArray());
}

// SVG drawing that names a file (a FIFO blocks whoever opens it).
inline QByteArray svgNaming(const QString &path)
{
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                          "width=\"64\" height=\"64\"><image href=\"%1\" xlink:href=\"%1\" width=\"64\" "
                          "height=\"64\"/></svg>")
        .arg(path)
        .toUtf8();
}

// SVG drawing of one path through `points` points, each costly to fill.
inline QByteArray svgOfPath(int points)
{
    QByteArray d("M 0 0");
    for (int i = 0; i < points; ++i)
        d += " L " + QByteArray::number((i * 7919) % 64) + ' ' + QByteArray::number((i * 104729) % 64);
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4096\" height=\"4096\"><path stroke-width=\"40\" "
           "stroke=\"black\" fill=\"red\" d=\""
        + d + " Z\"/></svg>";
}

// A BMP whose header declares w x h pixels (negative h: top to bottom) at
// 24 bits over `dataBytes` bytes of pixels.
inline QByteArray bmpDeclaring(qint32 w, qint32 h, int dataBytes)
{
    QByteArray out("BM");
    auto le32 = [](quint32 v) {
        QByteArray b(4, '\0');
        qToLittleEndian(v, b.data());
        return b;
    };
    out += le32(quint32(54 + dataBytes)) + le32(0) + le32(54);
    out += le32(40) + le32(quint32(w)) + le32(quint32(h)) + le16(1) + le16(24) + le32(0) + le32(quint32(dataBytes))
        + le32(2835) + le32(2835) + le32(0) + le32(0);
    out += QByteArray(dataBytes, '\x7f');
    return out;
}

} // namespace HostilePictures
