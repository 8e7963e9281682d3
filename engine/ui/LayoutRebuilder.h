#pragma once

// The layout pass. The frame driver runs it in its canvas layout step (at
// the start of the frame and again before drawing), so children added,
// removed, enabled or disabled are placed by the next draw. Layout groups
// and content size fitters announce themselves when enabled; the pass
// visits only them, deepest first to calculate sizes and then shallowest
// first to apply them, width before height (a fitter sizes its own rect
// before the group on the same object places the children). It walks no
// other objects, so a scene with few layouts pays little for them.

#include <vector>

#include "engine/scene/Handle.h"

namespace engine {

class Component;
class ContentSizeFitter;
class GameObject;
class LayoutGroup;
class Scene;

class LayoutRebuilder {
public:
    // Lays out every layout component of the scene.
    static void layoutScene(const Scene& scene);
    // Lays out the layout components at and below `root` now (code that
    // creates children and reads their places in the same frame).
    static void rebuild(GameObject& root);

    static void track(LayoutGroup& group);
    static void track(ContentSizeFitter& fitter);

private:
    struct Entry {
        Handle<Component> component;
        LayoutGroup* group = nullptr;  // one of the two, valid while the handle is
        ContentSizeFitter* fitter = nullptr;
    };
    struct Step {
        int depth;
        int rank;  // the fitter before the group on one object
        LayoutGroup* group;
        ContentSizeFitter* fitter;
    };
    static void add(Entry entry);
    static void run(std::vector<Step>& steps);

    static inline std::vector<Entry> tracked_;
    static inline std::vector<Step> steps_;
};

}  // namespace engine
