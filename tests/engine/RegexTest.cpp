#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Regex.h"

namespace {

using engine::Regex;
using Strings = std::vector<std::string>;

Regex make(const char* pattern) {
    auto re = Regex::compile(pattern);
    EXPECT_TRUE(re.ok()) << pattern;
    return std::move(re).value();
}

TEST(Regex, DigitClassCoversEveryUnicodeDecimalDigit) {
    // ASCII, Arabic-Indic, Devanagari, Thai and full-width digits are all \d;
    // superscripts and Roman numerals are numbers but not decimal digits.
    const Regex digit = make("\\d");
    EXPECT_EQ(digit.replaceAll("a1\u0663\u0967\u0E52\uFF15b", ""), "ab");
    EXPECT_EQ(digit.replaceAll("x\u00B2\u2163", ""), "x\u00B2\u2163");
    EXPECT_EQ(make("[^\\d]+").replaceAll("\u0E51\u0E52 ok 3", ""), "\u0E51\u0E523");
}

TEST(Regex, MatchesScanLeftToRightIncludingEmptyMatches) {
    EXPECT_EQ(make("[a-z]+").matches("ab1cd22e"), (Strings{"ab", "cd", "e"}));
    EXPECT_EQ(make("x*").matches("ab"), (Strings{"", "", ""}));
    EXPECT_EQ(make("[^\\d]*").matches("ab1"), (Strings{"ab", "", ""}));
    EXPECT_EQ(make("\\d*").matches("\u00E91"),
              (Strings{"", "1", ""}));  // steps over a whole character
    EXPECT_TRUE(make("b").search("abc"));
    EXPECT_FALSE(make("^b").search("abc"));
    EXPECT_EQ(make("o").replaceAll("foo boo", "0"), "f00 b00");
}

TEST(Regex, InvalidInputIsHandledSafely) {
    auto bad = Regex::compile("a(b");
    ASSERT_FALSE(bad.ok());
    EXPECT_NE(bad.error().message.find("at offset 3"), std::string::npos) << bad.error().message;

    // Broken UTF-8 never matches but does not stop the scan.
    const std::string broken =
        "1\xC3\x28"
        "2\xFF"
        "3";
    EXPECT_EQ(make("\\d").matches(broken), (Strings{"1", "2", "3"}));
    EXPECT_EQ(make("\\d").replaceAll(broken, ""), "\xC3\x28\xFF");
}

}  // namespace
