/*
 * Calls the onClick listeners on a click or a submit, provided the button is enabled and
 * interactable.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::onPointerClick(PointerEventData&) {
    if (isActiveAndEnabled() && isInteractable())
        onClick();
}

void Button::onSubmit(PointerEventData&) {
    if (isActiveAndEnabled() && isInteractable())
        onClick();
}

}  // namespace engine
