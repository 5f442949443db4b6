#include "fuzz/HostileParts.h"

#include "document/DocStream.h"
#include "tests/common/HostilePictures.h"

#include <QBuffer>
#include <QDataStream>
#include <QImageWriter>
#include <QtEndian>

#include <gif_lib.h>

namespace HostileParts {

namespace {

QByteArray written(const QImage &image, const char *format, bool progressive = false)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (progressive)
        writer.setProgressiveScanWrite(true);
    writer.write(image);
    return bytes;
}

// The chunk framing the picture reader's tests use as well.
QByteArray pngChunk(const char *type, const QByteArray &data)
{
    return HostilePictures::pngChunk(QByteArray(type), data);
}

// The web-safe colours and a ramp of greys: every frame is drawn in these.
QList<QRgb> palette()
{
    QList<QRgb> colours;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                colours << qRgb(r * 51, g * 51, b * 51);
    while (colours.size() < 256)
        colours << qRgb(colours.size(), colours.size(), colours.size());
    return colours;
}

int appendToBytes(GifFileType *gif, const GifByteType *data, int length)
{
    static_cast<QByteArray *>(gif->UserData)->append(reinterpret_cast<const char *>(data), length);
    return length;
}

struct GifOut
{
    QByteArray bytes;
    GifFileType *gif = nullptr;
    ColorMapObject *map = nullptr;
    bool ok = true;

    GifOut(QSize screen, bool animated)
    {
        const QList<QRgb> colours = palette();
        map = GifMakeMapObject(256, nullptr);
        for (int i = 0; i < 256; ++i) {
            map->Colors[i].Red = GifByteType(qRed(colours.at(i)));
            map->Colors[i].Green = GifByteType(qGreen(colours.at(i)));
            map->Colors[i].Blue = GifByteType(qBlue(colours.at(i)));
        }
        int error = 0;
        gif = EGifOpen(&bytes, appendToBytes, &error);
        ok = gif && EGifPutScreenDesc(gif, screen.width(), screen.height(), 8, 0, map) == GIF_OK;
        if (ok && animated) {
            const GifByteType loop[3] = {1, 0, 0};
            ok = EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK
                && EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_OK
                && EGifPutExtensionBlock(gif, 3, loop) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
        }
    }

    void frame(const QImage &indexed, QPoint at, bool animated)
    {
        if (!ok)
            return;
        if (animated) {
            const GifByteType control[4] = {0x04, 10, 0, 0}; // kept in place, 0.1 s
            ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control) == GIF_OK;
        }
        ok = ok
            && EGifPutImageDesc(gif, at.x(), at.y(), indexed.width(), indexed.height(), false, nullptr) == GIF_OK;
        for (int y = 0; ok && y < indexed.height(); ++y)
            ok = EGifPutLine(gif, const_cast<GifPixelType *>(indexed.constScanLine(y)), indexed.width()) == GIF_OK;
    }

    QByteArray finish()
    {
        int error = 0;
        if (gif && EGifCloseFile(gif, &error) != GIF_OK)
            ok = false;
        GifFreeMapObject(map);
        return ok ? bytes : QByteArray();
    }
};

} // namespace

QImage picture(int shade, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 255) / size.width(), (y * 255) / size.height(), (shade * 37) % 256));
    return image;
}

QByteArray png(const QImage &image)
{
    return written(image, "png");
}

QByteArray jpeg(const QImage &image, bool progressive)
{
    return written(image, "jpeg", progressive);
}

QByteArray bmp(const QImage &image)
{
    return written(image, "bmp");
}

QByteArray gif(const QList<QImage> &frames, QSize screen)
{
    if (frames.isEmpty())
        return QByteArray();
    const bool animated = frames.size() > 1;
    GifOut out(screen.isEmpty() ? frames.first().size() : screen, animated);
    for (const QImage &f : frames)
        out.frame(f.convertToFormat(QImage::Format_Indexed8, palette(), Qt::ThresholdDither), QPoint(0, 0), animated);
    return out.finish();
}

QByteArray pngWithTextChunks(const QImage &image, int chunks, int inflated)
{
    const QByteArray plain = png(image);
    // The signature (8 bytes) and the header chunk (25) come first.
    constexpr int kAfterHeader = 8 + 25;
    if (plain.size() < kAfterHeader)
        return QByteArray();
    const QByteArray compressed = qCompress(QByteArray(inflated, 'a'), 9).mid(4);
    QByteArray texts;
    for (int i = 0; i < chunks; ++i)
        texts += pngChunk("zTXt", QByteArray("Comment") + '\0' + '\0' + compressed);
    return plain.left(kAfterHeader) + texts + plain.mid(kAfterHeader);
}

QByteArray jpegWithScans(const QImage &image, int scans)
{
    const QByteArray plain = jpeg(image, true);
    // Walks the segments; each scan's entropy-coded data runs to the next
    // marker that is neither a stuffed byte nor a restart.
    int lastScanFrom = -1, lastScanTo = -1, count = 0, previous = -1;
    int at = 2;
    while (at + 4 <= plain.size() && quint8(plain.at(at)) == 0xff) {
        const quint8 marker = quint8(plain.at(at + 1));
        if (marker == 0xd9)
            break;
        const int length = (quint8(plain.at(at + 2)) << 8) | quint8(plain.at(at + 3));
        int end = at + 2 + length;
        if (marker == 0xda) {
            while (end + 1 < plain.size()) {
                const quint8 next = quint8(plain.at(end + 1));
                if (quint8(plain.at(end)) == 0xff && next != 0 && !(next >= 0xd0 && next <= 0xd7))
                    break;
                ++end;
            }
            ++count;
            // A scan's own tables, written just before it, go with it.
            lastScanFrom = previous >= 0 && quint8(plain.at(previous + 1)) == 0xc4 ? previous : at;
            lastScanTo = end;
        }
        previous = at;
        at = end;
    }
    if (lastScanFrom < 0 || at + 2 > plain.size())
        return QByteArray();
    const QByteArray scan = plain.mid(lastScanFrom, lastScanTo - lastScanFrom);
    QByteArray out = plain.left(at);
    out.reserve(out.size() + scan.size() * qMax(0, scans - count) + 2);
    for (int i = count; i < scans; ++i)
        out += scan;
    return out + plain.mid(at);
}

QByteArray gifWithFrames(int frames, QSize screen)
{
    GifOut out(screen, true);
    QImage dot(1, 1, QImage::Format_Indexed8);
    dot.setColorTable(palette());
    for (int i = 0; i < frames; ++i) {
        dot.setPixel(0, 0, uint(i % 216));
        out.frame(dot, QPoint((i * 7) % screen.width(), (i * 13) % screen.height()), true);
    }
    return out.finish();
}

QString dataAddress(const QByteArray &bytes, const char *mimeType)
{
    return QStringLiteral("data:%1;base64,").arg(QLatin1String(mimeType)) + QString::fromLatin1(bytes.toBase64());
}

QString combiningMarks(int marks, int marksPerLetter)
{
    QString text;
    text.reserve(marks + marks / qMax(1, marksPerLetter) + 1);
    int used = 0;
    for (int letter = 0; used < marks; ++letter) {
        text += QChar(u'a' + letter % 26);
        for (int i = 0; i < marksPerLetter && used < marks; ++i, ++used)
            text += QChar(char16_t(0x0300 + used % 0x70));
    }
    return text;
}

QString alternatingDirections(int pairs, int pairsPerWord)
{
    QString text;
    text.reserve(pairs * 3);
    for (int i = 0; i < pairs; ++i) {
        const bool hebrew = (i / qMax(1, pairsPerWord)) % 2 == 0;
        text += hebrew ? QChar(char16_t(0x05d0 + i % 27)) : QChar(char16_t(0x0627 + i % 20));
        text += QChar(u'a' + i % 26);
        if (pairsPerWord > 0 && (i + 1) % pairsPerWord == 0)
            text += u' ';
    }
    return text;
}

QString longWord(int letters)
{
    QString word;
    word.reserve(letters);
    for (int i = 0; i < letters; ++i)
        word += QChar(u'a' + (i * 7) % 26);
    return word;
}

QByteArray withPictureReplaced(const QByteArray &bytes, const QImage &written, const QByteArray &encoded)
{
    QByteArray stored;
    {
        QDataStream out(&stored, QIODevice::WriteOnly);
        DocStream::prepare(out);
        out << written;
    }
    // A picture is stored as a marker (4 bytes) and the PNG.
    const QByteArray png = stored.mid(4);
    if (png.isEmpty() || !bytes.contains(png))
        return QByteArray();
    QByteArray out = bytes;
    return out.replace(png, encoded);
}

} // namespace HostileParts
