#include "engine/ui/UIWalker.h"

#include <algorithm>

#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

struct GroupState {
    float alpha = 1;
    bool blocks = true;
    bool interactable = true;
};

void walkObject(const GameObject& o, GroupState state, int& depth,
                const std::function<void(const GraphicVisit&)>& visit) {
    if (!o.activeSelf())
        return;
    for (const auto& c : o.components()) {
        if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->enabled()) {
            if (g->ignoreParentGroups)
                state = GroupState{};
            state.alpha *= g->alpha;
            state.blocks = state.blocks && g->blocksRaycasts;
            state.interactable = state.interactable && g->interactable;
        }
    }
    for (const auto& c : o.components()) {
        if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->enabled()) {
            visit({g, state.alpha, state.blocks, state.interactable, depth});
            ++depth;
        }
    }
    for (std::size_t i = 0; i < o.childCount(); ++i)
        walkObject(o.child(i), state, depth, visit);
}

}  // namespace

std::vector<const Canvas*> UIWalker::rootCanvases(const Scene& scene) {
    // (order, scene index) pairs sorted: a stable order without
    // std::stable_sort's temporary buffer.
    std::vector<std::pair<std::pair<int, std::size_t>, const Canvas*>> keyed;
    for (std::size_t i = 0; i < scene.rootCount(); ++i) {
        const GameObject& r = scene.root(i);
        auto* c = r.getComponent<Canvas>();
        if (c && c->enabled() && r.activeSelf())
            keyed.push_back({{c->sortingOrder, i}, c});
    }
    std::sort(keyed.begin(), keyed.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<const Canvas*> out;
    out.reserve(keyed.size());
    for (const auto& k : keyed)
        out.push_back(k.second);
    return out;
}

void UIWalker::walk(const Scene& scene, const std::function<void(const GraphicVisit&)>& visit) {
    int depth = 0;
    for (const Canvas* c : rootCanvases(scene))
        walkObject(c->gameObject(), {}, depth, visit);
}

}  // namespace engine
