#pragma once

// Value equality as the game's collections have always compared elements and
// keys: like ==, except that a NaN equals itself (and hashes alike), and 0 and
// -0 are one key.

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <type_traits>

namespace glintora {

struct DotNetEquality {
    template <class T>
    bool operator()(const T& a, const T& b) const {
        if constexpr (std::is_floating_point_v<T>) {
            return a == b || (std::isnan(a) && std::isnan(b));
        } else {
            return a == b;
        }
    }
};

struct DotNetHash {
    template <class T>
    std::size_t operator()(const T& v) const {
        if constexpr (std::is_floating_point_v<T>) {
            if (v == 0)
                return 0;  // 0 and -0
            if (std::isnan(v))
                return 1;
            return std::hash<std::uint64_t>{}(std::bit_cast<std::uint64_t>(static_cast<double>(v)));
        } else {
            return std::hash<T>{}(v);
        }
    }
};

}  // namespace glintora
