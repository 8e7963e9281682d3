#pragma once

// The player's language index (PlayerData.curLanguage) and the column of the
// text table it reads.

#include <string>
#include <string_view>

namespace glintora {

// Indices 0 to 10 are the languages the settings list offers, in its order.
// RU reads the Russian column; only a Russian device locale at a new
// player's first start selects it, the settings list does not offer it.
// Index 11 is no language (it reads English, like every index outside the
// enumeration), so RU sits after it.
enum class Language : int {
    CN = 0,
    EN = 1,
    TW = 2,
    VN = 3,
    ES = 4,
    KR = 5,
    ID = 6,
    DE = 7,
    TH = 8,
    JP = 9,
    FR = 10,
    RU = 12,
};

// The name analytics report for a language index ("ES"); an index outside
// the enumeration is reported as its digits ("12", "-1").
std::string LanguageName(int curLanguage);

// The language a new player starts in, from the device's language tag
// (compared exactly, case-sensitive): the Chinese, Vietnamese, Spanish,
// Korean, Indonesian, German, Thai, Japanese and Russian codes phones report,
// otherwise simplified Chinese for any other tag beginning with "zh" and
// English for everything else. No tag selects French.
Language LanguageForLocale(std::string_view tag);

}  // namespace glintora
