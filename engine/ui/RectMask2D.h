#pragma once

// A rectangular clip: every graphic below this object (and its own) is drawn
// only inside this object's rect, and pointers outside the rect do not hit
// them. Masks nest by intersection. A rotated mask clips to its rect's
// axis-aligned bounds on screen.

#include "engine/math/Rect.h"
#include "engine/scene/Component.h"

namespace engine {

class RectMask2D final : public Component {
    ENGINE_COMPONENT(RectMask2D)
public:
    // The clip area in world space.
    Rect worldClipRect() const;
};

}  // namespace engine
