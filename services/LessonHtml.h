#pragma once

#include <QString>
#include <QTextDocument>

// Rich text that comes from a lesson (a text object, a pasted or imported
// text) is shown and edited through these: it never reaches a file, a
// device or the network, and text nested or sized far beyond anything the
// board's own editor writes is refused before Qt lays it out.
namespace LessonHtml {

// Bounds well above what the text editor writes: its HTML nests five or six
// elements deep (a pasted table adds three per level), a page of text is a
// few thousand characters.
constexpr int kMaxLength = 2 * 1024 * 1024;   // characters of HTML source
constexpr int kMaxText = 32768;               // characters of text between the tags
constexpr int kMaxDepth = 64;                 // open elements at once
constexpr int kMaxElements = 131072;          // start tags in all
constexpr int kMaxTableCells = 8192;          // td and th start tags

// True when `html` stays within every bound above. Plain text (no markup)
// is measured by its length alone.
bool withinBounds(const QString &html);

} // namespace LessonHtml

// A text document that loads no resource: an image, a style sheet or a
// background named by the HTML shows as nothing, whatever its address.
class LessonTextDocument : public QTextDocument
{
    Q_OBJECT
public:
    explicit LessonTextDocument(QObject *parent = nullptr);

protected:
    QVariant loadResource(int type, const QUrl &name) override;
};
