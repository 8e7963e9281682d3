#pragma once

// A node of the scene: a name, an active flag, a RectTransform, components
// and children. The parent owns its children and components; destruction
// is deferred to the end of the frame (Scene::flushDestroyed), after which
// every Handle to the object, its transform and its components reads null.
//
// An object that belongs to no scene (a loaded prefab, a copy not yet
// attached) is inert: no lifecycle hooks run until it joins a scene as part
// of an active hierarchy.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Result.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/RectTransform.h"

namespace engine {

class Scene;

class GameObject final : public Object {
public:
    static constexpr std::string_view kTypeName = "GameObject";

    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;

    // How many times any object's children, components, activity or a
    // component's enabled flag have changed (what the layout pass reads
    // besides rect transforms and settings). Main thread.
    static std::uint64_t structureChanges() { return structureChanges_; }
    // Runs onEnable/onDisable (and awake on first activation) on the
    // components of every object whose active-in-hierarchy state changes.
    void setActive(bool active);

    RectTransform& transform() const { return *transform_; }
    GameObject* parent() const { return parent_; }
    Scene* scene() const { return scene_; }
    // Queued for destruction at the end of this frame (or already gone).
    bool isDestroying() const { return destroying_; }

    std::size_t childCount() const { return children_.size(); }
    GameObject& child(std::size_t index) const { return *children_[index]; }
    // A path of child names separated by '/', each step taking the first
    // child of that name ("BG/Top/btnHome"); null when a step is missing.
    GameObject* find(std::string_view path) const;
    // Names from the scene root down to this object, '/'-separated.
    std::string path() const;

    // A new empty child at the end (drawn last).
    GameObject& addChild(std::string name);
    // Adds a detached tree (from clone or a loader) as the last child; its
    // hooks run if this object is active in a scene.
    GameObject& addChild(std::unique_ptr<GameObject> detached);
    // Removes and returns a child of an object outside any scene (loaders
    // hand built trees to a scene this way); null for an object in a scene
    // or an index out of range.
    std::unique_ptr<GameObject> takeChild(std::size_t index);
    // Moves this object under `newParent` (null: a root of its scene). With
    // worldPositionStays the world position, rotation and scale are kept;
    // otherwise the local values are.
    void setParent(GameObject* newParent, bool worldPositionStays = true);

    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling();
    void setAsFirstSibling();

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        addComponent(std::move(c));
        return ref;
    }
    Component& addComponent(std::unique_ptr<Component> component);
    // Creates a component by its registered type name.
    Result<Component*> addComponent(std::string_view typeName);

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()))
                return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
        return out;
    }
    // This object first, then its children depth-first; inactive objects
    // are skipped unless includeInactive.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy())
            return nullptr;
        if (T* t = getComponent<T>())
            return t;
        for (const auto& ch : children_)
            if (T* t = ch->getComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* t = o->getComponent<T>())
                return t;
        return nullptr;
    }

    // Deferred destruction: the object leaves the scene at the end of the
    // frame. An object outside any scene is freed at once.
    static void destroy(GameObject* object);
    static void destroy(Component* component);

    // A deep copy outside any scene: names, active flags, transforms,
    // components with their settings; references into the copied tree point
    // into the copy, references outside it stay as they are.
    std::unique_ptr<GameObject> clone() const;
    // A deep copy placed under `parent` (null: a root of the current scene),
    // named "<name>(Clone)". Lifecycle hooks run once the copy is complete.
    static GameObject& instantiate(const GameObject& original, GameObject* parent = nullptr,
                                   bool worldPositionStays = false);

private:
    friend class Scene;
    friend class Component;

    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy())
            return;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
        for (const auto& ch : children_)
            ch->collectInChildren<T>(out, includeInactive);
    }

    // Lifecycle plumbing.
    void setSceneRecursive(Scene* scene);
    void runActivation();    // this object just became active in the hierarchy
    void runDeactivation();  // this object just stopped being active
    void enableComponent(Component& c);
    void disableComponent(Component& c);
    void teardown();  // onDisable/onDestroy for the whole subtree before freeing
    std::vector<std::unique_ptr<GameObject>>& siblings();
    std::unique_ptr<GameObject> detachFromParent();
    void attachTo(GameObject* newParent, Scene* scene, std::unique_ptr<GameObject> self);

    static inline std::uint64_t structureChanges_ = 0;

    std::string name_;
    bool activeSelf_ = true;
    bool destroying_ = false;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::unique_ptr<RectTransform> transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
};

template <class T>
T* Component::getComponent() const {
    return gameObject_->getComponent<T>();
}
template <class T>
T* Component::getComponentInChildren(bool includeInactive) const {
    return gameObject_->getComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::getComponentInParent() const {
    return gameObject_->getComponentInParent<T>();
}

template <class T>
T* resolveRefTarget(GameObject* object) {
    if constexpr (std::is_same_v<T, GameObject>) {
        return object;
    } else if constexpr (std::is_base_of_v<T, RectTransform>) {
        return &object->transform();
    } else {
        return object->getComponent<T>();
    }
}

template <class T>
std::string_view refTypeName() {
    if constexpr (std::is_base_of_v<T, RectTransform>) {
        return "Transform";
    } else {
        return T::kTypeName;
    }
}

}  // namespace engine
