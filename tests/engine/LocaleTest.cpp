/*
 * Checks how the device language is found and written: POSIX locale names become language tags, a
 * tag gives an English language name, and several sources are asked in a fixed order. The
 * conversion tests pass their input directly and need no set-up. The order test changes
 * environment variables and the override, both shared by the whole process, so it runs in a
 * fixture that clears them first and puts the variables back afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Locale.h"

namespace {

using engine::Locale;

// Saves and restores the locale variables so cases cannot leak into each other.
class LocaleEnvironment : public ::testing::Test {
protected:
    // The variables the fixture clears and restores. One that a test sets but that is not listed
    // here would keep its value for later tests.
    static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG", Locale::kLocaleEnv};

    void SetUp() override {
        for (const char* name : kNames) {
            // The value is copied into a string before the variable is removed, as the pointer
            // from getenv may not outlive that.
            const char* value = std::getenv(name);
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            ::unsetenv(name);
        }
        Locale::resetOverride();
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            // A variable that was unset is removed again and not set to an empty string.
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
        Locale::resetOverride();
    }

private:
    // Name and former value; nullopt means unset, which is kept apart from set but empty.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(Locale, ConvertsPosixLocalesToTheTagsPhonesReport) {
    // The codeset after the dot is dropped and letter case is put right. Chinese gets its script
    // from the region, Hant for TW, HK and MO and Hans for CN and SG, while plain zh stays as it
    // is. The modifier @latin becomes a script before the region, but @euro disappears. Names
    // without a usable language give en.
    const std::pair<const char*, const char*> cases[] = {
        {"es_MX.UTF-8", "es-MX"},
        {"de_DE", "de-DE"},
        {"fr", "fr"},
        {"ru_RU.KOI8-R", "ru-RU"},
        {"es_419", "es-419"},
        {"zh_TW.UTF-8", "zh-Hant-TW"},
        {"zh_CN", "zh-Hans-CN"},
        {"zh_HK.Big5-HKSCS", "zh-Hant-HK"},
        {"zh_SG", "zh-Hans-SG"},
        {"zh_MO", "zh-Hant-MO"},
        {"zh", "zh"},
        {"sr_RS@latin", "sr-Latn-RS"},
        {"de_DE.UTF-8@euro", "de-DE"},
        {"EN_us", "en-US"},
        {"C", "en"},
        {"C.UTF-8", "en"},
        {"POSIX", "en"},
        {"", "en"},
        {"12_34", "en"},
    };
    for (const auto& [posix, tag] : cases) {
        EXPECT_EQ(Locale::fromPosix(posix), tag) << posix;
    }
}

TEST_F(LocaleEnvironment, OverrideThenVariableThenProcessLocaleInPosixOrder) {
    EXPECT_EQ(Locale::languageTag(), "en");  // nothing set at all

    ::setenv("LANG", "de_DE.UTF-8", 1);
    EXPECT_EQ(Locale::languageTag(), "de-DE");
    ::setenv("LC_MESSAGES", "ja_JP.UTF-8", 1);
    EXPECT_EQ(Locale::languageTag(), "ja-JP");
    ::setenv("LC_ALL", "", 1);  // set but empty does not count
    EXPECT_EQ(Locale::languageTag(), "ja-JP");
    ::setenv("LC_ALL", "zh_TW.UTF-8", 1);
    EXPECT_EQ(Locale::languageTag(), "zh-Hant-TW");
    EXPECT_EQ(Locale::languageName(), "Chinese");

    ::setenv(Locale::kLocaleEnv, "es-419", 1);
    // This variable wins although LC_ALL still holds zh_TW.
    EXPECT_EQ(Locale::languageTag(), "es-419");
    EXPECT_EQ(Locale::languageName(), "Spanish");

    Locale::setOverride("zh-CN");  // a tag is replayed exactly as given
    EXPECT_EQ(Locale::languageTag(), "zh-CN");
    Locale::setOverride("zh_SG.UTF-8");  // POSIX form is converted
    EXPECT_EQ(Locale::languageTag(), "zh-Hans-SG");
    Locale::setOverride("");
    // An empty override counts as none, so the variable decides again.
    EXPECT_EQ(Locale::languageTag(), "es-419");
    Locale::resetOverride();
    ::unsetenv(Locale::kLocaleEnv);
    // With the override and the variable gone, LC_ALL from above is next in line.
    EXPECT_EQ(Locale::languageTag(), "zh-Hant-TW");
}

TEST(Locale, NamesTheLanguageInEnglish) {
    // Only the part before the first dash counts, in either letter case. An empty tag gives
    // English, and an unknown language comes back as its own code.
    const std::pair<const char*, const char*> cases[] = {
        {"zh-Hans-CN", "Chinese"}, {"es-MX", "Spanish"}, {"ko", "Korean"}, {"TH-th", "Thai"},
        {"ru-UA", "Russian"},      {"", "English"},      {"xx-YY", "xx"},
    };
    for (const auto& [tag, name] : cases) {
        EXPECT_EQ(Locale::englishName(tag), name) << tag;
    }
}

}  // namespace
