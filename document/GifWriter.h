#pragma once

class QImage;
class QIODevice;

// Writes a picture as a GIF file (one frame, at most 256 colours). Qt can
// read GIF but not write it, so the export goes through giflib.
namespace GifWriter {

bool write(const QImage &image, QIODevice *device);

} // namespace GifWriter
