#pragma once

// The base of every behaviour attached to a GameObject. Lifecycle, as the
// scene calls it:
//   awake      once, when the object is first active in a scene (right away
//              for a component added to an active object; after the whole
//              tree is built for an instantiated copy)
//   onEnable   after awake, and each time the component becomes enabled
//              while its object is active in the hierarchy
//   start      once, before the component's first update
//   update     every frame while enabled and active; lateUpdate after all
//   onDisable  each time it stops being enabled-and-active, and before destroy
//   onDestroy  when the object (or the component) is destroyed, if awake ran
//
// Each concrete component names itself with ENGINE_COMPONENT(Type): the name
// is what prefabs write and what the registry creates.

#include <memory>
#include <string_view>

#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Object.h"

#define ENGINE_COMPONENT(Type)                                          \
public:                                                                 \
    static constexpr std::string_view kTypeName = #Type;                \
    std::string_view typeName() const override {                        \
        return kTypeName;                                               \
    }                                                                   \
    std::unique_ptr<::engine::Component> createEmpty() const override { \
        return std::make_unique<Type>();                                \
    }                                                                   \
                                                                        \
private:

namespace engine {

class GameObject;
class RectTransform;
class Scene;

class Component : public Object {
public:
    ~Component() override = default;

    virtual std::string_view typeName() const = 0;
    // A fresh component of the same type with default settings (the copy
    // then takes the settings through visitFields).
    virtual std::unique_ptr<Component> createEmpty() const = 0;
    // Lists the settings a prefab may set and a copy carries over.
    virtual void visitFields(FieldVisitor& visitor) { (void)visitor; }

    GameObject& gameObject() const { return *gameObject_; }
    RectTransform& transform() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <class T>
    T* getComponent() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;

    // Work that layers above the scene keep per component and that ends when
    // the component's object stops being active (the step-wise routines)
    // registers a hook here; the scene calls every hook for each component of
    // a deactivated object, after its onDisable. Adding a hook twice keeps one.
    using DeactivationHook = void (*)(const Component&);
    static void addDeactivationHook(DeactivationHook hook);

protected:
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

private:
    friend class GameObject;
    friend class Scene;

    static void runDeactivationHooks(const Component& component);

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;        // onEnable ran and onDisable has not
    bool destroying_ = false;  // removal queued or under way
};

}  // namespace engine

// Component's templates and the reference slots of FieldVisitor need the
// complete GameObject; every user of Component gets it here (GameObject.h
// includes this header first, so the cycle resolves either way).
#include "engine/scene/GameObject.h"  // IWYU pragma: export
