#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <limits>

class QFont;
class QTextDocument;

// What laying out and painting a text from outside costs, estimated from the
// characters it holds before any of it is paid.
//
// The text engine lays a paragraph out in items, one for each stretch of one
// direction and one script (and one format), and places every line by
// walking the items of its paragraph: a paragraph costs by its items times
// its lines (a change of format splits an item too, but costs no more).
// A word with no place to break is measured from its start each
// time a line has to cut it: it costs by its length times the lines it
// fills. Everything else costs by its characters. Marks have no advance, so
// marks on one letter all land on one spot, each painted at full size: the
// marks one letter carries are held to the 30 of Unicode's stream-safe
// format, and painting is bounded by the glyphs it may put down.
namespace TextCost {

// Marks (combining, enclosing, joiners, variation selectors) one base
// character may carry.
constexpr int kMaxMarks = 30;

// Whether the code point extends the character before it rather than
// standing on its own.
bool extends(char32_t c);

// Whether the direction class is an embedding, override or isolate mark
// (or their end), each of which starts or ends a run of its own.
bool isExplicitDirection(QChar::Direction d);

// The font's size in pixels: its pixel size, or its point size on the
// board's 96 dots an inch.
double pixelsOf(const QFont &font);

// The text with the marks past kMaxMarks on any one character left out.
QString streamSafe(const QString &text);
// The same for a text that follows another: `marks` holds the marks the
// character before it carries, and is left holding those of its last.
QString streamSafe(const QString &text, int *marks);
// Whether no character carries more than kMaxMarks marks.
bool isStreamSafe(QStringView text);

// What one text may cost to lay out, in nanoseconds of the build machine's
// processor: a quarter of a second.
constexpr qint64 kBudget = 250'000'000;

// What the texts of one page may cost together: about a second. A page
// holding many texts, each within kBudget, would take seconds to show.
constexpr qint64 kPageBudget = 4 * kBudget;

// The cost of laying out text, paragraph by paragraph, run by run, on lines
// `lineWidth` pixels wide (no wrapping when 0 or less).
class Estimate
{
public:
    explicit Estimate(double lineWidth = 0);

    // Ends the paragraph being counted; the next run starts a new one.
    void endParagraph();
    // A run of characters in one format, of this pixel size. A line or
    // paragraph separator in it ends a line (a paragraph for U+2029 and
    // line feeds).
    void add(QStringView text, double pixelSize);
    // A picture or other object of this width, one character of the line.
    void addObject(double width);

    // The cost so far, paragraphs ended or not.
    qint64 cost() const;
    bool affordable() const { return cost() <= kBudget; }

private:
    struct Paragraph
    {
        qint64 chars = 0;
        qint64 items = 0;      // changes of direction or script: the items past the first
        qint64 standing = 0;   // characters with an advance: a line holds one at least
        double advance = 0;    // the paragraph's width laid on one line, estimated
        qint64 breaks = 0;     // forced line ends
        qint64 wordCost = 0;   // the unbreakable words' cost, ended words only
        qint64 word = 0;       // characters of the word being read
        double wordAdvance = 0;
        int direction = 0;     // the last strong direction: 0 none, 1 left to right, 2 right to left
        int script = -1;       // the last script of its own
    };

    double m_width;
    qint64 m_done = 0;
    Paragraph m_p;

    qint64 wordCost(qint64 chars, double advance) const;
    void endWord();
    qint64 paragraphCost() const;
};

// The pixel size of the largest font the editor sets (99 points): text
// whose size is not known yet is cut as if shown at it.
constexpr double kLargestPixels = 99 * 96.0 / 72.0;

// The cost of a plain text in one font of this pixel size, on lines this wide.
qint64 plainCost(QStringView text, double pixelSize, double lineWidth = 0);
// Whether it is within the budget.
bool affordable(QStringView text, double pixelSize, double lineWidth = 0);
// The longest start of `text` that is within the budget.
QString affordablePart(const QString &text, double pixelSize, double lineWidth = 0);

// The cost of a built document laid out on lines `lineWidth` pixels wide (no
// wrapping when 0 or less), paragraph by paragraph, each in its own formats'
// sizes; a table's paragraphs on lines as wide as its columns share.
qint64 documentCost(const QTextDocument *document, double lineWidth);

// A short text shown on one line (a label, a name, a chart's title) as it
// is shown: its marks held to the bound, and cut to kMaxLabel characters.
constexpr qsizetype kMaxLabel = 1024;
QString label(const QString &text);

// What a text holds that bounds what drawing it may cost, counted in one
// pass over its characters, without building or laying anything out.
struct Contents
{
    qint64 letters = 0;        // characters that stand on their own
    qint64 marks = 0;          // characters that extend the one before
    qint64 slow = 0;           // tabs, characters of scripts shaped with more work, changes of direction
    qint64 objects = 0;        // pictures
    qint64 objectSource = 0;   // characters of the tags that name them, their inline data included
    double largestPixels = 0;  // the largest font size the text names, in pixels (0: none)
    bool whole = true;         // false when counting stopped at the most asked for
};
// A number read as QStringView::toDouble reads it; quick for plain decimals
// (digits and a point), which styles are full of.
double readNumber(QStringView text, bool *ok);

// Of plain text.
Contents plainContents(QStringView text);
// Of lesson HTML: the characters between its tags, and the sizes and
// pictures its tags name; counting stops once `most` characters are
// counted (what holds more is known to be large).
Contents htmlContents(QStringView html, qint64 most = std::numeric_limits<qint64>::max());

// Glyphs one text drawn into a rectangle (a table cell, a decorative run, a
// label) may put down: enough for every character a 1920 x 1080 board
// shows at the smallest size, few enough that painting them at the largest
// takes a fraction of a second.
qint64 glyphsToPaint(double devicePixelSize);

} // namespace TextCost
