/*
 * Collects the graphics under a screen point by walking the scene in draw order and testing each
 * one in world space. The scene is held by plain pointer and must outlive the raycaster.
 */
#include "engine/ui/GraphicRaycaster.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIWalker.h"

namespace engine {

std::vector<RaycastResult> GraphicRaycaster::raycastAll(Vector2 screenPoint) const {
    std::vector<RaycastResult> hits;
    Vector2 world = Input::screenToWorld(screenPoint);
    UIWalker::walk(*scene_, [&](const GraphicVisit& v) {
        const Graphic& g = *v.graphic;
        if (!g.raycastTarget || !v.blocksRaycasts)
            return;
        if (v.clipped && !v.clip.contains(world))
            return;  // masked away: what cannot be seen cannot be touched
        if (!g.hitTest(world))
            return;
        RaycastResult r;
        r.gameObject = &g.gameObject();
        // The walk hands out const graphics, while the result carries a mutable pointer.
        r.graphic = const_cast<Graphic*>(&g);
        r.worldPosition = {world.x, world.y, g.transform().position().z};
        r.screenPosition = screenPoint;
        r.depth = v.depth;
        hits.push_back(r);
    });
    // What is drawn last lies on top, so the reversed list starts with the top-most hit.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

}  // namespace engine
