#pragma once

#include <QFont>

class QPaintDevice;
class QPainter;
class QString;

// Fonts that figures draw and measure their texts with, kept resolved.
//
// A text may hold a character of a script that no installed font covers (a
// unit, a cell, a chart title or a page name is any text). Laying it out
// makes the font library open every installed face in search of one, a few
// hundred milliseconds, and it keeps the fruitless answer only with a font's
// resolved engines, which its cache throws away whenever it trims itself and
// no font object holds them. A font made afresh for each measurement and
// each draw held them only while in use, so after any trim (a timer in the
// running board, every new font once the cache is large) the next draw
// searched again. These functions hand out one font object per description
// and resolution, resolved once and held for as long as the thread runs:
// font objects are not shared across threads (the animation thread and the
// thumbnail workers draw too), hence one set of fonts per thread.
namespace ResolvedFont {

// The given font, resolved for the device's resolution (the default
// resolution without one). Every property of the font is kept.
QFont of(const QFont &font, const QPaintDevice *device = nullptr);
// A font of this family and point size.
QFont of(const QString &family, int pointSize, const QPaintDevice *device = nullptr);
// Sets the font on the painter, resolved for the painter's device.
void setOn(QPainter *painter, const QFont &font);

} // namespace ResolvedFont
