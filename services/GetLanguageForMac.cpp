/*
 * Passes on the first preferred language exactly as the platform helper gives it.
 */
#include "services/GetLanguageForMac.h"

#include "services/platform/PreferredLanguage.h"

QString GetLanguageForMac::GetLanguageName()
{
    return PreferredLanguage::first();
}
