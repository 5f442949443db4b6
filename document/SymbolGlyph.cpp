#include "document/SymbolGlyph.h"

#include <QFont>
#include <QGuiApplication>
#include <QHash>
#include <QRawFont>

namespace {

struct CodeMap
{
    ushort code;
    char32_t unicode;
};

// Codes (private-use form, 0xF000 + byte) the symbol tables use, with the
// character Unicode encoded for the same picture in the public Wingdings,
// Wingdings 2 and Webdings mapping tables.
constexpr CodeMap kWingdings[] = {
    {0xF022, 0x2702},  {0xF023, 0x2701},  {0xF025, 0x1F56D}, {0xF026, 0x1F56E},
    {0xF027, 0x1F56F}, {0xF028, 0x1F57F}, {0xF029, 0x2706},  {0xF02A, 0x1F582},
    {0xF02B, 0x1F583}, {0xF02C, 0x1F4EA}, {0xF02D, 0x1F4EB}, {0xF030, 0x1F5C0},
    {0xF032, 0x1F5CE}, {0xF033, 0x1F5CF}, {0xF034, 0x1F5D0}, {0xF035, 0x1F5C4},
    {0xF036, 0x231B},  {0xF037, 0x1F5AE}, {0xF038, 0x1F5B0}, {0xF039, 0x1F5B2},
    {0xF03A, 0x1F5B3}, {0xF03B, 0x1F5B4}, {0xF03C, 0x1F5AB}, {0xF03D, 0x1F5AC},
    {0xF03E, 0x2707},  {0xF03F, 0x270D},  {0xF040, 0x1F58E}, {0xF06D, 0x1F53E},
    {0xF083, 0x2782},  {0xF088, 0x2787},  {0xF094, 0x2792},  {0xF09D, 0x1F65F},
    {0xF0AB, 0x2605},  {0xF0AF, 0x1F7D1}, {0xF0C1, 0x1F55A}, {0xF0D3, 0x1F652},
    {0xF0D6, 0x2326},  {0xF0F8, 0x2B02},
};

constexpr CodeMap kWingdings2[] = {
    {0xF025, 0x2704},  {0xF026, 0x2700},  {0xF028, 0x1F57D}, {0xF03C, 0x1F592},
    {0xF03D, 0x1F593}, {0xF03E, 0x1F598}, {0xF03F, 0x1F599}, {0xF040, 0x1F59A},
    {0xF041, 0x1F59B}, {0xF043, 0x1F449}, {0xF046, 0x1F59E}, {0xF04B, 0x1F447},
    {0xF08B, 0x1F560},
};

constexpr CodeMap kWebdings[] = {
    {0xF0B0, 0x1F398}, {0xF0B1, 0x1F399}, {0xF0B2, 0x1F3A7}, {0xF0B3, 0x1F4BF},
    {0xF0B4, 0x1F39E}, {0xF0B5, 0x1F4F7}, {0xF0B6, 0x1F39F}, {0xF0B7, 0x1F3AC},
    {0xF0B8, 0x1F4FD}, {0xF0B9, 0x1F4F9}, {0xF0BA, 0x1F4FE}, {0xF0BB, 0x1F4FB},
    {0xF0BC, 0x1F39A}, {0xF0BD, 0x1F39B}, {0xF0BE, 0x1F4FA}, {0xF0BF, 0x1F4BB},
    {0xF0C0, 0x1F5A5}, {0xF0C1, 0x1F5A6}, {0xF0C2, 0x1F5A7}, {0xF0C3, 0x1F579},
    {0xF0C4, 0x1F3AE}, {0xF0C5, 0x1F57B}, {0xF0C6, 0x1F57C}, {0xF0C7, 0x1F4DF},
    {0xF0C8, 0x1F581}, {0xF0C9, 0x1F580}, {0xF0CA, 0x1F5A8}, {0xF0CB, 0x1F5A9},
    {0xF0CC, 0x1F5BF}, {0xF0CD, 0x1F5AA}, {0xF0CE, 0x1F5DC}, {0xF0CF, 0x1F512},
    {0xF0D0, 0x1F513}, {0xF0D1, 0x1F5DD},
};

// The Adobe Symbol encoding (Unicode's SYMBOL.TXT), byte 0x20 to 0xFF. Its
// private-use code points (the bracket and integral pieces, the serif and
// sans-serif registered, copyright and trade mark signs) are given the
// characters Unicode later encoded for them; the three extenders of no
// picture of their own, and the undefined bytes, are 0.
constexpr char32_t kSymbolEncoding[224] = {
    0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B, // 0x20
    0x0028, 0x0029, 0x2217, 0x002B, 0x002C, 0x2212, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, // 0x30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x2245, 0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393, // 0x40
    0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F,
    0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9, // 0x50
    0x039E, 0x03A8, 0x0396, 0x005B, 0x2234, 0x005D, 0x22A5, 0x005F,
    0,      0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3, // 0x60
    0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF,
    0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9, // 0x70
    0x03BE, 0x03C8, 0x03B6, 0x007B, 0x007C, 0x007D, 0x223C, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                 // 0x80
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                 // 0x90
    0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663, // 0xA0
    0x2666, 0x2665, 0x2660, 0x2194, 0x2190, 0x2191, 0x2192, 0x2193,
    0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022, // 0xB0
    0x00F7, 0x2260, 0x2261, 0x2248, 0x2026, 0,      0,      0x21B5,
    0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229, // 0xC0
    0x222A, 0x2283, 0x2287, 0x2284, 0x2282, 0x2286, 0x2208, 0x2209,
    0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x22C5, // 0xD0
    0x00AC, 0x2227, 0x2228, 0x21D4, 0x21D0, 0x21D1, 0x21D2, 0x21D3,
    0x25CA, 0x2329, 0x00AE, 0x00A9, 0x2122, 0x2211, 0x239B, 0x239C, // 0xE0
    0x239D, 0x23A1, 0x23A2, 0x23A3, 0x23A7, 0x23A8, 0x23A9, 0x23AA,
    0,      0x232A, 0x222B, 0x2320, 0x23AE, 0x2321, 0x239E, 0x239F, // 0xF0
    0x23A0, 0x23A4, 0x23A5, 0x23A6, 0x23AB, 0x23AC, 0x23AD, 0,
};

// The Unicode character of a Symbol-encoded code (byte or private-use form),
// or 0 when it has none.
char32_t fromSymbolEncoding(ushort code)
{
    const ushort byte = code >= 0xF000 && code <= 0xF0FF ? ushort(code - 0xF000) : code;
    return byte >= 0x20 && byte <= 0xFF ? kSymbolEncoding[byte - 0x20] : 0;
}

template <size_t N>
const CodeMap *findCode(const CodeMap (&table)[N], ushort code)
{
    for (const CodeMap &m : table)
        if (m.code == code)
            return &m;
    return nullptr;
}

}

SymbolGlyph symbolDrawGlyph(const QString &family, const QString &text)
{
    if (text.size() == 1) {
        const ushort code = text.at(0).unicode();
        // The same byte may arrive without the private-use offset.
        const ushort shifted = code < 0x100 ? ushort(0xF000 + code) : code;
        const CodeMap *m = nullptr;
        if (family == QLatin1String("Wingdings"))
            m = findCode(kWingdings, shifted);
        else if (family == QLatin1String("Wingdings 2"))
            m = findCode(kWingdings2, shifted);
        else if (family == QLatin1String("Webdings"))
            m = findCode(kWebdings, shifted);
        if (m)
            return {QStringLiteral("Symbola"), QString::fromUcs4(&m->unicode, 1)};
        // Euclid Symbol keeps the Symbol font's layout: Greek letters and
        // mathematical signs on the Latin codes.
        if (family == QLatin1String("Euclid Symbol")) {
            const char32_t c = fromSymbolEncoding(code);
            if (c)
                return {QStringLiteral("DejaVu Sans"), QString::fromUcs4(&c, 1)};
        }
    }
    if (family == QLatin1String("Arial"))
        return {QStringLiteral("Liberation Sans"), text};
    // Latha's Latin codes are the ordinary digits and signs, which any text
    // face draws. The other fonts of the tables put their own pictures on
    // Latin codes (chemistry, pinyin, fences, Pointers, CommercialPi): with no
    // public code table, letters in their place would mislead, so they stay
    // as they are and are drawn only where the font itself is installed.
    if (family == QLatin1String("Latha"))
        return {QStringLiteral("DejaVu Sans"), text};
    return {family, text};
}

bool symbolGlyphInstalled(const QString &family, const QString &text)
{
    if (!qGuiApp || text.isEmpty())
        return false;
    static QHash<QString, bool> known;
    const QString key = family + QChar(0) + text;
    const auto found = known.constFind(key);
    if (found != known.constEnd())
        return *found;
    // The raw font is the face the font matcher picks for the family; when the
    // family is missing it is some other face, which must not count.
    const QRawFont raw = QRawFont::fromFont(QFont(family));
    bool ok = raw.isValid() && raw.familyName().compare(family, Qt::CaseInsensitive) == 0;
    for (const char32_t c : text.toUcs4())
        ok = ok && raw.supportsCharacter(uint(c));
    known.insert(key, ok);
    return ok;
}

void symbolUseDrawnGlyph(QString &text, QFont &font)
{
    const SymbolGlyph glyph = symbolDrawGlyph(font.family(), text);
    if (glyph.family == font.family() && glyph.text == text)
        return;
    // setFamilies too: a stored font may carry a family list that would win.
    font.setFamilies({glyph.family});
    font.setFamily(glyph.family);
    text = glyph.text;
}
