#include "engine/input/WheelPinch.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/platform/Screen.h"

namespace engine {

namespace {

bool fromMouse(int pointerId) {
    return pointerId == 0 || pointerId >= kGesturePointerId;
}

void push(std::vector<InputEvent>& out, InputEventKind kind, int id, Vector2 at) {
    InputEvent e;
    e.kind = kind;
    e.pointerId = id;
    e.position = at;
    out.push_back(std::move(e));
}

}  // namespace

void WheelPinch::reset() {
    held_.clear();
    active_ = false;
    holdFrames_ = 0;
}

float WheelPinch::baseSpread() const {
    return static_cast<float>(std::min(Screen::width(), Screen::height())) * kSpread;
}

bool WheelPinch::movedOff(Vector2 at) const {
    return (at - centre_).magnitude() >
           0.02f * static_cast<float>(std::min(Screen::width(), Screen::height()));
}

void WheelPinch::begin(Vector2 centre, float spread, std::vector<InputEvent>& out) {
    active_ = true;
    pair_ ^= 1;
    centre_ = centre;
    spread_ = spread;
    for (int i = 0; i < 2; ++i) {
        at_[i] = centre + Vector2{(i == 0 ? -0.5f : 0.5f) * spread, 0};
        push(out, InputEventKind::PointerDown, kFirstPointerId + 2 * pair_ + i, at_[i]);
    }
    // The fingers stay where they landed for a frame: a pinch measures its
    // starting spread in the frame both fingers are down, so a move in that
    // same frame would be lost. (Counted down at the end of this frame and
    // the next.)
    holdFrames_ = 2;
}

void WheelPinch::move(Vector2 centre, float spread, std::vector<InputEvent>& out) {
    centre_ = centre;
    spread_ = spread;
    if (holdFrames_ > 0)
        return;  // sent once the landing frame is over
    for (int i = 0; i < 2; ++i) {
        const Vector2 at = centre + Vector2{(i == 0 ? -0.5f : 0.5f) * spread, 0};
        if (at == at_[i])
            continue;
        at_[i] = at;
        push(out, InputEventKind::PointerMove, kFirstPointerId + 2 * pair_ + i, at);
    }
}

void WheelPinch::end(std::vector<InputEvent>& out) {
    if (!active_)
        return;
    for (int i = 0; i < 2; ++i)
        push(out, InputEventKind::PointerCancel, kFirstPointerId + 2 * pair_ + i, at_[i]);
    active_ = false;
    holdFrames_ = 0;
}

void WheelPinch::wheel(const InputEvent& e, double now, std::vector<InputEvent>& out) {
    if (!held_.empty())
        return;  // the mouse holds a finger or a gesture: no zoom, no scroll
    const Vector2 at = e.position;
    if (active_ && movedOff(at))
        end(out);
    if (!active_ && scrollsAt_ && scrollsAt_(Input::targetToScreen(at))) {
        out.push_back(e);
        return;
    }
    const float notches = e.wheel.y;
    if (notches == 0)
        return;  // sideways only: nothing to pinch
    lastWheel_ = now;
    const float base = baseSpread();
    if (!active_)
        begin(at, base, out);
    const float spread = spread_ * std::pow(kStep, notches);
    if (spread > base * 4 || spread < base / 4) {
        // The fingers would leave the screen or meet: lift them and grip
        // again; the next pinch starts from the scale reached so far.
        end(out);
        begin(at, base, out);
        return;
    }
    move(at, spread, out);
}

void WheelPinch::apply(const std::vector<InputEvent>& events, double now,
                       std::vector<InputEvent>& out) {
    for (const InputEvent& e : events) {
        switch (e.kind) {
            case InputEventKind::Wheel:
                wheel(e, now, out);
                continue;
            case InputEventKind::PointerHover:
                // Moving away ends the zoom: the next notch zooms around the
                // new place instead of dragging the picture along.
                if (active_ && movedOff(e.position))
                    end(out);
                break;
            case InputEventKind::PointerDown:
                if (fromMouse(e.pointerId)) {
                    end(out);  // a press ends the zoom, so the press is a plain finger again
                    held_.insert(e.pointerId);
                }
                break;
            case InputEventKind::PointerUp:
            case InputEventKind::PointerCancel:
                held_.erase(e.pointerId);
                break;
            default:
                break;
        }
        out.push_back(e);
    }
    if (holdFrames_ > 0 && --holdFrames_ == 0)
        move(centre_, spread_, out);
    // A hair of slack: frame times summed in floating point reach 0.3 s a
    // rounding error short.
    if (active_ && holdFrames_ == 0 && now - lastWheel_ >= kIdleSeconds - 1e-6)
        end(out);
}

}  // namespace engine
