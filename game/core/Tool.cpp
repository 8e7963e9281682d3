#include "game/core/Tool.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>

#include "engine/core/NumberText.h"
#include "engine/core/Regex.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Text.h"
#include "game/core/DataManager.h"
#include "game/core/DataPath.h"
#include "game/core/LanguageTable.h"

namespace glintora {
namespace {

// A pattern compiled once; the built-in patterns are valid by construction.
const engine::Regex& BuiltIn(const engine::Result<engine::Regex>& compiled) {
    return compiled.value();
}

const engine::Regex& DigitPattern() {
    static const auto re = engine::Regex::compile("\\d");
    return BuiltIn(re);
}

const engine::Regex& NotDigitPattern() {
    static const auto re = engine::Regex::compile("[^\\d]*");
    return BuiltIn(re);
}

const engine::Regex& WhiteSpaceOnlyPattern() {
    static const auto re = engine::Regex::compile("^\\s*\\z");
    return BuiltIn(re);
}

const engine::Regex& EmailPattern() {
    static const auto re = engine::Regex::compile(
        "([a-zA-Z0-9_\\.\\-])+\\@(([a-zA-Z0-9\\-])+\\.)+([a-zA-Z0-9]{2,5})+");
    return BuiltIn(re);
}

// `$` also matches before a final line feed, as it always has for this check.
const engine::Regex& NickNamePattern() {
    static const auto re = engine::Regex::compile("^[\\x{4E00}-\\x{9FA5}A-Za-z0-9]+$");
    return BuiltIn(re);
}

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
    if (text.size() != kPattern.size())
        return fail();
    for (std::size_t i = 0; i < text.size(); ++i) {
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
    if (date.year < 1 || !ymd.ok() || date.hour > 23 || date.minute > 59 || date.second > 59)
        return fail();
    return date;
}

int64_t DayNumber(const LocalDate& date) {
    const std::chrono::year_month_day ymd{std::chrono::year{date.year},
                                          std::chrono::month{static_cast<unsigned>(date.month)},
                                          std::chrono::day{static_cast<unsigned>(date.day)}};
    return std::chrono::sys_days{ymd}.time_since_epoch().count();
}

// ---- Number texts ------------------------------------------------------------

// A number as the format "{0:00}" prints it: rounded to 15 significant
// digits, then to an integer (halves away from zero), padded to two digits.
std::string TwoDigits(double value) {
    if (!std::isfinite(value))
        return engine::toDotNetString(value);
    const auto [digits, exponent] = engine::decimalDigits(value, 15);

    std::string integer;
    char next = '0';
    if (exponent >= 0) {
        const auto whole = static_cast<std::size_t>(exponent) + 1;
        integer = digits.substr(0, std::min(whole, digits.size()));
        if (whole > digits.size())
            integer.append(whole - digits.size(), '0');
        if (whole < digits.size())
            next = digits[whole];
    } else if (exponent == -1) {
        next = digits[0];
    }
    if (next >= '5') {
        int i = static_cast<int>(integer.size()) - 1;
        while (i >= 0 && integer[static_cast<std::size_t>(i)] == '9')
            integer[static_cast<std::size_t>(i--)] = '0';
        if (i < 0) {
            integer.insert(integer.begin(), '1');
        } else {
            ++integer[static_cast<std::size_t>(i)];
        }
    }
    integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size()));
    if (integer.empty())
        return "00";
    if (integer.size() < 2)
        integer.insert(integer.begin(), '0');
    return value < 0 ? "-" + integer : integer;
}

double RoundHalfToEven(double value) {
    const double floor = std::floor(value);
    const double fraction = value - floor;
    if (fraction > 0.5)
        return floor + 1;
    if (fraction < 0.5)
        return floor;
    return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

// Rounds as the runtime's Math.Round(value, digits) does: scale, round the
// scaled value half to even, scale back; values beyond 1e16 are integers
// already and stay as they are.
double RoundToDigits(double value, int digits) {
    if (std::fabs(value) >= 1e16)
        return value;
    const double power10 = std::pow(10.0, digits);
    return RoundHalfToEven(value * power10) / power10;
}

// ---- UTF-8 ---------------------------------------------------------------------

// Decodes the character at `at` into `code` and returns its length. A byte
// that starts no valid sequence has length 1 and no code, so it is kept in
// its piece and never taken for a separator.
std::size_t DecodeCharacter(std::string_view text, std::size_t at, std::optional<char32_t>& code) {
    code.reset();
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    // The number of bytes after the lead, the lead's payload bits and the
    // smallest code point that needs this length (shorter forms are invalid).
    std::size_t extra = 0;
    char32_t minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        minimum = 0x10000;
    } else {
        return 1;
    }
    if (text.size() - at <= extra)
        return 1;
    char32_t value = lead & (0x3Fu >> extra);
    for (std::size_t i = 1; i <= extra; ++i) {
        const auto byte = static_cast<unsigned char>(text[at + i]);
        if ((byte & 0xC0) != 0x80)
            return 1;
        value = (value << 6) | (byte & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 1;
    code = value;
    return extra + 1;
}

// GetPathPoint with a compiled expression.
std::optional<std::vector<std::string>> PathPoint(std::string_view value, const engine::Regex& re) {
    if (value.empty() || WhiteSpaceOnlyPattern().search(value))
        return std::nullopt;
    auto found = re.matches(value);
    if (found.empty())
        return std::nullopt;
    return found;
}

// ---- Text measuring ------------------------------------------------------------

// Float sums of advances that are meant to land on a whole unit may miss it
// by rounding noise; within this much they count as landing on it.
constexpr double kWidthTolerance = 1.0 / 1024;

// The width of `utf8` in the label's units, unrounded.
double TextWidth(const engine::Text& text, std::string_view utf8) {
    double sum = 0;
    for (float advance : text.advances(utf8))
        sum += advance;
    return sum;
}

int WholeUnits(double width) {
    const double units = std::ceil(width - kWidthTolerance);
    if (units <= 0)
        return 0;
    return units >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                    : static_cast<int>(units);
}

// The longest prefix of `utf8` within `width` units. The whole text is
// measured at once so that each advance is the one it has in the full text
// (kerning and shaping depend on the neighbours).
std::string FittingPrefix(const engine::Text& text, std::string_view utf8, double width) {
    if (utf8.empty())
        return {};
    const std::vector<float> advances = text.advances(utf8);
    std::vector<engine::utf8::CodePoint> codePoints;
    engine::utf8::decode(utf8, codePoints);
    double sum = 0;
    for (std::size_t i = 0; i < codePoints.size(); ++i) {
        // A measurer that reports fewer advances than code points gives the
        // rest no width.
        sum += i < advances.size() ? advances[i] : 0.0f;
        if (sum > width + kWidthTolerance)
            return std::string(utf8.substr(0, codePoints[i].offset));
    }
    return std::string(utf8);
}

}  // namespace

// ---- Texts ---------------------------------------------------------------------

engine::Result<std::string> Tool::GetLanguageStr(double id, int curLanguage) {
    const Class_LanguageTable* row = LanguageTable::list().Find(id);
    if (row == nullptr) {
        return engine::makeError("no text with id " + engine::toDotNetString(id) +
                                 " in the language table");
    }
    return row->GetText(curLanguage);
}

engine::Result<std::string> Tool::GetLanguageStr(double id) {
    return GetLanguageStr(id, DataManager::Instance().playerData.curLanguage);
}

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
    return d.year == today.year && d.month == today.month && d.day == today.day;
}

engine::Result<bool> Tool::IsToMonth(std::string_view date) {
    if (date.empty())
        return false;
    auto parsed = ParseExactDate(date);
    if (!parsed)
        return parsed.error();
    const LocalDate today = Today();
    return parsed.value().year == today.year && parsed.value().month == today.month;
}

engine::Result<int> Tool::GetDaysDifference(int64_t startTime, int64_t endTime) {
    auto start = ToLocal(startTime);
    if (!start)
        return start.error();
    auto end = ToLocal(endTime);
    if (!end)
        return end.error();
    return static_cast<int>(DayNumber(end.value()) - DayNumber(start.value()));
}

std::string Tool::GetTimeFormat(int64_t second) {
    int64_t h = 0;
    int64_t m = 0;
    auto s = static_cast<float>(second);
    if (second >= 60) {
        s = static_cast<float>(second % 60);
        if (second < 3600) {
            m = second / 60;
        } else {
            h = second / 3600;
            m = (second / 60) % 60;
        }
    }
    return std::to_string(h) + ":" + TwoDigits(static_cast<double>(m)) + ":" + TwoDigits(s);
}

std::string Tool::GetMinute(double second) {
    double m = 0;
    double s = second;
    if (second >= 60) {
        m = std::trunc(second / 60);
        s = std::fmod(second, 60);
    }
    return TwoDigits(m) + ":" + TwoDigits(s);
}

// ---- Numbers and strings -----------------------------------------------------

std::string Tool::NumberFormat(double num) {
    const std::string text = engine::toDotNetString(num);
    return num < 10 ? "0" + text : text;
}

engine::Result<std::string> Tool::GetRewardFormat(double reward, int decimalPlaces) {
    if (decimalPlaces < 0 || decimalPlaces > 15) {
        return engine::makeError("decimal places " + std::to_string(decimalPlaces) +
                                 " outside 0 to 15");
    }
    const double r = reward;
    auto text = [&](double scale, const char* suffix) {
        return engine::toDotNetString(RoundToDigits(r / scale, decimalPlaces)) + suffix;
    };
    if (r < 1000)
        return text(1, "");
    if (r < 1e6)
        return text(1e3, "K");
    if (r < 1e9)
        return text(1e6, "M");
    if (r < 1e12)
        return text(1e9, "B");
    return text(1e12, "T");
}

std::string Tool::RemoveNumber(std::string_view key) {
    return DigitPattern().replaceAll(key, "");
}

std::string Tool::RemoveNotNumber(std::string_view key) {
    std::string digits = NotDigitPattern().replaceAll(key, "");
    return digits.empty() ? "0" : digits;
}

engine::Result<std::optional<std::vector<std::string>>> Tool::GetPathPoint(std::string_view value,
                                                                           std::string_view regx) {
    auto re = engine::Regex::compile(regx);
    if (!re)
        return re.error();
    return PathPoint(value, re.value());
}

bool Tool::CheckEmail(std::string_view Email) {
    const auto found = PathPoint(Email, EmailPattern());
    return found && std::find(found->begin(), found->end(), Email) != found->end();
}

bool Tool::CheckNickName(std::string_view name) {
    return NickNamePattern().search(name);
}

std::vector<std::string> Tool::GetStringSplit(std::string_view targetStr,
                                              const std::vector<char32_t>& splits) {
    std::vector<std::string> pieces;
    std::size_t pieceStart = 0;
    std::size_t at = 0;
    while (at < targetStr.size()) {
        std::optional<char32_t> c;
        const std::size_t length = DecodeCharacter(targetStr, at, c);
        if (c && std::find(splits.begin(), splits.end(), *c) != splits.end()) {
            if (at > pieceStart)
                pieces.emplace_back(targetStr.substr(pieceStart, at - pieceStart));
            pieceStart = at + length;
        }
        at += length;
    }
    if (targetStr.size() > pieceStart)
        pieces.emplace_back(targetStr.substr(pieceStart));
    return pieces;
}

// ---- Text measuring ------------------------------------------------------------

int Tool::GetTextLeng(const engine::Text& text, std::string_view str) {
    return WholeUnits(TextWidth(text, str.empty() ? std::string_view(text.text) : str));
}

std::string Tool::StripLength(const engine::Text& text, int width) {
    return FittingPrefix(text, text.text, width);
}

std::string Tool::StringEllipsis(const engine::Text& text, int maxWidth, std::string_view suffix) {
    if (GetTextLeng(text) <= maxWidth)
        return text.text;
    // An empty suffix takes no room (GetTextLeng would measure the label's
    // own text for it).
    const int suffixWidth = suffix.empty() ? 0 : GetTextLeng(text, suffix);
    std::string result =
        FittingPrefix(text, text.text, static_cast<double>(maxWidth) - suffixWidth);
    result += suffix;
    return result;
}

// ---- Geometry ------------------------------------------------------------------

int Tool::GetIntersection(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c,
                          engine::Vector3 d, engine::Vector3& intersection) {
    // The lines as p*x + q*y = r, solved in double so that the range test
    // below is not thrown off by rounding in float.
    const double p1 = static_cast<double>(b.y) - a.y;
    const double q1 = static_cast<double>(a.x) - b.x;
    const double r1 = p1 * a.x + q1 * a.y;
    const double p2 = static_cast<double>(d.y) - c.y;
    const double q2 = static_cast<double>(c.x) - d.x;
    const double r2 = p2 * c.x + q2 * c.y;
    // Zero also when A = B or C = D, since a point has no direction.
    const double denominator = p1 * q2 - p2 * q1;
    if (denominator == 0)
        return 0;

    const double x = (r1 * q2 - r2 * q1) / denominator;
    const double y = (p1 * r2 - p2 * r1) / denominator;
    intersection.x = static_cast<float>(x);
    intersection.y = static_cast<float>(y);

    auto within = [](double v, float e1, float e2) {
        return v >= std::min(e1, e2) && v <= std::max(e1, e2);
    };
    const bool onBoth =
        within(x, a.x, b.x) && within(y, a.y, b.y) && within(x, c.x, d.x) && within(y, c.y, d.y);
    return onBoth ? 1 : -1;
}

bool Tool::GetRectLineIntersect(std::span<const engine::Vector3> corners,
                                std::span<const engine::Vector3> corners1) {
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const auto& a = corners[i];
        const auto& b = corners[(i + 1) % corners.size()];
        for (std::size_t j = 0; j < corners1.size(); ++j) {
            const auto& c = corners1[j];
            const auto& d = corners1[(j + 1) % corners1.size()];
            engine::Vector3 point;
            if (GetIntersection(a, b, c, d, point) == 1)
                return true;
        }
    }
    return false;
}

// ---- Scene and resources ---------------------------------------------

engine::Vector3 Tool::Clear_Pivot_Offset(const engine::RectTransform& rec) {
    engine::Vector3 local = rec.localPosition();
    engine::Vector2 size = rec.size();
    engine::Vector2 pivot = rec.pivot();
    engine::Vector3 centre{local.x + (0.5f - pivot.x) * size.x, local.y + (0.5f - pivot.y) * size.y,
                           local.z};
    const engine::Transform* parent = rec.parent();
    return parent ? parent->transformPoint(centre) : centre;
}

engine::Result<std::vector<double>> Tool::GetLocalLevel() {
    const std::string& kFolder = DataPath::FindItemsLevelPath;
    const std::string& kPrefix = DataPath::UIFindItemsLevel;
    auto prefabs = engine::Resources::loadAllPrefabs(kFolder);
    if (!prefabs)
        return prefabs.error();
    std::vector<double> levels;
    for (const auto& prefab : prefabs.value()) {
        std::string name = prefab->name();
        for (std::size_t at; (at = name.find(kPrefix)) != std::string::npos;)
            name.erase(at, kPrefix.size());
        std::string_view text = name;
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
            text.remove_prefix(1);
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
            text.remove_suffix(1);
        if (!text.empty() && text.front() == '+')
            text.remove_prefix(1);
        double value = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || ec != std::errc{} || end != text.data() + text.size())
            return engine::makeError("format error: level prefab '" + prefab->name() +
                                     "' does not name a picture number");
        levels.push_back(value);
    }
    return levels;
}

}  // namespace glintora
