#pragma once

// The base of controls a player can use (button now; toggle, slider and
// drop-down build on it). It is interactable only when its own flag is set
// and every canvas group above allows it. Its state (normal, pressed,
// disabled) shows on the target graphic as a colour tint or a sprite swap.

#include "engine/events/EventHandlers.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

namespace engine {

class Graphic;

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    static constexpr std::string_view kTypeName = "Selectable";

    enum class Transition { None, ColorTint, SpriteSwap };

    Handle<Graphic> targetGraphic;
    Transition transition = Transition::ColorTint;
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    Sprite pressedSprite;
    Sprite disabledSprite;
    bool hasPressedSprite = false;
    bool hasDisabledSprite = false;

    bool interactable() const { return interactable_; }
    void setInteractable(bool interactable);
    // Own flag and every canvas group above.
    bool isInteractable() const;

    void onPointerDown(PointerEventData& event) override;
    void onPointerUp(PointerEventData& event) override;

    void visitFields(FieldVisitor& v) override;

protected:
    void awake() override;
    void onEnable() override { refreshState(); }
    void onDisable() override;
    void lateUpdate() override { refreshState(); }
    void refreshState();

private:
    bool interactable_ = true;
    bool pressed_ = false;
};

}  // namespace engine
