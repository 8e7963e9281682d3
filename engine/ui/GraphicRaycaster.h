#pragma once

// The event system's raycaster for the UI: the graphics of a scene that are
// raycast targets under a point, top-most first, in the draw order UIWalker
// defines (canvas groups that block raycasts and rect masks respected: what
// cannot be seen cannot be touched).

#include <vector>

#include "engine/events/Raycaster.h"

namespace engine {

class Scene;

class GraphicRaycaster final : public Raycaster {
public:
    explicit GraphicRaycaster(const Scene& scene) : scene_(&scene) {}

    std::vector<RaycastResult> raycastAll(Vector2 screenPoint) const override;

private:
    const Scene* scene_;
};

}  // namespace engine
