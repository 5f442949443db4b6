#pragma once

#include "document/PaintSwitches.h"

#include <QColor>
#include <QtGlobal>

class QImage;
class QPainter;
class QPointF;

// Paints freehand strokes (a polyline under a pen with round caps and round
// joins) straight into raster images, many times faster than QPainter's path
// stroker: a stroke with a round pen is the union of one capsule per segment,
// so each pixel's coverage is its distance to the nearest segment, measured
// once and blended once. Pages of ten thousand strokes paint in a fraction of
// a second this way, where the stroker's round joins took seconds.
namespace StrokeRaster {

// The image this painter paints straight into (an image, or a pixmap held
// as one, in a 32-bit format), when it paints at full opacity, without a
// system clip, clipped to nothing or to one whole-pixel rectangle; null
// otherwise. Its pixels may then be written directly, in place: the engine
// holds them unshared while it paints, and constBits() reaches them without
// detaching.
QImage *paintedImage(QPainter *painter);

// Paints `count` points as QPainter would with a solid pen of `width`, round
// caps, round joins and antialiasing (edges within a few levels of its
// antialiasing), whatever its coordinates: segments reaching far off the
// device are cut to it first. Painters that shift or scale evenly are served; returns
// false and paints nothing when this painter is not one this way serves (not
// a raster device, a rotation or shear, a scale uneven enough to show,
// another composition mode, no antialiasing, fewer than two points): the
// caller then strokes the path itself. `switches` pick among ways that paint
// the same coverage (wideKernel, spansOnly).
bool drawRoundPolyline(QPainter *painter, const QPointF *points, int count, qreal width,
                       const QColor &colour, const PaintSwitches &switches = PaintSwitches::current());

// As drawRoundPolyline, with bevel joins in place of round ones (the caps at
// the two ends stay round): the pen of the row pen and the row brush's bands.
bool drawBevelPolyline(QPainter *painter, const QPointF *points, int count, qreal width,
                       const QColor &colour, const PaintSwitches &switches = PaintSwitches::current());

// A stroke for painting in bulk: the arguments of drawRoundPolyline, and
// whether its joins are bevels (drawBevelPolyline).
struct Polyline
{
    const QPointF *points = nullptr;
    int count = 0;
    qreal width = 0;
    QColor colour;
    bool bevel = false;
};

// Whether drawPolylines can paint on this painter once antialiasing is on:
// it writes the pixels of an image directly (see drawRoundPolyline for the
// rest).
bool paintsInBulk(QPainter *painter);

// Paints `count` strokes in order, each as drawRoundPolyline (or
// drawBevelPolyline) would, with the rows of the page shared out over the
// processor's cores when there are many points. Stops at the first stroke
// this way cannot serve and returns how many it painted; the caller strokes
// that one itself and goes on with the rest. The points must stay put until
// it returns.
int drawPolylines(QPainter *painter, const Polyline *lines, int count,
                  const PaintSwitches &switches = PaintSwitches::current());

// While one is alive on a thread, the drawPolylines calls of that thread
// keep their lists from call to call, and the last one to go gives them
// back: a page paints its strokes in many runs, and making and giving back
// the lists for each run cost more than painting a short one.
class BulkDraw
{
public:
    BulkDraw();
    ~BulkDraw();
    BulkDraw(const BulkDraw &) = delete;
    BulkDraw &operator=(const BulkDraw &) = delete;
};

// Whether the processor has the eight-lane measure, used unless
// PaintSwitches::wideKernel is off. Either measure paints the same coverage.
// With PaintSwitches::spansOnly (the default), each row of a segment measures
// only the pixels near the edges of its capsule that are not yet wholly
// covered and fills the wholly covered ones, a long stroke's share of rows
// looking only at the segments that can reach it; without, every segment
// measures every pixel of its box. Both paint the same coverage. The first
// also leaves out points that repeat the one before them, which paint
// nothing of their own, maps a round-joined stroke's points onto the device
// once for all its rows, and leaves out of a segment's box the rows it finds
// already covered.
bool hasWideKernel();

} // namespace StrokeRaster
