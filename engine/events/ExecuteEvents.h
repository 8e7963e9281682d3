#pragma once

// Delivering an event to the components of an object that implement a
// handler interface, and finding the object that would take it.

#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace engine {

class ExecuteEvents {
public:
    // Whether `object` has an enabled, active component implementing H.
    template <class H>
    static bool canHandle(const GameObject& object) {
        for (const auto& c : object.components())
            if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get()))
                return true;
        return false;
    }

    // The first object from `start` up the tree that can handle H.
    template <class H>
    static GameObject* getEventHandler(GameObject* start) {
        for (GameObject* o = start; o; o = o->parent())
            if (canHandle<H>(*o))
                return o;
        return nullptr;
    }

    // Calls `call(handler)` on every H of `target`; false when it has none.
    template <class H, class F>
    static bool execute(GameObject* target, F&& call) {
        if (!target)
            return false;
        std::vector<Handle<Component>> handlers;
        for (const auto& c : target->components())
            if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get()))
                handlers.emplace_back(c.get());
        for (auto& h : handlers)
            if (Component* c = h.get(); c && c->isActiveAndEnabled())
                call(*dynamic_cast<H*>(c));
        return !handlers.empty();
    }

    // Delivers to the first handler up the tree; returns the object that
    // took it (null when none did).
    template <class H, class F>
    static GameObject* executeHierarchy(GameObject* start, F&& call) {
        GameObject* target = getEventHandler<H>(start);
        if (target)
            execute<H>(target, call);
        return target;
    }
};

}  // namespace engine
