#include "libraries/SymbolConst.h"

#include "document/SymbolGlyph.h"

#include <QChar>
#include <initializer_list>
#include <utility>

namespace {

using Range = std::pair<ushort, ushort>;

// Appends one run of entries in one family; a range stands for every code from
// its first to its last, ascending.
void append(QString *fonts, QString *chars, int &count, const char *family,
            std::initializer_list<Range> ranges)
{
    const QString name = QString::fromLatin1(family);
    for (const Range &r : ranges) {
        for (uint c = r.first; c <= r.second; ++c) {
            fonts[count] = name;
            chars[count] = QString(QChar(ushort(c)));
            ++count;
        }
    }
}

Range one(ushort c) { return {c, c}; }

}

#define LUMENTA_BLOCK(name) name##Font, name##Char, name##Count

void SymbolTableData::fillShared()
{
    append(LUMENTA_BLOCK(chemistry), "1Lanz Chemistry",
           {one(0x21), one(0x22), one(0x24), one(0x25), {0x27, 0x2A}, one(0x3A), one(0x3B),
            one(0x41), one(0x44), one(0x45), one(0x4C), one(0x5B), one(0x5D), {0x61, 0x70},
            {0x74, 0x77}, one(0x7A), one(0x7E)});
    append(LUMENTA_BLOCK(algebra), "Euclid Symbol",
           {{0x22, 0x25}, one(0x27), one(0x2B), {0x2D, 0x2F}, {0x3C, 0x5E}, {0x61, 0x7E}});
    append(LUMENTA_BLOCK(algebra), "Fences",
           {one(0x42), one(0x5B), one(0x5C), one(0x79), one(0x39)});
    append(LUMENTA_BLOCK(pinyin), "SYM Syllabary",
           {one(0x61), {0x23, 0x26}, one(0x6F), one(0x27), one(0x2A), one(0x2B), one(0x2D),
            one(0x7A), one(0x74), one(0x73), one(0x72), one(0x71), one(0x6B), one(0x7A),
            one(0x68), one(0x73)});
    append(LUMENTA_BLOCK(star), "Stars1", {{0xF029, 0xF084}, {0xF087, 0xF08C}});
    append(LUMENTA_BLOCK(engLetter), "Arial", {{0x61, 0x7A}, {0x41, 0x5A}});
    append(LUMENTA_BLOCK(commonNum), "Latha", {{0x30, 0x39}, one(0x2B), one(0x2D)});
    append(LUMENTA_BLOCK(commonNum), "CommercialPi BT", {one(0x48), one(0x49)});
    append(LUMENTA_BLOCK(commonNum), "Latha", {{0x3C, 0x3F}, one(0x2E)});
    append(LUMENTA_BLOCK(officeSupplies), "Wingdings",
           {{0xF028, 0xF02D}, one(0xF026), one(0xF027), one(0xF030), one(0xF040),
            {0xF032, 0xF03E}, one(0xF025), one(0xF03F), one(0xF023), one(0xF022)});
    append(LUMENTA_BLOCK(commodity), "Webdings", {{0xF0B0, 0xF0D1}});
    append(LUMENTA_BLOCK(weather), "Weather", {{0xF044, 0xF053}, {0xF03D, 0xF042}});
    append(LUMENTA_BLOCK(electronic), "Electronics",
           {one(0xF026), one(0xF027), {0xF030, 0xF044}, one(0xF096), {0xF045, 0xF075}});
}

static const std::initializer_list<Range> kDecorativeTail = {
    one(0xF06D), one(0xF0F8), one(0xF0D3), one(0xF0D6), one(0xF0C1), one(0xF0AF),
    one(0xF083), one(0xF088), one(0xF094), one(0xF09D), one(0xF0AB)};

static const std::initializer_list<Range> kPointers = {
    one(0x30), one(0x2E), {0x41, 0x4D}, one(0x58), one(0x5E), one(0x5A), one(0x50),
    one(0x51), {0x55, 0x57}, one(0x3E), one(0x78), {0x7A, 0x7C}, one(0x76), one(0x75),
    one(0x74), one(0x7D)};

SymbolConstLinux *SymbolConstLinux::instance = nullptr;
SymbolConstMac *SymbolConstMac::instance = nullptr;

SymbolConstLinux::SymbolConstLinux()
{
    fillShared();
    append(LUMENTA_BLOCK(decorative), "Wingdings 2",
           {one(0xF025), one(0xF026), one(0xF028), one(0xF08B), one(0xF043), {0xF03C, 0xF041},
            one(0xF046), one(0xF04B)});
    append(LUMENTA_BLOCK(decorative), "Wingdings", kDecorativeTail);
    append(LUMENTA_BLOCK(baseShape), "Balloons", {{0xF044, 0xF050}});
    append(LUMENTA_BLOCK(baseShape), "Borders1", {{0xF046, 0xF04F}});
    append(LUMENTA_BLOCK(baseShape), "Shapes2",
           {{0xF046, 0xF061}, {0xF069, 0xF06B}, {0xF073, 0xF075}, one(0xF078)});
    append(LUMENTA_BLOCK(baseShape), "Starburst",
           {one(0xF033), {0xF022, 0xF024}, one(0xF03E), one(0xF026), one(0xF027), one(0xF042),
            one(0xF028), one(0xF043), one(0xF045), one(0xF049), one(0xF04D), one(0xF053),
            one(0xF059), {0xF02F, 0xF032}});
    append(LUMENTA_BLOCK(arrow), "Arrows1",
           {one(0x21), one(0x22), one(0x24), {0x26, 0x3C}, {0x3E, 0x44}, one(0x49), one(0x4A),
            one(0x4C), one(0x4B), {0x4E, 0x5B}, {0x5D, 0x6D}, one(0x6F)});
    append(LUMENTA_BLOCK(arrow), "Pointers", kPointers);
}

SymbolConstLinux *SymbolConstLinux::GetInstance()
{
    if (!instance)
        instance = new SymbolConstLinux;
    return instance;
}

SymbolConstMac::SymbolConstMac()
{
    fillShared();
    append(LUMENTA_BLOCK(decorative), "Wingdings 2",
           {{0xF025, 0xF028}, one(0xF043), {0xF03C, 0xF041}, one(0xF046), one(0xF04B)});
    append(LUMENTA_BLOCK(decorative), "Wingdings", kDecorativeTail);
    append(LUMENTA_BLOCK(baseShape), "Starburst", {{0xF044, 0xF056}});
    append(LUMENTA_BLOCK(arrow), "Pointers", kPointers);
}

SymbolConstMac *SymbolConstMac::GetInstance()
{
    if (!instance)
        instance = new SymbolConstMac;
    return instance;
}

QString symbolDrawFamily(const QString &tableFamily)
{
    return symbolDrawGlyph(tableFamily, QString()).family;
}
