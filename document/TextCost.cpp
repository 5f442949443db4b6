#include "document/TextCost.h"

#include <QChar>
#include <QFontInfo>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFormat>
#include <QTextTable>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace TextCost {

double pixelsOf(const QFont &font)
{
    return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96.0 / 72.0;
}

namespace {

// One code point of `text` at `i`, and how many units it takes.
char32_t codePointAt(QStringView text, qsizetype i, int *units)
{
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
        *units = 2;
        return QChar::surrogateToUcs4(c, text.at(i + 1));
    }
    *units = 1;
    return c.unicode();
}


// Where the engine may end a line: after white space, and between the
// characters of scripts written without spaces. Thai and its neighbours
// break by dictionary, which may find no place: counted as unbreakable.
bool breaksAfter(char32_t c)
{
    if (c == 0x200b || c == '-' || QChar::isSpace(c))
        return true;
    switch (QChar::script(c)) {
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Hangul:
    case QChar::Script_Yi:
        return true;
    default:
        return false;
    }
}

bool endsLine(char32_t c)
{
    return c == '\n' || c == '\r' || c == 0x2028 || c == 0x2029 || c == 0x0b || c == 0x0c || c == 0x85;
}

// The engine's work, in nanoseconds on the build machine: per character
// shaped, per line placed, per item walked for each line of its paragraph,
// and per character of an unbreakable word for each line it fills.
constexpr double kPerChar = 300;
constexpr double kPerLine = 1500;
constexpr double kPerItemLine = 70;
constexpr double kPerWordLine = 5;

} // namespace

bool isExplicitDirection(QChar::Direction d)
{
    switch (d) {
    case QChar::DirLRE:
    case QChar::DirLRO:
    case QChar::DirRLE:
    case QChar::DirRLO:
    case QChar::DirPDF:
    case QChar::DirLRI:
    case QChar::DirRLI:
    case QChar::DirFSI:
    case QChar::DirPDI:
        return true;
    default:
        return false;
    }
}

bool extends(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return true;
    default:
        break;
    }
    // Joiners, emoji modifiers and tag characters join the character before.
    return c == 0x200c || c == 0x200d || (c >= 0x1f3fb && c <= 0x1f3ff) || (c >= 0xe0020 && c <= 0xe007f);
}

QString streamSafe(const QString &text)
{
    int marks = 0;
    return streamSafe(text, &marks);
}

QString streamSafe(const QString &text, int *carried)
{
    int marks = *carried;
    bool safe = true;
    for (qsizetype i = 0; i < text.size() && safe;) {
        int units = 1;
        const char32_t c = codePointAt(text, i, &units);
        marks = extends(c) ? marks + 1 : 0;
        safe = marks <= kMaxMarks;
        i += units;
    }
    if (safe) {
        *carried = marks;
        return text;
    }
    QString out;
    out.reserve(text.size());
    marks = *carried;
    for (qsizetype i = 0; i < text.size();) {
        int units = 1;
        const char32_t c = codePointAt(text, i, &units);
        if (extends(c)) {
            if (++marks <= kMaxMarks)
                out.append(QStringView(text).mid(i, units));
        } else {
            marks = 0;
            out.append(QStringView(text).mid(i, units));
        }
        i += units;
    }
    *carried = marks;
    return out;
}

bool isStreamSafe(QStringView text)
{
    int marks = 0;
    for (qsizetype i = 0; i < text.size();) {
        int units = 1;
        const char32_t c = codePointAt(text, i, &units);
        marks = extends(c) ? marks + 1 : 0;
        if (marks > kMaxMarks)
            return false;
        i += units;
    }
    return true;
}

Estimate::Estimate(double lineWidth) : m_width(std::isfinite(lineWidth) && lineWidth > 0 ? lineWidth : 0) {}

qint64 Estimate::wordCost(qint64 chars, double advance) const
{
    // A word longer than its line is measured again from its start for each
    // line it fills.
    if (m_width <= 0 || advance <= m_width)
        return 0;
    const double lines = std::min(double(chars), std::ceil(advance / m_width));
    return qint64(std::min(1e15, double(chars) * lines));
}

void Estimate::endWord()
{
    m_p.wordCost += wordCost(m_p.word, m_p.wordAdvance);
    m_p.word = 0;
    m_p.wordAdvance = 0;
}

qint64 Estimate::paragraphCost() const
{
    if (m_p.chars == 0 && m_p.breaks == 0)
        return 0;
    double lines = double(m_p.breaks) + 1;
    if (m_width > 0)
        lines += std::min(double(m_p.standing), std::ceil(m_p.advance / m_width));
    const double words = double(m_p.wordCost) + double(wordCost(m_p.word, m_p.wordAdvance));
    const double total = kPerChar * double(m_p.chars) + kPerLine * lines
        + kPerItemLine * double(m_p.items + 1) * lines + kPerWordLine * words;
    return qint64(std::min(1e15, total));
}

void Estimate::endParagraph()
{
    m_done = qint64(std::min(1e15, double(m_done) + double(paragraphCost())));
    m_p = Paragraph();
}

void Estimate::add(QStringView text, double pixelSize)
{
    // Every glyph is taken as wide as its font is high: wider than most,
    // so that the lines are never fewer than the engine makes.
    const double advance = std::isfinite(pixelSize) && pixelSize > 0 ? pixelSize : 1;
    for (qsizetype i = 0; i < text.size();) {
        int units = 1;
        const char32_t c = codePointAt(text, i, &units);
        i += units;
        if (c == 0x2029 || c == '\n') {
            endWord();
            endParagraph();
            continue;
        }
        m_p.chars += units;
        if (endsLine(c)) {
            endWord();
            ++m_p.breaks;
            continue;
        }
        // A change of direction or of script starts an item.
        bool changes = false;
        const QChar::Direction d = QChar::direction(c);
        if (isExplicitDirection(d)) {
            changes = true;
        } else {
            const int strong = d == QChar::DirL ? 1 : (d == QChar::DirR || d == QChar::DirAL) ? 2 : 0;
            if (strong != 0) {
                changes = m_p.direction != 0 && strong != m_p.direction;
                m_p.direction = strong;
            }
        }
        const QChar::Script script = QChar::script(c);
        if (script != QChar::Script_Common && script != QChar::Script_Inherited && script != QChar::Script_Unknown) {
            changes = changes || (m_p.script >= 0 && m_p.script != int(script));
            m_p.script = int(script);
        }
        if (changes)
            ++m_p.items;
        if (!extends(c)) {
            ++m_p.standing;
            m_p.advance += advance;
            m_p.wordAdvance += advance;
        }
        ++m_p.word;
        if (breaksAfter(c))
            endWord();
    }
}

void Estimate::addObject(double width)
{
    ++m_p.chars;
    ++m_p.standing;
    const double w = std::isfinite(width) && width > 0 ? width : 0;
    m_p.advance += w;
    endWord();
}

qint64 Estimate::cost() const
{
    return qint64(std::min(1e15, double(m_done) + double(paragraphCost())));
}

qint64 plainCost(QStringView text, double pixelSize, double lineWidth)
{
    Estimate e(lineWidth);
    e.add(text, pixelSize);
    return e.cost();
}

bool affordable(QStringView text, double pixelSize, double lineWidth)
{
    return plainCost(text, pixelSize, lineWidth) <= kBudget;
}

QString affordablePart(const QString &text, double pixelSize, double lineWidth)
{
    if (affordable(text, pixelSize, lineWidth))
        return text;
    // The cost grows with the length: the longest affordable start is found
    // by halving, each step linear in the text.
    qsizetype lo = 0, hi = text.size();
    while (lo < hi) {
        const qsizetype mid = lo + (hi - lo + 1) / 2;
        if (affordable(QStringView(text).left(mid), pixelSize, lineWidth))
            lo = mid;
        else
            hi = mid - 1;
    }
    // Not between the halves of a pair.
    if (lo > 0 && lo < text.size() && text.at(lo - 1).isHighSurrogate())
        --lo;
    return text.left(lo);
}

qint64 documentCost(const QTextDocument *document, double lineWidth)
{
    const QFont base = document->defaultFont();
    const double basePixels = pixelsOf(base);
    qint64 total = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        double width = lineWidth;
        if (width > 0) {
            if (const QTextTable *table = QTextCursor(block).currentTable())
                width /= std::max(1, table->columns());
        }
        Estimate e(width);
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat f = fragment.charFormat();
            if (f.isImageFormat()) {
                const QTextImageFormat image = f.toImageFormat();
                for (int i = 0; i < fragment.length(); ++i)
                    e.addObject(image.width());
                continue;
            }
            double pixels = basePixels;
            if (f.hasProperty(QTextFormat::FontPixelSize))
                pixels = f.intProperty(QTextFormat::FontPixelSize);
            else if (f.hasProperty(QTextFormat::FontPointSize))
                pixels = f.fontPointSize() * 96.0 / 72.0;
            // Letter spacing widens every glyph.
            if (f.hasProperty(QTextFormat::FontLetterSpacing) && f.fontLetterSpacingType() == QFont::AbsoluteSpacing)
                pixels += std::max(0.0, f.fontLetterSpacing());
            e.add(fragment.text(), pixels);
        }
        total = qint64(std::min(1e15, double(total) + double(e.cost())));
    }
    return total;
}

namespace {

// Scripts whose shaping takes the engine many times the work of a Latin
// letter: the joining scripts and those of clusters and reordering.
bool shapedSlowly(QChar::Script script)
{
    switch (script) {
    case QChar::Script_Common:
    case QChar::Script_Inherited:
    case QChar::Script_Unknown:
    case QChar::Script_Latin:
    case QChar::Script_Greek:
    case QChar::Script_Cyrillic:
    case QChar::Script_Armenian:
    case QChar::Script_Hebrew:
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Hangul:
    case QChar::Script_Bopomofo:
        return false;
    default:
        return true;
    }
}

void countText(QStringView text, Contents *c, int *direction)
{
    for (qsizetype i = 0; i < text.size();) {
        int units = 1;
        const char32_t ch = codePointAt(text, i, &units);
        i += units;
        if (extends(ch)) {
            ++c->marks;
            continue;
        }
        ++c->letters;
        if (ch < 0x80) {
            if (ch == '\t')
                ++c->slow;
            continue;
        }
        const QChar::Direction d = QChar::direction(ch);
        const int strong = d == QChar::DirL ? 1 : (d == QChar::DirR || d == QChar::DirAL) ? 2 : 0;
        if (isExplicitDirection(d) || (strong && *direction && strong != *direction))
            ++c->slow;
        if (strong)
            *direction = strong;
        if (shapedSlowly(QChar::script(ch)))
            ++c->slow;
    }
}

// Where "font-size" starts in `tag` from `from` on, in any case of its
// ASCII letters (the only spelling the style reader takes), or -1.
qsizetype findFontSize(QStringView tag, qsizetype from)
{
    static constexpr char16_t kName[] = u"font-size";
    constexpr qsizetype kLength = 9;
    for (qsizetype at = from; at + kLength <= tag.size(); ++at) {
        qsizetype i = 0;
        for (; i < kLength; ++i) {
            char16_t ch = tag.at(at + i).unicode();
            if (ch >= u'A' && ch <= u'Z')
                ch += u'a' - u'A';
            if (ch != kName[i])
                break;
        }
        if (i == kLength)
            return at;
    }
    return -1;
}

// The font sizes a tag's style names, largest first kept.
void countTag(QStringView tag, Contents *c)
{
    if (tag.startsWith(u"<img", Qt::CaseInsensitive)) {
        ++c->objects;
        c->objectSource += tag.size();
    }
    qsizetype at = 0;
    while ((at = findFontSize(tag, at)) >= 0) {
        at += 9;
        while (at < tag.size() && (tag.at(at) == u':' || tag.at(at).isSpace()))
            ++at;
        qsizetype end = at;
        while (end < tag.size() && (tag.at(end).isDigit() || tag.at(end) == u'.'))
            ++end;
        bool ok = false;
        double size = readNumber(tag.mid(at, end - at), &ok);
        if (!ok || !std::isfinite(size))
            continue;
        if (tag.mid(end, 2).compare(u"px", Qt::CaseInsensitive) != 0)
            size = size * 96.0 / 72.0;
        c->largestPixels = std::max(c->largestPixels, std::min(size, 1e6));
        at = end;
    }
}

} // namespace

double readNumber(QStringView text, bool *ok)
{
    // Without sign or exponent both round correctly and neither overflows
    // in 64 characters: the same value.
    char digits[64];
    if (text.size() <= qsizetype(sizeof digits)) {
        bool plain = true;
        for (qsizetype i = 0; i < text.size() && plain; ++i) {
            const char16_t ch = text.at(i).unicode();
            plain = (ch >= u'0' && ch <= u'9') || ch == u'.';
            digits[i] = char(ch);
        }
        if (plain) {
            double v = 0;
            const auto read = std::from_chars(digits, digits + text.size(), v);
            *ok = read.ec == std::errc() && read.ptr == digits + text.size();
            return *ok ? v : 0;
        }
    }
    return text.toDouble(ok);
}

Contents plainContents(QStringView text)
{
    Contents c;
    int direction = 0;
    countText(text, &c, &direction);
    return c;
}

Contents htmlContents(QStringView html, qint64 most)
{
    Contents c;
    int direction = 0;
    qsizetype i = 0;
    while (i < html.size()) {
        const qsizetype open = html.indexOf(u'<', i);
        const qsizetype end = open < 0 ? html.size() : open;
        const qint64 room = most - (c.letters + c.marks);
        if (end - i > room) {
            countText(html.mid(i, qsizetype(std::max<qint64>(0, room))), &c, &direction);
            c.whole = false;
            break;
        }
        countText(html.mid(i, end - i), &c, &direction);
        if (open < 0)
            break;
        qsizetype close = html.indexOf(u'>', open);
        if (close < 0)
            close = html.size() - 1;
        countTag(html.mid(open, close - open + 1), &c);
        i = close + 1;
    }
    return c;
}

QString label(const QString &text)
{
    QString shown = streamSafe(text.size() > 4 * kMaxLabel ? text.left(4 * kMaxLabel) : text);
    if (shown.size() > kMaxLabel) {
        shown.truncate(kMaxLabel);
        if (shown.back().isHighSurrogate())
            shown.chop(1);
    }
    return shown;
}

qint64 glyphsToPaint(double devicePixelSize)
{
    // Glyphs above some 64 pixels are filled as outlines, each costing by its
    // area; smaller ones come from the glyph cache.
    constexpr double kInk = double(1 << 27);
    const double size = std::isfinite(devicePixelSize) ? std::max(devicePixelSize, 16.0) : 1e9;
    // At small sizes, as many as the longest run a frame edge takes.
    return qint64(std::clamp(kInk / (size * size), 64.0, 100000.0));
}

} // namespace TextCost
