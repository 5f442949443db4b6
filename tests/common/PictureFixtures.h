#pragma once

// Pictures and picture records that tests and benchmarks of stored pictures
// share.

#include "document/DocStream.h"

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QImage>
#include <QRandomGenerator>
#include <QSize>

namespace PictureFixtures {

// Every pixel different: its PNG is about as large as its pixels, slow to
// make, and spans many pieces of a digest.
inline QImage noise(const QSize &size, quint32 seed)
{
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = 0xff000000u | (random.generate() & 0xffffffu);
    }
    return image;
}

// What a QDataStream set up as a lesson's writes for `image`, as every
// build has stored a picture.
inline QByteArray recordOf(const QImage &image)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    DocStream::prepare(out);
    out << image;
    return bytes;
}

} // namespace PictureFixtures
