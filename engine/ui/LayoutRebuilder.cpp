/*
 * Keeps one process-wide list of enabled layout groups and content size fitters and turns it into
 * steps sorted by depth, run for width and then for height. layoutScene first compares the scene
 * with what the previous pass recorded and returns early when they match; otherwise it prunes the
 * list, runs the steps and records the new state. rebuild runs the same kind of steps for one
 * subtree at once and leaves that record alone. The record must be taken after the steps have run,
 * because they write sizes and positions themselves.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>

#include <cstring>
#include <string_view>

#include "engine/render/TextMeasurer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LinearLayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

namespace {

// Counts ancestors: a root gives 0, its grandchild 2. Sorting on this number puts an ancestor's
// steps ahead of those of its descendants.
int depthOf(const GameObject& o) {
    int d = 0;
    for (const GameObject* p = o.parent(); p; p = p->parent())
        ++d;
    return d;
}

// The walk starts at the object itself, so `root` counts as under itself and rebuild() includes
// the layouts on it.
bool isUnder(const GameObject& o, const GameObject& root) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (p == &root)
            return true;
    return false;
}

// FNV-1a over the bytes of the values mixed in.
struct Print {
    std::uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i)
            h = (h ^ b[i]) * 1099511628211ull;
    }
    // Hashes the raw bytes of the value, so it suits plain values without padding. Text goes
    // through bytes() instead, as this would hash the string object and not its characters.
    template <class T>
    void value(const T& v) {
        bytes(&v, sizeof v);
    }
    void vec(Vector2 v) { value(v.x), value(v.y); }
};

}  // namespace

// The type name picks the static_cast, so each branch must name exactly the types it casts to. A
// field that affects layout has to be mixed in here, or changing it alone will not cause a pass.
std::uint64_t LayoutRebuilder::fingerprint(const Component& c) {
    Print p;
    p.value(c.enabled());
    const std::string_view t = c.typeName();
    if (t == HorizontalLayoutGroup::kTypeName || t == VerticalLayoutGroup::kTypeName ||
        t == GridLayoutGroup::kTypeName) {
        const auto& g = static_cast<const LayoutGroup&>(c);
        p.value(g.padding.left), p.value(g.padding.right), p.value(g.padding.top),
            p.value(g.padding.bottom), p.value(g.childAlignment);
        if (t == GridLayoutGroup::kTypeName) {
            const auto& grid = static_cast<const GridLayoutGroup&>(c);
            p.vec(grid.cellSize), p.vec(grid.spacing), p.value(grid.startCorner),
                p.value(grid.startAxis), p.value(grid.constraint), p.value(grid.constraintCount);
        } else {
            const auto& l = static_cast<const LinearLayoutGroup&>(c);
            p.value(l.spacing), p.value(l.childControlWidth), p.value(l.childControlHeight),
                p.value(l.childForceExpandWidth), p.value(l.childForceExpandHeight);
        }
    } else if (t == ContentSizeFitter::kTypeName) {
        const auto& f = static_cast<const ContentSizeFitter&>(c);
        p.value(f.horizontalFit), p.value(f.verticalFit);
    } else if (t == LayoutElement::kTypeName) {
        const auto& e = static_cast<const LayoutElement&>(c);
        p.value(e.ignoreLayout), p.value(e.minWidth), p.value(e.minHeight),
            p.value(e.preferredWidth), p.value(e.preferredHeight), p.value(e.flexibleWidth),
            p.value(e.flexibleHeight);
    } else if (t == Text::kTypeName) {
        const auto& x = static_cast<const Text&>(c);
        p.value(x.text.size()), p.bytes(x.text.data(), x.text.size());
        p.value(x.fontSize), p.value(x.fontStyle), p.value(x.wrap), p.value(x.lineSpacing),
            p.value(x.language);
    } else if (t == Image::kTypeName) {
        // Only the size counts: swapping in another sprite of the same size needs no new layout.
        p.vec(static_cast<const Image&>(c).activeSprite().size);
    }
    return p.h;
}

// The type list mirrors the branches of fingerprint(); a type missing here is not compared at all.
// An object that is both a group and the child of one is recorded twice, which costs time but
// changes no result.
void LayoutRebuilder::watch(const GameObject& o) {
    for (const auto& c : o.components()) {
        const std::string_view t = c->typeName();
        if (t == HorizontalLayoutGroup::kTypeName || t == VerticalLayoutGroup::kTypeName ||
            t == GridLayoutGroup::kTypeName || t == ContentSizeFitter::kTypeName ||
            t == LayoutElement::kTypeName || t == Text::kTypeName || t == Image::kTypeName)
            watched_.push_back({c.get(), fingerprint(*c)});
    }
}

// The scene is compared by address and there is one record, so laying out two scenes in turn runs
// a full pass each time.
LayoutRebuilder::Inputs LayoutRebuilder::currentInputs(const Scene& scene) {
    return {&scene, RectTransform::sizeChanges(), GameObject::structureChanges(),
            TextMeasurer::current(), Text::defaultLanguage()};
}

bool LayoutRebuilder::unchangedSinceLastPass(const Scene& scene) {
    // The counters first: while they hold, every watched component is
    // still alive (removing one counts as a structure change).
    if (!lastValid_ || !(currentInputs(scene) == last_))
        return false;
    for (const Watched& w : watched_)
        if (fingerprint(*w.component) != w.print)
            return false;
    // Only positions moved since: a pass is due only to put back a child of
    // a group that was moved by hand.
    if (RectTransform::changes() != positionsSeen_) {
        // The transforms are plain pointers; they can be read here because the structure counter
        // was already found unchanged above.
        for (const Placed& p : placed_)
            if (!(p.transform->anchoredPosition() == p.position))
                return false;
        // Remembers that these moves were harmless, so later frames skip the loop until some
        // position changes again.
        positionsSeen_ = RectTransform::changes();
    }
    return true;
}

// A component that was disabled and enabled again between two passes is still listed and is not
// added twice. A new entry voids the record, which forces the next layoutScene to run.
void LayoutRebuilder::add(Entry entry) {
    for (const Entry& e : tracked_)
        if (e.component == entry.component)
            return;
    tracked_.push_back(std::move(entry));
    lastValid_ = false;
}

void LayoutRebuilder::track(LayoutGroup& group) {
    add({&group, &group, nullptr});
}

void LayoutRebuilder::track(ContentSizeFitter& fitter) {
    add({&fitter, nullptr, &fitter});
}

// With a group at depth 0 and a fitter and a group together at depth 1, the sorted order is group
// 0, fitter 1, group 1. Sizes are then calculated for group 1 before group 0, and applied in the
// sorted order.
void LayoutRebuilder::run(std::vector<Step>& steps) {
    std::sort(steps.begin(), steps.end(), [](const Step& a, const Step& b) {
        return a.depth != b.depth ? a.depth < b.depth : a.rank < b.rank;
    });
    // Width is calculated and applied for the whole list before height starts, so a wrapped text
    // reports its height at its new width.
    for (int axis = 0; axis < 2; ++axis) {
        for (auto it = steps.rbegin(); it != steps.rend(); ++it)
            if (it->group)
                it->group->calculate(axis);
        for (const Step& s : steps) {
            if (s.fitter)
                s.fitter->fit(axis);
            else
                s.group->setLayout(axis);
        }
    }
}

void LayoutRebuilder::layoutScene(const Scene& scene) {
    if (unchangedSinceLastPass(scene)) {
        ++passesSkipped_;
        return;
    }
    ++passesRun_;
    // Disabled or destroyed components leave the list; enabling adds them
    // back.
    std::erase_if(tracked_, [](const Entry& e) {
        // The handle gives null once the component is destroyed, so the raw pointers beside it may
        // be used only for entries that pass this test.
        const Component* c = e.component.get();
        return !c || !c->isActiveAndEnabled();
    });
    steps_.clear();
    for (const Entry& e : tracked_) {
        const GameObject& o = e.component->gameObject();
        // Components of other scenes stay in the list but get no step in this pass.
        if (o.scene() == &scene)
            steps_.push_back({depthOf(o), e.fitter ? 0 : 1, e.group, e.fitter});
    }
    if (!steps_.empty())
        run(steps_);
    // What this pass read, as it leaves it: each step's object and, for a
    // group, its children.
    watched_.clear();
    placed_.clear();
    for (const Step& st : steps_) {
        const Component& c = st.group ? static_cast<const Component&>(*st.group)
                                      : static_cast<const Component&>(*st.fitter);
        const GameObject& o = c.gameObject();
        watch(o);
        if (st.group)
            for (std::size_t i = 0; i < o.childCount(); ++i) {
                // Children that the group leaves out are recorded too, since a change to their
                // LayoutElement can bring them back in.
                const GameObject& child = o.child(i);
                watch(child);
                placed_.push_back({&child.transform(), child.transform().anchoredPosition()});
            }
    }
    last_ = currentInputs(scene);
    positionsSeen_ = RectTransform::changes();
    lastValid_ = true;
}

// Uses its own step list, so the steps_ of a scene pass are not disturbed, and skips dead or
// disabled entries without removing them.
void LayoutRebuilder::rebuild(GameObject& root) {
    std::vector<Step> steps;
    for (const Entry& e : tracked_) {
        const Component* c = e.component.get();
        if (c && c->isActiveAndEnabled() && isUnder(c->gameObject(), root))
            steps.push_back({depthOf(c->gameObject()), e.fitter ? 0 : 1, e.group, e.fitter});
    }
    if (!steps.empty())
        run(steps);
}

}  // namespace engine
