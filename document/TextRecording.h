#pragma once

#include <QSize>
#include <QString>

class QPicture;
class QTextDocument;

// How a text object's drawing is recorded from its rich text: by the editor
// when an edit ends, by text dropped on the board, and by the reader when a
// stored recording is refused and the text is drawn from its HTML instead.
namespace TextRecording {

// The extent of the painted text, ten pixels past its last ink: an empty
// document measures 11 x 11.
QSize tightSize(QTextDocument *document);

// The rendered text recorded as a picture cropped to its tight size.
QPicture *record(QTextDocument *document);

// The document's HTML, within the bounds the reader holds lesson text and
// its recording to: a document beyond them (a huge or deeply nested paste,
// a font of thousands of points) is first cut to its plain text, at most as
// long as those bounds allow, so that what is written always opens again.
QString boundedHtml(QTextDocument *document);

// A lesson's HTML laid out `textWidth` pixels wide (its natural width when
// not positive) in a document that loads no resource, and recorded. Null
// when the HTML, or what it records, is beyond the bounds lesson text is
// held to.
QPicture *recordHtml(const QString &html, int textWidth);

// The width the editor lays text out at inside an editor frame this wide.
int textWidthInFrame(int frameWidth);

} // namespace TextRecording
