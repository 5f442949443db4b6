#pragma once

#include <QByteArray>

// Checks a text object's stored painter recording (QPicture data) before it
// is handed to Qt, which replays it without bounds: a count in a record is
// allocated as claimed, a path element type is taken as it comes, a nested
// begin recurses. The check walks the recording record by record in the
// form this build's writer produces and refuses anything that writer cannot
// make: an unknown or misframed record, a count the record's bytes cannot
// hold, a value outside what a text draws (coordinates, pen widths, fonts,
// transforms), too much of anything for one text to draw in good time.
namespace PictureCheck {

// Bounds for one recording, well above what a text of the editor's largest
// size records.
constexpr int kMaxRecords = 524288;
constexpr int kMaxPoints = 262144;      // polygon points and path elements in all
constexpr int kMaxCurves = 8192;        // cubic curve elements in all
constexpr int kMaxTextChars = 65536;    // characters drawn in all
constexpr int kMaxImages = 4096;        // pictures (missing-image marks) drawn
constexpr int kMaxImageSide = 512;      // pixels, each side of one picture
constexpr qint64 kMaxImagePixels = 4 * 1024 * 1024; // in all
constexpr int kMaxRegionRects = 1024;
constexpr int kMaxClips = 65536;
constexpr int kMaxSaveDepth = 16;
constexpr double kMaxPen = 256.0;
constexpr double kMaxScale = 1000.0;
constexpr double kMaxCoordinate = 1.0e6;

// The picture stream version this build's writer records with.
int writerVersion();

// True when `data` is a recording the board may replay. An empty recording
// is sound (it draws nothing).
bool isSound(const QByteArray &data);

// The picture's checksum over its data, as Qt stores it in the header.
quint16 checksum(const QByteArray &data);

} // namespace PictureCheck
