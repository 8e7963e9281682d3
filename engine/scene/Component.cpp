/*
 * Switches components on and off and keeps one shared list of deactivation hooks. setEnabled
 * stores the flag, then has the owning GameObject run onEnable or onDisable, with awake first if
 * it has not run yet. Objects outside a scene or inactive only get the flag; runActivation reads
 * it later.
 */
#include "engine/scene/Component.h"

#include <algorithm>
#include <vector>

#include "engine/scene/GameObject.h"

namespace engine {

namespace {
std::vector<Component::DeactivationHook>& deactivationHooks() {
    static std::vector<Component::DeactivationHook> hooks;
    return hooks;
}
}  // namespace

void Component::addDeactivationHook(DeactivationHook hook) {
    auto& hooks = deactivationHooks();
    if (hook && std::find(hooks.begin(), hooks.end(), hook) == hooks.end())
        hooks.push_back(hook);
}

void Component::runDeactivationHooks(const Component& component) {
    for (DeactivationHook hook : deactivationHooks())
        hook(component);
}

RectTransform& Component::transform() const {
    return gameObject_->transform();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    ++GameObject::structureChanges_;
    if (!gameObject_)
        return;
    GameObject& o = *gameObject_;
    if (!o.scene() || !o.activeInHierarchy() || destroying_)
        return;
    if (enabled) {
        if (!awoken_) {
            awoken_ = true;
            awake();
        }
        // awake may have disabled the component again, or enabled it already by toggling it, so
        // both flags are read afresh.
        if (enabled_ && !live_)
            o.enableComponent(*this);
    } else if (live_) {
        o.disableComponent(*this);
    }
}

}  // namespace engine
