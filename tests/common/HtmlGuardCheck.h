#pragma once

// Holds the lesson-text reader's guard on the HTML parser to the parser
// itself. The parser (libxml2), run plainly, counts each element's
// attributes in its own start-element callback; the guard must never let
// the parser build an element with more attributes than the bound, never
// let a text through in which the parser sees more, and never stop a text
// on attributes in which the parser reads no tag past the bound (one it
// drops included). Also makes markup that writes attributes every way the
// parser reads them. Shared by the guard's property test and its fuzz
// target (whose seeds it writes).

#include "document/LessonHtml.h"

#include <QByteArray>
#include <QList>
#include <QRandomGenerator>
#include <QString>

#include <libxml/HTMLparser.h>
#include <libxml/SAX2.h>

#include <algorithm>

namespace HtmlGuardCheck {

// The options the reader parses with.
constexpr int kParseOptions = HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_COMPACT
    | HTML_PARSE_IGNORE_ENC;

// Up to this length the plain parse runs whatever the guard said; past it,
// only when the guard let the text through. The parser compares each
// attribute with all before it, so a plain parse of a longer text the
// guard stopped could take seconds.
constexpr int kPlainParseBytes = 16 * 1024;

inline void countingStart(void *context, const xmlChar *name, const xmlChar **attributes)
{
    auto *ctxt = static_cast<htmlParserCtxtPtr>(context);
    int count = 0;
    while (attributes && attributes[2 * count])
        ++count;
    int *most = static_cast<int *>(ctxt->_private);
    *most = std::max(*most, count);
    // Built bare past the bound, which changes nothing the parser reads next
    // and spares the tree builder's own walk of them.
    xmlSAX2StartElement(context, name, count > LessonHtml::kMaxAttributes ? nullptr : attributes);
}

// The most attributes the parser, unguarded, gives any one element of the
// bytes; -1 when it cannot start. `readPastBound`, when given, says whether
// the parser read more attributes than the bound on any one tag, one it
// gives as an element or one it drops (a misplaced html, head or body tag):
// it keeps a tag's attributes in one array, grown by doubling as they come
// (two entries an attribute, and room for two more), which a tag within the
// bound never takes past twice the room it needs.
inline int parserAttributes(const QByteArray &utf8, bool *readPastBound = nullptr)
{
    htmlParserCtxtPtr ctxt = htmlNewParserCtxt();
    if (!ctxt)
        return -1;
    int most = 0;
    ctxt->_private = &most;
    ctxt->sax->startElement = countingStart;
    htmlDocPtr doc = htmlCtxtReadMemory(ctxt, utf8.constData(), int(utf8.size()), nullptr, "UTF-8", kParseOptions);
    if (doc)
        xmlFreeDoc(doc);
    if (readPastBound)
        *readPastBound = most > LessonHtml::kMaxAttributes || ctxt->maxatts > 2 * (2 * LessonHtml::kMaxAttributes + 4);
    htmlFreeParserCtxt(ctxt);
    return most;
}

// Empty when the guard holds for the bytes, else what went wrong.
inline QString mismatch(const QByteArray &utf8)
{
    const LessonHtml::GuardedParse guarded = LessonHtml::guardedParse(utf8);
    if (guarded.mostAttributes > LessonHtml::kMaxAttributes)
        return QStringLiteral("the guard let the parser build an element of %1 attributes")
            .arg(guarded.mostAttributes);
    if (guarded.stopped && utf8.size() > kPlainParseBytes)
        return QString();
    bool readPastBound = false;
    const int seen = parserAttributes(utf8, &readPastBound);
    if (seen > LessonHtml::kMaxAttributes && !guarded.stopped)
        return QStringLiteral("the parser sees an element of %1 attributes, and the guard let the text through")
            .arg(seen);
    // A tag the parser drops is read whole all the same, each attribute
    // compared with all before it: the guard stops on one past the bound as
    // on an element.
    if (!readPastBound && guarded.stoppedOnAttributes)
        return QStringLiteral("the guard stopped the text on attributes, and the parser sees at most %1 on an "
                              "element and reads no tag past the bound")
            .arg(seen);
    return QString();
}

// ------------------------------------------------------- generated markup

// `count` copies of the piece, each after `numbered` and its number when
// that is given.
inline QByteArray times(const QByteArray &piece, int count, const QByteArray &numbered = QByteArray())
{
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += numbered.isEmpty() ? piece : numbered + QByteArray::number(i) + piece;
    return out;
}

// An element of `count` attributes, each written straight after the one
// before's closing quote: a0="1"a1="1"...
inline QByteArray afterClosingQuotes(int count)
{
    return "<p>x<span " + times("=\"1\"", count, "a") + ">y</span></p>";
}

// An element whose first attribute's unquoted value holds a quote, and
// `count` more attributes after it.
inline QByteArray afterQuoteInUnquotedValue(int count)
{
    return "<p q=x\"y " + times(" ", count, "b") + ">x</p>";
}

inline QByteArray pick(QRandomGenerator &rng, const QList<QByteArray> &from)
{
    return from.at(int(rng.bounded(int(from.size()))));
}

// `count` attributes written every way the parser reads them: quoted
// either way or not at all, with or without a value, quotes inside an
// unquoted value, nothing between one and the next, "<", ">", "=" and "/"
// in values and between them, entities, names repeated or in other case,
// names the parser skips. Now and then a value ends the tag early.
inline QByteArray attributes(QRandomGenerator &rng, int count)
{
    static const QList<QByteArray> separators{" ", " ", " ", "", "", "\t", "\n", "  ", "/", " / ", "\r\n", "\f"};
    static const QList<QByteArray> names{"a", "style", "ALIGN", "data-x", "x:y", "_u", "1a", "a.b", "\xc3\xa9t\xc3\xa9",
                                         "a-", "on", "&amp;", "[x]", "-", "\xe4\xb8\xad", "`"};
    static const QList<QByteArray> values{"",        "",         "=1",       "=\"1\"",       "='1'",
                                          "= \"x y\"", "=x\"y",    "=x'y",     "=\"a>b\"",     "='a<b'",
                                          "=<",      "==",       "=",        "=\"a\"b\"",    "=&quot;",
                                          "=\"&#34;\"", "=\"a b=c d e\"", "='x\"y'", "=\"\"", "=''",
                                          "=a/",     "=\"-->\"",  "=x&amp;y"};
    static const QList<QByteArray> tagEnders{"=a>b", "/>", ">"};
    QByteArray out;
    QList<QByteArray> used;
    for (int i = 0; i < count; ++i) {
        QByteArray name;
        const int kind = int(rng.bounded(20));
        if (kind == 0 && !used.isEmpty())
            name = used.at(int(rng.bounded(int(used.size())))); // a repeat
        else if (kind == 1 && !used.isEmpty())
            name = used.at(int(rng.bounded(int(used.size())))).toUpper(); // a repeat in other case
        else if (kind == 2)
            name = pick(rng, names);
        else
            name = "a" + QByteArray::number(i);
        used.append(name);
        out += pick(rng, separators) + name + (rng.bounded(500) == 0 ? pick(rng, tagEnders) : pick(rng, values));
    }
    return out;
}

// How many attributes an element is written with: mostly a few, often
// about the bound as the parser counts them (it reads a little over half
// of those written as attributes of their own), sometimes far past it.
inline int attributeCount(QRandomGenerator &rng)
{
    const int kind = int(rng.bounded(20));
    if (kind < 11)
        return int(rng.bounded(7));
    if (kind < 17)
        return LessonHtml::kMaxAttributes + int(rng.bounded(2 * LessonHtml::kMaxAttributes));
    return 200 + int(rng.bounded(600));
}

// A short text of elements, text, comments, CDATA-like sections, raw-text
// elements, entities and broken tags, whose elements are written with
// attributes as above.
inline QByteArray markup(QRandomGenerator &rng)
{
    static const QList<QByteArray> elements{"p", "span", "b", "font", "td", "img", "a", "li", "x-y", "P", "SPAN", "br"};
    static const QList<QByteArray> rawText{"script", "style", "textarea", "title", "xmp"};
    QByteArray out;
    const int pieces = 1 + int(rng.bounded(8));
    for (int p = 0; p < pieces; ++p) {
        const QByteArray element = pick(rng, elements);
        switch (rng.bounded(12)) {
        case 0:
            out += pick(rng, {"words ", "&amp; &lt;p a=1&gt; ", "&#60;b x y&#62; ", "a < b > c ", "\xe4\xb8\xad\xe6\x96\x87 "});
            break;
        case 1:
            out += "<!--" + pick(rng, {"", "-", " > "}) + "<p" + attributes(rng, attributeCount(rng)) + ">"
                + pick(rng, {"-->", "--!>", "->", ""});
            break;
        case 2:
            out += "<![CDATA[<p" + attributes(rng, attributeCount(rng)) + ">]]>";
            break;
        case 3: {
            const QByteArray raw = pick(rng, rawText);
            out += "<" + raw + attributes(rng, int(rng.bounded(3))) + "><p" + attributes(rng, attributeCount(rng)) + ">"
                + pick(rng, {"</" + raw + ">", ""});
            break;
        }
        case 4:
            out += "</" + element + attributes(rng, attributeCount(rng)) + ">";
            break;
        case 5:
            out += pick(rng, {"<!DOCTYPE html", "<?xml a b c?", "<!x a b"}) + attributes(rng, attributeCount(rng)) + ">";
            break;
        case 6: // broken: never closed, a second "<" inside, space after "<"
            out += pick(rng, {"<", "< ", "<<", "<p<"}) + element + attributes(rng, attributeCount(rng))
                + pick(rng, {"", "<b>", "\"", "'"});
            break;
        default:
            out += "<" + element + attributes(rng, attributeCount(rng)) + pick(rng, {">", "/>", " >", "\n>"});
            if (rng.bounded(2))
                out += "x";
            if (rng.bounded(2))
                out += "</" + element + ">";
            break;
        }
    }
    return out;
}

} // namespace HtmlGuardCheck
