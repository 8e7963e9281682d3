/*
 * Tests segments and polygon outlines for crossings and finds a rectangle's centre in world space.
 * GetRectLineIntersect runs GetIntersection on pairs of edges, one from each polygon, and stops at
 * the first pair that returns 1.
 */
#include "game/core/Tool.h"

#include <algorithm>
#include <cmath>

namespace glintora {

// ---- Geometry ------------------------------------------------------------------

int Tool::GetIntersection(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c,
                          engine::Vector3 d, engine::Vector3& intersection) {
    // The lines as p*x + q*y = r, solved in double so that the range test
    // below is not thrown off by rounding in float.
    const double p1 = static_cast<double>(b.y) - a.y;
    const double q1 = static_cast<double>(a.x) - b.x;
    const double r1 = p1 * a.x + q1 * a.y;
    const double p2 = static_cast<double>(d.y) - c.y;
    const double q2 = static_cast<double>(c.x) - d.x;
    const double r2 = p2 * c.x + q2 * c.y;
    // Zero also when A = B or C = D, since a point has no direction.
    const double denominator = p1 * q2 - p2 * q1;
    if (denominator == 0)
        return 0;

    // Cramer's rule. For (0,0)-(2,2) and (0,2)-(2,0), r1 is 0, r2 is -4 and the denominator is -8,
    // giving x = 1 and y = 1.
    const double x = (r1 * q2 - r2 * q1) / denominator;
    const double y = (p1 * r2 - p2 * r1) / denominator;
    intersection.x = static_cast<float>(x);
    intersection.y = static_cast<float>(y);

    auto within = [](double v, float e1, float e2) {
        return v >= std::min(e1, e2) && v <= std::max(e1, e2);
    };
    // The point already lies on both lines, so being within each segment's ranges puts it on the
    // segment.
    const bool onBoth =
        within(x, a.x, b.x) && within(y, a.y, b.y) && within(x, c.x, d.x) && within(y, c.y, d.y);
    return onBoth ? 1 : -1;
}

bool Tool::GetRectLineIntersect(std::span<const engine::Vector3> corners,
                                std::span<const engine::Vector3> corners1) {
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const auto& a = corners[i];
        // The modulo joins the last corner to the first. With an empty span the loop body never
        // runs, so there is no division by zero.
        const auto& b = corners[(i + 1) % corners.size()];
        for (std::size_t j = 0; j < corners1.size(); ++j) {
            const auto& c = corners1[j];
            const auto& d = corners1[(j + 1) % corners1.size()];
            engine::Vector3 point;
            if (GetIntersection(a, b, c, d, point) == 1)
                return true;
        }
    }
    // Parallel edges yield 0, and a polygon wholly inside the other crosses no edge, so both cases
    // end here.
    return false;
}

// ---- Rectangles -----------------------------------------------------------

engine::Vector3 Tool::Clear_Pivot_Offset(const engine::RectTransform& rec) {
    engine::Vector3 local = rec.localPosition();
    engine::Vector2 size = rec.size();
    engine::Vector2 pivot = rec.pivot();
    // With pivot (0, 0) and size 100 by 40, the centre is 50 right of and 20 above the local
    // position.
    engine::Vector3 centre{local.x + (0.5f - pivot.x) * size.x, local.y + (0.5f - pivot.y) * size.y,
                           local.z};
    const engine::Transform* parent = rec.parent();
    // Without a parent, local space is already world space.
    return parent ? parent->transformPoint(centre) : centre;
}

}  // namespace glintora
