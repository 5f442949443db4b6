#pragma once

#include <QRect>
#include <QString>

class QPainter;

// A run of one string repeated many times, as the decorative line and
// rectangle draw it along their edges.
namespace RepeatedRun {

// Draws `copies` copies of `text` into `rect` with the painter's font, pen and
// transform, as painter->drawText(rect, 0, text.repeated(copies)) does, pixel
// for pixel; only the copies whose glyphs can reach the painter's device (and
// its clip) are laid out, so a long run costs what the page shows of it.
void draw(QPainter *painter, const QRect &rect, const QString &text, int copies);

// The same run drawn whole, laid out from its first copy to its last.
void drawWhole(QPainter *painter, const QRect &rect, const QString &text, int copies);

} // namespace RepeatedRun
