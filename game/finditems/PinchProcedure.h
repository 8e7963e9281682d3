#pragma once

// The two-finger pinch on a picture, run once a frame by its owner (the
// find-items engine, the brain-teaser frame, PinchZoom). While exactly two
// fingers touch the screen the picture's scale follows their spread,
// relative to its value when the pinch began, between MinScale and
// MaxScale. With panning, the picture point under the fingers' midpoint
// stays under it while scaling, and from the second frame on the picture
// also moves with the midpoint; without, the picture scales about its
// pivot. A pinch begins in the first frame with exactly two touches and
// ends in the first with any other count (a third finger ends it). A finger
// counts from the frame it comes down until the frame it lifts.
//
// Two touches that begin at one point have no spread to measure against:
// the pinch then takes its starting spread from the first frame in which
// the fingers are apart, and until then leaves the picture alone.

#include "engine/math/Vector2.h"
#include "engine/scene/Handle.h"

namespace engine {
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace glintora {

class PinchProcedure {
public:
    engine::Handle<engine::RectTransform> _t;  // the picture
    float MaxScale = 6;
    float MinScale = 1;
    engine::Vector2 _start1, _start2;  // this frame's fingers, picture space, before scaling
    engine::Vector2 _touchScale{1, 1};
    engine::Vector2 _touchPos;
    float _touchLength = 0;
    engine::Vector2 pp3, pp4;  // last frame's fingers in the picture's parent space
    int _priorInputCount = 0;

    // One frame with panning. The viewport's one-finger scroll is on while
    // fewer than two fingers touch. Returns whether exactly two touch (the
    // engine's isScaleChange).
    bool CheckMovingForMobile(engine::ScrollRect* viewport);
    // One frame, scale only.
    void CheckScaleOnly();

    // A screen point in `rT`'s local coordinates.
    static engine::Vector2 ScreenToAnchorPosition(engine::Vector2 pos,
                                                  const engine::RectTransform& rT);

private:
    // Steps shared by both forms: measures, starts a pinch, sets the scale.
    // False when there is nothing to scale this frame.
    bool Scale(engine::Vector2 p0, engine::Vector2 p1, float& s);
};

}  // namespace glintora
