/*
 * Forwards curve math to the engine's Bezier and adds two steps for arced moves: drawing a random
 * bend angle and turning an angle into waypoints. The waypoints leave out the start, so a caller
 * sampling them with CatmullRom has to put it in front.
 */
#include "game/server/Besizer.h"

#include <random>

#include "engine/math/Bezier.h"

namespace ZorvelFW {

using engine::Bezier;
using engine::Vector3;

Vector3 Besizer::Rotate(Vector3 source, Vector3 axis, float angle) {
    return Bezier::rotate(source, axis, angle);
}

Vector3 Besizer::GetBetweenPoint(Vector3 start, Vector3 end, float percent) {
    return Bezier::pointBetween(start, end, percent);
}

Vector3 Besizer::GetBetweenPointByDis(Vector3 start, Vector3 end, float distance) {
    return Bezier::pointTowards(start, end, distance);
}

Vector3 Besizer::Bezier2(Vector3 startPos, Vector3 controlPos, Vector3 endPos, float t) {
    return Bezier::quadratic(startPos, controlPos, endPos, t);
}

Vector3 Besizer::Bezier3(Vector3 startPos, Vector3 controlPos1, Vector3 controlPos2, Vector3 endPos,
                         float t) {
    return Bezier::cubic(startPos, controlPos1, controlPos2, endPos, t);
}

std::vector<Vector3> Besizer::Bezier2Path(Vector3 startPos, Vector3 controlPos,
                                          Vector3 endPos) const {
    return Bezier::quadraticPath(startPos, controlPos, endPos, _pointCount);
}

std::vector<Vector3> Besizer::BezierMoveWaypoints(Vector3 position, Vector3 endPos, float ang) {
    Vector3 middle = GetBetweenPoint(position, endPos, 0.5f);
    // The midpoint turns about an axis through the origin, so the bend depends on absolute
    // positions: from (2,0,0) to (0,2,0) at 90 degrees, (1,1,0) becomes (1,0,1). A start at the
    // origin gives no bend.
    Vector3 control = Rotate(middle, position, ang);
    return {control, endPos};
}

float Besizer::RandomMoveAngle(bool dir) {
    static std::mt19937 rng{std::random_device{}()};
    std::uniform_real_distribution<float> left(-60.0f, -10.0f);
    std::uniform_real_distribution<float> right(10.0f, 60.0f);
    // Both draws happen whatever `dir` is, so the shared generator's sequence does not depend on
    // it.
    float a = left(rng);
    float b = right(rng);
    return dir ? a : b;
}

Vector3 Besizer::CatmullRom(const std::vector<Vector3>& points, float t) {
    return Bezier::catmullRom(points, t);
}

}  // namespace ZorvelFW
