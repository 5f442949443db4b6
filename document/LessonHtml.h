#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Rich text from outside the program (a text object of a lesson, a template
// or a single-object file, a paste or drop into the editor, an imported file,
// a link's message) never reaches Qt's HTML import. An HTML parser (libxml2)
// reads it into a small model of what the board's editor writes: paragraphs,
// character runs, lists, tables and pictures held in the text itself. Every
// value is held to what the editor can set, everything else is left out, and
// the text document is built from the model through a text cursor.
namespace LessonHtml {

// Bounds well above what the text editor writes: a page of text is a few
// thousand characters, the editor makes no table and no picture of its own.
constexpr int kMaxLength = 2 * 1024 * 1024;   // characters of HTML source
constexpr int kMaxText = 32768;               // characters of text (a picture counts as one)
constexpr int kMaxDepth = 64;                 // open elements at once
constexpr int kMaxElements = 131072;          // elements the parser reads
constexpr int kMaxAttributes = 64;            // attributes of one element
constexpr int kMaxBlocks = 4096;              // paragraphs
constexpr int kMaxRuns = 1024;                // runs of differently formatted characters
constexpr int kMaxTableCells = 1024;          // table cells after spans, all tables together
constexpr int kMaxTableColumns = 64;          // columns of one table, spans included
// Qt lays a table in a table out twice over: the time doubles with each level.
constexpr int kMaxTableDepth = 4;
constexpr int kMaxPictures = 64;
constexpr int kMaxPictureSide = 2048;         // pixels a picture is shown at, either way
constexpr qint64 kMaxPicturePixels = 4 * 1024 * 1024; // decoded pixels of all pictures of a text
constexpr int kMaxPictureSource = 4 * 1024 * 1024;    // characters of one picture's inline data

// What the editor's controls can set, and the room a paste is given.
constexpr double kMinFontPoints = 1;          // the font bar's size box
constexpr double kMaxFontPoints = 99;
constexpr double kMaxSpacing = 64;            // letter and word spacing, pixels
constexpr double kMaxMargin = 256;            // paragraph margins and first-line indent, pixels
constexpr int kMaxIndent = 8;                 // paragraph and list indent steps
constexpr double kMaxPadding = 64;            // cell padding and spacing, pixels
constexpr double kMaxBorder = 16;             // table border, pixels
constexpr double kMaxWidth = 4096;            // table and cell widths, pixels

// The guards the reader puts on the HTML parser, as the tests hold them to
// the parser itself: whether a guard stopped the parse of `utf8`, whether
// that was an element's attributes, and the most attributes any element of
// what the parser built holds.
struct GuardedParse
{
    bool stopped = false;
    bool stoppedOnAttributes = false;
    int mostAttributes = 0;
};
GuardedParse guardedParse(const QByteArray &utf8);

// True when `html` reads without cutting anything. The reader treats
// anything else as damage.
bool withinBounds(const QString &html);

} // namespace LessonHtml

// Building documents from the model, and the widgets lesson text is edited in.
#include "document/LessonTextBuilder.h"
#include "document/LessonTextWidgets.h"
