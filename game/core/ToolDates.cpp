/*
 * Converts between Unix times, local calendar dates and their texts. Time stamps enter through
 * ToLocal and date texts through ParseExactDate, and both yield a LocalDate whose fields are
 * already range-checked. The public methods then format, compare or subtract those dates, handing
 * a conversion error on to the caller.
 */
#include "game/core/Tool.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <limits>

namespace glintora {
namespace {

// ---- Dates ---------------------------------------------------------------

struct LocalDate {
    int year;
    int month;
    int day;
    int hour;
    int minute;
    int second;
};

engine::Result<LocalDate> ToLocal(int64_t timeStamp) {
    const auto seconds = static_cast<std::time_t>(timeStamp);
    std::tm tm{};
    // The cast back detects a time_t too narrow for the value, and localtime_r gives null when the
    // year does not fit. tm_year counts from 1900 and tm_mon from 0, hence the offsets here and
    // below.
    if (static_cast<int64_t>(seconds) != timeStamp || ::localtime_r(&seconds, &tm) == nullptr ||
        tm.tm_year + 1900 < 1 || tm.tm_year + 1900 > 9999) {
        return engine::makeError("time stamp " + std::to_string(timeStamp) +
                                 " is outside the years 1 to 9999 in local time");
    }
    return LocalDate{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                     tm.tm_hour,        tm.tm_min,     tm.tm_sec};
}

LocalDate Today() {
    // The current time always converts.
    return ToLocal(static_cast<int64_t>(std::time(nullptr))).value();
}

// Exactly "yyyy-MM-dd-HH:mm:ss" with ASCII digits and a real calendar date.
engine::Result<LocalDate> ParseExactDate(std::string_view text) {
    constexpr std::string_view kPattern = "yyyy-MM-dd-HH:mm:ss";
    auto fail = [&] {
        return engine::makeError("\"" + std::string(text) + "\" is not a date in the format " +
                                 std::string(kPattern));
    };
    // The length check comes first because the loop and number() index the text without bounds
    // checks of their own.
    if (text.size() != kPattern.size())
        return fail();
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Letters in the pattern stand for digit positions; every other character must match
        // exactly.
        const bool wantDigit = std::isalpha(static_cast<unsigned char>(kPattern[i])) != 0;
        const bool isDigit = text[i] >= '0' && text[i] <= '9';
        if (wantDigit != isDigit || (!wantDigit && text[i] != kPattern[i]))
            return fail();
    }
    auto number = [&](std::size_t at, std::size_t length) {
        int value = 0;
        for (std::size_t i = at; i < at + length; ++i)
            value = value * 10 + (text[i] - '0');
        return value;
    };
    const LocalDate date{number(0, 4),  number(5, 2),  number(8, 2),
                         number(11, 2), number(14, 2), number(17, 2)};
    const std::chrono::year_month_day ymd{std::chrono::year{date.year},
                                          std::chrono::month{static_cast<unsigned>(date.month)},
                                          std::chrono::day{static_cast<unsigned>(date.day)}};
    // The shape alone lets "2023-02-30-10:00:00" through; ymd.ok() refuses it because February has
    // no day 30. Year 0 needs its own test, as std::chrono counts it as valid.
    if (date.year < 1 || !ymd.ok() || date.hour > 23 || date.minute > 59 || date.second > 59)
        return fail();
    return date;
}

// Days since 1970-01-01, so 1970-01-02 gives 1 and earlier dates are negative. The time of day is
// ignored.
int64_t DayNumber(const LocalDate& date) {
    const std::chrono::year_month_day ymd{std::chrono::year{date.year},
                                          std::chrono::month{static_cast<unsigned>(date.month)},
                                          std::chrono::day{static_cast<unsigned>(date.day)}};
    return std::chrono::sys_days{ymd}.time_since_epoch().count();
}

}  // namespace

// ---- Time and dates ----------------------------------------------------------

int64_t Tool::GetDateTimeNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

engine::Result<std::string> Tool::ConvertLongToDateTime(int64_t timeStamp) {
    auto local = ToLocal(timeStamp);
    if (!local)
        return local.error();
    const LocalDate& d = local.value();
    char buf[32];
    // ToLocal limits the year to four digits, so the text is 19 characters and fits the buffer
    // with its terminator.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", d.year, d.month, d.day, d.hour,
                  d.minute, d.second);
    return std::string(buf);
}

engine::Result<bool> Tool::IsToday(std::string_view date) {
    if (date.empty())
        return false;
    auto parsed = ParseExactDate(date);
    if (!parsed)
        return parsed.error();
    const LocalDate today = Today();
    const LocalDate& d = parsed.value();
    // The time of day must be valid to get this far but plays no part in the comparison.
    return d.year == today.year && d.month == today.month && d.day == today.day;
}

engine::Result<bool> Tool::IsToMonth(std::string_view date) {
    if (date.empty())
        return false;
    auto parsed = ParseExactDate(date);
    if (!parsed)
        return parsed.error();
    const LocalDate today = Today();
    // The year is compared too, so the same month of another year is false.
    return parsed.value().year == today.year && parsed.value().month == today.month;
}

engine::Result<int> Tool::GetDaysDifference(int64_t startTime, int64_t endTime) {
    auto start = ToLocal(startTime);
    if (!start)
        return start.error();
    auto end = ToLocal(endTime);
    if (!end)
        return end.error();
    // Subtracting day numbers counts midnights passed, not 24-hour spans: 23:59 to 00:01 the next
    // day is 1, and a day shortened by a clock change still counts as one. Years 1 to 9999 span
    // under four million days, so the int cannot overflow.
    return static_cast<int>(DayNumber(end.value()) - DayNumber(start.value()));
}

}  // namespace glintora
