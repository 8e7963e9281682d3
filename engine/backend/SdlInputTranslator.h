#pragma once

// Turns SDL events into engine input events, one copy per contact: the mouse
// is pointer 0 (its left button is the finger), real fingers get the lowest
// free ids from 1, and the copies SDL makes (mouse events synthesised from
// touches, touch events synthesised from the mouse) are dropped. Window
// coordinates are scaled to target pixels, so a high-density window or a
// window whose renderer output differs from its size still hits right.
// While typing is on, Ctrl+V pastes the clipboard as typed text.
//
// A desk has no second finger, so the mouse acts out two-finger gestures as
// two real pointers (ids from kGestureIdBase) that game code reads from the
// touches like any others:
//   Ctrl + left drag  a pinch around the press point: dragging up spreads
//                     the fingers, dragging down closes them
//   right drag        a two-finger pan: both fingers follow the cursor
// The fingers start kGestureSpread of the smaller target side apart,
// side by side, so no pinch ever begins with zero distance, and they lift
// as cancelled pointers: a gesture is never a tap on what lies under it.
//
// Every wheel turn goes out as a Wheel event and every move of the
// hovering mouse as a PointerHover: whether the wheel scrolls or pinches
// depends on the scene, and is the engine's decision (WheelPinch).

#include <SDL.h>

#include <cstdint>
#include <map>
#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

class SdlInputTranslator {
public:
    static constexpr int kGestureIdBase = kGesturePointerId;
    static constexpr float kGestureSpread = 0.25f;

    // Sizes in pixels: the target (renderer output) and the window's own
    // coordinate space (equal for the headless back end).
    void setSizes(int targetWidth, int targetHeight, int windowWidth, int windowHeight);

    // Appends the engine events for `event` to `out` (none for events the
    // engine does not use).
    void translate(const SDL_Event& event, std::vector<InputEvent>& out);
    // Sends a gesture's moves held back while its fingers land. The back
    // end calls it after each poll.
    void update(std::vector<InputEvent>& out);

    // Drops every held pointer (the window lost focus): each gets a cancel.
    void cancelAll(std::vector<InputEvent>& out);

    // Target pixels to window coordinates (where to place an IME's window).
    Vector2 toWindow(Vector2 target) const;

    bool gestureActive() const { return gesture_ != Gesture::None; }

private:
    enum class Gesture { None, DragPinch, Pan };

    Vector2 fromWindow(float x, float y) const;
    int fingerId(SDL_FingerID finger, bool allocate);
    float baseSpread() const;

    void mouseButton(const SDL_MouseButtonEvent& e, std::vector<InputEvent>& out);
    void mouseMotion(const SDL_MouseMotionEvent& e, std::vector<InputEvent>& out);
    void mouseWheel(const SDL_MouseWheelEvent& e, std::vector<InputEvent>& out);
    void key(const SDL_KeyboardEvent& e, std::vector<InputEvent>& out);

    // Puts the two gesture fingers down around `centre`, `spread` apart.
    void beginGesture(Gesture gesture, Vector2 centre, float spread, std::vector<InputEvent>& out);
    // Moves them to `centre`, `spread` apart (no event when nothing moved).
    void moveGesture(Vector2 centre, float spread, std::vector<InputEvent>& out);
    void endGesture(std::vector<InputEvent>& out);

    float targetW_ = 1, targetH_ = 1, windowW_ = 1, windowH_ = 1;
    bool mouseDown_ = false;
    Vector2 mouseAt_;
    bool ctrl_ = false;
    std::map<SDL_FingerID, int> fingers_;
    std::map<int, Vector2> fingerAt_;

    Gesture gesture_ = Gesture::None;
    int gesturePair_ = 0;  // alternates, so a re-grip never reuses a lifting id
    Vector2 gestureCentre_;
    float gestureSpread_ = 0;
    Vector2 gestureAt_[2];
    Vector2 dragStart_;  // where a drag gesture's button went down
    Vector2 hoverAt_{-1, -1};
    int holdPolls_ = 0;  // update() calls left before held gesture moves go out
};

}  // namespace engine
