/*
 * Flips and stores an on/off state and keeps the switch's group informed. Clicks, submits and the
 * setters go through set, which applies the group's rule, and then setUnchecked, which changes the
 * state. group_ is the configured group and joined_ the one registered with, so a disabled toggle
 * remembers its group without being a member.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

void Toggle::visitFields(FieldVisitor& v) {
    Selectable::visitFields(v);
    v.field("isOn", isOn_);
    v.field("graphic", graphic);
    v.field("group", group_);
}

void Toggle::onEnable() {
    Selectable::onEnable();
    refreshGraphic();
    joinGroup();
}

void Toggle::onDisable() {
    leaveGroup();
    Selectable::onDisable();
}

void Toggle::setGroup(ToggleGroup* group) {
    if (group_.get() == group && joined_.get() == group)
        return;
    leaveGroup();
    group_ = group;
    if (isActiveAndEnabled())
        joinGroup();
}

void Toggle::joinGroup() {
    ToggleGroup* g = group_.get();
    if (!g || joined_.get() == g)
        return;
    leaveGroup();
    g->add(*this);
    joined_ = g;
    if (isOn_ && g->takesOver())
        g->notifyToggleOn(*this, true);
}

void Toggle::leaveGroup() {
    if (ToggleGroup* g = joined_.get())
        g->remove(*this);
    joined_.reset();
}

void Toggle::set(bool on, bool notify) {
    if (on == isOn_)
        return;
    ToggleGroup* g = joined_.get();
    if (!on && g && g->isActiveAndEnabled() && !g->allowSwitchOff)
        return;  // the group's only member that is on stays on
    setUnchecked(on, notify);
}

// The state is stored before the group hears of it, so listeners of members being switched off
// already see this toggle as on. With A on and B switched on, A's listeners get false first, then
// B's get true. Switching off does not call the group, so the two classes do not recurse.
void Toggle::setUnchecked(bool on, bool notify) {
    if (on == isOn_)
        return;
    isOn_ = on;
    refreshGraphic();
    ToggleGroup* g = joined_.get();
    if (on && g && g->isActiveAndEnabled())
        g->notifyToggleOn(*this, notify);
    if (notify)
        onValueChanged(isOn_);
}

void Toggle::refreshGraphic() {
    if (Graphic* g = graphic.get())
        g->setEnabled(isOn_);
}

void Toggle::flip() {
    if (isActiveAndEnabled() && isInteractable())
        setIsOn(!isOn_);
}

void Toggle::onPointerClick(PointerEventData&) {
    flip();
}

void Toggle::onSubmit(PointerEventData&) {
    flip();
}

}  // namespace engine
