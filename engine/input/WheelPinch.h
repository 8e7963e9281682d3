#pragma once

// What the mouse wheel does on a desk. Over something that scrolls by the
// wheel, the wheel event goes on to it; elsewhere the wheel acts out a pinch
// around the cursor, as two pointers (ids from kFirstPointerId) that game
// code reads from the touches like any others: each notch spreads the
// fingers (a turn away from the player) or closes them by kStep. A pinch
// under way keeps the wheel until its fingers lift: kIdleSeconds after the
// last notch, when the cursor moves off, or when a pointer of the mouse goes
// down. While the mouse holds a finger or a button gesture the wheel does
// nothing.
//
// The back end reports every wheel turn; the frame driver runs each frame's
// events through here before Input, and the question "does something here
// scroll by the wheel?" is answered by whoever owns the scene (the event
// system), so a back end never asks the scene.
//
// The fingers start kSpread of the smaller screen side apart, side by side,
// so no pinch begins with zero distance; they lift as cancelled pointers (a
// zoom is never a tap on what lies under it) and grip again with fresh ids
// before they would leave the screen or meet.

#include <functional>
#include <set>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/math/Vector2.h"

namespace engine {

class WheelPinch {
public:
    // After the back end's own gesture fingers (two pairs).
    static constexpr int kFirstPointerId = kGesturePointerId + 4;
    static constexpr float kSpread = 0.25f;
    static constexpr float kStep = 1.1f;
    static constexpr double kIdleSeconds = 0.3;

    // Whether something at `screenPoint` (screen points, y up) takes the
    // wheel now.
    using ScrollsAt = std::function<bool(Vector2 screenPoint)>;
    explicit WheelPinch(ScrollsAt scrollsAt) : scrollsAt_(std::move(scrollsAt)) {}

    // One frame's back-end events in, the same out with every wheel turn
    // resolved into a wheel event or pinch fingers, appended to `out`.
    // `now` is seconds on the frame clock (it times the idle lift).
    void apply(const std::vector<InputEvent>& events, double now, std::vector<InputEvent>& out);

    bool pinching() const { return active_; }
    // Forgets the pinch and the held pointers without events (a new scene).
    void reset();

private:
    void wheel(const InputEvent& e, double now, std::vector<InputEvent>& out);
    bool movedOff(Vector2 at) const;
    float baseSpread() const;
    // Puts the fingers down around `centre`, `spread` apart.
    void begin(Vector2 centre, float spread, std::vector<InputEvent>& out);
    // Moves them to `centre`, `spread` apart (no event when nothing moved).
    void move(Vector2 centre, float spread, std::vector<InputEvent>& out);
    void end(std::vector<InputEvent>& out);

    ScrollsAt scrollsAt_;
    std::set<int> held_;  // pointers of the mouse that are down
    bool active_ = false;
    int pair_ = 0;  // alternates, so a re-grip never reuses a lifting id
    Vector2 centre_;
    float spread_ = 0;
    Vector2 at_[2];
    double lastWheel_ = 0;
    int holdFrames_ = 0;  // frames left before a held move goes out
};

}  // namespace engine
