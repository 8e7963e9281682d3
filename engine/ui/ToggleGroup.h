#pragma once

// Keeps at most one of its toggles on. Toggles join it through their
// `group` setting while they are enabled. When the group starts, the first
// member that is on stays on and the others are switched off; unless
// allowSwitchOff is set it also keeps one on, switching the first member on
// when none is. After that, a member that joins while on (one that is
// activated again) takes over from the one that was on.

#include <vector>

#include "engine/scene/Component.h"

namespace engine {

class Toggle;

class ToggleGroup final : public Component {
    ENGINE_COMPONENT(ToggleGroup)
public:
    bool allowSwitchOff = false;

    // Members in the order they joined.
    std::vector<Toggle*> toggles() const;
    std::vector<Toggle*> activeToggles() const;
    // The first member that is on, or null.
    Toggle* firstActiveToggle() const;
    bool anyTogglesOn() const { return firstActiveToggle() != nullptr; }

    // Switches `toggle` on and every other member off (notifying each as
    // `notify` says).
    void notifyToggleOn(Toggle& toggle, bool notify = true);
    // Switches every member off, even when switching off is not allowed.
    void setAllTogglesOff(bool notify = true);
    // Applies the rule above to the members as they are now.
    void ensureValidState();

    void visitFields(FieldVisitor& v) override { v.field("allowSwitchOff", allowSwitchOff); }

protected:
    void start() override {
        started_ = true;
        ensureValidState();
    }

private:
    friend class Toggle;
    void add(Toggle& toggle);
    void remove(Toggle& toggle);

    // Members that join before the start are sorted out by ensureValidState.
    bool takesOver() const { return started_ && isActiveAndEnabled(); }

    std::vector<Handle<Toggle>> toggles_;
    bool started_ = false;
};

}  // namespace engine
