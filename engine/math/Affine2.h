#pragma once

// A 2D affine transform (rotation, scale and translation), the local and
// world matrices of the scene graph:
//   x' = a*x + c*y + tx
//   y' = b*x + d*y + ty

#include <cmath>
#include <numbers>

#include "engine/math/Vector2.h"

namespace engine {

struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine2 identity() { return {}; }
    // Translate * rotate(degrees, counter-clockwise) * scale.
    static Affine2 trs(Vector2 t, float degrees, Vector2 s) {
        float rad = degrees * std::numbers::pi_v<float> / 180.0f;
        float cs = std::cos(rad), sn = std::sin(rad);
        return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
    }

    Vector2 apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vector2 applyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }

    Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }

    float determinant() const { return a * d - b * c; }
    // The inverse; a degenerate matrix (scale 0) inverts to one that maps
    // everything to the origin rather than to infinities.
    Affine2 inverse() const {
        float det = determinant();
        if (det == 0)
            return {0, 0, 0, 0, 0, 0};
        float id = 1.0f / det;
        Affine2 r{d * id, -b * id, -c * id, a * id, 0, 0};
        r.tx = -(r.a * tx + r.c * ty);
        r.ty = -(r.b * tx + r.d * ty);
        return r;
    }

    // Rotation of the x axis in degrees and the lengths of the two axes.
    float rotationDegrees() const { return std::atan2(b, a) * 180.0f / std::numbers::pi_v<float>; }
    Vector2 axisScale() const {
        float sx = std::sqrt(a * a + b * b);
        float sy = std::sqrt(c * c + d * d);
        if (determinant() < 0)
            sy = -sy;
        return {sx, sy};
    }
};

}  // namespace engine
