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
    }
    if (family == QLatin1String("Arial"))
        return {QStringLiteral("Liberation Sans"), text};
    // Families whose cells are plain ASCII codes: an installed face with those
    // code points draws them. Pointers is not among them: its codes are arrow
    // pictures, and letters in their place would mislead.
    static const char *const ascii[] = {"Latha", "Euclid Symbol", "Fences", "1Lanz Chemistry",
                                        "SYM Syllabary", "CommercialPi BT"};
    for (const char *name : ascii)
        if (family == QLatin1String(name))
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
