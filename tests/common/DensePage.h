#pragma once

#include <QByteArray>
#include <QtGlobal>

class TPageAttr;

// Fills a page with pencil strokes for painting benchmarks and rendering
// tests, always the same for one seed.
namespace DensePage {

enum class Kind {
    // Smooth curves with a point every 3 pixels, as a pen writes.
    Handwriting,
    // A random walk with a point every 2 pixels in a new direction each
    // time: every join is a sharp turn (the lesson of the document bench).
    Scribble,
};

void fill(TPageAttr *page, int strokes, int points, Kind kind, int penWidth = 4,
          quint32 seed = 12345);

// The page as a lesson stores it, but for the log of what was done on it,
// which keeps every step, undone or not, for playing back: what undo must
// bring back exactly.
QByteArray record(TPageAttr *page);

} // namespace DensePage
