/*
 * Scales points between design and target pixels, each axis by its own ratio, and measures scene
 * objects by bringing their world corners into design pixels. Both sizes are used as divisors, so
 * neither may have a zero side.
 */
#include "engine/testing/DesignSpace.h"

#include <algorithm>

#include "engine/math/Vector3.h"
#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"

namespace engine {

DesignSpace::DesignSpace(Vector2 target, Vector2 design) : target_(target), design_(design) {}

Vector2 DesignSpace::toTarget(Vector2 p) const {
    return {p.x * target_.x / design_.x, p.y * target_.y / design_.y};
}

Vector2 DesignSpace::toDesign(Vector2 p) const {
    return {p.x * design_.x / target_.x, p.y * design_.y / target_.y};
}

float DesignSpace::scale() const {
    // For a 540 x 1200 target the ratios are 0.5 and 0.625, so the result is 0.5.
    return std::min(target_.x / design_.x, target_.y / design_.y);
}

Rect DesignSpace::rectOf(const GameObject& object) const {
    // World space is target pixels with the origin at the screen centre, y up.
    Vector3 corners[4];
    object.transform().getWorldCorners(corners);
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    // Starting from a real corner keeps the origin out of the bounds. Flipping y makes the
    // smallest y the top edge: with h = 1920, a corner at y = 960 lands on 0.
    Vector2 lo = toDesign({corners[0].x + w / 2, h / 2 - corners[0].y});
    Vector2 hi = lo;
    for (const Vector3& c : corners) {
        const Vector2 p = toDesign({c.x + w / 2, h / 2 - c.y});
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Vector2 DesignSpace::centreOf(const GameObject& object) const {
    return rectOf(object).center();
}

}  // namespace engine
