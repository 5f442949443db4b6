#pragma once

#include <QChar>
#include <QFont>

class QString;

// Laying out a text of a script that must be shaped (Syriac, the Indic
// scripts, Khmer, N'Ko) in a font that cannot shape it makes the font
// library open every installed face in search of one that can, once per font
// and script. When no installed face can shape the script the search finds
// nothing and the text is drawn as boxes. A font that does not merge faces
// skips that search and draws such a text as the very same boxes, so these
// functions hand out such a font where that is known beforehand.
namespace FontSearch {

// Whether no installed face can shape the script, as the font library asks
// it (OpenType layout tables naming the script, or Apple's morphing tables),
// and no installed family claims its writing system. False for the scripts
// the library lays out without such tables. Found once per process.
bool noFaceShapes(QChar::Script script);

// The font to lay `text` out with: `font` itself, or, when every character
// of the text is of one such script or of none in particular (digits,
// spaces, marks) and it holds no line break, a copy that does not merge
// faces, which lays the text out the same without the search. The copy is
// only for laying out that text: its own metrics are the boxes', not the
// font's.
QFont layoutFont(const QFont &font, const QString &text);

} // namespace FontSearch
