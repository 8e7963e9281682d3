#include "engine/ui/UIWalker.h"

#include <algorithm>

#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"

namespace engine {

namespace {

struct GroupState {
    float alpha = 1;
    bool blocks = true;
    bool interactable = true;
    bool clipped = false;
    Rect clip;
};

Rect intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width);
    float y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Component kinds are told apart by their registered names: cheaper than a
// dynamic_cast for each component of each object on every walk.
const Canvas* sortingLayer(const GameObject& o) {
    for (const auto& c : o.components())
        if (c->typeName() == Canvas::kTypeName) {
            auto* canvas = static_cast<const Canvas*>(c.get());
            return canvas->enabled() && canvas->overrideSorting ? canvas : nullptr;
        }
    return nullptr;
}

struct Layer {
    int order = 0;
    std::size_t seq = 0;
    const GameObject* root = nullptr;
    GroupState state;                // of the groups above the layer's root
    std::size_t begin = 0, end = 0;  // its graphics in the walk's list
};

struct Pending {
    const Graphic* graphic;
    GroupState state;
};

// Lists the graphics of `o` and its subtree in draw order; nested layers
// are set aside in `layers` (with the groups' state at their place).
void collect(const GameObject& o, GroupState state, std::vector<Pending>& out,
             std::vector<Layer>& layers) {
    const auto& components = o.components();
    for (const auto& c : components) {
        if (!c->enabled())
            continue;
        if (c->typeName() == RectMask2D::kTypeName) {
            Rect r = static_cast<const RectMask2D*>(c.get())->worldClipRect();
            state.clip = state.clipped ? intersect(state.clip, r) : r;
            state.clipped = true;
            continue;
        }
        if (c->typeName() != CanvasGroup::kTypeName)
            continue;
        auto* g = static_cast<const CanvasGroup*>(c.get());
        if (g->ignoreParentGroups) {
            // Groups above stop counting; masks above still clip.
            state.alpha = 1;
            state.blocks = true;
            state.interactable = true;
        }
        state.alpha *= g->alpha;
        state.blocks = state.blocks && g->blocksRaycasts;
        state.interactable = state.interactable && g->interactable;
    }
    for (const auto& c : components)
        if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->enabled())
            out.push_back({g, state});
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        const GameObject& ch = o.child(i);
        if (!ch.activeSelf())
            continue;
        if (const Canvas* layer = sortingLayer(ch))
            layers.push_back({layer->sortingOrder, layers.size(), &ch, state});
        else
            collect(ch, state, out, layers);
    }
}

using KeyedCanvas = std::pair<std::pair<int, std::size_t>, const Canvas*>;

// The scene's enabled root canvases by sorting order, then scene order.
void sortedRoots(const Scene& scene, std::vector<KeyedCanvas>& keyed) {
    // (order, scene index) pairs sorted: a stable order without
    // std::stable_sort's temporary buffer.
    keyed.clear();
    for (std::size_t i = 0; i < scene.rootCount(); ++i) {
        const GameObject& r = scene.root(i);
        auto* c = r.getComponent<Canvas>();
        if (c && c->enabled() && r.activeSelf())
            keyed.push_back({{c->sortingOrder, i}, c});
    }
    std::sort(keyed.begin(), keyed.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
}

// A walk's lists, kept between walks so a steady frame's walks allocate
// nothing (a walk started from inside a visit uses lists of its own).
struct WalkScratch {
    std::vector<KeyedCanvas> roots;
    std::vector<Layer> layers;
    std::vector<Pending> graphics;
    bool busy = false;
};

}  // namespace

std::vector<const Canvas*> UIWalker::rootCanvases(const Scene& scene) {
    std::vector<KeyedCanvas> keyed;
    sortedRoots(scene, keyed);
    std::vector<const Canvas*> out;
    out.reserve(keyed.size());
    for (const auto& k : keyed)
        out.push_back(k.second);
    return out;
}

void UIWalker::walk(const Scene& scene, const std::function<void(const GraphicVisit&)>& visit) {
    thread_local WalkScratch shared;
    WalkScratch nested;
    WalkScratch& scratch = shared.busy ? nested : shared;
    scratch.busy = true;
    struct Release {
        WalkScratch& s;
        ~Release() { s.busy = false; }
    } release{scratch};
    // One pass lists each layer's graphics: a root canvas, then the layers
    // found inside it (and inside those) in the order they were found. Then
    // the layers are visited by order, equal orders keeping that sequence.
    std::vector<Layer>& layers = scratch.layers;
    std::vector<Pending>& graphics = scratch.graphics;
    layers.clear();
    graphics.clear();
    sortedRoots(scene, scratch.roots);
    for (const auto& [key, c] : scratch.roots) {
        std::size_t next = layers.size();
        layers.push_back({c->sortingOrder, next, &c->gameObject(), {}});
        for (; next < layers.size(); ++next) {
            layers[next].begin = graphics.size();
            // `layers` may grow while its entry is being filled: copy first.
            Layer l = layers[next];
            collect(*l.root, l.state, graphics, layers);
            layers[next].end = graphics.size();
        }
    }
    std::sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) {
        return a.order != b.order ? a.order < b.order : a.seq < b.seq;
    });
    int depth = 0;
    for (const Layer& l : layers)
        for (std::size_t i = l.begin; i < l.end; ++i) {
            const Pending& p = graphics[i];
            visit({p.graphic, p.state.alpha, p.state.blocks, p.state.interactable, depth++,
                   p.state.clipped, p.state.clip});
        }
}

}  // namespace engine
