/*
 * Holds handles to the toggles that joined and switches members off so that one stays on. Toggle
 * calls add and remove as it is enabled and disabled, and notifyToggleOn when it goes on. The
 * group answers through setUnchecked, which skips the rule in set that would refuse to switch a
 * member off.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine {

std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> out;
    for (const auto& t : toggles_)
        if (Toggle* p = t.get())
            out.push_back(p);
    return out;
}

std::vector<Toggle*> ToggleGroup::activeToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : toggles())
        if (t->isOn())
            out.push_back(t);
    return out;
}

Toggle* ToggleGroup::firstActiveToggle() const {
    for (Toggle* t : toggles())
        if (t->isOn())
            return t;
    return nullptr;
}

void ToggleGroup::add(Toggle& toggle) {
    if (std::find(toggles_.begin(), toggles_.end(), &toggle) == toggles_.end())
        toggles_.emplace_back(&toggle);
}

void ToggleGroup::remove(Toggle& toggle) {
    // Handles whose toggle is gone are dropped in the same sweep; until then toggles() filters
    // them out.
    std::erase_if(toggles_, [&](const Handle<Toggle>& t) { return !t || t.get() == &toggle; });
}

void ToggleGroup::notifyToggleOn(Toggle& toggle, bool notify) {
    // A member's listener may change the group; walk a snapshot.
    for (Toggle* t : toggles())
        if (t != &toggle)
            t->setUnchecked(false, notify);
}

void ToggleGroup::setAllTogglesOff(bool notify) {
    for (Toggle* t : toggles())
        t->setUnchecked(false, notify);
}

void ToggleGroup::ensureValidState() {
    if (Toggle* first = firstActiveToggle()) {
        notifyToggleOn(*first, true);
        return;
    }
    auto members = toggles();
    if (!allowSwitchOff && !members.empty())
        members.front()->setIsOn(true);
}

}  // namespace engine
