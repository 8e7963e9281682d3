#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

namespace {

bool isController(const Component& c) {
    return dynamic_cast<const LayoutGroup*>(&c) || dynamic_cast<const ContentSizeFitter*>(&c);
}

bool hasController(const GameObject& o) {
    for (const auto& c : o.components())
        if (c->enabled() && isController(*c))
            return true;
    return false;
}

void calculate(GameObject& o, int axis) {
    if (!o.activeSelf())
        return;
    for (std::size_t i = 0; i < o.childCount(); ++i)
        calculate(o.child(i), axis);
    for (const auto& c : o.components())
        if (auto* g = dynamic_cast<LayoutGroup*>(c.get()); g && g->enabled())
            g->calculate(axis);
}

void apply(GameObject& o, int axis) {
    if (!o.activeSelf())
        return;
    for (const auto& c : o.components())
        if (auto* f = dynamic_cast<ContentSizeFitter*>(c.get()); f && f->enabled())
            f->fit(axis);
    for (const auto& c : o.components())
        if (auto* g = dynamic_cast<LayoutGroup*>(c.get()); g && g->enabled())
            g->setLayout(axis);
    for (std::size_t i = 0; i < o.childCount(); ++i)
        apply(o.child(i), axis);
}

}  // namespace

void LayoutRebuilder::track(Component& layoutComponent) {
    Handle<Component> h(&layoutComponent);
    if (std::find(tracked_.begin(), tracked_.end(), h) == tracked_.end())
        tracked_.push_back(h);
}

void LayoutRebuilder::rebuild(GameObject& root) {
    for (int axis = 0; axis < 2; ++axis) {
        calculate(root, axis);
        apply(root, axis);
    }
}

void LayoutRebuilder::layoutScene(const Scene& scene) {
    // Disabled or destroyed components leave the list; enabling adds them
    // back.
    std::erase_if(tracked_, [](const Handle<Component>& h) {
        const Component* c = h.get();
        return !c || !c->isActiveAndEnabled();
    });
    // The top-most object with a layout component above each one: laying
    // those out covers every nested group once.
    std::vector<GameObject*> roots;
    for (const Handle<Component>& h : tracked_) {
        Component* c = h.get();
        if (!c || c->gameObject().scene() != &scene)
            continue;
        GameObject* top = &c->gameObject();
        for (GameObject* p = top->parent(); p; p = p->parent())
            if (hasController(*p))
                top = p;
        if (std::find(roots.begin(), roots.end(), top) == roots.end())
            roots.push_back(top);
    }
    for (GameObject* r : roots)
        rebuild(*r);
}

}  // namespace engine
