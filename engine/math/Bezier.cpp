/*
 * Evaluates curves from their polynomial weights and places points by direction and distance, with
 * no state between calls. The sampled path calls the quadratic formula once per point, while the
 * Catmull-Rom curve first picks a segment and then blends its four surrounding points. Rotation
 * and the two segment helpers share one normalisation that turns tiny vectors into zero.
 */
#include "engine/math/Bezier.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

Vector3 cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float dot(Vector3 a, Vector3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// At a length of 1e-5 or less the result is zero instead of a division by almost nothing, so
// callers must accept a zero direction.
Vector3 normalized(Vector3 v) {
    float m = v.magnitude();
    return m > 1e-5f ? v / m : Vector3::zero();
}

}  // namespace

Vector3 Bezier::quadratic(Vector3 start, Vector3 control, Vector3 end, float t) {
    float u = 1 - t;
    return start * (u * u) + control * (2 * t * u) + end * (t * t);
}

Vector3 Bezier::cubic(Vector3 start, Vector3 control1, Vector3 control2, Vector3 end, float t) {
    float u = 1 - t;
    return start * (u * u * u) + control1 * (3 * t * u * u) + control2 * (3 * t * t * u) +
           end * (t * t * t);
}

std::vector<Vector3> Bezier::quadraticPath(Vector3 start, Vector3 control, Vector3 end,
                                           float pointCount) {
    std::vector<Vector3> points;
    // Written as a negation so that NaN is rejected too; converting NaN to int below would be
    // undefined.
    if (!(pointCount >= 1))
        return points;
    const int count = static_cast<int>(std::floor(pointCount));
    points.reserve(static_cast<std::size_t>(count));
    // Dividing by pointCount itself, a count of 4 samples t = 0.25, 0.5, 0.75 and 1, while 2.5
    // samples 0.4 and 0.8.
    for (int i = 0; i < count; ++i)
        points.push_back(quadratic(start, control, end, static_cast<float>(i + 1) / pointCount));
    return points;
}

Vector3 Bezier::catmullRom(const std::vector<Vector3>& points, float t) {
    if (points.empty())
        return Vector3::zero();
    if (points.size() == 1)
        return points.front();
    const int segments = static_cast<int>(points.size()) - 1;
    t = std::clamp(t, 0.0f, 1.0f);
    float scaled = t * static_cast<float>(segments);
    // At t = 1 the cap keeps i on the last segment with u = 1, which yields the last point. With
    // four points, t = 0.5 scales to 1.5: segment 1, halfway.
    int i = std::min(static_cast<int>(scaled), segments - 1);
    float u = scaled - static_cast<float>(i);
    auto at = [&](int k) { return points[static_cast<std::size_t>(std::clamp(k, 0, segments))]; };
    // The mirrored neighbours make a two-point curve a straight line, because the squared and
    // cubed terms cancel.
    Vector3 p0 = i == 0 ? at(0) * 2.0f - at(1) : at(i - 1);
    Vector3 p1 = at(i);
    Vector3 p2 = at(i + 1);
    Vector3 p3 = i + 1 == segments ? at(segments) * 2.0f - at(segments - 1) : at(i + 2);
    float u2 = u * u;
    float u3 = u2 * u;
    return (p1 * 2.0f + (p2 - p0) * u + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * u2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * u3) *
           0.5f;
}

Vector3 Bezier::rotate(Vector3 source, Vector3 axis, float degrees) {
    Vector3 k = normalized(axis);
    if (k == Vector3::zero())
        return source;
    const float rad = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(rad);
    const float s = std::sin(rad);
    // Rodrigues' rotation formula.
    return source * c + cross(k, source) * s + k * (dot(k, source) * (1.0f - c));
}

Vector3 Bezier::pointBetween(Vector3 start, Vector3 end, float fraction) {
    return start + normalized(end - start) * (Vector3::distance(start, end) * fraction);
}

// The distance is not limited to the segment: a larger one passes `end`, a negative one goes
// backwards from `start`.
Vector3 Bezier::pointTowards(Vector3 start, Vector3 end, float distance) {
    return start + normalized(end - start) * distance;
}

}  // namespace engine
