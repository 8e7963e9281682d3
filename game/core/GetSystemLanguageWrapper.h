#pragma once

// The device locale, as start-up reads it to choose a new player's language.

#include <string>

namespace glintora {

class GetSystemLanguageWrapper {
public:
    // The device locale as a BCP 47 tag ("es-MX", "zh-Hant-TW").
    static std::string GetSystemLanguage_STCN();
    // The English name of the device's language ("Spanish").
    static std::string GetSystemLanguage();
};

}  // namespace glintora
