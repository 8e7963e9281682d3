/*
 * Turns two-finger touches into the scale and position of a picture. The frame in which a pair of
 * touches appears records the starting scale, finger distance and grip point; later frames compute
 * from those stored values, not from the frame before, so errors don't build up. Positions are
 * handled in the coordinates of the picture's parent, which toParent supplies.
 */
#include "game/demo/DemoPinchPad.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"

namespace glintora {

namespace {

std::string scaleText(const char* what, float scale) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%s x%.2f", what, static_cast<double>(scale));
    return buf;
}

}  // namespace

engine::Vector2 DemoPinchPad::toParent(engine::Vector2 screen) const {
    const engine::GameObject* parent = imgPicture->parent();
    const engine::Vector2 world = engine::Input::screenToWorld(screen);
    return parent ? parent->transform().worldToLocalMatrix().apply(world) : world;
}

void DemoPinchPad::update() {
    if (!imgPicture)
        return;
    // A third finger ends the pinch just as a lifted one does; clearing wasTwo_ makes the next
    // pair start afresh.
    const bool two = engine::Input::touchCount() == 2;
    if (!two) {
        if (pinching_)
            onStatus(scaleText("Pinch ended at", reported_));
        pinching_ = wasTwo_ = false;
        return;
    }
    const engine::Vector2 p0 = engine::Input::getTouch(0).position;
    const engine::Vector2 p1 = engine::Input::getTouch(1).position;
    engine::RectTransform& t = imgPicture->transform();
    const engine::Vector2 middle = toParent((p0 + p1) * 0.5f);
    if (!wasTwo_) {
        // A pinch begins: only one whose fingers meet over the pad is ours.
        wasTwo_ = true;
        pinching_ = transform().containsWorldPoint(engine::Input::screenToWorld((p0 + p1) * 0.5f));
        if (!pinching_)
            return;
        startScale_ = t.localScale().x;
        // The floor of 1 keeps the later division by startLength_ away from zero when both touches
        // coincide.
        startLength_ = std::max(1.0f, engine::Vector2::distance(p0, p1));
        const engine::Vector3 at = t.localPosition();
        // With the picture at x 100, scale 2 and the midpoint at 140, the grip is 20; at scale 3
        // the picture then moves to 140 - 60 = 80.
        grip_ = (middle - engine::Vector2{at.x, at.y}) / startScale_;
        reported_ = startScale_;
        return;
    }
    // A pair that came down outside the pad stays ignored, even if it slides over it, until the
    // touch count changes.
    if (!pinching_)
        return;
    const float s = std::clamp(engine::Vector2::distance(p0, p1) * startScale_ / startLength_,
                               MinScale, MaxScale);
    t.setLocalScale({s, s, 1});
    // The picture point that was under the fingers stays under their
    // midpoint: that both zooms around it and pans with it.
    const engine::Vector2 at = middle - grip_ * s;
    t.setLocalPosition({at.x, at.y, t.localPosition().z});
    // Compared with the last reported scale, so slow changes add up until they are worth a report.
    if (std::abs(s - reported_) >= 0.01f) {
        reported_ = s;
        onStatus(scaleText("Pinch", s));
    }
}

}  // namespace glintora
