#pragma once

#include <QString>
#include <QStringList>

// The user's first preferred interface language, named the way macOS names it
// ("zh-Hans", "zh-Hant", "en-GB"): on Linux we answer from the locale's list
// of interface languages. Tests set a fake answer instead of touching the
// process locale.
class PreferredLanguage
{
public:
    // The first preferred language of the user, or the fake answer when set.
    static QString first();

    // Maps one locale tag ("zh_CN", "zh-Hant-HK", "en-GB") to the preferred-
    // language name: "zh-Hans" for any Simplified Chinese locale, "zh-Hant"
    // for any Traditional one, the tag itself (with "-" separators) otherwise.
    static QString nameForLocale(const QString &tag);

    // Picks the first entry of a list of locale tags; empty for an empty list.
    static QString nameForLocales(const QStringList &tags);

    static void setFake(const QString &name);
    static void clearFake();
};
