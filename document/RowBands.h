#pragma once

#include "document/PaintSwitches.h"

#include <QtGlobal>
#include <qnamespace.h>

#include <functional>

class QPainter;
class QRect;
class QRectF;

// Painting a figure a band or a strip of device rows at a time: bands keep
// each call of the painting library under the rows from which it hands its
// spans to its own thread pool; strips share a figure's rows out over
// threads of ours. Banded fills (BandedFill) are painted this way.
namespace RowBands {

// Calls `draw` (which paints within `box`, in the painter's coordinates)
// once, or once for each band of fewer than 96 device rows the box spans,
// clipped to it. The painting library hands each 96 spans or more of one
// call to its thread pool, whose hand-off costs far more than the thin
// spans of a segment without antialiasing; a band's spans stay on this
// thread.
// The clip only picks rows: the pixels are those of one call.
// `bandRows` (under 96) is smaller for shapes that cross a row more than
// once.
void drawInRowBands(QPainter *painter, const QRectF &box, const std::function<void()> &draw, int bandRows = 90);

// Narrows the painter's clip to device rows [top, top + rows), whatever
// its transforms, and leaves them as they were. The caller saves and
// restores the painter around the band's drawing.
void clipToDeviceRows(QPainter *painter, int top, int rows);
// Sets (`operation`) the painter's clip to `clip` in device pixels,
// whatever its transforms, and leaves them as they were.
void clipToDevice(QPainter *painter, const QRect &clip, Qt::ClipOperation operation);

// Calls `paint` once for each strip of device rows, on threads of its
// own, with a painter of that thread: one over the same pixels as
// `painter`, with its transform, render hints and composition mode and
// its clip narrowed to the strip. Serves only a painter that paints
// straight into an image (StrokeRaster::paintedImage) at one pixel a
// unit, with rows enough to share out; returns false, calling nothing,
// otherwise (or when the switches turn strips off). Each strip's
// rows are its own, and `paint` paints all of its work in order in
// each, so every pixel sees the blends it would see on one thread:
// `paint` must paint the same whatever rows its painter's clip keeps,
// as banded fills do (not thin lines, laid out from their clipped ends).
// `paint` runs on several threads at once, reading only what stays put;
// it is given the strip's painter and its clip, exactly that rectangle
// of device pixels (see BandedFill::fill).
bool paintInRowStrips(QPainter *painter, const PaintSwitches &switches,
                      const std::function<void(QPainter *, const QRect &)> &paint);
// How many strips paintInRowStrips shares this painter's rows into: 0
// where it would not serve. Work to make ready for the strips may be
// shared over as many threads.
int rowStripsFor(QPainter *painter, const PaintSwitches &switches);
// How many strips ran on a thread other than their caller's, in all:
// lets a test see the work was shared out.
quint64 stripsOffThread();

// Whether a pen `width` wide in the painter's coordinates paints through
// bands and outlines as it does in one call: not where it is drawn as a
// thin line (a pixel wide or less after the painter's transform, which
// the painting library lays out from its clipped ends), nor when the
// switches turn bands off.
bool bandsServe(const QPainter *painter, qreal width, const PaintSwitches &switches);

} // namespace RowBands
