#pragma once

// The default text of a number as the game's analytics names, reward labels
// and save dumps have always shown it: the shortest digits that read back to
// the same double, in fixed notation for ordinary magnitudes and in
// scientific notation ("1E+15", "1.5E-07") for very large and very small ones.

#include <string>

namespace engine {

// Shortest round-trip digits. With e the decimal exponent of the first
// significant digit (d.ddd x 10^e): fixed notation when -5 < e < 15, otherwise
// "d[.ddd]E+XX" / "d[.ddd]E-XX" with at least two exponent digits. Negative
// zero is "-0", not-a-number "NaN", infinities "Infinity" and "-Infinity".
std::string toDotNetString(double value);

// The decimal digits of |value| with the exponent of the first one
// (|value| = d.ddd x 10^exponent): the shortest round-trip digits, or exactly
// `significant` digits (rounded) when it is above zero. For finite values;
// zero gives zeros with exponent 0.
struct DecimalDigits {
    std::string digits;
    int exponent = 0;
};
DecimalDigits decimalDigits(double value, int significant = 0);

}  // namespace engine
