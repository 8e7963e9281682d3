#pragma once

// What lies under a screen point, for the event system. The event system
// knows nothing of what is drawn: the layer that draws answers (ui's
// GraphicRaycaster, in draw order), and the frame driver connects the two.

#include <vector>

#include "engine/events/PointerEventData.h"
#include "engine/math/Vector2.h"

namespace engine {

class Raycaster {
public:
    virtual ~Raycaster() = default;
    // Every raycast target under `screenPoint` (screen points), top-most
    // first.
    virtual std::vector<RaycastResult> raycastAll(Vector2 screenPoint) const = 0;
};

}  // namespace engine
