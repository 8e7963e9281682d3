#pragma once

// A step-wise routine: actions separated by fixed waits, such as a
// frame-by-frame animation ("after 1 s show frame 2, after 2 s frame 3").
// A routine runs on a component: it starts at once (up to its first wait)
// and stops for good when the component is destroyed or its object stops
// being active in the hierarchy.
//
//   Routines::start(*this, Routine().wait(1).call(a).wait(1).call(b));

#include <functional>
#include <vector>

namespace engine {

class Routine {
public:
    using Action = std::function<void()>;
    using Condition = std::function<bool()>;

    Routine& call(Action action) {
        steps_.push_back({Kind::Call, 0, std::move(action), {}});
        return *this;
    }
    // Waits `seconds` of frame time (at least until the next frame).
    Routine& wait(float seconds) {
        steps_.push_back({Kind::Wait, seconds, {}, {}});
        return *this;
    }
    Routine& waitFrame() {
        steps_.push_back({Kind::Frame, 0, {}, {}});
        return *this;
    }
    Routine& waitUntil(Condition condition) {
        steps_.push_back({Kind::Until, 0, {}, std::move(condition)});
        return *this;
    }
    // Runs the steps `times` times (-1: until stopped).
    Routine& repeat(int times = -1) {
        repeat_ = times;
        return *this;
    }

private:
    friend class Routines;
    enum class Kind { Call, Wait, Frame, Until };
    struct Step {
        Kind kind;
        float seconds;
        Action action;
        Condition condition;
    };
    std::vector<Step> steps_;
    int repeat_ = 1;
};

}  // namespace engine
