#pragma once

// The one scene of the game: its root objects (canvases), the queue of
// components waiting for start, and the queue of objects to destroy at the
// end of the frame. Scene::current() is the scene the frame driver runs; game
// code that looks objects up by name ("MainCanvas") goes through it.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace engine {

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene the frame driver runs (the most recently made current one).
    static Scene* current() { return current_; }
    void makeCurrent() { current_ = this; }

    // A new empty root object, drawn after the existing roots.
    GameObject& createObject(std::string name);
    // Takes ownership of a detached tree (from clone) as a root.
    GameObject& adopt(std::unique_ptr<GameObject> object);

    std::size_t rootCount() const { return roots_.size(); }
    GameObject& root(std::size_t index) const { return *roots_[index]; }
    // "MainCanvas" or "MainCanvas/UIHome/BG": the first step names an active
    // root object, the rest walks children; null when missing.
    GameObject* find(std::string_view path) const;

    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const auto& r : roots_)
            for (T* t : r->getComponentsInChildren<T>(includeInactive))
                out.push_back(t);
        return out;
    }
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        for (const auto& r : roots_)
            if (T* t = r->getComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }

    // One frame's behaviour: start for components that have not started,
    // then update on every enabled component of an active object, in
    // hierarchy order.
    void update();
    void lateUpdate();
    // Frees everything destroyed during the frame (and whatever their hooks
    // destroy in turn).
    void flushDestroyed();

    // Removes every object now (hooks included), as when the scene unloads.
    void clear();

private:
    friend class GameObject;

    void queueStart(Component& c) { startQueue_.emplace_back(&c); }
    void queueDestroy(GameObject& o) { destroyObjects_.emplace_back(&o); }
    void queueDestroy(Component& c) { destroyComponents_.emplace_back(&c); }
    void collectLive(std::vector<Handle<Component>>& out) const;

    static inline Scene* current_ = nullptr;

    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Handle<Component>> startQueue_;
    std::vector<Handle<GameObject>> destroyObjects_;
    std::vector<Handle<Component>> destroyComponents_;
    std::vector<Handle<Component>> scratch_;
    mutable std::vector<const GameObject*> walkStack_;  // collectLive's
};

}  // namespace engine
