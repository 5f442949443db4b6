#pragma once

#include <QList>
#include <QtGlobal>

class FigureContainer;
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

// A copy of a figure that only strokes, painting exactly as it does, for
// another thread to paint and delete.
FigureContainer *paintingCopy(FigureContainer *fc);

// Thumbnails of pages that paint at least this many stroke points are
// rendered on a worker thread, so that the window goes on answering; fewer
// render in a few milliseconds, where a worker would only add a frame of
// delay. Returns the old value.
qint64 setAsidePoints(qint64 points);
qint64 asidePoints();

} // namespace PageFigures
