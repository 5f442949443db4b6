/*
 * Loads the board's settings from an INI file into the public members and writes them back. One
 * table ties each tool string's key to its member and default text, so reading, writing and
 * default lookup all follow the same list. Construction reads the settings file at once, and a
 * later read overwrites the members. Text passes through two steps on the way in, rejoining of
 * split lists and replacement of old malformed values, both in memory only, so the file changes
 * only when the settings are written.
 */
#include "services/TkbSystemConfig.h"

#include "services/CMultiLanguage.h"
#include "services/SafeSaveFile.h"

#include <QSettings>
#include <QStringList>
#include <QVariant>

namespace {

// One row per tool string. A new string needs a member in the class and a row here; the load, save
// and default loops then pick it up unchanged.
struct ToolKey
{
    const char *key;
    // Pointer to member, applied as this->*member, so one loop can reach differently named fields
    // of whichever object is being read or written.
    QString TkbSystemConfig::*member;
    const char *defaultText;
};

// Read and write order of the tool strings.
const ToolKey kToolKeys[] = {
    {"Pencil", &TkbSystemConfig::Pencil, "#000000,01,00, 0, 0, 0"},
    {"BrushPen", &TkbSystemConfig::BrushPen, "#FF0000,04,00"},
    {"Pen", &TkbSystemConfig::Pen, "#0000FF,02,00"},
    {"RowPen", &TkbSystemConfig::RowPen, "#000000,02,00"},
    // Width 2, transparency 0, two colours: pink and yellow.
    {"RowBrush", &TkbSystemConfig::RowBrush, "2,0,2,#FF0080,#FFFF00"},
    {"Shap", &TkbSystemConfig::Shap, "#008000,03,00,7"},
    {"StraightLine", &TkbSystemConfig::StraightLine, "#000000,02,00,0,0,0,3,mm,0"},
    {"CharLineFrame", &TkbSystemConfig::CharLineFrame, "#000000,#000000"},
    {"Function", &TkbSystemConfig::Function, "#FF0000,02,00,sin(x),-6.28,6.28"},
    {"ElasticLine", &TkbSystemConfig::ElasticLine, "#008000,02,00,0,cm,0"},
    {"Table", &TkbSystemConfig::Table, "#008000,02,00,4,4"},
    {"StringText", &TkbSystemConfig::StringText, "MS Sans Serif,18,#000000,1,0,0,0,0,0"},
    {"DimensionLabel", &TkbSystemConfig::DimensionLabel, "#0000FF,2,60,mm,1"},
    {"AngleLabel", &TkbSystemConfig::AngleLabel, "#0000FF,2,60,mm,1"},
    {"Dividers", &TkbSystemConfig::Dividers, "#0000FF,2,60,mm,1,0"},
    {"Ruler", &TkbSystemConfig::Ruler, "#00FF00,60,mm,0"},
    {"Protractor", &TkbSystemConfig::Protractor, "#00FF00,60,0"},
    {"RightTriangle30", &TkbSystemConfig::RightTriangle30, "#00FF00,60,mm,0"},
    {"RightTriangle45", &TkbSystemConfig::RightTriangle45, "#00FF00,60,mm,0"},
};

const char kDefaultBKColor[] = "#ffffff";

// Older files carry two malformed factory texts: a colour number that names
// no colour, and a row brush without its colour-count item. Both meant white
// and the pink-and-yellow brush; read them as such.
QString soundLegacyText(const QString &key, const QString &text)
{
    // An empty colour (written by older settings dialogs) means the default too.
    if (key == QLatin1String("BKColor")
        && (text.trimmed() == QLatin1String("16777215") || text.trimmed().isEmpty()))
        return QString::fromLatin1(kDefaultBKColor);
    // With the count missing, the items shift: "2,2,#FF0080,#FFFF00" would give transparency 2 and
    // a colour where the count belongs. Only this exact text is replaced.
    if (key == QLatin1String("RowBrush") && text.trimmed() == QLatin1String("2,2,#FF0080,#FFFF00"))
        return TkbSystemConfig::defaultToolString(key);
    // Everything else passes unchecked. An empty tool string that is present in the file stays
    // empty, since defaults apply only to absent keys.
    return text;
}

// A hand-edited file may hold an unquoted value with commas, which the INI
// reader hands back as a list; the attribute strings want the text.
QString textValue(const QSettings &ini, const QString &key, const QString &def)
{
    // For example, an unquoted #008000,02,00,4,4 arrives as five items and is joined back into
    // that same text.
    const QVariant v = ini.value(key, def);
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QLatin1Char(','));
    return v.toString();
}

// The slash is part of the result, so callers append the bare key. Reading and writing both use
// this, which keeps them on the same group for the same flag.
QString groupOf(bool usePenSetStyle)
{
    return usePenSetStyle ? QStringLiteral("LastSet/") : QStringLiteral("UserSet/");
}

} // namespace

TkbSystemConfig::TkbSystemConfig()
{
    ReadFromIniFile(settingsFilePath());
}

TkbSystemConfig::~TkbSystemConfig() = default;

QString TkbSystemConfig::settingsFilePath()
{
    return CMultiLanguage::applicationFolder() + QStringLiteral("/SystemSetting.cof");
}

QString TkbSystemConfig::defaultToolString(const QString &key)
{
    // The match is exact and case-sensitive; an unknown key falls through to a null string.
    for (const ToolKey &k : kToolKeys) {
        if (key == QLatin1String(k.key))
            return QString::fromLatin1(k.defaultText);
    }
    return QString();
}

void TkbSystemConfig::ReadFromIniFile(const QString &path)
{
    QSettings ini(path, QSettings::IniFormat);
    mainToolColumnFlag = ini.value(QStringLiteral("DistributeSet/mainToolColumnFlag"), true).toBool();
    userCustomerFlag = ini.value(QStringLiteral("DistributeSet/userCustomerFlag"), true).toBool();
    UsePenSetStyle = ini.value(QStringLiteral("DistributeSet/UsePenSetStyle"), true).toBool();
    BKBmpFilePath = textValue(ini, QStringLiteral("DistributeSet/BKBmpFilePath"), QString());
    BKColor = soundLegacyText(QStringLiteral("BKColor"),
                              textValue(ini, QStringLiteral("DistributeSet/BKColor"),
                                        QString::fromLatin1(kDefaultBKColor)));
    // The default covers a missing key only; text that is not a number converts to 0, not 1.
    LanguageID = ini.value(QStringLiteral("DistributeSet/LanguageID"), QStringLiteral("1")).toInt();
    AutoShowKeyBord = ini.value(QStringLiteral("DistributeSet/AutoShowKeyBord"), QStringLiteral("1")).toBool();
    MainToolAlpha = ini.value(QStringLiteral("DistributeSet/MainToolAlpha"), true).toBool();
    AutoRun = ini.value(QStringLiteral("DistributeSet/AutoRun"), false).toBool();
    CheckUpDate = ini.value(QStringLiteral("DistributeSet/CheckUpDate"), true).toBool();

    // UsePenSetStyle must already be loaded here, because it decides which group the tool strings
    // come from.
    const QString group = groupOf(UsePenSetStyle);
    for (const ToolKey &k : kToolKeys) {
        const QString key = QString::fromLatin1(k.key);
        this->*k.member = soundLegacyText(
            key, textValue(ini, group + key, QString::fromLatin1(k.defaultText)));
    }
}

bool TkbSystemConfig::WriteToIniFile(const QString &path)
{
    return SafeSaveFile::saveSettings(path, [this](QSettings &ini) {
        ini.setValue(QStringLiteral("DistributeSet/mainToolColumnFlag"), mainToolColumnFlag);
        ini.setValue(QStringLiteral("DistributeSet/userCustomerFlag"), userCustomerFlag);
        ini.setValue(QStringLiteral("DistributeSet/UsePenSetStyle"), UsePenSetStyle);
        ini.setValue(QStringLiteral("DistributeSet/BKBmpFilePath"), BKBmpFilePath);
        ini.setValue(QStringLiteral("DistributeSet/BKColor"), BKColor);
        ini.setValue(QStringLiteral("DistributeSet/LanguageID"), LanguageID);
        ini.setValue(QStringLiteral("DistributeSet/AutoShowKeyBord"), AutoShowKeyBord);
        ini.setValue(QStringLiteral("DistributeSet/MainToolAlpha"), MainToolAlpha);
        ini.setValue(QStringLiteral("DistributeSet/AutoRun"), AutoRun);
        ini.setValue(QStringLiteral("DistributeSet/CheckUpDate"), CheckUpDate);

        // Only the group selected by the current flag is written. If the flag was changed after
        // loading, the strings read from one group are saved into the other, and the first keeps
        // its old values.
        const QString group = groupOf(UsePenSetStyle);
        for (const ToolKey &k : kToolKeys)
            ini.setValue(group + QString::fromLatin1(k.key), this->*k.member);
    });
}

// Items are not escaped, so a comma inside one would read back as two. Empty items keep their
// place: "a", "", "b" gives "a,,b".
QString TkbSystemConfig::AttributeToString(const QList<QString> &items)
{
    return QStringList(items).join(QLatin1Char(','));
}
