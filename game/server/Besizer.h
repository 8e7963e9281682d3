#pragma once

// Curve helpers for curved fly-to moves, by the names the server client's
// callers use, over engine/math's Bezier: quadratic and cubic Bezier points,
// a sampled quadratic path, and the control point of a curved move (the
// midpoint of the straight line rotated about the start position's axis).

#include <vector>

#include "engine/math/Vector3.h"

namespace ZorvelFW {

class Besizer {
public:
    using Vector3 = engine::Vector3;

    float _pointCount = 5;  // points produced by Bezier2Path

    // `source` rotated by `angle` degrees about `axis` through the origin
    // (right-handed; a zero axis leaves it unchanged).
    static Vector3 Rotate(Vector3 source, Vector3 axis, float angle);
    static Vector3 GetBetweenPoint(Vector3 start, Vector3 end, float percent);
    static Vector3 GetBetweenPointByDis(Vector3 start, Vector3 end, float distance);

    static Vector3 Bezier2(Vector3 startPos, Vector3 controlPos, Vector3 endPos, float t);
    static Vector3 Bezier3(Vector3 startPos, Vector3 controlPos1, Vector3 controlPos2,
                           Vector3 endPos, float t);
    // floor(_pointCount) points at t = (i + 1) / _pointCount: the start point
    // is left out, the last point is endPos.
    std::vector<Vector3> Bezier2Path(Vector3 startPos, Vector3 controlPos, Vector3 endPos) const;

    // The waypoints of a curved move from `position` to `endPos`: the control
    // point (the midpoint rotated by `ang` degrees about the axis of
    // `position`) and `endPos`.
    static std::vector<Vector3> BezierMoveWaypoints(Vector3 position, Vector3 endPos, float ang);
    // The angle a curved move uses when none is given: a random one in
    // [-60, -10] when `dir` is true, in [10, 60] otherwise (both are drawn, in
    // that order, as the move always did).
    static float RandomMoveAngle(bool dir);
    // A point on the Catmull-Rom curve through `points` (the path of a curved
    // move: position, control point, end), t in [0, 1] over the whole path.
    static Vector3 CatmullRom(const std::vector<Vector3>& points, float t);
};

}  // namespace ZorvelFW
