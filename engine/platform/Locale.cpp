/*
 * Works out the device's language tag and its English name. languageTag picks a source (override,
 * environment variable, process locale) and sends POSIX-style text through fromPosix; languageName
 * then looks up the result in the table. The override is the only changing state and is guarded by
 * a mutex.
 */
#include "engine/platform/Locale.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <utility>

namespace engine {
namespace {

struct LocaleState {
    std::mutex mutex;
    std::optional<std::string> override;
};

LocaleState& state() {
    static LocaleState s;
    return s;
}

std::string lower(std::string_view text) {
    std::string out(text);
    // The character is taken as unsigned because tolower is undefined for negative values, which
    // plain char can give for non-ASCII bytes.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return out;
}

std::string upper(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return std::toupper(c); });
    return out;
}

// These characters mark POSIX text. A hyphen is not among them, so "zh-TW" is taken as a finished
// tag while "zh_TW" is converted.
bool isPosixForm(std::string_view text) {
    return text.find_first_of("_.@") != std::string_view::npos;
}

bool isLetters(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(),
                                        [](unsigned char c) { return std::isalpha(c) != 0; });
}

bool isAlnum(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(),
                                        [](unsigned char c) { return std::isalnum(c) != 0; });
}

// Phones report Chinese with its script: traditional characters in Taiwan,
// Hong Kong and Macau, simplified ones elsewhere.
std::string chineseScript(const std::string& region) {
    if (region == "TW" || region == "HK" || region == "MO")
        return "Hant";
    return "Hans";
}

std::string processLocale() {
    // The usual POSIX precedence: LC_ALL overrides the category variable, and LANG is the default.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = std::getenv(name); value && *value)
            return value;
    }
    return {};
}

// One row of the lookup table. Codes must be lower case, since englishName lowers the subtag
// before comparing.
struct LanguageName {
    const char* code;
    const char* name;
};

// English names of the languages a player's device is likely to use.
constexpr LanguageName kLanguageNames[] = {
    {"af", "Afrikaans"},
    {"am", "Amharic"},
    {"ar", "Arabic"},
    {"az", "Azerbaijani"},
    {"be", "Belarusian"},
    {"bg", "Bulgarian"},
    {"bn", "Bangla"},
    {"bs", "Bosnian"},
    {"ca", "Catalan"},
    {"cs", "Czech"},
    {"cy", "Welsh"},
    {"da", "Danish"},
    {"de", "German"},
    {"el", "Greek"},
    {"en", "English"},
    {"es", "Spanish"},
    {"et", "Estonian"},
    {"eu", "Basque"},
    {"fa", "Persian"},
    {"fi", "Finnish"},
    {"fil", "Filipino"},
    {"fr", "French"},
    {"ga", "Irish"},
    {"gl", "Galician"},
    {"gu", "Gujarati"},
    {"he", "Hebrew"},
    {"hi", "Hindi"},
    {"hr", "Croatian"},
    {"hu", "Hungarian"},
    {"hy", "Armenian"},
    {"id", "Indonesian"},
    {"is", "Icelandic"},
    {"it", "Italian"},
    {"ja", "Japanese"},
    {"ka", "Georgian"},
    {"kk", "Kazakh"},
    {"km", "Khmer"},
    {"kn", "Kannada"},
    {"ko", "Korean"},
    {"lo", "Lao"},
    {"lt", "Lithuanian"},
    {"lv", "Latvian"},
    {"mk", "Macedonian"},
    {"ml", "Malayalam"},
    {"mn", "Mongolian"},
    {"mr", "Marathi"},
    {"ms", "Malay"},
    {"my", "Burmese"},
    {"nb", "Norwegian Bokmål"},
    {"ne", "Nepali"},
    {"nl", "Dutch"},
    {"no", "Norwegian"},
    {"pa", "Punjabi"},
    {"pl", "Polish"},
    {"pt", "Portuguese"},
    {"ro", "Romanian"},
    {"ru", "Russian"},
    {"si", "Sinhala"},
    {"sk", "Slovak"},
    {"sl", "Slovenian"},
    {"sq", "Albanian"},
    {"sr", "Serbian"},
    {"sv", "Swedish"},
    {"sw", "Swahili"},
    {"ta", "Tamil"},
    {"te", "Telugu"},
    {"th", "Thai"},
    {"tl", "Tagalog"},
    {"tr", "Turkish"},
    {"uk", "Ukrainian"},
    {"ur", "Urdu"},
    {"uz", "Uzbek"},
    {"vi", "Vietnamese"},
    {"zh", "Chinese"},
    {"zu", "Zulu"},
};

}  // namespace

// Peels the text from the right, then rebuilds it. "sr_RS.UTF-8@latin" loses the modifier "latin",
// then ".UTF-8", and splits into "sr" and "RS"; the modifier becomes "Latn" and the result is
// "sr-Latn-RS".
std::string Locale::fromPosix(std::string_view posixLocale) {
    std::string_view rest = posixLocale;
    std::string_view modifier;
    if (auto at = rest.find('@'); at != std::string_view::npos) {
        modifier = rest.substr(at + 1);
        rest = rest.substr(0, at);
    }
    if (auto dot = rest.find('.'); dot != std::string_view::npos)
        rest = rest.substr(0, dot);
    if (rest.empty() || rest == "C" || rest == "POSIX")
        return "en";

    std::string_view languagePart = rest;
    std::string_view regionPart;
    // A hyphen is accepted as well, so "es-MX.UTF-8" also splits into language and region.
    if (auto sep = rest.find_first_of("_-"); sep != std::string_view::npos) {
        languagePart = rest.substr(0, sep);
        regionPart = rest.substr(sep + 1);
    }
    // Text without a purely alphabetic language, such as "_MX", falls back to English.
    if (!isLetters(languagePart))
        return "en";
    const std::string language = lower(languagePart);
    // A region that is empty or holds other characters is dropped, so "en_" gives "en". Digits are
    // allowed, which keeps numeric regions such as "419".
    const std::string region = isAlnum(regionPart) ? upper(regionPart) : std::string();

    std::string script;
    // Only these two exact, lower-case modifiers select a script; others, such as "euro", are
    // ignored.
    if (modifier == "latin")
        script = "Latn";
    if (modifier == "cyrillic")
        script = "Cyrl";
    // Runs last, so for Chinese the region decides the script whatever the modifier said. Without
    // a region no script is guessed and "zh" stays "zh".
    if (language == "zh" && !region.empty())
        script = chineseScript(region);

    // The order language, script, region is the one BCP 47 requires.
    std::string tag = language;
    if (!script.empty())
        tag += "-" + script;
    if (!region.empty())
        tag += "-" + region;
    return tag;
}

std::string Locale::languageTag() {
    // Copied under the lock, so the environment lookup and the conversion run without holding it.
    std::optional<std::string> chosen;
    {
        auto& s = state();
        std::lock_guard lock(s.mutex);
        chosen = s.override;
    }
    // An empty override counts as none and lets the environment decide.
    if (chosen && chosen->empty())
        chosen.reset();
    if (!chosen) {
        if (const char* env = std::getenv(kLocaleEnv); env && *env)
            chosen = env;
    }
    // Both the override and the environment variable pass through this test, so either may be a
    // tag or a POSIX name.
    if (chosen)
        return isPosixForm(*chosen) ? fromPosix(*chosen) : *chosen;
    return fromPosix(processLocale());
}

std::string Locale::languageName() {
    return englishName(languageTag());
}

void Locale::setOverride(std::string tag) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.override = std::move(tag);
}

void Locale::resetOverride() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.override.reset();
}

std::string Locale::englishName(std::string_view tag) {
    // Without a separator the search gives npos and the whole tag is taken; "ES-mx" gives "es".
    const std::string language = lower(tag.substr(0, tag.find_first_of("-_")));
    if (language.empty())
        return "English";
    for (const auto& entry : kLanguageNames) {
        if (language == entry.code)
            return entry.name;
    }
    // An unlisted language comes back as its lower-cased code, so the result is never empty.
    return language;
}

}  // namespace engine
