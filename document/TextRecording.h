#pragma once

#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <memory>

class QPainter;
class QPicture;
class QTextDocument;

// How a text object's rich text is recorded and drawn. The editor, and text
// dropped on the board, record the rendered text as a picture, which a
// lesson keeps beside the HTML; the board draws the text from its HTML,
// laid out as the editor laid it out, and never replays a recording.
namespace TextRecording {

// The extent of the laid-out text, ten pixels past the end of its lines and
// tables: an empty document measures 11 x 11.
QSize tightSize(QTextDocument *document);

// The rendered text recorded as a picture cropped to its tight size.
QPicture *record(QTextDocument *document);

// The document's HTML, within the bounds the reader holds lesson text to: a
// document beyond them (a huge or deeply nested paste, a font of thousands
// of points) is first cut to its plain text, at most as long as those
// bounds allow, so that what is written always opens again.
QString boundedHtml(QTextDocument *document);

// A lesson's HTML laid out in a document that loads no resource, as the
// editor laid it out in an editor frame of `editFrame` (natural width when
// the frame has none) for a recording of `recorded` size. Null when the
// HTML, or what it lays out, is beyond the bounds lesson text is held to.
std::unique_ptr<QTextDocument> layOut(const QString &html, QSize editFrame, QSizeF recorded);

// The HTML laid out as layOut lays it out, whatever it costs: for drawing,
// which pays for a costly text off the board's thread. Null only when the
// HTML, or what it lays out, is beyond the bounds lesson text is held to.
std::unique_ptr<QTextDocument> layOutWhole(const QString &html, QSize editFrame, QSizeF recorded);

// Draws a text laid out in a frame `size` large at the painter's origin,
// within that frame and the part of it the painter's device shows.
void drawInFrame(QPainter *painter, QTextDocument *document, QSizeF size);

// What laying the HTML out as layOut does costs (TextCost), known before
// any of it is paid; -1 when the HTML is beyond the bounds lesson text is
// held to. layOut refuses text that costs more than TextCost::kBudget.
qint64 layoutCost(const QString &html, QSize editFrame, QSizeF recorded);

// Draws laid-out text at the painter's origin within `clip`, as its
// recording shows it: the painter's own clip still applies.
void draw(QPainter *painter, QTextDocument *document, const QRectF &clip);

// The width the editor lays text out at inside an editor frame this wide,
// without and with its vertical scroll bar.
int textWidthInFrame(int frameWidth);
int textWidthInFrameScrolled(int frameWidth);
// The height of the text area inside an editor frame this high.
int textHeightInFrame(int frameHeight);

// The narrowest editor frame the editor can be given.
constexpr int kNarrowestEditFrame = 120;

// Dropped text is laid out this wide; its edit frame is its recording's size.
constexpr int kDroppedTextWidth = 496;

} // namespace TextRecording
