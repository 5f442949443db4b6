#include "services/platform/PreferredLanguage.h"

#include <QLocale>
#include <QRegularExpression>
#include <optional>

namespace {

std::optional<QString> &fakeAnswer()
{
    static std::optional<QString> answer;
    return answer;
}

} // namespace

QString PreferredLanguage::first()
{
    if (fakeAnswer())
        return *fakeAnswer();
    return nameForLocales(QLocale::system().uiLanguages());
}

QString PreferredLanguage::nameForLocale(const QString &tag)
{
    QString name = tag.trimmed();
    name.replace(QLatin1Char('_'), QLatin1Char('-'));
    // A POSIX locale may carry a charset or modifier ("zh_TW.UTF-8@x").
    const qsizetype cut = name.indexOf(QRegularExpression(QStringLiteral("[.@]")));
    if (cut >= 0)
        name.truncate(cut);

    const QStringList parts = name.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    if (parts.isEmpty() || parts.first().compare(QLatin1String("zh"), Qt::CaseInsensitive) != 0)
        return name;

    for (const QString &p : parts.mid(1)) {
        if (p.compare(QLatin1String("Hans"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("zh-Hans");
        if (p.compare(QLatin1String("Hant"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("zh-Hant");
    }
    static const char *const traditionalRegions[] = {"TW", "HK", "MO"};
    static const char *const simplifiedRegions[] = {"CN", "SG"};
    for (const QString &p : parts.mid(1)) {
        for (const char *r : traditionalRegions)
            if (p.compare(QLatin1String(r), Qt::CaseInsensitive) == 0)
                return QStringLiteral("zh-Hant");
        for (const char *r : simplifiedRegions)
            if (p.compare(QLatin1String(r), Qt::CaseInsensitive) == 0)
                return QStringLiteral("zh-Hans");
    }
    // Plain "zh" or an unusual region: let the locale data pick the script.
    return QLocale(name).script() == QLocale::TraditionalHanScript
        ? QStringLiteral("zh-Hant") : QStringLiteral("zh-Hans");
}

QString PreferredLanguage::nameForLocales(const QStringList &tags)
{
    return tags.isEmpty() ? QString() : nameForLocale(tags.first());
}

void PreferredLanguage::setFake(const QString &name)
{
    fakeAnswer() = name;
}

void PreferredLanguage::clearFake()
{
    fakeAnswer().reset();
}
