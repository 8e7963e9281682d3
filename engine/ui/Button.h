#pragma once

// A button: a click (or a submit) while interactable calls its listeners in
// the order they were added.

#include <functional>
#include <vector>

#include "engine/ui/Selectable.h"

namespace engine {

// A list of listeners without arguments; ids let one listener be removed.
class ClickEvent {
public:
    using Listener = std::function<void()>;
    int addListener(Listener listener) {
        listeners_.push_back({++nextId_, std::move(listener)});
        return nextId_;
    }
    void removeListener(int id) {
        std::erase_if(listeners_, [&](const auto& l) { return l.first == id; });
    }
    void removeAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }
    void invoke() const {
        auto copy = listeners_;  // a listener may add or remove listeners
        for (const auto& [id, l] : copy)
            if (l)
                l();
    }

private:
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 0;
};

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
    ENGINE_COMPONENT(Button)
public:
    ClickEvent onClick;

    void onPointerClick(PointerEventData& event) override;
    void onSubmit(PointerEventData& event) override;
};

}  // namespace engine
