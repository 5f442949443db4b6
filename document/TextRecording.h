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
namespace LessonHtml {
struct Model;
}

namespace TextRecording {

// The extent of the laid-out text, ten pixels past the end of its lines and
// tables: an empty document measures 11 x 11.
QSize tightSize(QTextDocument *document);

// The rendered text recorded as a picture cropped to its tight size.
QPicture *record(QTextDocument *document);

// The tallest or widest a text may stand laid out: a page's objects stay
// within the coordinates a lesson reader takes (DocStream::MaxStoredReal),
// with room for Zoom In.
constexpr double kMaxTextExtent = 5.0e5;

// Whether the document, laid out at its own width (kDroppedTextWidth when
// it has none), is within the bounds the reader holds lesson text to: its
// HTML within LessonHtml's, its extent within kMaxTextExtent. What it costs
// to lay out is no bound.
bool withinReaderBounds(QTextDocument *document);

// The document's HTML, within the bounds the reader holds lesson text to,
// so that what is written always opens again. The editor keeps its text
// within them as it is entered; a document beyond them all the same is
// first cut to its plain text, at most as long as those bounds allow, and
// `cut`, when given, says so, for the caller to tell the teacher.
QString boundedHtml(QTextDocument *document, bool *cut = nullptr);

// A lesson's HTML laid out in a document that loads no resource, as the
// editor laid it out in an editor frame of `editFrame` (natural width when
// the frame has none) for a recording of `recorded` size. Null when the
// HTML, or what it lays out, is beyond the bounds lesson text is held to;
// never for what laying it out costs.
std::unique_ptr<QTextDocument> layOut(const QString &html, QSize editFrame, QSizeF recorded);
// The same from the HTML's model, read once and kept (null when the model
// had to be cut to the bounds). A text laid out to be drawn once and thrown
// away keeps its glyphs as laid out, so that drawing does not shape the
// whole text again; one kept for many paints leaves them to Qt, which frees
// them after laying out.
enum class Use { KeptForPaints, DrawnOnce };
std::unique_ptr<QTextDocument> layOut(const LessonHtml::Model &model, QSize editFrame, QSizeF recorded,
                                      Use use = Use::KeptForPaints);

// Draws a text laid out in a frame `size` large at the painter's origin,
// within that frame and the part of it the painter's device shows.
void drawInFrame(QPainter *painter, QTextDocument *document, QSizeF size);

// What laying the HTML out as layOut does costs (TextCost), known before
// any of it is paid, so that a painter can choose where to pay it; -1 when
// the HTML is beyond the bounds lesson text is held to.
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
