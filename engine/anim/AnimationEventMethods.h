#pragma once

// The methods a component lets animation events call, by name. A component
// opts in by implementing AnimationEventReceiver and listing them; nothing
// else is reachable by name, so content can only call what code exposed.
//
//   void exposeAnimationEvents(AnimationEventMethods& m) override {
//       m.add("Play", *this, &AniEvent::Play);          // takes the string
//       m.add("EndOfGuessing", *this, &AnimatorEvent::EndOfGuessing);
//   }

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationEvent.h"

namespace engine {

class AnimationEventMethods {
public:
    using Call = std::function<void(const AnimationEvent&)>;

    template <class C>
    void add(std::string name, C& self, void (C::*method)()) {
        entries_.push_back(
            {std::move(name), [&self, method](const AnimationEvent&) { (self.*method)(); }});
    }
    template <class C>
    void add(std::string name, C& self, void (C::*method)(const std::string&)) {
        entries_.push_back({std::move(name), [&self, method](const AnimationEvent& e) {
                                (self.*method)(e.stringParameter);
                            }});
    }
    template <class C>
    void add(std::string name, C& self, void (C::*method)(int)) {
        entries_.push_back({std::move(name), [&self, method](const AnimationEvent& e) {
                                (self.*method)(e.intParameter);
                            }});
    }
    template <class C>
    void add(std::string name, C& self, void (C::*method)(float)) {
        entries_.push_back({std::move(name), [&self, method](const AnimationEvent& e) {
                                (self.*method)(e.floatParameter);
                            }});
    }

    // Calls the method listed under the event's function name; false when
    // there is none.
    bool invoke(const AnimationEvent& event) const {
        for (const auto& [name, call] : entries_)
            if (name == event.functionName) {
                call(event);
                return true;
            }
        return false;
    }
    bool has(std::string_view name) const {
        for (const auto& e : entries_)
            if (e.first == name)
                return true;
        return false;
    }

private:
    std::vector<std::pair<std::string, Call>> entries_;
};

// Implemented by components whose methods animation events may call.
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    virtual void exposeAnimationEvents(AnimationEventMethods& methods) = 0;
};

}  // namespace engine
