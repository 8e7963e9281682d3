#pragma once

// The one definition of draw order, shared by drawing and raycasting: root
// canvases and nested canvases that override sorting, by sortingOrder (ties:
// roots in scene order, a nested one after the canvas it sits in), then each
// one's tree depth-first in sibling order, skipping inactive objects and the
// nested layers (drawn in their own turn). Canvas-group alpha and flags are
// accumulated on the way down, through a nested layer's parents too, and so
// are the rect masks' clip areas, so drawing and raycasting agree on what is
// visible where.

#include <functional>
#include <vector>

#include "engine/math/Rect.h"

namespace engine {

class Canvas;
class Graphic;
class Scene;

struct GraphicVisit {
    const Graphic* graphic = nullptr;
    float alpha = 1;             // product of the canvas groups above
    bool blocksRaycasts = true;  // all groups above let pointers through
    bool interactable = true;
    int depth = 0;         // position in draw order
    bool clipped = false;  // a rect mask above limits it to `clip`
    Rect clip;             // world space; may be empty
};

class UIWalker {
public:
    // Root canvases in draw order.
    static std::vector<const Canvas*> rootCanvases(const Scene& scene);
    // Calls `visit` for every enabled graphic in draw order.
    static void walk(const Scene& scene, const std::function<void(const GraphicVisit&)>& visit);
};

}  // namespace engine
