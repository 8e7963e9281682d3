/*
 * Checks how doubles become decimal text, first as a finished string and then as bare digits with
 * an exponent. The string tests fix where plain notation gives way to exponents and that strtod
 * restores the value. The digit tests cover the shortest form and rounding to a given count.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/core/NumberText.h"

namespace {

struct Case {
    double value;
    const char* text;
};

TEST(NumberText, PrintsTheShortestRoundTripDigitsInDotNetNotation) {
    // The plain form covers 0.0001 up to 15 integer digits; 1e-5 and 1e15 switch to an exponent,
    // which has a sign and at least two digits.
    const Case cases[] = {
        {12, "12"},
        {2.5, "2.5"},
        {-3, "-3"},
        {0, "0"},
        {-0.0, "-0"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1.0 / 3, "0.3333333333333333"},
        {100, "100"},
        {1e14, "100000000000000"},
        {123456789012345, "123456789012345"},
        {999999999999999, "999999999999999"},
        {1e15, "1E+15"},
        {1234567890123456, "1.234567890123456E+15"},
        {-2.5e20, "-2.5E+20"},
        {1e100, "1E+100"},
        {0.0001, "0.0001"},
        {0.00012345, "0.00012345"},
        {1e-5, "1E-05"},
        {-1.5e-7, "-1.5E-07"},
        {std::numeric_limits<double>::max(), "1.7976931348623157E+308"},
        {std::numeric_limits<double>::denorm_min(), "5E-324"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::toDotNetString(c.value), c.text) << c.text;
    }
}

TEST(NumberText, EveryTextReadsBackToTheSameBits) {
    // 9007199254740993 is 2^53 + 1, which a double can't hold; the literal is already rounded
    // before it is printed.
    const double values[] = {
        0.1, 1e-300, 6.02214076e23, 123.456, 9007199254740993.0, 2.2250738585072014e-308};
    for (double v : values) {
        const auto text = engine::toDotNetString(v);
        EXPECT_EQ(std::strtod(text.c_str(), nullptr), v) << text;
    }
}

TEST(NumberText, SplitsDigitsAndExponentShortestOrRoundedToACount) {
    struct DigitsCase {
        double value;
        int significant;
        const char* digits;
        int exponent;
    };
    // A count of 0 asks for the shortest digits. The exponent belongs to the first digit, so
    // 1234.5 is 12345 with 3, and the sign is dropped. Rounding may carry through:
    // 59.99999999999999 to 15 digits becomes 6 and fourteen zeros.
    const DigitsCase cases[] = {
        {1234.5, 0, "12345", 3},
        {-0.25, 0, "25", -1},
        {5e-324, 0, "5", -324},
        {0.1 + 0.2, 0, "30000000000000004", -1},
        {0.1 + 0.2, 15, "300000000000000", -1},
        {59.99999999999999, 15, "600000000000000", 1},
        {7, 3, "700", 0},
        {0, 15, "000000000000000", 0},
    };
    for (const auto& c : cases) {
        const engine::DecimalDigits d = engine::decimalDigits(c.value, c.significant);
        EXPECT_EQ(d.digits, c.digits) << c.value << " / " << c.significant;
        EXPECT_EQ(d.exponent, c.exponent) << c.value << " / " << c.significant;
    }
}

}  // namespace
