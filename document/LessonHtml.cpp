#include "document/LessonHtml.h"

#include <QImage>
#include <QLibrary>
#include <QMimeData>
#include <QRegularExpression>
#include <QUrl>
#include <QVariant>

#include <libxml/HTMLparser.h>
#include <libxml/SAX2.h>
#include <libxml/tree.h>

#include <cstring>
#include <vector>

namespace LessonHtml {

namespace {

// The parser's own stack of open elements is searched on every end tag; it
// is stopped well past the depth the output keeps, so that a stream of stray
// end tags cannot make parsing quadratic.
constexpr int kParseDepth = 4 * kMaxDepth;

constexpr const char *kSecondStyle = "x-qt-block-style";

bool oneOf(const char *name, std::initializer_list<const char *> names)
{
    for (const char *n : names) {
        if (std::strcmp(name, n) == 0)
            return true;
    }
    return false;
}

// Elements written as they come (the editor's and a message's markup).
bool isKept(const char *name)
{
    return oneOf(name, {"html", "head", "body", "p", "div", "span", "br", "hr", "a", "b", "i", "u", "s",
                        "strike", "strong", "em", "small", "big", "sub", "sup", "tt", "code", "kbd", "samp",
                        "var", "cite", "dfn", "font", "ul", "ol", "li", "dl", "dt", "dd", "table", "thead",
                        "tbody", "tfoot", "tr", "td", "th", "caption", "img", "pre", "blockquote", "h1", "h2",
                        "h3", "h4", "h5", "h6", "center", "nobr", "address", "meta", "style"});
}

// Elements whose content is no text of the page: left out whole.
bool isDroppedWhole(const char *name)
{
    return oneOf(name, {"script", "title", "noscript", "template", "iframe", "frame", "frameset", "object",
                        "embed", "applet", "svg", "math", "link", "base", "input", "area", "audio", "video",
                        "source", "track", "canvas", "param", "wbr", "keygen", "col", "colgroup", "xml"});
}

// Qt's parser gives these no children.
bool isVoid(const char *name)
{
    return oneOf(name, {"br", "hr", "img", "meta"});
}

// Elements that end the search for an enclosing paragraph, as Qt's parser
// looks for one (a table does not: Qt looks past it).
bool isBlock(const char *name)
{
    return oneOf(name, {"html", "body", "div", "li", "td", "th", "tr", "thead", "tbody", "tfoot", "ul",
                        "ol", "dl", "dt", "dd", "blockquote", "h1", "h2", "h3", "h4", "h5", "h6", "pre",
                        "center", "caption", "address"});
}

// Where Qt's parser accepts an element only under certain parents (and
// moves it, or makes up a table around it, elsewhere), it is written only
// there; anywhere else its content is written without it.
bool fitsUnder(const char *name, const char *parent, const std::vector<const char *> &open)
{
    if (oneOf(name, {"td", "th"}))
        return std::strcmp(parent, "tr") == 0;
    if (std::strcmp(name, "tr") == 0)
        return oneOf(parent, {"table", "thead", "tbody", "tfoot"});
    if (oneOf(name, {"thead", "tbody", "tfoot", "caption"}))
        return std::strcmp(parent, "table") == 0;
    if (std::strcmp(name, "dt") == 0)
        return std::strcmp(parent, "dl") == 0;
    if (std::strcmp(name, "dd") == 0)
        return oneOf(parent, {"dl", "dt"});
    if (std::strcmp(name, "html") == 0)
        return parent[0] == '\0';
    if (oneOf(name, {"head", "body"}))
        return std::strcmp(parent, "html") == 0;
    if (oneOf(name, {"meta", "style"}))
        return std::strcmp(parent, "head") == 0;
    if (parent[0] == '\0' || std::strcmp(parent, "html") == 0 || std::strcmp(parent, "head") == 0)
        return false;
    if (std::strcmp(name, "li") == 0 && std::strcmp(parent, "li") == 0)
        return false;
    if (std::strcmp(name, "p") == 0) {
        // A paragraph inside a paragraph is closed and reopened by Qt.
        for (auto it = open.rbegin(); it != open.rend(); ++it) {
            if (std::strcmp(*it, "p") == 0)
                return false;
            if (isBlock(*it))
                break;
        }
    }
    return true;
}

bool isTableBody(const char *name)
{
    return oneOf(name, {"table", "thead", "tbody", "tfoot", "tr"});
}

QString fromXml(const xmlChar *s)
{
    return s ? QString::fromUtf8(reinterpret_cast<const char *>(s)) : QString();
}

void escapeInto(QString &out, QStringView text, bool attribute)
{
    out.reserve(out.size() + text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"':
            if (attribute)
                out += QLatin1String("&quot;");
            else
                out += c;
            break;
        default:
            out += c;
        }
    }
}

// Every number in a value (not inside quotes, not a colour's hex digits)
// lies within `limit`.
bool numbersWithin(const QString &value, double limit)
{
    const qsizetype n = value.size();
    QChar quote;
    for (qsizetype i = 0; i < n;) {
        const QChar c = value.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            ++i;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            ++i;
            continue;
        }
        if (c == QLatin1Char('#') || c.isLetter()) {
            while (i < n && (value.at(i).isLetterOrNumber() || value.at(i) == QLatin1Char('#')
                             || value.at(i) == QLatin1Char('-') || value.at(i) == QLatin1Char('_')))
                ++i;
            continue;
        }
        if (c.isDigit() || c == QLatin1Char('.')) {
            qsizetype j = i;
            while (j < n && (value.at(j).isDigit() || value.at(j) == QLatin1Char('.')))
                ++j;
            bool ok = false;
            const double v = value.mid(i, j - i).toDouble(&ok);
            if (!ok || v > limit || j - i > 16)
                return false;
            i = j;
            continue;
        }
        ++i;
    }
    return true;
}

// The style properties Qt's writer uses, each with the largest number its
// value may hold.
double propertyLimit(const QString &name)
{
    static const char *const lengths[] = {
        "margin", "margin-top", "margin-bottom", "margin-left", "margin-right", "text-indent", "line-height",
        "letter-spacing", "word-spacing", "padding", "padding-top", "padding-bottom", "padding-left",
        "padding-right", "border", "border-top", "border-right", "border-bottom", "border-left", "border-width",
        "border-top-width", "border-right-width", "border-bottom-width", "border-left-width", "width", "height",
        "color", "background-color", "background", "border-color", "border-top-color", "border-right-color",
        "border-bottom-color", "border-left-color", "text-decoration-color"};
    static const char *const words[] = {
        "font-family", "font-weight", "font-style", "text-decoration", "vertical-align", "font-variant",
        "text-transform", "-qt-paragraph-type", "-qt-list-number-prefix", "-qt-list-number-suffix",
        "list-style-type", "list-style", "white-space", "text-align", "page-break-before", "page-break-after",
        "float", "border-style", "border-top-style", "border-right-style", "border-bottom-style",
        "border-left-style", "border-collapse", "-qt-table-type", "-qt-line-height-type", "-qt-user-state",
        "font-kerning", "direction", "-qt-underline-style", "font-stretch"};
    if (name == QLatin1String("font-size"))
        return 400;
    if (name == QLatin1String("-qt-block-indent") || name == QLatin1String("-qt-list-indent"))
        return 100;
    for (const char *w : lengths) {
        if (name == QLatin1String(w))
            return 4096;
    }
    for (const char *w : words) {
        if (name == QLatin1String(w))
            return 1000;
    }
    return -1;
}

// A style attribute with only the declarations Qt's writer uses, each with
// a plain value: no address, no escape, no nested block.
QString cleanStyle(const QString &style)
{
    QString out;
    const qsizetype n = style.size();
    qsizetype start = 0;
    QChar quote;
    for (qsizetype i = 0; i <= n; ++i) {
        const QChar c = i < n ? style.at(i) : QLatin1Char(';');
        if (!quote.isNull()) {
            if (c == quote || i == n)
                quote = QChar();
            if (i < n)
                continue;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            continue;
        }
        if (c != QLatin1Char(';'))
            continue;
        const QString declaration = style.mid(start, i - start);
        start = i + 1;
        const qsizetype colon = declaration.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        const QString name = declaration.left(colon).trimmed().toLower();
        const QString value = declaration.mid(colon + 1).trimmed();
        const double limit = propertyLimit(name);
        if (limit < 0 || value.isEmpty() || value.size() > 512)
            continue;
        const QString lower = value.toLower();
        if (lower.contains(QLatin1String("url")) || lower.contains(QLatin1String("expression"))
            || lower.contains(QLatin1String("image")))
            continue;
        bool plain = true;
        int quotes = 0;
        for (QChar v : value) {
            if (v == QLatin1Char('\\') || v == QLatin1Char('{') || v == QLatin1Char('}') || v == QLatin1Char('@')
                || v == QLatin1Char('<') || v == QLatin1Char('>') || v == QLatin1Char('/') || v.unicode() < 0x20)
                plain = false;
            if (v == QLatin1Char('\'') || v == QLatin1Char('"'))
                ++quotes;
        }
        if (!plain || quotes % 2 || !numbersWithin(value, limit))
            continue;
        out += QLatin1Char(' ') + name + QLatin1Char(':') + value + QLatin1Char(';');
    }
    return out;
}

bool isNumber(const QString &value, double limit, bool percent)
{
    QString v = value.trimmed();
    if (percent && v.endsWith(QLatin1Char('%')))
        v.chop(1);
    if (v.isEmpty() || v.size() > 12)
        return false;
    for (QChar c : v) {
        if (!c.isDigit() && c != QLatin1Char('.'))
            return false;
    }
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok && d <= limit;
}

bool isColour(const QString &value)
{
    const QString v = value.trimmed();
    if (v.isEmpty() || v.size() > 32)
        return false;
    const bool hex = v.startsWith(QLatin1Char('#'));
    for (qsizetype i = hex ? 1 : 0; i < v.size(); ++i) {
        const QChar c = v.at(i);
        if (hex ? !(c.isDigit() || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')))
                : !(c.isLetter() && c.unicode() < 0x80))
            return false;
    }
    return !hex || (v.size() >= 4 && v.size() <= 9);
}

// The attribute as it may be written, or a null string when it is left out.
QString cleanAttribute(const char *element, const QString &name, const QString &value)
{
    auto in = [&](std::initializer_list<const char *> names) { return oneOf(element, names); };
    const QString v = value.trimmed().toLower();
    if (name == QLatin1String("align")) {
        return (v == QLatin1String("left") || v == QLatin1String("right") || v == QLatin1String("center")
                || v == QLatin1String("justify") || v == QLatin1String("middle"))
            ? v : QString();
    }
    if (name == QLatin1String("dir"))
        return (v == QLatin1String("ltr") || v == QLatin1String("rtl")) ? v : QString();
    if (name == QLatin1String("title"))
        return value.size() <= 1024 ? value : QString();
    if (name == QLatin1String("valign") && in({"tr", "td", "th", "table"})) {
        return (v == QLatin1String("top") || v == QLatin1String("middle") || v == QLatin1String("bottom")
                || v == QLatin1String("baseline"))
            ? v : QString();
    }
    if ((name == QLatin1String("bgcolor") && in({"body", "table", "tr", "td", "th"}))
        || (name == QLatin1String("color") && in({"font"})))
        return isColour(value) ? value.trimmed() : QString();
    if (std::strcmp(element, "a") == 0) {
        // An address is not loaded by the document; opening it is for the
        // link opener, which checks it there.
        if (name == QLatin1String("href"))
            return value.size() <= 4096 ? value : QString();
        if (name == QLatin1String("name"))
            return value.size() <= 256 ? value : QString();
    }
    if (std::strcmp(element, "font") == 0) {
        if (name == QLatin1String("face"))
            return value.size() <= 256 && !value.contains(QLatin1Char('\\')) ? value : QString();
        if (name == QLatin1String("size")) {
            QString n = v;
            if (n.startsWith(QLatin1Char('+')) || n.startsWith(QLatin1Char('-')))
                n.remove(0, 1);
            return n.size() == 1 && n.at(0) >= QLatin1Char('0') && n.at(0) <= QLatin1Char('7') ? v : QString();
        }
    }
    if ((name == QLatin1String("width") && in({"table", "td", "th", "img", "hr"}))
        || (name == QLatin1String("height") && in({"table", "td", "th", "img"})))
        return isNumber(value, 4096, true) ? v : QString();
    if ((name == QLatin1String("border") || name == QLatin1String("cellspacing")
         || name == QLatin1String("cellpadding")) && in({"table"}))
        return isNumber(value, 256, false) ? v : QString();
    if ((name == QLatin1String("colspan") || name == QLatin1String("rowspan")) && in({"td", "th"}))
        return isNumber(value, 256, false) ? v : QString();
    if (name == QLatin1String("nowrap") && in({"td", "th"}))
        return QStringLiteral("nowrap");
    if (name == QLatin1String("type") && in({"ol", "ul"})) {
        const QString t = value.trimmed();
        static const char *const types[] = {"1", "a", "A", "i", "I", "disc", "circle", "square"};
        for (const char *k : types) {
            if (t == QLatin1String(k))
                return t;
        }
        return QString();
    }
    if (name == QLatin1String("start") && in({"ol"}))
        return isNumber(value, 100000, false) ? v : QString();
    if (name == QLatin1String("class") && in({"li"}))
        return (v == QLatin1String("checked") || v == QLatin1String("unchecked")) ? v : QString();
    // A picture keeps its size but not its address: the lesson holds no
    // picture for its text, so any address names something outside it.
    return QString();
}

// The rules Qt's writer puts in the head, each as it writes it. A style
// element made of these is written again in that form; any other is left out.
const char *const kStyleRules[] = {
    "p, li { white-space: pre-wrap; }",
    "hr { height: 1px; border-width: 0; }",
    "li.unchecked::marker { content: \"\\2610\"; }",
    "li.checked::marker { content: \"\\2612\"; }",
};

QString cleanStyleSheet(const QString &sheet)
{
    QString out;
    const QStringList rules = sheet.split(QLatin1Char('}'));
    for (qsizetype i = 0; i < rules.size(); ++i) {
        QString rule = rules.at(i).simplified();
        if (rule.isEmpty() && i == rules.size() - 1)
            break;
        rule += QLatin1String(" }");
        bool known = false;
        for (const char *k : kStyleRules) {
            if (rule == QLatin1String(k)) {
                out += QLatin1Char('\n') + rule;
                known = true;
            }
        }
        if (!known)
            return QString();
    }
    return out.isEmpty() ? QString() : out + QLatin1Char('\n');
}

struct ParseState
{
    int elements = 0;
    bool stopped = false;
};

// libxml2 is loaded the first time lesson text is read: a board that never
// meets any would otherwise carry the library in its memory from the start.
// Only the functions below are called; the library is never linked, so a
// direct call elsewhere fails to build rather than loading it early.
struct Xml
{
    decltype(&::htmlNewParserCtxt) newParserCtxt = nullptr;
    decltype(&::htmlCtxtReadMemory) ctxtReadMemory = nullptr;
    decltype(&::htmlFreeParserCtxt) freeParserCtxt = nullptr;
    decltype(&::xmlFreeDoc) freeDoc = nullptr;
    decltype(&::xmlSAX2StartElement) saxStartElement = nullptr;
    decltype(&::xmlStopParser) stopParser = nullptr;
    decltype(&::xmlNodeListGetString) nodeListGetString = nullptr;
    decltype(&::xmlGetProp) getProp = nullptr;
    decltype(&::xmlNodeGetContent) nodeGetContent = nullptr;
    // The library's deallocator is a variable it may change at start-up.
    xmlFreeFunc *freeFunc = nullptr;

    bool ready() const { return freeFunc != nullptr; }
    void release(void *p) const { (*freeFunc)(p); }
};

template <typename F>
bool resolve(QLibrary &library, const char *name, F &to)
{
    to = reinterpret_cast<F>(library.resolve(name));
    return to != nullptr;
}

const Xml &xml()
{
    static const Xml loaded = [] {
        Xml x;
        QLibrary library(QStringLiteral("xml2"), 2);
        const bool all = library.load()
            && resolve(library, "htmlNewParserCtxt", x.newParserCtxt)
            && resolve(library, "htmlCtxtReadMemory", x.ctxtReadMemory)
            && resolve(library, "htmlFreeParserCtxt", x.freeParserCtxt)
            && resolve(library, "xmlFreeDoc", x.freeDoc)
            && resolve(library, "xmlSAX2StartElement", x.saxStartElement)
            && resolve(library, "xmlStopParser", x.stopParser)
            && resolve(library, "xmlNodeListGetString", x.nodeListGetString)
            && resolve(library, "xmlGetProp", x.getProp)
            && resolve(library, "xmlNodeGetContent", x.nodeGetContent)
            && resolve(library, "xmlFree", x.freeFunc);
        if (!all) {
            qWarning("Lesson text cannot be read: %s", qPrintable(library.errorString()));
            return Xml();
        }
        return x;
    }();
    return loaded;
}

thread_local ParseState *parseState = nullptr;

void countedStart(void *context, const xmlChar *name, const xmlChar **attributes)
{
    auto *ctxt = static_cast<htmlParserCtxtPtr>(context);
    xml().saxStartElement(context, name, attributes);
    if (parseState && (ctxt->nameNr > kParseDepth || ++parseState->elements > kMaxElements)) {
        parseState->stopped = true;
        xml().stopParser(ctxt);
    }
}

class Writer
{
public:
    QString out;
    bool complete = true;

    void write(xmlNodePtr root)
    {
        struct Entry
        {
            xmlNodePtr next;
            const char *name; // written element this entry closes, or null
        };
        std::vector<Entry> stack;
        stack.push_back({root, nullptr});
        while (!stack.empty()) {
            xmlNodePtr node = stack.back().next;
            if (!node || m_full) {
                if (const char *name = stack.back().name) {
                    out += QLatin1String("</") + QLatin1String(name) + QLatin1Char('>');
                    m_open.pop_back();
                    if (std::strcmp(name, "table") == 0)
                        --m_tables;
                }
                stack.pop_back();
                continue;
            }
            stack.back().next = node->next;
            if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
                text(fromXml(node->content));
                continue;
            }
            if (node->type != XML_ELEMENT_NODE || !node->name)
                continue;
            const char *name = reinterpret_cast<const char *>(node->name);
            if (isDroppedWhole(name))
                continue;
            const char *parent = m_open.empty() ? "" : m_open.back();
            if (std::strcmp(name, "style") == 0 || std::strcmp(name, "meta") == 0) {
                if (fitsUnder(name, parent, m_open))
                    headElement(node, name);
                continue;
            }
            if (!isKept(name) || !fitsUnder(name, parent, m_open) || !roomFor(name)) {
                // Its content is written without it.
                stack.push_back({node->children, nullptr});
                continue;
            }
            const char *kept = keptName(name);
            out += QLatin1Char('<') + QLatin1String(kept);
            attributes(node, kept);
            ++m_elements;
            if (oneOf(kept, {"td", "th"}))
                ++m_cells;
            if (isVoid(kept)) {
                out += QLatin1String(" />");
                stack.push_back({node->children, nullptr});
                continue;
            }
            out += QLatin1Char('>');
            m_open.push_back(kept);
            if (std::strcmp(kept, "table") == 0)
                ++m_tables;
            stack.push_back({node->children, kept});
        }
    }

private:
    std::vector<const char *> m_open;
    int m_text = 0;
    int m_elements = 0;
    int m_cells = 0;
    int m_tables = 0; // open at once
    bool m_full = false;

    // The name as a string that outlives the parsed tree.
    static const char *keptName(const char *name)
    {
        static const char *const names[] = {
            "html", "head", "body", "p", "div", "span", "br", "hr", "a", "b", "i", "u", "s", "strike", "strong",
            "em", "small", "big", "sub", "sup", "tt", "code", "kbd", "samp", "var", "cite", "dfn", "font", "ul",
            "ol", "li", "dl", "dt", "dd", "table", "thead", "tbody", "tfoot", "tr", "td", "th", "caption", "img",
            "pre", "blockquote", "h1", "h2", "h3", "h4", "h5", "h6", "center", "nobr", "address", "meta", "style"};
        for (const char *n : names) {
            if (std::strcmp(n, name) == 0)
                return n;
        }
        return "span";
    }

    bool roomFor(const char *name)
    {
        if (int(m_open.size()) >= kMaxDepth || m_elements >= kMaxElements
            || (oneOf(name, {"td", "th"}) && m_cells >= kMaxTableCells)
            || (std::strcmp(name, "table") == 0 && m_tables >= kMaxTableDepth)) {
            complete = false;
            return false;
        }
        return true;
    }

    void text(const QString &t)
    {
        if (t.isEmpty())
            return;
        // Between the rows and cells of a table Qt keeps no text; white
        // space there only separates the tags.
        if (!m_open.empty() && isTableBody(m_open.back()) && t.trimmed().isEmpty())
            return;
        if (!m_open.empty() && std::strcmp(m_open.back(), "head") == 0)
            return;
        const int room = kMaxText - m_text;
        if (t.size() > room) {
            escapeInto(out, QStringView(t).left(room), false);
            m_text = kMaxText;
            complete = false;
            m_full = true;
            return;
        }
        m_text += int(t.size());
        escapeInto(out, t, false);
    }

    void attributes(xmlNodePtr node, const char *element)
    {
        QString style;
        for (xmlAttrPtr a = node->properties; a; a = a->next) {
            if (!a->name)
                continue;
            QString name = fromXml(a->name).toLower();
            xmlChar *raw = xml().nodeListGetString(node->doc, a->children, 1);
            const QString value = fromXml(raw);
            xml().release(raw);
            if (name == QLatin1String(kSecondStyle))
                name = QStringLiteral("style");
            if (name == QLatin1String("style")) {
                // Qt applies one style attribute after the other.
                style += cleanStyle(value);
                continue;
            }
            const QString clean = cleanAttribute(element, name, value);
            if (clean.isNull())
                continue;
            out += QLatin1Char(' ') + name + QLatin1String("=\"");
            escapeInto(out, clean, true);
            out += QLatin1Char('"');
        }
        if (!style.isEmpty()) {
            out += QLatin1String(" style=\"");
            escapeInto(out, style, true);
            out += QLatin1Char('"');
        }
    }

    void headElement(xmlNodePtr node, const char *name)
    {
        if (std::strcmp(name, "meta") == 0) {
            xmlChar *metaName = xml().getProp(node, BAD_CAST "name");
            xmlChar *content = xml().getProp(node, BAD_CAST "content");
            xmlChar *charset = xml().getProp(node, BAD_CAST "charset");
            const QString n = fromXml(metaName).toLower(), c = fromXml(content), cs = fromXml(charset).toLower();
            xml().release(metaName);
            xml().release(content);
            xml().release(charset);
            // Qt's writer marks its own HTML; the mark changes how Qt reads it.
            if (n == QLatin1String("qrichtext") && c == QLatin1String("1"))
                out += QLatin1String("<meta name=\"qrichtext\" content=\"1\" />");
            else if (cs == QLatin1String("utf-8"))
                out += QLatin1String("<meta charset=\"utf-8\" />");
            return;
        }
        xmlChar *sheet = xml().nodeGetContent(node);
        const QString rules = cleanStyleSheet(fromXml(sheet));
        xml().release(sheet);
        if (!rules.isEmpty())
            out += QLatin1String("<style type=\"text/css\">") + rules + QLatin1String("</style>");
    }
};

} // namespace

Clean sanitise(const QString &html)
{
    Clean result;
    QString source = html;
    if (source.size() > kMaxLength) {
        source.truncate(kMaxLength);
        result.complete = false;
    }
    if (source.trimmed().isEmpty())
        return result;
    // Qt's writer gives a list item two style attributes, its characters'
    // and its paragraph's; both count for Qt, but an HTML parser keeps the
    // first alone. The second is renamed here and joined to the first below.
    static const QRegularExpression secondStyle(
        QStringLiteral("(<li style=\"[^\"<>]*\"(?: align=\"[a-z]{1,8}\")?(?: dir='[a-z]{3}')?) style=\""));
    source.replace(secondStyle, QStringLiteral("\\1 %1=\"").arg(QLatin1String(kSecondStyle)));
    // Without the parser nothing is known safe: the text is refused, as
    // text over the bounds is.
    if (!xml().ready()) {
        result.complete = false;
        return result;
    }
    const QByteArray bytes = source.toUtf8();
    htmlParserCtxtPtr ctxt = xml().newParserCtxt();
    if (!ctxt) {
        result.complete = false;
        return result;
    }
    ctxt->sax->startElement = countedStart;
    ParseState state;
    parseState = &state;
    const int options = HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING
        | HTML_PARSE_COMPACT | HTML_PARSE_IGNORE_ENC;
    htmlDocPtr doc = xml().ctxtReadMemory(ctxt, bytes.constData(), int(bytes.size()), nullptr, "UTF-8", options);
    parseState = nullptr;
    if (state.stopped)
        result.complete = false;
    if (doc) {
        Writer writer;
        writer.write(doc->children);
        result.html = writer.out;
        if (!writer.complete)
            result.complete = false;
        xml().freeDoc(doc);
    }
    xml().freeParserCtxt(ctxt);
    return result;
}

bool withinBounds(const QString &html)
{
    return sanitise(html).complete;
}

bool setHtml(QTextDocument *document, const QString &html, Overflow overflow)
{
    const Clean clean = sanitise(html);
    if (!clean.complete && overflow == Overflow::Refuse) {
        document->clear();
        return false;
    }
    document->setHtml(clean.html);
    return true;
}

QTextDocumentFragment fragment(const QString &html)
{
    // Laid out against a document that loads nothing.
    LessonTextDocument resources;
    return QTextDocumentFragment::fromHtml(sanitise(html).html, &resources);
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

LessonTextEdit::LessonTextEdit(QWidget *parent) : QTextEdit(parent)
{
    setDocument(new LessonTextDocument(this));
}

void LessonTextEdit::insertFromMimeData(const QMimeData *source)
{
    if (!source || isReadOnly())
        return;
    QTextDocumentFragment fragment;
    bool found = false;
    if (acceptRichText() && source->hasFormat(QStringLiteral("application/x-qrichtext"))) {
        // Qt's own rich-text copy: UTF-8 HTML without its mark.
        fragment = LessonHtml::fragment(QStringLiteral("<meta name=\"qrichtext\" content=\"1\" />")
                                        + QString::fromUtf8(source->data(QStringLiteral("application/x-qrichtext"))));
        found = true;
    } else if (acceptRichText() && source->hasHtml()) {
        fragment = LessonHtml::fragment(source->html());
        found = true;
    } else if (source->hasText()) {
        fragment = QTextDocumentFragment::fromPlainText(source->text().left(LessonHtml::kMaxText));
        found = true;
    }
    if (!found)
        return;
    textCursor().insertFragment(fragment);
    ensureCursorVisible();
}
