/*
 * Turns an image into a GIF by reducing it to a palette, copying that into a giflib colour map and
 * handing over the rows one at a time. giflib sends its output through writeToDevice, which finds
 * the QIODevice in UserData. A failed step makes write return false, but bytes already sent stay
 * in the device.
 */
#include "document/GifWriter.h"

#include <QIODevice>
#include <QImage>
#include <QVector>

#include <gif_lib.h>

namespace {

int writeToDevice(GifFileType *gif, const GifByteType *data, int length)
{
    auto *device = static_cast<QIODevice *>(gif->UserData);
    const qint64 written = device->write(reinterpret_cast<const char *>(data), length);
    // A short write counts as none, so giflib sees a count other than it asked for and reports an
    // error.
    return written == length ? length : 0;
}

// Smallest number of bits, at least 1, whose power of two holds the colours: 5 gives 3, 256 gives
// 8.
int tableBits(int colours)
{
    int bits = 1;
    while ((1 << bits) < colours)
        ++bits;
    return bits;
}

} // namespace

bool GifWriter::write(const QImage &source, QIODevice *device)
{
    if (source.isNull() || !device || !device->isWritable())
        return false;
    // GIF has no partial transparency: flatten first, then let Qt pick the
    // palette (exact when the page has at most 256 colours, dithered otherwise).
    QImage flat = source.convertToFormat(QImage::Format_RGB32);
    QImage indexed = flat.convertToFormat(QImage::Format_Indexed8, Qt::DiffuseDither);
    const QVector<QRgb> table = indexed.colorTable();
    if (table.isEmpty())
        return false;

    const int bits = tableBits(int(table.size()));
    const int mapSize = 1 << bits;
    ColorMapObject *map = GifMakeMapObject(mapSize, nullptr);
    if (!map)
        return false;
    for (int i = 0; i < mapSize; ++i) {
        const QRgb c = i < table.size() ? table.at(i) : qRgb(0, 0, 0);
        map->Colors[i].Red = GifByteType(qRed(c));
        map->Colors[i].Green = GifByteType(qGreen(c));
        map->Colors[i].Blue = GifByteType(qBlue(c));
    }

    int error = 0;
    GifFileType *gif = EGifOpen(device, writeToDevice, &error);
    if (!gif) {
        GifFreeMapObject(map);
        return false;
    }
    EGifSetGifVersion(gif, true);
    const int w = indexed.width();
    const int h = indexed.height();
    bool ok = EGifPutScreenDesc(gif, w, h, bits, 0, map) == GIF_OK
        && EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < h; ++y) {
        // Rows are fetched singly because QImage pads each to a multiple of four bytes.
        auto *line = const_cast<GifPixelType *>(indexed.constScanLine(y));
        ok = EGifPutLine(gif, line, w) == GIF_OK;
    }
    if (EGifCloseFile(gif, &error) != GIF_OK)
        ok = false;
    // giflib works on its own copy of the map, so this one is still ours to free.
    GifFreeMapObject(map);
    return ok;
}
