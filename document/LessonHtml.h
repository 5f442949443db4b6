#pragma once

#include <QString>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>

// Rich text from outside the program (a text object of a lesson, a template
// or a single-object file, a paste or drop into the editor, an imported file,
// a link's message) reaches Qt's rich text only through this sanitiser. An
// HTML parser (libxml2) builds the tree; what is written back keeps only the
// elements and attributes the board's editor writes, names no resource
// outside the lesson, closes every element it opens and stays within the
// bounds below, so Qt builds exactly the nesting that was counted here.
namespace LessonHtml {

// Bounds well above what the text editor writes: its HTML nests five or six
// elements deep (a pasted table adds three per level), a page of text is a
// few thousand characters.
constexpr int kMaxLength = 2 * 1024 * 1024;   // characters of HTML source
constexpr int kMaxText = 32768;               // characters of text between the tags
constexpr int kMaxDepth = 64;                 // open elements at once
constexpr int kMaxElements = 131072;          // elements in all
constexpr int kMaxTableCells = 8192;          // td and th elements
// Qt lays a table in a table out twice over: the time doubles with each
// level. The editor makes no table; pasted pages nest two or three.
constexpr int kMaxTableDepth = 6;

struct Clean
{
    QString html;
    // False when something had to be cut to stay within the bounds (text,
    // elements or nesting left out); what was only not allowed (a script, a
    // picture's address) is dropped without counting as cut.
    bool complete = true;
};

// The sanitised form of `html`; what is over a bound is cut.
Clean sanitise(const QString &html);

// True when `html` sanitises without cutting anything. The reader treats
// anything else as damage.
bool withinBounds(const QString &html);

// What to do with HTML beyond the bounds: a reader refuses it as damage, a
// paste or import keeps what fits.
enum class Overflow { Refuse, Cut };

// The one way lesson HTML enters a text document: sanitised first. With
// Refuse, HTML beyond the bounds leaves the document empty and gives false.
bool setHtml(QTextDocument *document, const QString &html, Overflow overflow);

// Lesson HTML as a fragment to insert at a cursor (a paste), cut to the bounds.
QTextDocumentFragment fragment(const QString &html);

} // namespace LessonHtml

// A text document that loads no resource: an image, a style sheet or a
// background named by the HTML shows as nothing, whatever its address. The
// sanitiser already leaves no such name; this holds if one slips through.
class LessonTextDocument : public QTextDocument
{
    Q_OBJECT
public:
    explicit LessonTextDocument(QObject *parent = nullptr);

protected:
    QVariant loadResource(int type, const QUrl &name) override;
};

// A rich-text box for lesson text: its document loads no resource, and
// whatever is pasted or dropped into it passes the sanitiser first.
class LessonTextEdit : public QTextEdit
{
    Q_OBJECT
public:
    explicit LessonTextEdit(QWidget *parent = nullptr);

protected:
    void insertFromMimeData(const QMimeData *source) override;
};
