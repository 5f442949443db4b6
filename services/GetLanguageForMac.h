#pragma once

#include <QString>

// The first of the user's preferred languages, as the language service asks
// for it on first start ("zh-Hans", "zh-Hant", "en-GB", ...).
class GetLanguageForMac
{
public:
    GetLanguageForMac() {}
    static QString GetLanguageName();
};
