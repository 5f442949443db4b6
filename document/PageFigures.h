#pragma once

#include "document/SystemBlocks.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QtGlobal>

#include <vector>

class FigureContainer;
namespace StrokeRaster {
struct Polyline;
}
class QBrush;
class QPainter;

// Painting a page's figures, on the GUI thread or, for thumbnails of pages
// that take long to paint, on a worker thread.
namespace PageFigures {

// Paints figures as a page paints its own, in order; also on another
// thread, for copies of figures that only stroke (see strokePoints).
void draw(QPainter *painter, const QList<FigureContainer *> &list, QBrush *brush, bool withSelection);

// The points the figures paint (a row brush's once per colour band) when
// every one only strokes with pens, so that copies of them may paint on
// another thread; -1 when one of them lays out text, shows a picture or is
// an instrument, chart, table or media object.
qint64 strokePoints(const QList<FigureContainer *> &list);

// Plain pencil strokes are handed to the rasteriser this many at a time,
// so that listing them takes the memory of a batch, not of a page.
constexpr int kPaintedTogether = 8192;

// Whether the figure paints as nothing but one pencil stroke on a painter
// that antialiases or not: no selection frame, no link icon, no arrow heads.
// Its points, width and colour go to `line`.
bool plainStroke(const FigureContainer *fc, bool antialiased, bool withSelection,
                 StrokeRaster::Polyline *line);

// Whether the figure paints as one plain pencil stroke on an antialiasing
// page that draws selections (plainStroke), and then the area it paints:
// within half its width of its points, and two pixels for antialiasing.
bool plainStrokeArea(const FigureContainer *fc, QRectF *area);

// A copy of a figure that only strokes, painting exactly as it does, for
// another thread to paint and delete.
FigureContainer *paintingCopy(FigureContainer *fc);

// What a worker thread paints of a page: its plain pencil strokes as their
// points, which stay shared with the page's own (a copy of each figure made
// a page of a million strokes take half as much memory again, and seconds
// to copy and delete), and painting copies of the other figures. Made on
// the GUI thread for an antialiased painter; painted and deleted on any.
class PaintingCopies
{
public:
    explicit PaintingCopies(const QList<FigureContainer *> &list, bool withSelection);
    ~PaintingCopies();
    PaintingCopies(const PaintingCopies &) = delete;
    PaintingCopies &operator=(const PaintingCopies &) = delete;

    // Paints as draw() paints the page's figures.
    void draw(QPainter *painter, QBrush *brush) const;

private:
    struct Item
    {
        // A figure that is more than a plain stroke, else null.
        FigureContainer *copy = nullptr;
        QList<QPointF> points;
        int count = 0;
        int width = 0;
        QColor colour;
    };
    SystemBlockList<Item> items;
    bool withSelection;
};

// Thumbnails of pages that paint at least this many stroke points are
// rendered on a worker thread, so that the window goes on answering; fewer
// render in a few milliseconds, where a worker would only add a frame of
// delay. Returns the old value.
qint64 setAsidePoints(qint64 points);
qint64 asidePoints();

} // namespace PageFigures
