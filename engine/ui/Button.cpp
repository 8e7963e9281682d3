#include "engine/ui/Button.h"

namespace engine {

void Button::onPointerClick(PointerEventData&) {
    if (isActiveAndEnabled() && isInteractable())
        onClick.invoke();
}

void Button::onSubmit(PointerEventData&) {
    if (isActiveAndEnabled() && isInteractable())
        onClick.invoke();
}

}  // namespace engine
