#include "services/LessonHtml.h"

#include <QImage>
#include <QUrl>
#include <QVariant>

namespace LessonHtml {

namespace {

bool isVoid(const QString &name)
{
    static const char *const names[] = {"br", "img", "hr", "meta", "input", "col", "area", "base",
                                        "link", "param", "source", "wbr", "embed", "track", "keygen"};
    for (const char *n : names) {
        if (name == QLatin1String(n))
            return true;
    }
    return false;
}

bool isInline(const QString &name)
{
    static const char *const names[] = {"span", "b", "i", "u", "s", "a", "font", "strong", "em", "sub",
                                        "sup", "small", "big", "code", "tt", "strike", "nobr", "label"};
    for (const char *n : names) {
        if (name == QLatin1String(n))
            return true;
    }
    return false;
}

// HTML lets some elements end where the next of their kind starts (a
// paragraph, a list item, a table cell or row); counting those as nested
// would refuse ordinary pasted pages. Only what such a start really ends is
// taken off: the ended elements and inline ones left open inside them.
void closeImplied(QList<QString> &open, const QString &name)
{
    QStringList ends;
    if (name == QLatin1String("p"))
        ends = {QStringLiteral("p")};
    else if (name == QLatin1String("li"))
        ends = {QStringLiteral("li"), QStringLiteral("p")};
    else if (name == QLatin1String("dt") || name == QLatin1String("dd"))
        ends = {QStringLiteral("dt"), QStringLiteral("dd"), QStringLiteral("p")};
    else if (name == QLatin1String("td") || name == QLatin1String("th"))
        ends = {QStringLiteral("td"), QStringLiteral("th"), QStringLiteral("p")};
    else if (name == QLatin1String("tr"))
        ends = {QStringLiteral("tr"), QStringLiteral("td"), QStringLiteral("th"), QStringLiteral("p")};
    else if (name == QLatin1String("option"))
        ends = {QStringLiteral("option")};
    else
        return;
    qsizetype cut = -1;
    for (qsizetype i = open.size() - 1; i >= 0; --i) {
        if (ends.contains(open.at(i)))
            cut = i;
        else if (!isInline(open.at(i)))
            break;
    }
    if (cut >= 0)
        open.resize(cut);
}

} // namespace

bool withinBounds(const QString &html)
{
    if (html.size() > kMaxLength)
        return false;
    const qsizetype n = html.size();
    QList<QString> open;
    qsizetype text = 0;
    qsizetype elements = 0;
    qsizetype cells = 0;
    qsizetype i = 0;
    while (i < n) {
        const QChar c = html.at(i);
        if (c != QLatin1Char('<')) {
            // An entity is one character of text.
            if (c == QLatin1Char('&')) {
                qsizetype j = i + 1;
                while (j < n && j - i < 12 && html.at(j) != QLatin1Char(';') && html.at(j) != QLatin1Char('<'))
                    ++j;
                i = (j < n && html.at(j) == QLatin1Char(';')) ? j + 1 : i + 1;
            } else {
                ++i;
            }
            if (++text > kMaxText)
                return false;
            continue;
        }
        // A comment, a declaration or a processing instruction.
        if (html.mid(i, 4) == QLatin1String("<!--")) {
            const qsizetype end = html.indexOf(QLatin1String("-->"), i + 4);
            i = end < 0 ? n : end + 3;
            continue;
        }
        if (i + 1 < n && (html.at(i + 1) == QLatin1Char('!') || html.at(i + 1) == QLatin1Char('?'))) {
            const qsizetype end = html.indexOf(QLatin1Char('>'), i + 2);
            i = end < 0 ? n : end + 1;
            continue;
        }
        const bool closing = i + 1 < n && html.at(i + 1) == QLatin1Char('/');
        qsizetype j = i + (closing ? 2 : 1);
        const qsizetype nameStart = j;
        while (j < n && (html.at(j).isLetterOrNumber() || html.at(j) == QLatin1Char('-')))
            ++j;
        if (j == nameStart) {
            // A lone "<" is text.
            ++i;
            if (++text > kMaxText)
                return false;
            continue;
        }
        const QString name = html.mid(nameStart, j - nameStart).toLower();
        // The end of the tag, past quoted attribute values.
        QChar quote;
        while (j < n) {
            const QChar d = html.at(j);
            if (!quote.isNull()) {
                if (d == quote)
                    quote = QChar();
            } else if (d == QLatin1Char('"') || d == QLatin1Char('\'')) {
                quote = d;
            } else if (d == QLatin1Char('>')) {
                break;
            }
            ++j;
        }
        const bool selfClosed = j > 0 && j < n && html.at(j - 1) == QLatin1Char('/');
        i = j < n ? j + 1 : n;
        if (closing) {
            for (qsizetype k = open.size() - 1; k >= 0; --k) {
                if (open.at(k) == name) {
                    open.resize(k);
                    break;
                }
            }
            continue;
        }
        if (++elements > kMaxElements)
            return false;
        if ((name == QLatin1String("td") || name == QLatin1String("th")) && ++cells > kMaxTableCells)
            return false;
        if (name == QLatin1String("style") || name == QLatin1String("script") || name == QLatin1String("title")) {
            // Their content is not text of the page.
            const qsizetype end = html.indexOf(QLatin1String("</") + name, i, Qt::CaseInsensitive);
            i = end < 0 ? n : end;
            continue;
        }
        if (selfClosed || isVoid(name))
            continue;
        closeImplied(open, name);
        open.append(name);
        if (open.size() > kMaxDepth)
            return false;
    }
    return true;
}

} // namespace LessonHtml

LessonTextDocument::LessonTextDocument(QObject *parent) : QTextDocument(parent) {}

QVariant LessonTextDocument::loadResource(int type, const QUrl &)
{
    // A lesson carries no resources of its own for its text; anything named
    // by address (a file, a device, a pipe, a web page, even inline data)
    // shows as nothing. An image must still be answered with one: given
    // none, the library opens the named file itself.
    if (type == QTextDocument::ImageResource) {
        static const QImage nothing = [] {
            QImage image(1, 1, QImage::Format_ARGB32);
            image.fill(Qt::transparent);
            return image;
        }();
        return nothing;
    }
    return QVariant();
}
