#pragma once

// Curve maths for curved moves: quadratic and cubic Bezier points, a sampled
// quadratic path, a Catmull-Rom curve through points, and the vector helpers
// that place a curve's control point (a rotation about an axis, points along
// a segment).

#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

class Bezier {
public:
    static Vector3 quadratic(Vector3 start, Vector3 control, Vector3 end, float t);
    static Vector3 cubic(Vector3 start, Vector3 control1, Vector3 control2, Vector3 end, float t);
    // floor(pointCount) points at t = (i + 1) / pointCount: the start point is
    // left out, the last point is `end`; none when pointCount < 1.
    static std::vector<Vector3> quadraticPath(Vector3 start, Vector3 control, Vector3 end,
                                              float pointCount);
    // A point on the Catmull-Rom curve through `points`, t in [0, 1] over the
    // whole curve; the ends are extended by mirroring their neighbours.
    static Vector3 catmullRom(const std::vector<Vector3>& points, float t);

    // `source` rotated by `degrees` about `axis` through the origin
    // (right-handed; a zero axis leaves it unchanged).
    static Vector3 rotate(Vector3 source, Vector3 axis, float degrees);
    // The point `fraction` of the way from start to end.
    static Vector3 pointBetween(Vector3 start, Vector3 end, float fraction);
    // The point `distance` from start towards end.
    static Vector3 pointTowards(Vector3 start, Vector3 end, float distance);
};

}  // namespace engine
