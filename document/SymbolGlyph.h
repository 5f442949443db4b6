#pragma once

#include <QString>

// What a symbol cell or a symbol on the page really draws. Lessons and the
// symbol tables name typefaces of the machines they came from (Wingdings,
// Starburst, ...); here the family and text are replaced by an installed font
// that carries the same picture, where a well-known Unicode equivalent exists.
struct SymbolGlyph
{
    QString family;
    QString text;
};

// The drawn family and text for a (family, text) pair. Wingdings, Wingdings 2
// and Webdings codes with a Unicode equivalent become that character in
// Symbola; Euclid Symbol codes become their Symbol-encoding characters in
// DejaVu Sans; Arial and Latha, whose codes are plain text, draw in an
// installed text face; anything else is returned as it is.
SymbolGlyph symbolDrawGlyph(const QString &family, const QString &text);

// True when `family` is an installed font that itself carries every character
// of `text` (no fallback to another font). Needs a running QGuiApplication.
bool symbolGlyphInstalled(const QString &family, const QString &text);

class QFont;

// Rewrites a stored symbol's text and font to what symbolDrawGlyph draws, so a
// lesson made where the table's font exists shows the same picture here.
void symbolUseDrawnGlyph(QString &text, QFont &font);
