/*
 * Four-component float arithmetic in which w is treated exactly like x, y and z, with no
 * homogeneous divide.
 */
#pragma once

namespace engine {

// Material vector properties and other four-component values.
struct Vector4 {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    constexpr Vector4 operator+(Vector4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr Vector4 operator-(Vector4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    friend constexpr bool operator==(Vector4, Vector4) = default;

    // Values of t outside 0..1 extrapolate: between w = 1 and w = 3, t = 2 gives 5.
    static constexpr Vector4 lerpUnclamped(Vector4 a, Vector4 b, float t) { return a + (b - a) * t; }
};

}  // namespace engine
