/*
 * Turns the raw events of a frame into the state that game code polls: touches, a mouse emulated
 * from one finger, typed text and edit keys. beginFrame first drops what was valid for one frame
 * only, then applies the new events in order. Pointer and wheel events are converted to screen
 * points and kept in pointerEvents_ for the event system. Events of repeated, ignored or unknown
 * fingers are filtered out before that, so touches_ and pointerEvents_ agree. All state is static
 * and shared.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"

namespace engine {

// Flips y from top-down to bottom-up: on a screen 1080 high, y 100 becomes 980.
Vector2 Input::targetToScreen(Vector2 target) {
    return {target.x, static_cast<float>(Screen::height()) - target.y};
}

// Moves the origin from the bottom-left corner to the centre: on a 1920 x 1080 screen, (960, 540)
// becomes (0, 0). worldToScreen is the exact reverse.
Vector2 Input::screenToWorld(Vector2 screen) {
    return {screen.x - static_cast<float>(Screen::width()) / 2,
            screen.y - static_cast<float>(Screen::height()) / 2};
}

Vector2 Input::worldToScreen(Vector2 world) {
    return {world.x + static_cast<float>(Screen::width()) / 2,
            world.y + static_cast<float>(Screen::height()) / 2};
}

// Forgets fingers, keys and text. The multi-touch setting and the last mouse position stay as they
// are.
void Input::reset() {
    touches_.clear();
    ignored_.clear();
    pointerEvents_.clear();
    backKeyDown_ = mouseHeld_ = mouseDown_ = mouseUp_ = false;
    mousePointer_ = -1;
    text_.clear();
    editKeys_.clear();
    textEvents_.clear();
    composition_.clear();
}

void Input::beginFrame(const std::vector<InputEvent>& events) {
    // Lifted fingers were reported for one frame; the rest start the frame
    // stationary.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    // These hold one frame's events. mouseHeld_, ignored_ and composition_ are left alone because
    // they span frames.
    pointerEvents_.clear();
    backKeyDown_ = mouseDown_ = mouseUp_ = false;
    text_.clear();
    editKeys_.clear();
    textEvents_.clear();

    auto find = [](int id) {
        return std::find_if(touches_.begin(), touches_.end(),
                            [&](const Touch& t) { return t.fingerId == id; });
    };
    for (const InputEvent& e : events) {
        switch (e.kind) {
            case InputEventKind::PointerDown:
            case InputEventKind::PointerMove:
            case InputEventKind::PointerUp:
            case InputEventKind::PointerCancel: {
                bool isIgnored =
                    std::find(ignored_.begin(), ignored_.end(), e.pointerId) != ignored_.end();
                auto it = find(e.pointerId);
                if (e.kind == InputEventKind::PointerDown) {
                    if (it != touches_.end() || isIgnored)
                        break;  // a repeated down: keep the first
                    // Lifted touches stay listed until the next frame but do not count as down, so
                    // one finger may replace another within a single frame even without
                    // multi-touch.
                    bool othersDown =
                        std::any_of(touches_.begin(), touches_.end(), [](const Touch& t) {
                            return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
                        });
                    if (!multiTouch_ && othersDown) {
                        // Remembered so that the finger's later moves and its up are swallowed
                        // too, even if the first finger has been lifted by then.
                        ignored_.push_back(e.pointerId);
                        break;
                    }
                } else if (isIgnored) {
                    // The up or cancel ends the ignoring; moves leave it in force.
                    if (e.kind != InputEventKind::PointerMove)
                        std::erase(ignored_, e.pointerId);
                    break;
                } else if (it == touches_.end()) {
                    break;  // moves and ups of a finger we never saw go down
                }
                // Works on a copy, as the caller's events are const and in target coordinates.
                InputEvent se = e;
                se.position = targetToScreen(e.position);
                pointerEvents_.push_back(se);
                if (e.kind == InputEventKind::PointerDown) {
                    touches_.push_back({e.pointerId, se.position, {}, TouchPhase::Began});
                    // The first finger down acts as the mouse; -1 means none does. Further fingers
                    // leave the mouse alone, and when the first lifts, a finger still down does
                    // not take over: only a new down does.
                    if (mousePointer_ < 0) {
                        mousePointer_ = e.pointerId;
                        mouseHeld_ = mouseDown_ = true;
                        mousePosition_ = se.position;
                    }
                } else {
                    Touch& t = *it;
                    // Adds up all moves of the frame: 100 to 104 to 110 gives a delta of 10.
                    t.deltaPosition += se.position - t.position;
                    t.position = se.position;
                    if (e.kind == InputEventKind::PointerMove) {
                        // A touch that began this frame keeps Began, so its start is not hidden by
                        // a move in the same frame; the movement shows in the delta alone.
                        if (t.phase != TouchPhase::Began)
                            t.phase = TouchPhase::Moved;
                    } else {
                        t.phase = e.kind == InputEventKind::PointerUp ? TouchPhase::Ended
                                                                      : TouchPhase::Canceled;
                    }
                    if (e.pointerId == mousePointer_) {
                        mousePosition_ = se.position;
                        // A cancel releases the mouse just as an up does, so it cannot stay held.
                        // After a tap within one frame, both mouseDown_ and mouseUp_ are true.
                        if (e.kind != InputEventKind::PointerMove) {
                            mouseHeld_ = false;
                            mouseUp_ = true;
                            mousePointer_ = -1;
                        }
                    }
                }
                break;
            }
            case InputEventKind::BackKey:
                backKeyDown_ = true;
                break;
            case InputEventKind::TextInput:
                text_ += e.text;
                composition_.clear();  // committing ends the composition
                // textEvents_ keeps text, keys and compositions in their order of arrival, which
                // text_ and editKeys_ lose by collecting them separately.
                textEvents_.push_back(e);
                break;
            case InputEventKind::KeyDown:
                editKeys_.push_back(e.key);
                textEvents_.push_back(e);
                break;
            case InputEventKind::TextComposition:
                // Replaces the previous composition, as each event carries the current text; an
                // empty one clears it.
                composition_ = e.text;
                textEvents_.push_back(e);
                break;
            case InputEventKind::Quit:
                Application::quit();
                break;
            case InputEventKind::Wheel: {
                // For the event system only: the wheel is no finger.
                InputEvent se = e;
                se.position = targetToScreen(e.position);
                pointerEvents_.push_back(se);
                break;
            }
            case InputEventKind::PointerHover:
                break;  // for the desk's wheel pinch: no finger
        }
    }
}

}  // namespace engine
