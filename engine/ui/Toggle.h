#pragma once

// A switch. A click (or a submit) while interactable flips it; its graphic
// is shown exactly while it is on. onValueChanged receives the new state
// each time the state really changes, whether by a click or from code;
// setIsOnWithoutNotify changes it silently (windows use it to show stored
// settings without acting on them).
//
// In a ToggleGroup at most one member is on: switching one on switches the
// others off (each of those notifies too), and unless the group allows
// switching off, the member that is on cannot be switched off by a click or
// by setIsOn(false) — it stays on and nothing is notified.

#include "engine/core/MulticastDelegate.h"
#include "engine/ui/Selectable.h"

namespace engine {

class ToggleGroup;

class Toggle final : public Selectable, public IPointerClickHandler, public ISubmitHandler {
    ENGINE_COMPONENT(Toggle)
public:
    // Shown while on (its component is enabled exactly then).
    Handle<Graphic> graphic;
    MulticastDelegate<void(bool)> onValueChanged;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on) { set(on, true); }
    void setIsOnWithoutNotify(bool on) { set(on, false); }

    ToggleGroup* group() const { return group_.get(); }
    // Leaves the previous group; joins `group` (null: none) while enabled.
    void setGroup(ToggleGroup* group);

    void onPointerClick(PointerEventData& event) override;
    void onSubmit(PointerEventData& event) override;

    void visitFields(FieldVisitor& v) override;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class ToggleGroup;

    void set(bool on, bool notify);
    // Bypasses the group's rules (the group turning members off).
    void setUnchecked(bool on, bool notify);
    void refreshGraphic();
    void joinGroup();
    void leaveGroup();
    void flip();

    bool isOn_ = false;
    Handle<ToggleGroup> group_;
    Handle<ToggleGroup> joined_;  // the group this toggle is registered with
};

}  // namespace engine
