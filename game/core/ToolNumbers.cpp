/*
 * Turns numbers into display text: clock times, plain numbers and shortened reward amounts. The
 * two clock functions split seconds into larger units and pass the parts to TwoDigits, which
 * rounds on decimal digits. Reward amounts go through RoundToDigits instead, where a half goes to
 * the even neighbour, so the two routes treat ties differently.
 */
#include "game/core/Tool.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "engine/core/NumberText.h"

namespace glintora {
namespace {

// ---- Number texts ------------------------------------------------------------

// A number as the format "{0:00}" prints it: rounded to 15 significant
// digits, then to an integer (halves away from zero), padded to two digits.
std::string TwoDigits(double value) {
    if (!std::isfinite(value))
        return engine::toDotNetString(value);
    // `exponent` is the power of ten of the first digit: 12.5 has digits 125 and exponent 1, so
    // two digits belong to the integer.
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
        // No integer digits here, so the first digit alone decides the rounding; smaller
        // magnitudes leave `next` at '0' and end as "00".
        next = digits[0];
    }
    if (next >= '5') {
        // Carries through trailing nines: for 9.5 the 9 turns to 0, the index runs off the front
        // and a 1 goes there, giving 10. For 0.5 the integer is empty and becomes 1.
        int i = static_cast<int>(integer.size()) - 1;
        while (i >= 0 && integer[static_cast<std::size_t>(i)] == '9')
            integer[static_cast<std::size_t>(i--)] = '0';
        if (i < 0) {
            integer.insert(integer.begin(), '1');
        } else {
            ++integer[static_cast<std::size_t>(i)];
        }
    }
    // When nothing but zeros is left, find_first_not_of gives npos and the min clears the string;
    // -0.3 thus ends as "00" without a sign.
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
    // A tie takes the even neighbour: 2.5 gives 2, 3.5 gives 4.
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

}  // namespace

// 3725 gives h 1, m 62 % 60 = 2 and s 5, so "1:02:05"; hours are neither padded nor wrapped into
// days.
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

// Minutes run on past 59, as there is no hour part: 3725 gives "62:05".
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
    // Scales before rounding, so decimalPlaces applies to the shortened figure: 1234567 with 2
    // places gives "1.23M".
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

}  // namespace glintora
