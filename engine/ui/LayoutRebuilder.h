#pragma once

// The layout pass. The frame driver runs it in its canvas layout step (at
// the start of the frame and again before drawing), so children added,
// removed, enabled or disabled are placed by the next draw. Each pass
// visits only the trees under enabled layout groups and content size
// fitters: for width, then height, sizes are calculated bottom-up and
// then applied top-down (fitters size their own rect before the group on
// the same object places the children).

#include <vector>

#include "engine/scene/Handle.h"

namespace engine {

class Component;
class GameObject;
class Scene;

class LayoutRebuilder {
public:
    // Lays out every tree of the scene that holds a layout component.
    static void layoutScene(const Scene& scene);
    // Lays out the tree below `root` now (code that creates children and
    // reads their places in the same frame).
    static void rebuild(GameObject& root);

    // Layout components announce themselves when enabled.
    static void track(Component& layoutComponent);

private:
    static inline std::vector<Handle<Component>> tracked_;
};

}  // namespace engine
