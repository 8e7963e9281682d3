#include "game/server/Besizer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace ZorvelFW {

using engine::Vector3;

namespace {

Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Dot(Vector3 a, Vector3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vector3 Normalized(Vector3 v) {
    float m = v.magnitude();
    return m > 1e-5f ? v / m : Vector3::zero();
}

}  // namespace

Vector3 Besizer::Rotate(Vector3 source, Vector3 axis, float angle) {
    Vector3 k = Normalized(axis);
    if (k == Vector3::zero())
        return source;
    const float rad = angle * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(rad);
    const float s = std::sin(rad);
    // Rodrigues' rotation formula.
    return source * c + Cross(k, source) * s + k * (Dot(k, source) * (1.0f - c));
}

Vector3 Besizer::GetBetweenPoint(Vector3 start, Vector3 end, float percent) {
    Vector3 normal = Normalized(end - start);
    float distance = Vector3::distance(start, end);
    return start + normal * (distance * percent);
}

Vector3 Besizer::GetBetweenPointByDis(Vector3 start, Vector3 end, float distance) {
    return start + Normalized(end - start) * distance;
}

Vector3 Besizer::Bezier2(Vector3 startPos, Vector3 controlPos, Vector3 endPos, float t) {
    float u = 1 - t;
    return startPos * (u * u) + controlPos * (2 * t * u) + endPos * (t * t);
}

Vector3 Besizer::Bezier3(Vector3 startPos, Vector3 controlPos1, Vector3 controlPos2, Vector3 endPos,
                         float t) {
    float u = 1 - t;
    return startPos * (u * u * u) + controlPos1 * (3 * t * u * u) + controlPos2 * (3 * t * t * u) +
           endPos * (t * t * t);
}

std::vector<Vector3> Besizer::Bezier2Path(Vector3 startPos, Vector3 controlPos,
                                          Vector3 endPos) const {
    std::vector<Vector3> points;
    if (!(_pointCount >= 1))
        return points;
    const int count = static_cast<int>(std::floor(_pointCount));
    points.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        points.push_back(
            Bezier2(startPos, controlPos, endPos, static_cast<float>(i + 1) / _pointCount));
    }
    return points;
}

std::vector<Vector3> Besizer::BezierMoveWaypoints(Vector3 position, Vector3 endPos, float ang) {
    Vector3 middle = GetBetweenPoint(position, endPos, 0.5f);
    Vector3 control = Rotate(middle, position, ang);
    return {control, endPos};
}

float Besizer::RandomMoveAngle(bool dir) {
    static std::mt19937 rng{std::random_device{}()};
    std::uniform_real_distribution<float> left(-60.0f, -10.0f);
    std::uniform_real_distribution<float> right(10.0f, 60.0f);
    float a = left(rng);
    float b = right(rng);
    return dir ? a : b;
}

Vector3 Besizer::CatmullRom(const std::vector<Vector3>& points, float t) {
    if (points.empty())
        return Vector3::zero();
    if (points.size() == 1)
        return points.front();
    const int segments = static_cast<int>(points.size()) - 1;
    t = std::clamp(t, 0.0f, 1.0f);
    float scaled = t * static_cast<float>(segments);
    int i = std::min(static_cast<int>(scaled), segments - 1);
    float u = scaled - static_cast<float>(i);
    auto at = [&](int k) { return points[static_cast<std::size_t>(std::clamp(k, 0, segments))]; };
    // Ends are extended by mirroring the neighbouring point.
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

}  // namespace ZorvelFW
