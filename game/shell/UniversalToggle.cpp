/*
 * Mirrors a toggle's state onto two objects, activating one and deactivating the other. awake
 * looks the toggle up unless one is assigned, start applies the current state before listening for
 * changes, and onDestroy stops listening.
 */
#include "game/shell/UniversalToggle.h"

#include "engine/core/Delegate.h"

namespace glintora {

void UniversalToggle::awake() {
    if (!toggleSelf)
        toggleSelf = getComponent<engine::Toggle>();
}

void UniversalToggle::start() {
    if (!toggleSelf)
        return;
    OnValueChanged(toggleSelf->isOn());
    toggleSelf->onValueChanged.add(engine::Delegate(this, &UniversalToggle::OnValueChanged));
}

void UniversalToggle::onDestroy() {
    if (toggleSelf)
        toggleSelf->onValueChanged.remove(this, &UniversalToggle::OnValueChanged);
}

void UniversalToggle::OnValueChanged(bool isOn) {
    if (On)
        On->setActive(isOn);
    if (Off)
        Off->setActive(!isOn);
}

}  // namespace glintora
