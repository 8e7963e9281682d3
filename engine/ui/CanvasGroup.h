#pragma once

// Fade and input control for a subtree: alpha multiplies into every graphic
// below; blocksRaycasts false makes the subtree invisible to pointers;
// interactable false disables the buttons below. Nested groups multiply
// (alpha) and combine (the flags) unless a group ignores its parents.

#include "engine/scene/Component.h"

namespace engine {

class GameObject;

class CanvasGroup final : public Component {
    ENGINE_COMPONENT(CanvasGroup)
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // What the groups on `object` and above add up to.
    struct Effect {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect effectOn(const GameObject& object);

    void visitFields(FieldVisitor& v) override {
        v.field("alpha", alpha);
        v.field("interactable", interactable);
        v.field("blocksRaycasts", blocksRaycasts);
        v.field("ignoreParentGroups", ignoreParentGroups);
    }
};

}  // namespace engine
