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

}  // namespace engine
