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

// A canvas inside a tree that is drawn as a layer of its own.
const Canvas* sortingLayer(const GameObject& o) {
    auto* c = o.getComponent<Canvas>();
    return c && c->enabled() && c->overrideSorting ? c : nullptr;
}

GroupState applyGroups(const GameObject& o, GroupState state) {
    for (const auto& c : o.components()) {
        if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->enabled()) {
            if (g->ignoreParentGroups)
                state = GroupState{};
            state.alpha *= g->alpha;
            state.blocks = state.blocks && g->blocksRaycasts;
            state.interactable = state.interactable && g->interactable;
        }
    }
    return state;
}

struct Layer {
    int order = 0;
    std::size_t seq = 0;
    const GameObject* root = nullptr;
    GroupState state;  // of the groups above the layer's root
};

// Adds the sorting layers below `o` (active ones only), in tree order.
void collectLayers(const GameObject& o, GroupState state, std::vector<Layer>& out) {
    state = applyGroups(o, state);
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        const GameObject& ch = o.child(i);
        if (!ch.activeSelf())
            continue;
        if (const Canvas* c = sortingLayer(ch))
            out.push_back({c->sortingOrder, out.size(), &ch, state});
        collectLayers(ch, state, out);
    }
}

void walkObject(const GameObject& o, GroupState state, int& depth,
                const std::function<void(const GraphicVisit&)>& visit) {
    state = applyGroups(o, state);
    for (const auto& c : o.components()) {
        if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->enabled()) {
            visit({g, state.alpha, state.blocks, state.interactable, depth});
            ++depth;
        }
    }
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        const GameObject& ch = o.child(i);
        if (ch.activeSelf() && !sortingLayer(ch))
            walkObject(ch, state, depth, visit);
    }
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
    // Each root canvas followed by the layers inside it, then all of them
    // by order, equal orders keeping this sequence.
    std::vector<Layer> layers;
    for (const Canvas* c : rootCanvases(scene)) {
        layers.push_back({c->sortingOrder, layers.size(), &c->gameObject(), {}});
        collectLayers(c->gameObject(), {}, layers);
    }
    std::sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) {
        return a.order != b.order ? a.order < b.order : a.seq < b.seq;
    });
    int depth = 0;
    for (const Layer& l : layers)
        walkObject(*l.root, l.state, depth, visit);
}

}  // namespace engine
