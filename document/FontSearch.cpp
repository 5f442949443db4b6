#include "document/FontSearch.h"

#include <QFile>
#include <QFontDatabase>
#include <QSet>
#include <QString>

#include <fontconfig/fontconfig.h>

#include <array>
#include <optional>

namespace {

constexpr quint32 tag(const char (&t)[5])
{
    return quint32(quint8(t[0])) << 24 | quint32(quint8(t[1])) << 16 | quint32(quint8(t[2])) << 8 | quint8(t[3]);
}

// The scripts the font library will not lay out in a face without layout
// tables for them, each with its writing system and every OpenType script
// tag that names it (old, new and newest Indic tags).
struct ShapedScript
{
    QChar::Script script;
    QFontDatabase::WritingSystem writingSystem;
    std::array<quint32, 3> tags;
};

const std::array<ShapedScript, 14> kShapedScripts = {{
    {QChar::Script_Syriac, QFontDatabase::Syriac, {tag("syrc"), 0, 0}},
    {QChar::Script_Thaana, QFontDatabase::Thaana, {tag("thaa"), 0, 0}},
    {QChar::Script_Devanagari, QFontDatabase::Devanagari, {tag("deva"), tag("dev2"), tag("dev3")}},
    {QChar::Script_Bengali, QFontDatabase::Bengali, {tag("beng"), tag("bng2"), tag("bng3")}},
    {QChar::Script_Gurmukhi, QFontDatabase::Gurmukhi, {tag("guru"), tag("gur2"), tag("gur3")}},
    {QChar::Script_Gujarati, QFontDatabase::Gujarati, {tag("gujr"), tag("gjr2"), tag("gjr3")}},
    {QChar::Script_Oriya, QFontDatabase::Oriya, {tag("orya"), tag("ory2"), tag("ory3")}},
    {QChar::Script_Tamil, QFontDatabase::Tamil, {tag("taml"), tag("tml2"), tag("tml3")}},
    {QChar::Script_Telugu, QFontDatabase::Telugu, {tag("telu"), tag("tel2"), tag("tel3")}},
    {QChar::Script_Kannada, QFontDatabase::Kannada, {tag("knda"), tag("knd2"), tag("knd3")}},
    {QChar::Script_Malayalam, QFontDatabase::Malayalam, {tag("mlym"), tag("mlm2"), tag("mlm3")}},
    {QChar::Script_Sinhala, QFontDatabase::Sinhala, {tag("sinh"), 0, 0}},
    {QChar::Script_Khmer, QFontDatabase::Khmer, {tag("khmr"), 0, 0}},
    {QChar::Script_Nko, QFontDatabase::Nko, {tag("nko "), 0, 0}},
}};

// Big-endian reads at given places of a font file, a few bytes each (a
// face's table directory and script list are all that is read); nullopt
// past its end or where it cannot be read.
class FontFile
{
public:
    explicit FontFile(const QByteArray &path) : m_file(QString::fromLocal8Bit(path)) {}
    bool open() { return m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered); }
    qint64 size() const { return m_file.size(); }
    std::optional<quint32> u32(qint64 at) { return number(at, 4); }
    std::optional<quint16> u16(qint64 at)
    {
        const auto n = number(at, 2);
        return n ? std::optional<quint16>(quint16(*n)) : std::nullopt;
    }

private:
    std::optional<quint32> number(qint64 at, int bytes)
    {
        uchar data[4];
        if (at < 0 || !m_file.seek(at) || m_file.read(reinterpret_cast<char *>(data), bytes) != bytes)
            return std::nullopt;
        quint32 n = 0;
        for (int i = 0; i < bytes; ++i)
            n = n << 8 | data[i];
        return n;
    }
    QFile m_file;
};

// The OpenType script tags of a face's substitution table, and whether it
// has morphing tables (which the font library takes as shaping anything).
struct FaceTables
{
    QSet<quint32> substitutionScripts;
    bool morphs = false;
};

// Reads a face's tables the way the font library finds them; nullopt where
// the file cannot be read as one (the caller then assumes the face may shape
// anything). Files that are not OpenType (Type 1, bitmap fonts) have none.
std::optional<FaceTables> faceTables(const QByteArray &path, int index)
{
    FontFile b(path);
    if (!b.open())
        return std::nullopt;
    if (b.size() < 12)
        return FaceTables{};
    const auto kind = b.u32(0);
    if (!kind)
        return std::nullopt;
    qint64 start = 0;
    if (*kind == tag("ttcf")) {
        const auto count = b.u32(8);
        if (!count || quint32(index) >= *count)
            return std::nullopt;
        const auto at = b.u32(12 + 4 * qint64(index));
        if (!at)
            return std::nullopt;
        start = *at;
    } else if (*kind == tag("wOFF") || *kind == tag("wOF2")) {
        return std::nullopt; // compressed tables, read only by the font library
    } else if (*kind != 0x00010000 && *kind != tag("OTTO") && *kind != tag("true") && *kind != tag("typ1")) {
        return FaceTables{};
    }
    const auto tables = b.u16(start + 4);
    if (!tables)
        return std::nullopt;
    FaceTables found;
    for (int i = 0; i < *tables; ++i) {
        const qint64 record = start + 12 + 16 * qint64(i);
        const auto name = b.u32(record);
        if (!name)
            return std::nullopt;
        if (*name == tag("mort") || *name == tag("morx"))
            found.morphs = true;
        if (*name != tag("GSUB"))
            continue;
        const auto offset = b.u32(record + 8);
        if (!offset)
            return std::nullopt;
        const auto scriptList = b.u16(qint64(*offset) + 4);
        if (!scriptList)
            return std::nullopt;
        const qint64 list = qint64(*offset) + *scriptList;
        const auto scripts = b.u16(list);
        if (!scripts)
            return std::nullopt;
        for (int s = 0; s < *scripts; ++s) {
            const auto script = b.u32(list + 2 + 6 * qint64(s));
            if (!script)
                return std::nullopt;
            found.substitutionScripts.insert(*script);
        }
    }
    return found;
}

// For each script of kShapedScripts, whether no installed face shapes it.
std::array<bool, kShapedScripts.size()> findUnshapedScripts()
{
    std::array<bool, kShapedScripts.size()> unshaped{};
    for (size_t i = 0; i < kShapedScripts.size(); ++i)
        unshaped[i] = QFontDatabase::families(kShapedScripts[i].writingSystem).isEmpty();
    FcPattern *pattern = FcPatternCreate();
    FcObjectSet *objects = FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr);
    FcFontSet *set = pattern && objects ? FcFontList(nullptr, pattern, objects) : nullptr;
    if (!set) {
        unshaped.fill(false);
    } else {
        for (int f = 0; f < set->nfont; ++f) {
            FcChar8 *file = nullptr;
            int index = 0;
            if (FcPatternGetString(set->fonts[f], FC_FILE, 0, &file) != FcResultMatch) {
                unshaped.fill(false);
                break;
            }
            FcPatternGetInteger(set->fonts[f], FC_INDEX, 0, &index);
            // The high bits number a variable font's named instances, which
            // share the face's tables.
            const auto tables = faceTables(QByteArray(reinterpret_cast<const char *>(file)), index & 0xffff);
            for (size_t i = 0; i < kShapedScripts.size(); ++i) {
                if (!tables || tables->morphs)
                    unshaped[i] = false;
                for (quint32 t : kShapedScripts[i].tags)
                    if (t && tables && tables->substitutionScripts.contains(t))
                        unshaped[i] = false;
            }
        }
        FcFontSetDestroy(set);
    }
    if (objects)
        FcObjectSetDestroy(objects);
    if (pattern)
        FcPatternDestroy(pattern);
    return unshaped;
}

} // namespace

namespace FontSearch {

bool noFaceShapes(QChar::Script script)
{
    for (size_t i = 0; i < kShapedScripts.size(); ++i) {
        if (kShapedScripts[i].script == script) {
            // Read the first time a text of such a script is laid out.
            static const std::array<bool, kShapedScripts.size()> unshaped = findUnshapedScripts();
            return unshaped[i];
        }
    }
    return false;
}

QFont layoutFont(const QFont &font, const QString &text)
{
    if (font.styleStrategy() & QFont::NoFontMerging)
        return font;
    // The text layout gives characters of no script in particular the script
    // of their neighbours, so a text whose one script is S is laid out as S
    // from end to end.
    QChar::Script only = QChar::Script_Common;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text.at(i).unicode();
        // A line of nothing but a break takes its height from the font's
        // own face, which a font that does not merge would answer with the
        // boxes' metrics.
        if (c == '\n' || c == '\r' || c == 0x0b || c == 0x0c || c == 0x85 || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator)
            return font;
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        const QChar::Script script = QChar::script(c);
        if (script <= QChar::Script_Common || script == only)
            continue;
        if (only != QChar::Script_Common)
            return font;
        only = script;
    }
    if (only == QChar::Script_Common || !noFaceShapes(only))
        return font;
    QFont unmerged = font;
    unmerged.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::NoFontMerging));
    return unmerged;
}

} // namespace FontSearch
