#pragma once

// The parts the seed writer puts into lessons and objects besides what the
// board's own tools make: pictures of every kind a file may hold (as Qt or
// giflib encode them), the same pictures made costly to decode, and texts and
// fills that are costly to lay out and paint. Each is made here, small, with
// the count that makes it costly given.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

namespace HostileParts {

// A small picture of a few colours; `shade` makes each one's bytes differ.
QImage picture(int shade, QSize size = QSize(48, 32));

QByteArray png(const QImage &image);
QByteArray jpeg(const QImage &image, bool progressive);
QByteArray bmp(const QImage &image);
// A GIF of the frames, animated (looping, 0.1 s a frame) when there are
// several, on a screen of `screen` (the first frame's size when empty).
QByteArray gif(const QList<QImage> &frames, QSize screen = QSize());

// A PNG holding `chunks` compressed text chunks, each inflating to
// `inflated` bytes, before its picture.
QByteArray pngWithTextChunks(const QImage &image, int chunks, int inflated);
// A progressive JPEG whose last scan is repeated until it has `scans`.
QByteArray jpegWithScans(const QImage &image, int scans);
// An animated GIF of `frames` one-pixel frames on a screen of `screen`.
QByteArray gifWithFrames(int frames, QSize screen);

// The bytes as an address a lesson text may hold them at.
QString dataAddress(const QByteArray &bytes, const char *mimeType);

// Latin letters, each followed by `marksPerLetter` combining marks, until
// `marks` marks are used.
QString combiningMarks(int marks, int marksPerLetter);
// `pairs` times a right-to-left letter (Hebrew or Arabic in turn) followed by
// a Latin one, with a space after every `pairsPerWord` pairs (none when 0).
QString alternatingDirections(int pairs, int pairsPerWord);
// One word of `letters` Latin letters.
QString longWord(int letters);

// `bytes` with every copy of the PNG that the document writer writes for
// `written` replaced by `encoded`: the way to put a picture of another kind
// where the writer always writes PNG. Empty when there is no copy.
QByteArray withPictureReplaced(const QByteArray &bytes, const QImage &written, const QByteArray &encoded);

} // namespace HostileParts
