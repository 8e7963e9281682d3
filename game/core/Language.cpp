/*
 * Turns a language index into its short name and a device tag into a starting language. The two
 * directions share only the Language enumeration: names come from an array indexed by its values,
 * tags from groups searched in order until one matches. Neither lookup fails, as both have a
 * fallback.
 */
#include "game/core/Language.h"

#include <array>
#include <vector>

namespace glintora {
namespace {

struct LocaleGroup {
    Language language;
    std::vector<std::string_view> tags;
};

const std::array<LocaleGroup, 11>& LocaleGroups() {
    static const std::array<LocaleGroup, 11> groups{{
        {Language::CN,
         {"zh-Hans", "zh-CN", "zh", "zh-Hans-SG", "zh-Hans-MO", "zh-Hans-HK", "zh-Hans-CN"}},
        {Language::EN, {"en-CN"}},
        {Language::TW, {"zh-Hant", "zh-Hant-HK", "zh-Hant-TW", "zh-Hant-MO", "zh-Hant-CN"}},
        {Language::VN, {"vi", "vi-VN"}},
        {Language::ES, {"es",    "es-ES", "es-419", "es-AR", "es-BO", "es-CL", "es-CO", "es-CR",
                        "es-DO", "es-EC", "es-GQ",  "es-GT", "es-HN", "es-MX", "es-NI", "es-PA",
                        "es-PE", "es-PR", "es-PY",  "es-SV", "es-US", "es-UY", "es-VE"}},
        {Language::KR, {"ko", "ko-KR"}},
        {Language::ID, {"id", "id-ID"}},
        {Language::DE, {"de", "de-DE", "de-AT", "de-BE", "de-CH", "de-LI", "de-LU"}},
        {Language::TH, {"th", "th-TH"}},
        {Language::JP, {"ja", "ja-JP"}},
        {Language::RU, {"ru", "ru-RU", "ru-UA", "ru-MD"}},
    }};
    return groups;
}

}  // namespace

std::string LanguageName(int curLanguage) {
    // Position is the index, so the order must follow the enumeration. Index 11 has no entry and
    // comes out as "11", while 12 is handled separately below.
    static constexpr const char* kNames[] = {"CN", "EN", "TW", "VN", "ES", "KR",
                                             "ID", "DE", "TH", "JP", "FR"};
    if (curLanguage >= 0 && curLanguage < static_cast<int>(std::size(kNames)))
        return kNames[curLanguage];
    if (curLanguage == static_cast<int>(Language::RU))
        return "RU";
    return std::to_string(curLanguage);
}

Language LanguageForLocale(std::string_view tag) {
    for (const auto& group : LocaleGroups()) {
        for (std::string_view code : group.tags) {
            if (code == tag)
                return group.language;
        }
    }
    // Reached when no listed tag is equal: "zh-SG" gives CN, but "es-CU" gives EN because only
    // Chinese has a prefix rule. An empty tag also gives EN, since substr at position 0 accepts
    // it.
    return tag.substr(0, 2) == "zh" ? Language::CN : Language::EN;
}

}  // namespace glintora
