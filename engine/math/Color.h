#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// Linear RGBA in 0..1, as tints and vertex colours use it.
struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }

    friend constexpr bool operator==(Color, Color) = default;
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }

    static constexpr Color lerpUnclamped(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
                x.a + (y.a - x.a) * t};
    }

    // "#RRGGBB" or "#RRGGBBAA" (the leading '#' optional); nullopt when malformed.
    static std::optional<Color> fromHex(std::string_view text);
    // Each channel clamped to 0..1 and scaled to a byte.
    std::uint8_t byteR() const { return toByte(r); }
    std::uint8_t byteG() const { return toByte(g); }
    std::uint8_t byteB() const { return toByte(b); }
    std::uint8_t byteA() const { return toByte(a); }

private:
    static std::uint8_t toByte(float v) {
        float c = v < 0 ? 0 : (v > 1 ? 1 : v);
        return static_cast<std::uint8_t>(c * 255.0f + 0.5f);
    }
};

}  // namespace engine
