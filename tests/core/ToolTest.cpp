/*
 * Pins down the results of Tool's helpers for dates, number and text formatting, text filtering,
 * shuffling and plane geometry. Most tests run a table of inputs and expected outputs through one
 * helper and name the failing row in the message. Helpers that can fail return a result object, so
 * the tests check ok() before value(), or use valueOr() with the wrong answer as the fallback.
 * Tests that depend on local time run on the TimeZone fixture, because the zone is a process-wide
 * setting that would otherwise leak into later tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "game/core/Tool.h"

namespace {

using engine::Vector3;
using glintora::Tool;
using Strings = std::vector<std::string>;

// Switches the process time zone for one test and restores it afterwards.
class TimeZone : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* tz = std::getenv("TZ"))
            saved_ = tz;
    }
    void TearDown() override {
        if (saved_) {
            ::setenv("TZ", saved_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    // Changing the variable alone is not enough: localtime_r need not look at TZ again, so tzset()
    // makes the C library reread it.
    static void Use(const char* zone) {
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    static std::string LocalNow(const char* format) {
        const std::time_t now = std::time(nullptr);
        std::tm tm{};
        ::localtime_r(&now, &tm);
        // Room for the longest format used here, 19 characters plus the terminator. strftime
        // leaves the buffer unspecified when the text does not fit.
        char buf[64];
        std::strftime(buf, sizeof buf, format, &tm);
        return buf;
    }

private:
    // Stays empty when TZ was not set at the start, so TearDown removes the variable again instead
    // of setting it to an empty text, which would be a different state.
    std::optional<std::string> saved_;
};

TEST(Tool, DateTimeNowIsTheCurrentUnixTime) {
    // The same clock as the function, read around it: time() reads a coarse
    // clock that can lag the precise one by a tick across a second boundary.
    const auto unixNow = [] {
        return std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    };
    // The two readings must enclose the call: with whole seconds from one clock, the result can
    // equal either of them but not lie outside.
    const int64_t before = unixNow();
    const int64_t now = Tool::GetDateTimeNow();
    const int64_t after = unixNow();
    EXPECT_NEAR(static_cast<double>(now), static_cast<double>(std::time(nullptr)), 1.0)
        << "seconds since 1970, not another unit or epoch";
    EXPECT_GE(now, before);
    EXPECT_LE(now, after);
}

TEST_F(TimeZone, ConvertLongToDateTimeUsesTheLocalZoneAtThatInstant) {
    struct Case {
        const char* zone;
        int64_t timeStamp;
        const char* text;
    };
    // Both Berlin rows are 12:00 UTC, so the expected hour shows the offset alone: +2 gives 14:00
    // in July and +1 gives 13:00 in January. The last two rows are the first and last second of
    // the supported years 1 to 9999.
    const Case cases[] = {
        {"Asia/Shanghai", 0, "1970-01-01 08:00:00"},
        {"UTC", 0, "1970-01-01 00:00:00"},
        {"America/New_York", 0, "1969-12-31 19:00:00"},
        {"UTC", 1700000000, "2023-11-14 22:13:20"},
        {"Asia/Shanghai", 1700000000, "2023-11-15 06:13:20"},
        // Summer time applies to summer instants, not the offset of 1970.
        {"Europe/Berlin", 1593604800, "2020-07-01 14:00:00"},
        {"Europe/Berlin", 1577880000, "2020-01-01 13:00:00"},
        {"UTC", -62135596800, "0001-01-01 00:00:00"},
        {"UTC", 253402300799, "9999-12-31 23:59:59"},
    };
    for (const auto& c : cases) {
        Use(c.zone);
        auto text = Tool::ConvertLongToDateTime(c.timeStamp);
        ASSERT_TRUE(text.ok()) << c.zone << " " << c.timeStamp << ": " << text.error().message;
        EXPECT_EQ(text.value(), c.text) << c.zone << " " << c.timeStamp;
    }
    Use("UTC");
    // The first two values lie one second beyond those limits. The extremes of int64_t must also
    // come back as errors, not as wrapped dates.
    for (int64_t outside :
         {int64_t{253402300800}, int64_t{-62135596801}, std::numeric_limits<int64_t>::max(),
          std::numeric_limits<int64_t>::min()}) {
        EXPECT_FALSE(Tool::ConvertLongToDateTime(outside).ok()) << outside;
    }
}

TEST_F(TimeZone, IsTodayAndIsToMonthCompareWithTheLocalDate) {
    // The outer zones are UTC+14 and UTC-12 (the sign in Etc names is reversed). They are 26 hours
    // apart, so at any moment at least one has a different date from UTC, and a comparison made in
    // UTC would fail there.
    for (const char* zone : {"Pacific/Kiritimati", "UTC", "Etc/GMT+12"}) {
        Use(zone);
        const std::string today = LocalNow("%Y-%m-%d-%H:%M:%S");
        // Days 01 and 02 exist in every month, so the text is a valid date whatever today is: on
        // the 15th it names the 1st, on the 1st it names the 2nd.
        const std::string otherDayThisMonth =
            LocalNow("%Y-%m-") + (LocalNow("%d") == "01" ? "02" : "01") + "-12:00:00";
        // Keeps the month and changes only the year, so a month comparison that ignores the year
        // fails. Day 01 avoids building 29 February in a year without one.
        const std::string sameDayLastYear =
            std::to_string(std::stoi(LocalNow("%Y")) - 1) + LocalNow("-%m-") + "01-00:00:00";
        // The fallback is the opposite of the expected answer, so an error result fails the check
        // as well.
        EXPECT_TRUE(Tool::IsToday(today).valueOr(false)) << zone;
        EXPECT_TRUE(Tool::IsToMonth(today).valueOr(false)) << zone;
        EXPECT_FALSE(Tool::IsToday(otherDayThisMonth).valueOr(true)) << zone;
        EXPECT_TRUE(Tool::IsToMonth(otherDayThisMonth).valueOr(false)) << zone;
        EXPECT_FALSE(Tool::IsToday(sameDayLastYear).valueOr(true)) << zone;
        EXPECT_FALSE(Tool::IsToMonth(sameDayLastYear).valueOr(true)) << zone;
    }
    // An empty text is not an error, unlike a malformed one: valueOr(true) can give false only if
    // the call succeeded with false.
    EXPECT_FALSE(Tool::IsToday("").valueOr(true));
    EXPECT_FALSE(Tool::IsToMonth("").valueOr(true));
    EXPECT_FALSE(Tool::IsToday("2024-02-29-23:59:59").valueOr(true));  // a real date, not today
}

TEST(Tool, DatesNotInTheExactPatternAreFormatErrors) {
    // Some entries break the layout by a space, a missing digit or a wrong separator. Others have
    // the right layout but an impossible value, such as 29 February 2023, hour 24 or year 0.
    // Full-width digits are refused too.
    const char* bad[] = {
        "2024-01-05 10:00:00",  "2024-1-05-10:00:00",      "2024-01-05-10:00",
        " 2024-01-05-10:00:00", "2024-01-05-10:00:00 ",    "2023-02-29-10:00:00",
        "2024-13-01-00:00:00",  "2024-00-10-00:00:00",     "2024-01-32-00:00:00",
        "2024-01-05-24:00:00",  "2024-01-05-10:60:00",     "2024-01-05-10:00:60",
        "0000-01-01-00:00:00",  "２０２４-01-05-10:00:00", "2024/01/05-10:00:00",
        "yyyy-MM-dd-HH:mm:ss",
    };
    for (const char* text : bad) {
        auto today = Tool::IsToday(text);
        ASSERT_FALSE(today.ok()) << text;
        EXPECT_NE(today.error().message.find("yyyy-MM-dd-HH:mm:ss"), std::string::npos);
        EXPECT_FALSE(Tool::IsToMonth(text).ok()) << text;
    }
}

TEST_F(TimeZone, DaysDifferenceCountsLocalCalendarDays) {
    struct Case {
        const char* zone;
        int64_t start;
        int64_t end;
        int days;
    };
    // 1706745600 is 2024-02-01 00:00:00 UTC.
    const Case cases[] = {
        {"UTC", 1706745600 - 1, 1706745600, 1},
        {"UTC", 1706745600 - 8 * 3600 - 1, 1706745600 - 8 * 3600, 0},
        {"Asia/Shanghai", 1706745600 - 8 * 3600 - 1, 1706745600 - 8 * 3600, 1},  // local midnight
        {"UTC", 1706745600, 1706745600 - 86400 * 31, -31},
        {"UTC", 1704067200 - 1, 1704067200, 1},  // across new year
        {"UTC", 0, 1706745600, 19754},
    };
    for (const auto& c : cases) {
        Use(c.zone);
        auto days = Tool::GetDaysDifference(c.start, c.end);
        ASSERT_TRUE(days.ok()) << c.zone << " " << c.start;
        EXPECT_EQ(days.value(), c.days) << c.zone << " " << c.start << " " << c.end;
    }
    EXPECT_FALSE(Tool::GetDaysDifference(0, std::numeric_limits<int64_t>::max()).ok());
}

TEST(Tool, TimeAndMinuteTexts) {
    // Hours are neither padded nor wrapped at 24, so 360000 seconds give 100:00:00. For -5 the
    // minus sign stays inside the seconds field.
    const std::pair<int64_t, const char*> times[] = {
        {59, "0:00:59"},       {3600, "1:00:00"}, {3725, "1:02:05"}, {45, "0:00:45"},
        {0, "0:00:00"},        {60, "0:01:00"},   {3599, "0:59:59"}, {86399, "23:59:59"},
        {360000, "100:00:00"}, {-5, "0:00:-05"},
    };
    for (const auto& [seconds, text] : times)
        EXPECT_EQ(Tool::GetTimeFormat(seconds), text) << seconds;

    // Seconds are rounded after the minutes are split off, with halves going up, and do not carry:
    // 59.5 gives 00:60, not 01:00. For 90.5 the remainder 30.5 becomes 31.
    const std::pair<double, const char*> minutes[] = {
        {75, "01:15"},   {0, "00:00"},   {59.4, "00:59"},  {59.5, "00:60"}, {2.5, "00:03"},
        {90.5, "01:31"}, {600, "10:00"}, {6000, "100:00"}, {-3, "00:-03"},  {-0.4, "00:00"},
    };
    for (const auto& [seconds, text] : minutes)
        EXPECT_EQ(Tool::GetMinute(seconds), text) << seconds;
}

TEST(Tool, NumberFormatPrefixesAZeroBelowTen) {
    // The zero goes in front of the finished number text, sign included, whenever the value is
    // below ten: -3 becomes 0-3. Large and tiny values use exponent notation, and 1e-5 still gets
    // its zero.
    const std::pair<double, const char*> cases[] = {
        {9, "09"}, {10, "10"},    {5, "05"},       {2.5, "02.5"},   {-3, "0-3"},      {12, "12"},
        {0, "00"}, {-0.0, "0-0"}, {9.99, "09.99"}, {1e15, "1E+15"}, {1e-5, "01E-05"},
    };
    for (const auto& [num, text] : cases)
        EXPECT_EQ(Tool::NumberFormat(num), text) << text;
}

TEST(Tool, RewardFormatScalesAndRoundsHalfToEven) {
    struct Case {
        double reward;
        int decimals;
        const char* text;
    };
    // The unit is chosen before rounding, so 999999 is 999.999K and becomes 1000K, not 1M. Ties go
    // to the even digit: 2.5M gives 2M, 3.5M gives 4M. Trailing zeros are dropped, negative
    // amounts are not scaled, and T is the largest unit used.
    const Case cases[] = {
        {999.5, 0, "1000"},      {1500, 1, "1.5K"},       {2.5e6, 0, "2M"},    {3.5e6, 0, "4M"},
        {2.5, 0, "2"},           {-2.5, 0, "-2"},         {0.125, 2, "0.12"},  {1.005, 2, "1"},
        {12, 0, "12"},           {999999, 0, "1000K"},    {1e9, 0, "1B"},      {1.5e12, 1, "1.5T"},
        {1234.5678, 2, "1.23K"}, {1e20, 0, "100000000T"}, {-5000, 1, "-5000"}, {0, 15, "0"},
    };
    for (const auto& c : cases) {
        auto text = Tool::GetRewardFormat(c.reward, c.decimals);
        ASSERT_TRUE(text.ok()) << c.reward;
        EXPECT_EQ(text.value(), c.text) << c.reward << " " << c.decimals;
    }
    // Just outside the accepted range of decimals, 0 to 15; the table's last row uses 15.
    EXPECT_FALSE(Tool::GetRewardFormat(1, -1).ok());
    EXPECT_FALSE(Tool::GetRewardFormat(1, 16).ok());
}

TEST(Tool, DigitRemovalKnowsEveryScriptsDigits) {
    // Arabic-Indic and Thai digits are removed like ASCII ones, but superscript two is not a
    // decimal digit and stays.
    const std::pair<const char*, const char*> removeNumber[] = {
        {"a1b2c3", "abc"},      {"level\u0661\u0662", "level"}, {"", ""},
        {"x\u00B2", "x\u00B2"}, {"\u0E51\u0E52", ""},
    };
    for (const auto& [key, text] : removeNumber)
        EXPECT_EQ(Tool::RemoveNumber(key), text) << key;

    // Without a digit the answer is "0", not an empty text. Digits are kept as written: leading
    // zeros stay, and full-width ones are not turned into ASCII.
    const std::pair<const char*, const char*> removeNotNumber[] = {
        {"abc", "0"},
        {"a1b2c3", "123"},
        {"", "0"},
        {"\u0E51\u0E52x", "\u0E51\u0E52"},
        {"Lv.\uFF10\uFF17", "\uFF10\uFF17"},
        {"007", "007"},
    };
    for (const auto& [key, text] : removeNotNumber)
        EXPECT_EQ(Tool::RemoveNotNumber(key), text) << key;
}

TEST(Tool, PathPointGivesAllMatchesOrNone) {
    struct Case {
        const char* value;
        const char* regx;
        std::optional<Strings> matches;
    };
    // No match is a success holding nullopt. A value made only of white space gives nullopt even
    // where the pattern would match it, while " a " is searched normally.
    const Case cases[] = {
        {"a1b22", "\\d+", Strings{"1", "22"}},
        {"abc", "x", std::nullopt},
        {"", "a", std::nullopt},
        {" \t\n", "\\s", std::nullopt},
        {"\u3000", ".", std::nullopt},  // ideographic space is white space too
        {" a ", "a", Strings{"a"}},
    };
    for (const auto& c : cases) {
        auto found = Tool::GetPathPoint(c.value, c.regx);
        ASSERT_TRUE(found.ok()) << c.value;
        EXPECT_EQ(found.value(), c.matches) << c.value << " ~ " << c.regx;
    }
    // An unclosed group is an invalid pattern, which is reported as an error and so differs from
    // finding nothing.
    EXPECT_FALSE(Tool::GetPathPoint("abc", "(").ok());
}

TEST(Tool, EmailAndNickNameChecks) {
    const std::pair<const char*, bool> emails[] = {
        {"user@example.com", true},
        {"first.last-1@mail.example.co", true},
        {"a_b@x-y.technology", true},
        {"user@example", false},
        {"user example@x.com", false},
        {"@example.com", false},
        {"", false},
        {"a@b.c", false},
        {"user@@example.com", false},
        {"user@example.com ", false},
        {"用户@example.com", false},
    };
    for (const auto& [email, ok] : emails)
        EXPECT_EQ(Tool::CheckEmail(email), ok) << email;

    // U+9FA5 is the last ideograph accepted and U+9FA6 the first one refused. Full-width digits
    // and accented letters fail, while one newline at the end passes.
    const std::pair<const char*, bool> names[] = {
        {"玩家123", true}, {"Player", true},  {"\u4E00\u9FA5", true}, {"a b", false},
        {"", false},       {"名字！", false}, {"\u00E9", false},      {"\u9FA6", false},
        {"\uFF11", false}, {"name_1", false}, {"abc\n", true},
    };
    for (const auto& [name, ok] : names)
        EXPECT_EQ(Tool::CheckNickName(name), ok) << name;
}

TEST(Tool, StringSplitDropsEmptyPieces) {
    struct Case {
        const char* text;
        std::vector<char32_t> splits;
        Strings pieces;
    };
    // Bytes that are not valid UTF-8 must come through unchanged in the pieces. The literal with
    // \xAC is written in two parts because a following b would be read as another hex digit of the
    // escape.
    const Case cases[] = {
        {"a,b;;c", {',', ';'}, {"a", "b", "c"}},
        {",,", {','}, {}},
        {"", {','}, {}},
        {"abc", {}, {"abc"}},
        {"苹果、香蕉、", {U'、'}, {"苹果", "香蕉"}},
        {"a\xFF,b", {','}, {"a\xFF", "b"}},
        {"a\xC0\xAC"
         "b",
         {','},
         {"a\xC0\xAC"
          "b"}},                                   // an overlong ',' is no comma
        {"x,\xE3\x80", {','}, {"x", "\xE3\x80"}},  // cut-off sequence at the end
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tool::GetStringSplit(c.text, c.splits), c.pieces) << c.text;
}

TEST(Tool, RandomSortListIsAUniformPermutation) {
    const std::vector<int> input{1, 2, 3};
    // A fixed seed makes the counts below the same on each run with the same library.
    std::mt19937 generator(20240101);
    std::map<std::vector<int>, int> seen;
    for (int i = 0; i < 6000; ++i) {
        auto shuffled = Tool::RandomSortList(input, generator);
        ASSERT_TRUE(
            std::is_permutation(shuffled.begin(), shuffled.end(), input.begin(), input.end()));
        ++seen[shuffled];
    }
    EXPECT_EQ(input, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(seen.size(), 6u);
    // Three items have 6 orders, so 6000 shuffles should give about 1000 of each. The standard
    // deviation is about 29, which puts the limits roughly five deviations away.
    for (const auto& [order, count] : seen) {
        EXPECT_GT(count, 850);
        EXPECT_LT(count, 1150);
    }
    const std::vector<std::string> words{"a", "b", "c", "d"};
    auto shuffled = Tool::RandomSortList(words);
    EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), words.begin(), words.end()));
    EXPECT_TRUE(Tool::RandomSortList(std::vector<int>{}).empty());
}

TEST(Tool, SegmentIntersection) {
    struct Case {
        Vector3 a, b, c, d;
        int result;
        Vector3 point;  // expected afterwards; z is never written
    };
    const Vector3 untouched{7, 8, 9};
    // 1 means the crossing lies on both segments, -1 that only the extended lines meet, 0 that
    // there is no single crossing. The point is written for -1 as well: in the fifth row the lines
    // meet at (1.5, 0), past the first segment's end at x = 1.
    const Case cases[] = {
        {{0, 0}, {2, 2}, {0, 2}, {2, 0}, 1, {1, 1, 9}},
        {{0, 0}, {1, 1}, {2, 0}, {3, -1}, -1, {1, 1, 9}},
        {{0, 0}, {1, 0}, {1, 0}, {1, 1}, 1, {1, 0, 9}},  // touching end points count
        {{1, -1}, {1, 1}, {0, 0}, {5, 0}, 1, {1, 0, 9}},
        {{0, 0}, {1, 0}, {1.5f, -1}, {1.5f, 1}, -1, {1.5f, 0, 9}},
        {{0, 0}, {1, 1}, {0, 1}, {1, 2}, 0, untouched},               // parallel
        {{0, 0}, {2, 2}, {1, 1}, {3, 3}, 0, untouched},               // on one line
        {{1, 1}, {1, 1}, {0, 2}, {2, 0}, 0, untouched},               // A = B
        {{0, 0}, {2, 2}, {1, 1}, {1, 1}, 0, untouched},               // C = D
        {{0, 0, 5}, {2, 2, -5}, {0, 2, 3}, {2, 0, 1}, 1, {1, 1, 9}},  // z plays no part
    };
    for (const auto& c : cases) {
        // Starts afresh for each row, so a point left over from the row before cannot pass as a
        // result.
        Vector3 point = untouched;
        EXPECT_EQ(Tool::GetIntersection(c.a, c.b, c.c, c.d, point), c.result);
        EXPECT_EQ(point, c.point) << point.x << "," << point.y;
    }
}

TEST(Tool, PolygonEdgesCrossing) {
    const std::vector<Vector3> square{{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    const std::vector<Vector3> overlapping{{1, 1}, {3, 1}, {3, 3}, {1, 3}};
    const std::vector<Vector3> apart{{5, 5}, {6, 5}, {6, 6}, {5, 6}};
    // Lies wholly within the square without touching its border: only edges are compared, so
    // containment does not count.
    const std::vector<Vector3> inside{{0.5f, 0.5f}, {1.5f, 0.5f}, {1.5f, 1.5f}, {0.5f, 1.5f}};
    // The common edge is parallel to itself, but the square's bottom edge meets this polygon's
    // closing edge at the corner (2, 0), and touching counts.
    const std::vector<Vector3> sharingAnEdge{{2, 0}, {4, 0}, {4, 2}, {2, 2}};
    // Only the closing edge (last corner back to the first) crosses the square.
    const std::vector<Vector3> closingEdgeOnly{{1, 3}, {1, 5}, {1, -1}};
    EXPECT_TRUE(Tool::GetRectLineIntersect(square, overlapping));
    EXPECT_FALSE(Tool::GetRectLineIntersect(square, apart));
    EXPECT_FALSE(Tool::GetRectLineIntersect(square, inside));
    EXPECT_TRUE(Tool::GetRectLineIntersect(square, sharingAnEdge));
    EXPECT_TRUE(Tool::GetRectLineIntersect(square, closingEdgeOnly));
    // A polygon without corners has no edges to cross, whichever argument it is.
    EXPECT_FALSE(Tool::GetRectLineIntersect(square, {}));
    EXPECT_FALSE(Tool::GetRectLineIntersect({}, square));
}

}  // namespace
