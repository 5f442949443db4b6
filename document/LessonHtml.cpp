#include "document/LessonHtml.h"
#include "document/LessonTextModel.h"
#include "document/PictureReader.h"
#include "document/TextCost.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QRegularExpression>
#include <QTextFormat>

#include <libxml/HTMLparser.h>
#include <libxml/SAX2.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <deque>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace LessonHtml {

const QImage &noPicture()
{
    static const QImage nothing = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        return image;
    }();
    return nothing;
}

namespace {

// The parser's own stack of open elements is searched on every end tag; it
// is stopped well past the depth the model keeps, so that a stream of stray
// end tags cannot make parsing quadratic.
constexpr int kParseDepth = 4 * kMaxDepth;

constexpr const char *kSecondStyle = "x-qt-block-style";

// ------------------------------------------------------------ small helpers

bool oneOf(const char *name, std::initializer_list<const char *> names)
{
    for (const char *n : names) {
        if (std::strcmp(name, n) == 0)
            return true;
    }
    return false;
}

// A set of element names, looked up once per element of every text read.
using Names = std::unordered_set<std::string_view>;

// Elements whose content is no text of the page: left out whole.
bool isDroppedWhole(const char *name)
{
    static const Names names = {"head", "script", "style", "title", "noscript", "template", "iframe", "frame",
                                "frameset", "object", "embed", "applet", "svg", "math", "link", "base", "meta",
                                "input", "select", "option", "textarea", "button", "audio", "video", "source",
                                "track", "canvas", "map", "area", "param", "hr", "col", "colgroup", "xml"};
    return names.count(name) > 0;
}

// Elements that end the paragraph before them and start their own.
bool isBlockElement(const char *name)
{
    static const Names names = {"p", "div", "li", "dt", "dd", "dl", "pre", "blockquote", "h1", "h2", "h3", "h4",
                                "h5", "h6", "center", "address", "caption", "tr", "td", "th", "thead", "tbody",
                                "tfoot", "section", "article", "header", "footer", "nav", "main", "aside",
                                "figure", "figcaption", "form", "fieldset", "body", "html"};
    return names.count(name) > 0;
}

// Block elements that make a paragraph even when empty.
bool makesParagraph(const char *name)
{
    return oneOf(name, {"p", "li", "pre", "h1", "h2", "h3", "h4", "h5", "h6", "dt", "dd"});
}

QString fromXml(const xmlChar *s)
{
    return s ? QString::fromUtf8(reinterpret_cast<const char *>(s)) : QString();
}

QString attribute(xmlNodePtr node, const char *name)
{
    for (xmlAttrPtr a = node->properties; a; a = a->next) {
        if (a->name && std::strcmp(reinterpret_cast<const char *>(a->name), name) == 0) {
            xmlChar *raw = xmlNodeListGetString(node->doc, a->children, 1);
            const QString value = fromXml(raw);
            xmlFree(raw);
            return value;
        }
    }
    return QString();
}

// Every value the markup sets is held to what the editor can set, here and
// nowhere else.
enum class Value {
    Channel,     // a colour channel
    FontPoints,
    FontWeight,
    FontStep,    // the size steps of a font element, as written
    FontSize,    // those steps as an index of the sizes, from 1
    Spacing,     // letter and word spacing
    Margin,      // paragraph and table margins, first-line indent
    Indent,      // paragraph and list indent steps
    ListIndent,  // the indent a list nested in another takes
    Percent,
    Width,       // table, column and cell widths
    PictureSide,
    Border,
    Padding,     // cell padding and spacing
    Span,        // rows or columns a cell spans
};

struct Range
{
    double lo;
    double hi;
};

constexpr Range kRanges[] = {
    {0, 255},                          // Channel
    {kMinFontPoints, kMaxFontPoints},  // FontPoints
    {100, 900},                        // FontWeight
    {-8, 8},                           // FontStep
    {1, 7},                            // FontSize
    {0, kMaxSpacing},                  // Spacing
    {0, kMaxMargin},                   // Margin
    {0, kMaxIndent},                   // Indent
    {1, kMaxIndent},                   // ListIndent
    {0, 100},                          // Percent
    {0, kMaxWidth},                    // Width
    {0, kMaxPictureSide},              // PictureSide
    {0, kMaxBorder},                   // Border
    {0, kMaxPadding},                  // Padding
    {1, 65535},                        // Span
};
static_assert(std::size(kRanges) == size_t(Value::Span) + 1, "one range for every value");

double held(Value what, double v)
{
    const Range r = kRanges[size_t(what)];
    if (!std::isfinite(v))
        return r.lo;
    return std::clamp(v, r.lo, r.hi);
}

int heldInt(Value what, double v)
{
    return int(held(what, v));
}

// A length as Qt's style reader takes one: a number with its exponent and
// fraction, then its unit. In pixels; percentages flagged.
struct Length
{
    double value = 0;
    bool percent = false;
    bool ok = false;
};

// White space as Qt's style reader's expressions take it: the ASCII blanks.
bool lengthSpace(QChar c)
{
    return c == QLatin1Char(' ') || (c.unicode() >= '\t' && c.unicode() <= '\r');
}

bool asciiDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// A length as Qt's style reader takes one: blanks, a number with its sign,
// fraction and exponent, blanks, its unit of ASCII letters or a percent
// sign, blanks. Read by hand: pages hold thousands of them.
Length readLength(QStringView text)
{
    Length l;
    if (text.size() > 64)
        return l;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && lengthSpace(text.at(i)))
        ++i;
    const qsizetype numberStart = i;
    if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        ++i;
    const qsizetype integral = i;
    while (i < n && asciiDigit(text.at(i)))
        ++i;
    if (i > integral) {
        if (i < n && text.at(i) == QLatin1Char('.')) {
            ++i;
            while (i < n && asciiDigit(text.at(i)))
                ++i;
        }
    } else {
        if (i >= n || text.at(i) != QLatin1Char('.'))
            return l;
        const qsizetype fraction = ++i;
        while (i < n && asciiDigit(text.at(i)))
            ++i;
        if (i == fraction)
            return l;
    }
    if (i < n && (text.at(i) == QLatin1Char('e') || text.at(i) == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        if (j < n && (text.at(j) == QLatin1Char('+') || text.at(j) == QLatin1Char('-')))
            ++j;
        const qsizetype digits = j;
        while (j < n && asciiDigit(text.at(j)))
            ++j;
        if (j > digits)
            i = j;
    }
    const QStringView number = text.mid(numberStart, i - numberStart);
    while (i < n && lengthSpace(text.at(i)))
        ++i;
    const qsizetype unitStart = i;
    while (i < n
           && ((text.at(i).unicode() >= 'a' && text.at(i).unicode() <= 'z')
               || (text.at(i).unicode() >= 'A' && text.at(i).unicode() <= 'Z') || text.at(i) == QLatin1Char('%')))
        ++i;
    const QStringView unit = text.mid(unitStart, i - unitStart);
    while (i < n && lengthSpace(text.at(i)))
        ++i;
    if (i != n)
        return l;
    bool ok = false;
    double v = TextCost::readNumber(number, &ok);
    if (!ok || !std::isfinite(v))
        return l;
    const auto is = [&unit](const char *name) { return unit.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    if (is("%"))
        l.percent = true;
    else if (is("pt"))
        v = v * 96.0 / 72.0;
    else if (is("em"))
        v *= 16.0;
    else if (is("ex"))
        v *= 8.0;
    else if (is("in"))
        v *= 96.0;
    else if (is("cm"))
        v *= 96.0 / 2.54;
    else if (is("mm"))
        v *= 96.0 / 25.4;
    else if (!unit.isEmpty() && !is("px"))
        return l;
    l.value = v;
    l.ok = true;
    return l;
}

int readInt(const QString &text, Value what, int otherwise)
{
    const Length l = readLength(text);
    if (!l.ok || l.percent)
        return otherwise;
    return heldInt(what, std::floor(l.value));
}

QColor readColour(const QString &text)
{
    const QString v = text.trimmed().toLower();
    if (v.isEmpty() || v.size() > 64)
        return QColor();
    if (v.startsWith(QLatin1String("rgb"))) {
        const qsizetype open = v.indexOf(QLatin1Char('(')), close = v.indexOf(QLatin1Char(')'));
        if (open < 0 || close < open)
            return QColor();
        const QStringList parts = v.mid(open + 1, close - open - 1).split(QLatin1Char(','));
        if (parts.size() < 3 || parts.size() > 4)
            return QColor();
        int c[4] = {0, 0, 0, 255};
        for (int i = 0; i < parts.size(); ++i) {
            QString p = parts.at(i).trimmed();
            const bool percent = p.endsWith(QLatin1Char('%'));
            if (percent)
                p.chop(1);
            bool ok = false;
            double d = p.toDouble(&ok);
            if (!ok || !std::isfinite(d))
                return QColor();
            if (percent)
                d = d * 255.0 / 100.0;
            else if (i == 3 && d <= 1.0)
                d *= 255.0;
            c[i] = int(std::lround(held(Value::Channel, d)));
        }
        return QColor(c[0], c[1], c[2], c[3]);
    }
    for (QChar ch : v) {
        if (!(ch.isLetterOrNumber() || ch == QLatin1Char('#')) || ch.unicode() > 0x7f)
            return QColor();
    }
    return QColor::fromString(v);
}

// Installed families by their lower-case name; anything else becomes the
// one fallback, so that no face is searched for letter by letter.
const QHash<QString, QString> &installedFamilies()
{
    static const QHash<QString, QString> families = [] {
        QHash<QString, QString> h;
        const QStringList all = QFontDatabase::families();
        for (const QString &f : all)
            h.insert(f.toLower(), f);
        return h;
    }();
    return families;
}

const QString &fallbackFamily()
{
    static const QString family = QFontInfo(QGuiApplication::font()).family();
    return family;
}

QString readFamily(const QString &value)
{
    const QStringList names = value.split(QLatin1Char(','));
    for (const QString &raw : names) {
        QString n = raw.trimmed();
        if (n.size() >= 2 && (n.startsWith(QLatin1Char('\'')) || n.startsWith(QLatin1Char('"'))) && n.back() == n.front())
            n = n.mid(1, n.size() - 2);
        const auto it = installedFamilies().constFind(n.trimmed().toLower());
        if (it != installedFamilies().constEnd())
            return it.value();
    }
    return fallbackFamily();
}

double readPoints(const QString &value)
{
    const QString v = value.trimmed().toLower();
    static const std::pair<const char *, double> named[] = {
        {"xx-small", 7}, {"x-small", 7.5}, {"small", 10}, {"medium", 12}, {"large", 13.5}, {"x-large", 18},
        {"xx-large", 24}};
    for (const auto &[name, points] : named) {
        if (v == QLatin1String(name))
            return points;
    }
    double points = 12;
    if (v.endsWith(QLatin1String("pt"))) {
        const Length l = readLength(QStringView(v).chopped(2));
        if (l.ok && !l.percent)
            points = l.value;
    } else {
        const Length l = readLength(v);
        if (l.ok && !l.percent)
            points = l.value * 72.0 / 96.0;
    }
    return held(Value::FontPoints, points);
}

// A declaration's name as the reader compares it: lower case. The names the
// reader knows are made once, not for every declaration of every text.
QString declarationName(QStringView name)
{
    static const std::unordered_map<std::u16string_view, QString> known = [] {
        std::unordered_map<std::u16string_view, QString> made;
        for (const char16_t *n :
             {u"font-family", u"font-size", u"font-weight", u"font-style", u"text-decoration", u"color",
              u"background", u"background-color", u"letter-spacing", u"word-spacing", u"vertical-align",
              u"text-align", u"margin", u"margin-top", u"margin-bottom", u"margin-left", u"margin-right",
              u"text-indent", u"-qt-block-indent", u"-qt-paragraph-type", u"-qt-list-indent", u"white-space",
              u"list-style", u"list-style-type", u"padding", u"padding-top", u"padding-bottom", u"padding-left",
              u"padding-right", u"width", u"height", u"border-collapse", u"border-color"})
            made.emplace(std::u16string_view(n), QString::fromUtf16(n));
        return made;
    }();
    const auto it = known.find(std::u16string_view(name.utf16(), size_t(name.size())));
    return it != known.end() ? it->second : name.toString().toLower();
}

// The declarations of a style attribute, in order.
QList<std::pair<QString, QString>> declarations(const QString &style)
{
    QList<std::pair<QString, QString>> out;
    const qsizetype n = style.size();
    qsizetype start = 0;
    QChar quote;
    for (qsizetype i = 0; i <= n; ++i) {
        const QChar c = i < n ? style.at(i) : QLatin1Char(';');
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            if (i < n)
                continue;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            continue;
        }
        if (c != QLatin1Char(';'))
            continue;
        const QStringView d = QStringView(style).mid(start, i - start);
        start = i + 1;
        const qsizetype colon = d.indexOf(QLatin1Char(':'));
        if (colon < 0 || d.size() > 512)
            continue;
        out.append({declarationName(d.left(colon).trimmed()), d.mid(colon + 1).trimmed().toString()});
    }
    return out;
}

// The declarations of an element's style, in order: its style attribute,
// then the second one Qt's writer gives a list item.
QList<std::pair<QString, QString>> styleOf(xmlNodePtr n)
{
    QString style;
    for (xmlAttrPtr a = n->properties; a; a = a->next) {
        if (!a->name)
            continue;
        const char *an = reinterpret_cast<const char *>(a->name);
        if (std::strcmp(an, "style") == 0 || std::strcmp(an, kSecondStyle) == 0) {
            xmlChar *raw = xmlNodeListGetString(n->doc, a->children, 1);
            style += fromXml(raw) + QLatin1Char(';');
            xmlFree(raw);
        }
    }
    return declarations(style);
}

// The style a node's content inherits.
struct Style
{
    QTextCharFormat chars;
    QTextCharFormat blockChars; // the characters' format of the paragraph element itself
    QTextBlockFormat block;
    int list = -1;
    int listLevel = 0;
    bool preserve = false;     // white space as written
    bool inParagraph = false;  // inside an element that makes a paragraph
    bool emptyMarked = false;  // Qt's writer's mark of a paragraph without text
};

void applyCharDeclaration(const QString &name, const QString &value, QTextCharFormat &f)
{
    const QString v = value.trimmed().toLower();
    if (name == QLatin1String("font-family")) {
        f.setFontFamilies({readFamily(value)});
    } else if (name == QLatin1String("font-size")) {
        f.setFontPointSize(readPoints(value));
    } else if (name == QLatin1String("font-weight")) {
        if (v == QLatin1String("bold") || v == QLatin1String("bolder"))
            f.setFontWeight(QFont::Bold);
        else if (v == QLatin1String("normal") || v == QLatin1String("lighter"))
            f.setFontWeight(QFont::Normal);
        else if (const Length l = readLength(v); l.ok && !l.percent)
            f.setFontWeight(heldInt(Value::FontWeight, std::round(l.value)));
    } else if (name == QLatin1String("font-style")) {
        f.setFontItalic(v == QLatin1String("italic") || v == QLatin1String("oblique"));
    } else if (name == QLatin1String("text-decoration")) {
        const QStringList words = v.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        f.setFontUnderline(words.contains(QLatin1String("underline")));
        f.setFontStrikeOut(words.contains(QLatin1String("line-through")));
        f.setFontOverline(words.contains(QLatin1String("overline")));
    } else if (name == QLatin1String("color")) {
        const QColor c = readColour(value);
        if (c.isValid())
            f.setForeground(c);
    } else if (name == QLatin1String("background-color") || name == QLatin1String("background")) {
        const QColor c = readColour(value);
        if (c.isValid())
            f.setBackground(c);
    } else if (name == QLatin1String("letter-spacing") || name == QLatin1String("word-spacing")) {
        const Length l = readLength(v);
        if (!l.ok || l.percent)
            return;
        const double spacing = held(Value::Spacing, l.value);
        if (name == QLatin1String("letter-spacing")) {
            f.setFontLetterSpacingType(QFont::AbsoluteSpacing);
            f.setFontLetterSpacing(spacing);
        } else {
            f.setFontWordSpacing(spacing);
        }
    } else if (name == QLatin1String("vertical-align")) {
        if (v == QLatin1String("super"))
            f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        else if (v == QLatin1String("sub"))
            f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        else if (v == QLatin1String("baseline"))
            f.setVerticalAlignment(QTextCharFormat::AlignNormal);
    }
}

double readMargin(const QString &value)
{
    const Length l = readLength(value);
    return l.ok && !l.percent ? held(Value::Margin, l.value) : 0;
}

void applyBlockDeclaration(const QString &name, const QString &value, Style &s)
{
    QTextBlockFormat &b = s.block;
    const QString v = value.trimmed().toLower();
    if (name == QLatin1String("text-align")) {
        if (v == QLatin1String("left"))
            b.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
        else if (v == QLatin1String("right"))
            b.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
        else if (v == QLatin1String("center"))
            b.setAlignment(Qt::AlignHCenter);
        else if (v == QLatin1String("justify"))
            b.setAlignment(Qt::AlignJustify);
    } else if (name == QLatin1String("margin-top")) {
        b.setTopMargin(readMargin(v));
    } else if (name == QLatin1String("margin-bottom")) {
        b.setBottomMargin(readMargin(v));
    } else if (name == QLatin1String("margin-left")) {
        b.setLeftMargin(readMargin(v));
    } else if (name == QLatin1String("margin-right")) {
        b.setRightMargin(readMargin(v));
    } else if (name == QLatin1String("margin")) {
        const QStringList parts = v.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (parts.isEmpty() || parts.size() > 4)
            return;
        const double top = readMargin(parts.at(0));
        const double right = parts.size() > 1 ? readMargin(parts.at(1)) : top;
        const double bottom = parts.size() > 2 ? readMargin(parts.at(2)) : top;
        const double left = parts.size() > 3 ? readMargin(parts.at(3)) : right;
        b.setTopMargin(top);
        b.setRightMargin(right);
        b.setBottomMargin(bottom);
        b.setLeftMargin(left);
    } else if (name == QLatin1String("text-indent")) {
        b.setTextIndent(readMargin(v));
    } else if (name == QLatin1String("-qt-block-indent")) {
        b.setIndent(readInt(v, Value::Indent, 0));
    } else if (name == QLatin1String("-qt-paragraph-type")) {
        s.emptyMarked = v == QLatin1String("empty");
    } else if (name == QLatin1String("white-space")) {
        s.preserve = v.startsWith(QLatin1String("pre"));
    }
}

void applyAlignAttribute(const QString &value, QTextBlockFormat &b)
{
    const QString v = value.trimmed().toLower();
    if (v == QLatin1String("left"))
        b.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    else if (v == QLatin1String("right"))
        b.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    else if (v == QLatin1String("center") || v == QLatin1String("middle"))
        b.setAlignment(Qt::AlignHCenter);
    else if (v == QLatin1String("justify"))
        b.setAlignment(Qt::AlignJustify);
}

QTextLength readWidth(const QString &value)
{
    const Length l = readLength(value);
    if (!l.ok)
        return QTextLength();
    if (l.percent)
        return QTextLength(QTextLength::PercentageLength, held(Value::Percent, l.value));
    return QTextLength(QTextLength::FixedLength, held(Value::Width, l.value));
}

QTextListFormat::Style readListStyle(const QString &value, QTextListFormat::Style otherwise)
{
    const QString v = value.trimmed();
    static const std::pair<const char *, QTextListFormat::Style> named[] = {
        {"disc", QTextListFormat::ListDisc},          {"circle", QTextListFormat::ListCircle},
        {"square", QTextListFormat::ListSquare},      {"decimal", QTextListFormat::ListDecimal},
        {"1", QTextListFormat::ListDecimal},          {"lower-alpha", QTextListFormat::ListLowerAlpha},
        {"a", QTextListFormat::ListLowerAlpha},       {"upper-alpha", QTextListFormat::ListUpperAlpha},
        {"A", QTextListFormat::ListUpperAlpha},       {"lower-roman", QTextListFormat::ListLowerRoman},
        {"i", QTextListFormat::ListLowerRoman},       {"upper-roman", QTextListFormat::ListUpperRoman},
        {"I", QTextListFormat::ListUpperRoman},       {"none", QTextListFormat::ListStyleUndefined}};
    for (const auto &[name, style] : named) {
        if (v == QLatin1String(name))
            return style;
    }
    return otherwise;
}

// The one place a picture held in a text is read, from the bytes of its
// inline data and the kind of picture that data names. It is walked, not
// decoded: its pixels are made where the text is shown. Null when it is not
// a picture of that kind, or when it would take more than `pixelsLeft`
// pixels, which sets `tooLarge`.
StoredPicture readTextPicture(const QByteArray &bytes, const QString &kind, qint64 pixelsLeft, bool *tooLarge)
{
    // Read as the kind its label names (image/png ...), never as what the
    // bytes look like: an SVG reader would open files named inside it.
    const PictureReader::Kind k = PictureReader::kindOfLabel(kind);
    PictureReader::Status status = PictureReader::Status::Unreadable;
    StoredPicture picture = StoredPicture::fromBytes(bytes, k, &status);
    if (status == PictureReader::Status::TooCostly) {
        *tooLarge = true;
        return StoredPicture();
    }
    if (picture.isNull())
        return picture;
    if (qint64(picture.size().width()) * picture.size().height() > pixelsLeft) {
        *tooLarge = true;
        return StoredPicture();
    }
    return picture;
}

// ---------------------------------------------------------------- the reader

struct ParseState
{
    int elements = 0;
    bool stopped = false;
    bool onAttributes = false; // stopped by an element's attributes
};

thread_local ParseState *parseState = nullptr;

// The parser's own count of each element's attributes decides: an element
// past the bound is built bare (the tree builder walks all the attributes
// before it at every one it adds) and ends the parse.
void countedStart(void *context, const xmlChar *name, const xmlChar **attributes)
{
    auto *ctxt = static_cast<htmlParserCtxtPtr>(context);
    int count = 0;
    while (attributes && attributes[2 * count])
        ++count;
    const bool tooMany = count > kMaxAttributes;
    xmlSAX2StartElement(context, name, tooMany ? nullptr : attributes);
    if (parseState
        && (tooMany || ctxt->nameNr > kParseDepth || ++parseState->elements > kMaxElements)) {
        parseState->stopped = true;
        parseState->onAttributes = parseState->onAttributes || tooMany;
        xmlStopParser(ctxt);
    }
}

class Reader
{
public:
    explicit Reader(Model &model) : m(model), m_out(&model.body) {}

    bool qtWriter = false;

    void read(xmlNodePtr first)
    {
        Style s;
        for (xmlNodePtr n = first; n; n = n->next)
            node(n, s, 0);
        endParagraph();
    }

private:
    Model &m;
    std::vector<Block> *m_out;
    int m_paragraph = -1;
    int m_opened = 0;
    int m_text = 0;
    int m_marks = 0;     // marks the last character of paragraph m_marksOf carries
    int m_marksOf = -1;
    int m_runs = 0;
    int m_cells = 0;
    int m_tableDepth = 0;
    qint64 m_pixels = 0;
    bool m_full = false;

    void cut()
    {
        m.complete = false;
    }

    void children(xmlNodePtr n, const Style &s, int depth)
    {
        for (xmlNodePtr c = n->children; c && !m_full; c = c->next)
            node(c, s, depth);
    }

    void endParagraph()
    {
        m_paragraph = -1;
    }

    Paragraph &paragraph(const Style &s)
    {
        if (m_paragraph < 0) {
            if (int(m.paragraphs.size()) >= kMaxBlocks) {
                cut();
                m_full = true;
            }
            Paragraph p;
            p.format = s.block;
            p.chars = s.blockChars;
            p.list = s.list;
            m.paragraphs.push_back(p);
            m_paragraph = int(m.paragraphs.size()) - 1;
            m_out->push_back({false, m_paragraph});
            ++m_opened;
        }
        return m.paragraphs[size_t(m_paragraph)];
    }

    // Each run of its own format is laid out on its own; a paragraph's
    // first is counted with the paragraph.
    bool newRun()
    {
        if (++m_runs > kMaxRuns) {
            cut();
            m_full = true;
            return false;
        }
        return true;
    }

    // Takes `count` characters of the text's room; false when it is full.
    bool room(int count)
    {
        if (m_full)
            return false;
        if (m_text + count > kMaxText) {
            cut();
            m_full = true;
            return false;
        }
        m_text += count;
        return true;
    }

    void addText(QString t, const Style &s)
    {
        // Characters that stand for structure in a text document are no
        // text: a paragraph break is a line break, frame marks go.
        const auto structural = [](QChar c) {
            const char16_t u = c.unicode();
            return u == QChar::ParagraphSeparator || u == 0xfdd0 || u == 0xfdd1 || u == QChar::ObjectReplacementCharacter
                || u == 0;
        };
        QString kept;
        if (std::none_of(t.cbegin(), t.cend(), structural)) {
            kept = t;
        } else {
            kept.reserve(t.size());
            for (const QChar c : std::as_const(t)) {
                if (c.unicode() == QChar::ParagraphSeparator)
                    kept += QChar(QChar::LineSeparator);
                else if (!structural(c))
                    kept += c;
            }
        }
        if (kept.isEmpty())
            return;
        // Marks past what one letter may carry are left out, counted across
        // the runs of a paragraph.
        int marks = m_paragraph >= 0 && m_paragraph == m_marksOf ? m_marks : 0;
        t = TextCost::streamSafe(kept, &marks);
        if (t.size() > kMaxText - m_text) {
            t.truncate(std::max(0, kMaxText - m_text));
            cut();
            m_full = true;
            if (t.isEmpty())
                return;
        }
        m_text += int(t.size());
        Paragraph &p = paragraph(s);
        m_marks = marks;
        m_marksOf = m_paragraph;
        if (!p.runs.empty() && p.runs.back().picture < 0 && p.runs.back().format == s.chars)
            p.runs.back().text += t;
        else if (p.runs.empty() || newRun())
            p.runs.push_back({t, s.chars, -1});
    }

    void text(const QString &raw, const Style &s)
    {
        QString t;
        if (s.preserve) {
            t = raw;
            // Qt's writer writes every line break as an element; a line feed
            // in its text only lays the markup out.
            if (qtWriter)
                t.remove(QLatin1Char('\n'));
            t.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
            t.replace(QLatin1Char('\n'), QChar::LineSeparator);
            t.replace(QLatin1Char('\r'), QChar::LineSeparator);
        } else {
            t.reserve(raw.size());
            bool space = false;
            for (QChar c : raw) {
                if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')
                    || c == QLatin1Char('\f')) {
                    space = true;
                    continue;
                }
                if (space)
                    t += QLatin1Char(' ');
                space = false;
                t += c;
            }
            if (space)
                t += QLatin1Char(' ');
            // A paragraph does not start with the space that separates tags.
            const bool atStart = m_paragraph < 0 || m.paragraphs[size_t(m_paragraph)].runs.empty()
                || m.paragraphs[size_t(m_paragraph)].runs.back().text.endsWith(QLatin1Char(' '))
                || m.paragraphs[size_t(m_paragraph)].runs.back().text.endsWith(QChar::LineSeparator);
            if (atStart && t.startsWith(QLatin1Char(' ')))
                t.remove(0, 1);
        }
        if (t.isEmpty())
            return;
        if (m_paragraph < 0 && t.trimmed().isEmpty() && !(s.preserve && s.inParagraph))
            return;
        addText(t, s);
    }

    void styleAttributes(xmlNodePtr n, const char *name, Style &s, bool block)
    {
        if (block) {
            const QString align = attribute(n, "align");
            if (!align.isNull())
                applyAlignAttribute(align, s.block);
            const QString dir = attribute(n, "dir").trimmed().toLower();
            if (dir == QLatin1String("rtl"))
                s.block.setLayoutDirection(Qt::RightToLeft);
            else if (dir == QLatin1String("ltr"))
                s.block.setLayoutDirection(Qt::LeftToRight);
        }
        if (std::strcmp(name, "font") == 0) {
            const QString face = attribute(n, "face");
            if (!face.isNull())
                s.chars.setFontFamilies({readFamily(face)});
            const QColor c = readColour(attribute(n, "color"));
            if (c.isValid())
                s.chars.setForeground(c);
            const QString size = attribute(n, "size").trimmed();
            if (!size.isEmpty()) {
                static const double points[] = {8, 10, 12, 14, 18, 24, 36};
                int step = readInt(size, Value::FontStep, 0);
                if (size.startsWith(QLatin1Char('+')) || size.startsWith(QLatin1Char('-')))
                    step += 3;
                s.chars.setFontPointSize(points[heldInt(Value::FontSize, step) - 1]);
            }
        }
        const QList<std::pair<QString, QString>> ds = styleOf(n);
        for (const auto &[dn, dv] : ds) {
            applyCharDeclaration(dn, dv, s.chars);
            if (block)
                applyBlockDeclaration(dn, dv, s);
            else if (dn == QLatin1String("white-space"))
                s.preserve = dv.trimmed().toLower().startsWith(QLatin1String("pre"));
        }
    }

    void node(xmlNodePtr n, const Style &outer, int depth)
    {
        if (m_full)
            return;
        if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) {
            text(fromXml(n->content), outer);
            return;
        }
        if (n->type != XML_ELEMENT_NODE || !n->name)
            return;
        const char *name = reinterpret_cast<const char *>(n->name);
        if (std::strcmp(name, "head") == 0) {
            // Qt's writer marks its own HTML: its paragraphs keep their spaces.
            for (xmlNodePtr c = n->children; c; c = c->next) {
                if (c->type == XML_ELEMENT_NODE && c->name && std::strcmp(reinterpret_cast<const char *>(c->name), "meta") == 0
                    && attribute(c, "name").toLower() == QLatin1String("qrichtext"))
                    qtWriter = true;
            }
            return;
        }
        if (std::strcmp(name, "meta") == 0 && attribute(n, "name").toLower() == QLatin1String("qrichtext"))
            qtWriter = true;
        if (isDroppedWhole(name))
            return;
        if (depth >= kMaxDepth) {
            cut();
            return;
        }
        const bool block = isBlockElement(name) || oneOf(name, {"ul", "ol", "table"});
        Style s = outer;
        if (block) {
            // Only the alignment and direction of a paragraph are inherited.
            QTextBlockFormat inherited;
            if (outer.block.hasProperty(QTextFormat::BlockAlignment))
                inherited.setAlignment(outer.block.alignment());
            if (outer.block.hasProperty(QTextFormat::LayoutDirection))
                inherited.setLayoutDirection(outer.block.layoutDirection());
            s.block = inherited;
            s.emptyMarked = false;
        }
        defaultFormat(name, s);
        styleAttributes(n, name, s, block);
        if (block)
            s.blockChars = s.chars;

        if (std::strcmp(name, "br") == 0) {
            if (!outer.emptyMarked && room(0))
                addText(QString(QChar::LineSeparator), outer);
            return;
        }
        if (std::strcmp(name, "img") == 0) {
            picture(n, s);
            return;
        }
        if (std::strcmp(name, "ul") == 0 || std::strcmp(name, "ol") == 0) {
            list(n, name, s, depth);
            return;
        }
        if (std::strcmp(name, "table") == 0) {
            table(n, s, depth);
            return;
        }
        if (block) {
            const bool own = makesParagraph(name);
            if (own) {
                s.inParagraph = true;
                if (qtWriter && oneOf(name, {"p", "li"}))
                    s.preserve = true;
            }
            if (std::strcmp(name, "pre") == 0)
                s.preserve = true;
            if (std::strcmp(name, "li") != 0 && s.list >= 0 && outer.list >= 0 && oneOf(name, {"p", "div"})) {
                // A paragraph inside a list item stays in the list.
            } else if (std::strcmp(name, "li") != 0) {
                s.list = -1;
            }
            endParagraph();
            const int before = m_opened;
            children(n, s, depth + 1);
            if (own && m_opened == before && !m_full)
                paragraph(s);
            endParagraph();
            return;
        }
        children(n, s, depth + 1);
    }

    static void defaultFormat(const char *name, Style &s)
    {
        if (oneOf(name, {"b", "strong"})) {
            s.chars.setFontWeight(QFont::Bold);
        } else if (oneOf(name, {"i", "em", "cite", "dfn", "var"})) {
            s.chars.setFontItalic(true);
        } else if (oneOf(name, {"u", "ins"})) {
            s.chars.setFontUnderline(true);
        } else if (oneOf(name, {"s", "strike", "del"})) {
            s.chars.setFontStrikeOut(true);
        } else if (std::strcmp(name, "sup") == 0) {
            s.chars.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        } else if (std::strcmp(name, "sub") == 0) {
            s.chars.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        } else if (std::strcmp(name, "th") == 0) {
            s.chars.setFontWeight(QFont::Bold);
        } else if (name[0] == 'h' && name[1] >= '1' && name[1] <= '6' && name[2] == '\0') {
            static const double points[] = {24, 18, 14, 12, 10, 8};
            s.chars.setFontPointSize(points[name[1] - '1']);
            s.chars.setFontWeight(QFont::Bold);
        } else if (std::strcmp(name, "center") == 0) {
            s.block.setAlignment(Qt::AlignHCenter);
        }
    }

    void picture(xmlNodePtr n, const Style &s)
    {
        if (m_full)
            return;
        if (int(m.pictures.size()) >= kMaxPictures || !room(1)) {
            cut();
            return;
        }
        Picture p;
        const QString src = attribute(n, "src").trimmed();
        static const QRegularExpression inlineData(QStringLiteral("^data:image/([a-z+.-]{1,16});base64,"),
                                                   QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch data = inlineData.match(QStringView(src).left(64));
        if (data.hasMatch() && src.size() <= kMaxPictureSource) {
            const QByteArray bytes = QByteArray::fromBase64(QStringView(src).mid(data.capturedLength()).toLatin1());
            bool tooLarge = false;
            p.image = readTextPicture(bytes, data.captured(1).toLower(), kMaxPicturePixels - m_pixels, &tooLarge);
            if (tooLarge)
                cut();
            if (!p.image.isNull()) {
                m_pixels += qint64(p.image.size().width()) * p.image.size().height();
                p.name = src;
            }
        }
        if (p.name.isEmpty())
            p.name = QStringLiteral("lesson-picture:%1").arg(m.pictures.size());
        double w = -1, h = -1;
        auto side = [](const QString &value, double &to) {
            const Length l = readLength(value);
            if (l.ok && !l.percent)
                to = held(Value::PictureSide, l.value);
        };
        side(attribute(n, "width"), w);
        side(attribute(n, "height"), h);
        const QList<std::pair<QString, QString>> ds = styleOf(n);
        for (const auto &[dn, dv] : ds) {
            if (dn == QLatin1String("width"))
                side(dv, w);
            else if (dn == QLatin1String("height"))
                side(dv, h);
        }
        const QSizeF natural = p.image.isNull() ? QSizeF(0, 0) : QSizeF(p.image.size());
        if (w < 0 && h < 0) {
            w = natural.width();
            h = natural.height();
        } else if (w < 0) {
            w = natural.height() > 0 ? h * natural.width() / natural.height() : h;
        } else if (h < 0) {
            h = natural.width() > 0 ? w * natural.height() / natural.width() : w;
        }
        // Held to the largest side, its shape kept.
        const double scale = std::min({1.0, kMaxPictureSide / std::max(w, 1.0), kMaxPictureSide / std::max(h, 1.0)});
        p.width = w * scale;
        p.height = h * scale;
        Paragraph &para = paragraph(s);
        if (!para.runs.empty() && !newRun())
            return;
        m.pictures.push_back(p);
        para.runs.push_back({QString(), s.chars, int(m.pictures.size()) - 1});
    }

    void list(xmlNodePtr n, const char *name, Style s, int depth)
    {
        endParagraph();
        const bool ordered = std::strcmp(name, "ol") == 0;
        QTextListFormat f;
        QTextListFormat::Style style = ordered ? QTextListFormat::ListDecimal : QTextListFormat::ListDisc;
        style = readListStyle(attribute(n, "type"), style);
        int indent = heldInt(Value::ListIndent, s.listLevel + 1);
        const QList<std::pair<QString, QString>> ds = styleOf(n);
        for (const auto &[dn, dv] : ds) {
            if (dn == QLatin1String("list-style-type") || dn == QLatin1String("list-style"))
                style = readListStyle(dv.trimmed().toLower(), style);
            else if (dn == QLatin1String("-qt-list-indent"))
                indent = readInt(dv, Value::Indent, indent);
        }
        // The editor's bullets switched off leave a list of no style at no
        // indent, which Qt's writer writes as a plain list at indent 0.
        if (indent == 0)
            style = QTextListFormat::ListStyleUndefined;
        f.setStyle(style);
        f.setIndent(indent);
        if (int(m.lists.size()) >= kMaxBlocks) {
            cut();
            return;
        }
        m.lists.push_back(f);
        s.list = int(m.lists.size()) - 1;
        s.listLevel = indent;
        children(n, s, depth + 1);
        endParagraph();
    }

    void table(xmlNodePtr n, Style s, int depth)
    {
        endParagraph();
        if (m_tableDepth >= kMaxTableDepth) {
            cut();
            return;
        }
        Table t;
        QTextTableFormat &f = t.format;
        f.setBorder(held(Value::Border, readLength(attribute(n, "border")).value));
        const QString spacing = attribute(n, "cellspacing");
        f.setCellSpacing(spacing.isNull() ? 2 : held(Value::Padding, readLength(spacing).value));
        f.setCellPadding(held(Value::Padding, readLength(attribute(n, "cellpadding")).value));
        const QString width = attribute(n, "width");
        if (!width.isNull())
            f.setWidth(readWidth(width));
        const QColor background = readColour(attribute(n, "bgcolor"));
        if (background.isValid())
            f.setBackground(background);
        const QString align = attribute(n, "align").trimmed().toLower();
        if (align == QLatin1String("center"))
            f.setAlignment(Qt::AlignHCenter);
        else if (align == QLatin1String("right"))
            f.setAlignment(Qt::AlignRight);
        const QList<std::pair<QString, QString>> ds = styleOf(n);
        for (const auto &[dn, dv] : ds) {
            if (dn == QLatin1String("margin-top"))
                f.setTopMargin(readMargin(dv));
            else if (dn == QLatin1String("margin-bottom"))
                f.setBottomMargin(readMargin(dv));
            else if (dn == QLatin1String("margin-left"))
                f.setLeftMargin(readMargin(dv));
            else if (dn == QLatin1String("margin-right"))
                f.setRightMargin(readMargin(dv));
            else if (dn == QLatin1String("border-collapse"))
                f.setBorderCollapse(dv.trimmed().toLower() == QLatin1String("collapse"));
            else if (dn == QLatin1String("width"))
                f.setWidth(readWidth(dv));
            else if (dn == QLatin1String("background-color")) {
                const QColor c = readColour(dv);
                if (c.isValid())
                    f.setBackground(c);
            } else if (dn == QLatin1String("border-color")) {
                const QColor c = readColour(dv);
                if (c.isValid())
                    f.setBorderBrush(c);
            }
        }
        // Cell content inherits the characters, not the paragraph or list.
        s.block = QTextBlockFormat();
        s.list = -1;
        s.listLevel = 0;
        s.inParagraph = false;
        s.emptyMarked = false;
        m.tables.push_back(t);
        const int index = int(m.tables.size()) - 1;
        std::vector<Block> *out = m_out;
        ++m_tableDepth;
        TableWalk walk{index, {}, {}};
        rows(n, walk, s, depth + 1);
        --m_tableDepth;
        m_out = out;
        m_paragraph = -1;
        Table &done = m.tables[size_t(index)];
        done.rows = walk.rows;
        if (done.rows == 0 || done.columns == 0)
            return;
        for (Cell &c : done.cells)
            c.rowSpan = std::min(c.rowSpan, done.rows - c.row);
        QList<QTextLength> widths(done.columns);
        bool anyWidth = false;
        for (int i = 0; i < done.columns && i < walk.widths.size(); ++i) {
            widths[i] = walk.widths.at(i);
            anyWidth = anyWidth || walk.widths.at(i).type() != QTextLength::VariableLength;
        }
        if (anyWidth)
            done.format.setColumnWidthConstraints(widths);
        m_cells += done.rows * done.columns;
        m_out->push_back({true, index});
    }

    struct TableWalk
    {
        int table;
        std::vector<int> busyUntil; // by column: the first row a cell spanning down leaves free
        QList<QTextLength> widths;
        int rows = 0;
        int column = 0;
        bool stopped = false;
        bool rowOpen = false;
    };

    Table &tableOf(const TableWalk &w) { return m.tables[size_t(w.table)]; }

    void rows(xmlNodePtr n, TableWalk &w, const Style &s, int depth)
    {
        if (depth >= kMaxDepth) {
            cut();
            return;
        }
        for (xmlNodePtr c = n->children; c && !m_full && !w.stopped; c = c->next) {
            const char *name = c->type == XML_ELEMENT_NODE && c->name ? reinterpret_cast<const char *>(c->name) : "";
            if (oneOf(name, {"thead", "tbody", "tfoot"})) {
                rows(c, w, s, depth + 1);
            } else if (std::strcmp(name, "tr") == 0) {
                w.rowOpen = false;
                startRow(w);
                if (w.stopped)
                    return;
                row(c, w, s, depth + 1);
                w.rowOpen = false;
            } else if (oneOf(name, {"td", "th"})) {
                if (!w.rowOpen)
                    startRow(w);
                if (!w.stopped)
                    cell(c, w, s, depth + 1);
            } else if (c->type == XML_ELEMENT_NODE || c->type == XML_TEXT_NODE) {
                stray(c, w, s, depth);
            }
        }
    }

    void startRow(TableWalk &w)
    {
        // Cells are counted after spans, against the bound of all tables.
        const int columns = std::max(tableOf(w).columns, 1);
        if (m_cells + (w.rows + 1) * columns > kMaxTableCells) {
            cut();
            w.stopped = true;
            return;
        }
        ++w.rows;
        w.column = 0;
        w.rowOpen = true;
    }

    void row(xmlNodePtr n, TableWalk &w, const Style &s, int depth)
    {
        for (xmlNodePtr c = n->children; c && !m_full && !w.stopped; c = c->next) {
            const char *name = c->type == XML_ELEMENT_NODE && c->name ? reinterpret_cast<const char *>(c->name) : "";
            if (oneOf(name, {"td", "th"}))
                cell(c, w, s, depth + 1);
            else if (c->type == XML_ELEMENT_NODE || c->type == XML_TEXT_NODE)
                stray(c, w, s, depth);
        }
    }

    // Whatever stands in a table outside a cell belongs to the cell before
    // it (a new one when there is none), as a cell's own content would.
    void stray(xmlNodePtr c, TableWalk &w, const Style &s, int depth)
    {
        if (c->type == XML_TEXT_NODE && fromXml(c->content).trimmed().isEmpty())
            return;
        if (c->type == XML_ELEMENT_NODE && isDroppedWhole(reinterpret_cast<const char *>(c->name)))
            return;
        Table &t = tableOf(w);
        if (!w.rowOpen || t.cells.empty() || t.cells.back().row != w.rows - 1) {
            if (!w.rowOpen)
                startRow(w);
            if (w.stopped || !newCell(w, 1, 1, QTextTableCellFormat(), QTextLength()))
                return;
        }
        m_out = &tableOf(w).cells.back().blocks;
        m_paragraph = -1;
        node(c, s, depth + 1);
        m_paragraph = -1;
    }

    bool newCell(TableWalk &w, int rowSpan, int columnSpan, const QTextTableCellFormat &format, const QTextLength &width)
    {
        const int r = w.rows - 1;
        if (w.busyUntil.size() < size_t(kMaxTableColumns))
            w.busyUntil.resize(size_t(kMaxTableColumns), 0);
        while (w.column < kMaxTableColumns && w.busyUntil[size_t(w.column)] > r)
            ++w.column;
        if (w.column >= kMaxTableColumns) {
            cut();
            return false;
        }
        // A span stays within the table's columns and stops at a cell
        // spanning down from a row above.
        int span = std::clamp(columnSpan, 1, kMaxTableColumns - w.column);
        for (int k = 1; k < span; ++k) {
            if (w.busyUntil[size_t(w.column + k)] > r) {
                span = k;
                break;
            }
        }
        Table &t = tableOf(w);
        const int columns = std::max(t.columns, w.column + span);
        if (columns > t.columns && m_cells + w.rows * columns > kMaxTableCells) {
            cut();
            w.stopped = true;
            return false;
        }
        t.columns = columns;
        Cell cell;
        cell.row = r;
        cell.column = w.column;
        cell.rowSpan = std::max(1, rowSpan);
        cell.columnSpan = span;
        cell.format = format;
        for (int k = 0; k < span; ++k)
            w.busyUntil[size_t(w.column + k)] = r + cell.rowSpan;
        if (span == 1 && width.type() != QTextLength::VariableLength) {
            while (w.widths.size() <= w.column)
                w.widths.append(QTextLength());
            w.widths[w.column] = width;
        }
        w.column += span;
        t.cells.push_back(std::move(cell));
        return true;
    }

    void cell(xmlNodePtr n, TableWalk &w, const Style &outer, int depth)
    {
        if (depth >= kMaxDepth) {
            cut();
            return;
        }
        Style s = outer;
        defaultFormat(reinterpret_cast<const char *>(n->name), s);
        QTextTableCellFormat f;
        const double padding = tableOf(w).format.cellPadding();
        f.setPadding(padding);
        const QColor background = readColour(attribute(n, "bgcolor"));
        if (background.isValid())
            f.setBackground(background);
        const QString valign = attribute(n, "valign").trimmed().toLower();
        if (valign == QLatin1String("middle"))
            f.setVerticalAlignment(QTextCharFormat::AlignMiddle);
        else if (valign == QLatin1String("top"))
            f.setVerticalAlignment(QTextCharFormat::AlignTop);
        else if (valign == QLatin1String("bottom"))
            f.setVerticalAlignment(QTextCharFormat::AlignBottom);
        const QString align = attribute(n, "align");
        if (!align.isNull())
            applyAlignAttribute(align, s.block);
        const QList<std::pair<QString, QString>> ds = styleOf(n);
        for (const auto &[dn, dv] : ds) {
            const double pad = held(Value::Padding, readLength(dv).value);
            if (dn == QLatin1String("padding"))
                f.setPadding(pad);
            else if (dn == QLatin1String("padding-top"))
                f.setTopPadding(pad);
            else if (dn == QLatin1String("padding-bottom"))
                f.setBottomPadding(pad);
            else if (dn == QLatin1String("padding-left"))
                f.setLeftPadding(pad);
            else if (dn == QLatin1String("padding-right"))
                f.setRightPadding(pad);
            else if (dn == QLatin1String("background-color")) {
                const QColor c = readColour(dv);
                if (c.isValid())
                    f.setBackground(c);
            } else if (dn == QLatin1String("vertical-align")) {
                const QString v = dv.trimmed().toLower();
                if (v == QLatin1String("middle"))
                    f.setVerticalAlignment(QTextCharFormat::AlignMiddle);
                else if (v == QLatin1String("top"))
                    f.setVerticalAlignment(QTextCharFormat::AlignTop);
                else if (v == QLatin1String("bottom"))
                    f.setVerticalAlignment(QTextCharFormat::AlignBottom);
            } else {
                applyCharDeclaration(dn, dv, s.chars);
                applyBlockDeclaration(dn, dv, s);
            }
        }
        s.blockChars = s.chars;
        const int rowSpan = readInt(attribute(n, "rowspan"), Value::Span, 1);
        const int columnSpan = readInt(attribute(n, "colspan"), Value::Span, 1);
        const QString width = attribute(n, "width");
        if (!newCell(w, rowSpan, columnSpan, f, width.isNull() ? QTextLength() : readWidth(width)))
            return;
        m_out = &tableOf(w).cells.back().blocks;
        m_paragraph = -1;
        children(n, s, depth + 1);
        m_paragraph = -1;
    }
};

// The parser compares each attribute of an element with all the ones
// before it, all before the element reaches countedStart: one element of
// 100,000 attributes took half a minute. So the parser is fed the bytes a
// little at a time, and whenever it asks for more, the array it keeps the
// element's attributes in is looked at. libxml2 grows that array (two
// entries an attribute, and room for two more) by doubling as they come,
// so it is never grown past kAttributeRoom by an element within the bound.
// Once it is, the parser gets no more bytes: the element ends with what it
// has, and countedStart refuses it. A tag the parser drops (a misplaced
// html, head or body) has its attributes read and compared the same way but
// never reaches countedStart: once the parser asks for more, the parse stops
// on it all the same, and the text is refused as one past the bound. No
// tokeniser of ours has to agree with the parser's, and at most a chunk's
// worth of attributes is compared past the bound.
constexpr int kAttributeRoom = 2 * (2 * kMaxAttributes + 4);
constexpr int kFeedChunk = 1024;

struct Feed
{
    const QByteArray &bytes;
    htmlParserCtxtPtr ctxt;
    ParseState &state;
    qsizetype at = 0;
};

int feedParser(void *context, char *buffer, int length)
{
    auto *feed = static_cast<Feed *>(context);
    if (feed->ctxt->maxatts > kAttributeRoom) {
        feed->state.stopped = true;
        feed->state.onAttributes = true;
        return 0;
    }
    const qsizetype n = std::min<qsizetype>({qsizetype(length), qsizetype(kFeedChunk),
                                             feed->bytes.size() - feed->at});
    if (n <= 0)
        return 0;
    std::memcpy(buffer, feed->bytes.constData() + feed->at, size_t(n));
    feed->at += n;
    return int(n);
}

int endFeed(void *)
{
    return 0;
}

// The document the parser builds of the bytes under the guards above;
// null when it cannot start. `state.stopped` says a guard ended it.
htmlDocPtr parseGuarded(const QByteArray &bytes, ParseState &state)
{
    // libxml2 sets up what its threads share (the dictionaries' lock among
    // it) on first use, and not safely when two threads start at once: the
    // render queue's workers lay texts out too, so it is set up once before.
    static const bool initialised = [] {
        xmlInitParser();
        return true;
    }();
    Q_UNUSED(initialised);
    htmlParserCtxtPtr ctxt = htmlNewParserCtxt();
    if (!ctxt) {
        state.stopped = true;
        return nullptr;
    }
    ctxt->sax->startElement = countedStart;
    Feed feed{bytes, ctxt, state};
    parseState = &state;
    const int options = HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_COMPACT
        | HTML_PARSE_IGNORE_ENC;
    htmlDocPtr doc = htmlCtxtReadIO(ctxt, feedParser, endFeed, &feed, nullptr, "UTF-8", options);
    parseState = nullptr;
    htmlFreeParserCtxt(ctxt);
    return doc;
}

} // namespace

GuardedParse guardedParse(const QByteArray &utf8)
{
    GuardedParse result;
    ParseState state;
    htmlDocPtr doc = parseGuarded(utf8, state);
    result.stopped = state.stopped;
    result.stoppedOnAttributes = state.onAttributes;
    if (!doc)
        return result;
    // Walked without recursion: the parse is stopped by depth only well
    // past what the model keeps.
    std::vector<xmlNodePtr> pending{doc->children};
    while (!pending.empty()) {
        xmlNodePtr n = pending.back();
        pending.pop_back();
        for (; n; n = n->next) {
            if (n->type != XML_ELEMENT_NODE)
                continue;
            int count = 0;
            for (xmlAttrPtr a = n->properties; a; a = a->next)
                ++count;
            result.mostAttributes = std::max(result.mostAttributes, count);
            if (n->children)
                pending.push_back(n->children);
        }
    }
    xmlFreeDoc(doc);
    return result;
}

Model read(const QString &html)
{
    Model model;
    QString source = html;
    if (source.size() > kMaxLength) {
        source.truncate(kMaxLength);
        model.complete = false;
    }
    if (source.trimmed().isEmpty())
        return model;
    // Qt's writer gives a list item two style attributes, its characters'
    // and its paragraph's; both count, but an HTML parser keeps the first
    // alone. The second is renamed here and joined to the first.
    static const QRegularExpression secondStyle(
        QStringLiteral("(<li style=\"[^\"<>]*\"(?: align=\"[a-z]{1,8}\")?(?: dir='[a-z]{3}')?) style=\""));
    if (source.contains(QLatin1String("<li style=\"")))
        source.replace(secondStyle, QStringLiteral("\\1 %1=\"").arg(QLatin1String(kSecondStyle)));
    const QByteArray bytes = source.toUtf8();
    ParseState state;
    htmlDocPtr doc = parseGuarded(bytes, state);
    if (state.stopped)
        model.complete = false;
    if (doc) {
        Reader reader(model);
        reader.read(doc->children);
        xmlFreeDoc(doc);
    }
    return model;
}
} // namespace LessonHtml
