#include "engine/core/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace engine {

DecimalDigits decimalDigits(double value, int significant) {
    // The scientific form, e.g. "1.234567890123456e+15" or "5e-324".
    char buf[64];
    const double magnitude = std::fabs(value);
    const auto res = significant > 0 ? std::to_chars(buf, buf + sizeof buf, magnitude,
                                                     std::chars_format::scientific, significant - 1)
                                     : std::to_chars(buf, buf + sizeof buf, magnitude,
                                                     std::chars_format::scientific);
    const std::string sci(buf, res.ptr);
    const auto ePos = sci.find('e');
    DecimalDigits out;
    for (std::size_t i = 0; i < ePos; ++i) {
        if (sci[i] != '.')
            out.digits += sci[i];
    }
    // atoi accepts the sign and the leading zero that to_chars writes: "e+15" gives 15, "e-07"
    // gives -7.
    out.exponent = std::atoi(sci.c_str() + ePos + 1);
    return out;
}

std::string toDotNetString(double value) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? "-Infinity" : "Infinity";

    std::string out;
    if (std::signbit(value))
        out += '-';
    if (value == 0)
        return out + "0";

    const auto [digits, exponent] = decimalDigits(value);
    const int count = static_cast<int>(digits.size());

    if (exponent > -5 && exponent < 15) {
        // 0.00015 has the digits "15" and exponent -4, so three zeros follow the point.
        if (exponent < 0) {
            out += "0.";
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out += digits;
        } else if (count <= exponent + 1) {
            // 1500 has the digits "15" and exponent 3, so two zeros fill it up to the units.
            out += digits;
            out.append(static_cast<std::size_t>(exponent + 1 - count), '0');
        } else {
            // 12.5 has the digits "125" and exponent 1, so two digits stand before the point.
            out.append(digits, 0, static_cast<std::size_t>(exponent + 1));
            out += '.';
            out.append(digits, static_cast<std::size_t>(exponent + 1));
        }
        return out;
    }

    out += digits[0];
    if (count > 1) {
        out += '.';
        out.append(digits, 1);
    }
    out += exponent < 0 ? "E-" : "E+";
    const int magnitude = std::abs(exponent);
    if (magnitude < 10)
        out += '0';
    out += std::to_string(magnitude);
    return out;
}

}  // namespace engine
