/*
 * Pointer events and the interactable flag set two booleans, and refreshState combines them with
 * the canvas groups' answer into a tint or sprite on the target graphic. The look is rebuilt from
 * scratch on each call, not changed step by step. Because lateUpdate also calls it, a change in a
 * canvas group or a public field shows without an event.
 */
#include "engine/ui/Selectable.h"

#include <array>

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {
constexpr std::array<std::string_view, 3> kTransitionNames{"None", "ColorTint", "SpriteSwap"};
}

void Selectable::visitFields(FieldVisitor& v) {
    v.field("interactable", interactable_);
    v.field("targetGraphic", targetGraphic);
    v.field("transition", transition, kTransitionNames);
    v.field("normalColor", normalColor);
    v.field("pressedColor", pressedColor);
    v.field("disabledColor", disabledColor);
    v.field("pressedSprite", pressedSprite);
    v.field("disabledSprite", disabledSprite);
    v.field("hasPressedSprite", hasPressedSprite);
    v.field("hasDisabledSprite", hasDisabledSprite);
}

void Selectable::awake() {
    if (!targetGraphic)
        targetGraphic = getComponent<Graphic>();
}

void Selectable::setInteractable(bool interactable) {
    interactable_ = interactable;
    // Dropping the press here means that a control enabled again shows its normal look, not the
    // pressed one.
    if (!interactable)
        pressed_ = false;
    refreshState();
}

bool Selectable::isInteractable() const {
    return interactable_ && CanvasGroup::effectOn(gameObject()).interactable;
}

void Selectable::onPointerDown(PointerEventData&) {
    if (!isInteractable())
        return;
    pressed_ = true;
    refreshState();
}

void Selectable::onPointerUp(PointerEventData&) {
    pressed_ = false;
    refreshState();
}

void Selectable::onDisable() {
    pressed_ = false;
    refreshState();
}

void Selectable::refreshState() {
    Graphic* g = targetGraphic.get();
    if (!g)
        return;
    bool usable = isInteractable();
    bool live = isActiveAndEnabled();
    // Clear both effects before choosing one, so that switching from ColorTint to SpriteSwap
    // leaves no old tint behind.
    g->stateTint = Color::white();
    if (auto* img = dynamic_cast<Image*>(g))
        img->overrideSprite.reset();
    if (!live)
        return;
    if (transition == Transition::ColorTint) {
        // Disabled wins over pressed: a held control whose canvas group turns it off shows
        // disabledColor.
        g->stateTint = !usable ? disabledColor : (pressed_ ? pressedColor : normalColor);
    } else if (transition == Transition::SpriteSwap) {
        if (auto* img = dynamic_cast<Image*>(g)) {
            if (!usable && hasDisabledSprite)
                img->overrideSprite = disabledSprite;
            if (usable && pressed_ && hasPressedSprite)
                img->overrideSprite = pressedSprite;
        }
    }
}

}  // namespace engine
