/*
 * Takes the smallest and largest corner coordinates in world space, so a square of side 2 turned
 * by 45 degrees yields about 2.83 by 2.83.
 */
#include "engine/ui/RectMask2D.h"

#include <algorithm>

namespace engine {

Rect RectMask2D::worldClipRect() const {
    Vector3 corners[4];
    transform().getWorldCorners(corners);
    Vector2 lo = corners[0].xy(), hi = corners[0].xy();
    for (const Vector3& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace engine
