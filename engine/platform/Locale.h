#pragma once

// The device locale as a phone reports it: a BCP 47 language tag such as
// "es-MX" or "zh-Hant-TW", and the English name of its language.

#include <string>
#include <string_view>

namespace engine {

class Locale {
public:
    static constexpr const char* kLocaleEnv = "GLINTORA_LOCALE";

    // The current locale's tag. First match wins: setOverride (the --locale
    // option), $GLINTORA_LOCALE, then the process locale from $LC_ALL,
    // $LC_MESSAGES, $LANG (the first that is set and non-empty), converted
    // with fromPosix. An override given as a tag ("zh-TW") is used verbatim so
    // that any tag a phone may report can be replayed; one in POSIX form
    // ("zh_TW.UTF-8") is converted like the environment.
    static std::string languageTag();
    // The English display name of languageTag()'s language ("Spanish").
    static std::string languageName();

    static void setOverride(std::string tag);
    static void resetOverride();  // tests

    // "es_MX.UTF-8" -> "es-MX", "sr_RS@latin" -> "sr-Latn-RS", and the script
    // subtag phones add for Chinese: "zh_TW" -> "zh-Hant-TW", "zh_CN" ->
    // "zh-Hans-CN". "C", "POSIX" and empty text mean no language and give
    // "en" (the game's fallback language).
    static std::string fromPosix(std::string_view posixLocale);
    // The English name of a tag's language subtag ("zh-Hant-TW" -> "Chinese");
    // an unknown language gives its subtag, an empty tag "English".
    static std::string englishName(std::string_view tag);
};

}  // namespace engine
