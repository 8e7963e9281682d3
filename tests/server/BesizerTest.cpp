/*
 * Checks curve, rotation and waypoint functions against points worked out by hand.
 * BezierMoveWaypoints brings the parts together: it turns a midpoint into a control point, and
 * CatmullRom then runs through such points.
 */
#include <gtest/gtest.h>

#include "game/server/Besizer.h"

namespace {

using engine::Vector3;
using ZorvelFW::Besizer;

// The tolerance absorbs float rounding; what names the failing case.
void expectNear(Vector3 a, Vector3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4) << what;
}

TEST(Besizer, CurvesMeetTheirEndsAndMidpoints) {
    // At t = 0.5 the quadratic weights are 1/4, 1/2, 1/4, so x = 0.5 * 1 + 0.25 * 4 = 1.5. The
    // cubic weights are 1/8, 3/8, 3/8, 1/8, so x = (3 + 9 + 4) / 8 = 2.
    const Vector3 s{0, 0, 0}, c1{1, 2, 0}, c2{3, 2, 1}, e{4, 0, 2};
    expectNear(Besizer::Bezier2(s, c1, e, 0), s, "bezier2 t=0");
    expectNear(Besizer::Bezier2(s, c1, e, 1), e, "bezier2 t=1");
    expectNear(Besizer::Bezier2(s, c1, e, 0.5f), {1.5f, 1.0f, 0.5f}, "bezier2 t=.5");
    expectNear(Besizer::Bezier3(s, c1, c2, e, 0), s, "bezier3 t=0");
    expectNear(Besizer::Bezier3(s, c1, c2, e, 1), e, "bezier3 t=1");
    expectNear(Besizer::Bezier3(s, c1, c2, e, 0.5f), {2.0f, 1.5f, 0.625f}, "bezier3 t=.5");
}

TEST(Besizer, PathLeavesOutTheStartAndEndsAtTheEnd) {
    Besizer b;
    const Vector3 s{0, 0, 0}, c{5, 10, 0}, e{10, 0, 0};
    auto path = b.Bezier2Path(s, c, e);
    ASSERT_EQ(path.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        expectNear(path[static_cast<std::size_t>(i)], Besizer::Bezier2(s, c, e, 0.2f * (i + 1)),
                   "point");
    }
    expectNear(path.back(), e, "last");
    // The step is 1 / 2.5 = 0.4, so with a fractional count the path stops short of the end.
    b._pointCount = 2.5f;  // floor(2.5) points at t = 0.4 and 0.8
    path = b.Bezier2Path(s, c, e);
    ASSERT_EQ(path.size(), 2u);
    expectNear(path[1], Besizer::Bezier2(s, c, e, 0.8f), "fractional count");
    b._pointCount = 0;
    EXPECT_TRUE(b.Bezier2Path(s, c, e).empty());
}

// Positive angles turn x towards y about z. The axis needn't have unit length, and a zero axis
// leaves the point unchanged.
TEST(Besizer, RotationAndBetweenPoints) {
    expectNear(Besizer::Rotate({1, 0, 0}, {0, 0, 1}, 90), {0, 1, 0}, "z axis");
    expectNear(Besizer::Rotate({0, 1, 0}, {1, 0, 0}, 90), {0, 0, 1}, "x axis");
    expectNear(Besizer::Rotate({1, 2, 3}, {0, 0, 5}, 360), {1, 2, 3}, "full turn");
    expectNear(Besizer::Rotate({1, 2, 3}, {0, 0, 0}, 45), {1, 2, 3}, "no axis");
    expectNear(Besizer::GetBetweenPoint({0, 0, 0}, {10, 0, 0}, 0.25f), {2.5f, 0, 0}, "percent");
    expectNear(Besizer::GetBetweenPointByDis({0, 0, 0}, {0, 10, 0}, 3), {0, 3, 0}, "distance");
    expectNear(Besizer::GetBetweenPoint({1, 1, 1}, {1, 1, 1}, 0.5f), {1, 1, 1}, "same point");

    // The midpoint is turned about the origin, not about the start: (2,0,1) by 90 degrees gives
    // (0,2,1).
    auto waypoints = Besizer::BezierMoveWaypoints({0, 0, 1}, {4, 0, 1}, 90);
    ASSERT_EQ(waypoints.size(), 2u);
    expectNear(waypoints[0], {0, 2, 1}, "control: midpoint (2,0,1) turned about z");
    expectNear(waypoints[1], {4, 0, 1}, "end");
    // The angle is random, so the range is sampled repeatedly.
    for (int i = 0; i < 50; ++i) {
        float left = Besizer::RandomMoveAngle(true);
        float right = Besizer::RandomMoveAngle(false);
        EXPECT_TRUE(left >= -60 && left <= -10) << left;
        EXPECT_TRUE(right >= 10 && right <= 60) << right;
    }
    // With three points the middle one is reached at 0.5.
    const std::vector<Vector3> path{{0, 0, 0}, {0, 2, 1}, {4, 0, 1}};
    expectNear(Besizer::CatmullRom(path, 0), path[0], "path start");
    expectNear(Besizer::CatmullRom(path, 0.5f), path[1], "path through the control point");
    expectNear(Besizer::CatmullRom(path, 1), path[2], "path end");
}

}  // namespace
