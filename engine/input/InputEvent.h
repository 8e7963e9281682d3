#pragma once

// What a back end (window or headless) hands the frame driver each frame.
// The back end turns its own events (SDL mouse, fingers, keys) into these;
// the frame driver feeds them to Input and the event system. Positions are
// in target pixels: origin top-left, x right, y down, the same space as the
// DrawList; Input converts them to world space (origin at the screen
// centre, y up).
//
// The mouse is one finger (pointer id 0); real touches use their own ids
// (1, 2, ...), and a back end must not report the same contact twice (SDL
// makes mouse copies of touches and touch copies of the mouse).
// Desktop gestures that emulate two fingers are just two pointers, with ids
// from kGesturePointerId. A back end reports every wheel turn and every
// move of the hovering mouse; what the wheel does (scroll or pinch) is the
// engine's decision (WheelPinch), never the back end's.

#include <string>

#include "engine/math/Vector2.h"

namespace engine {

// The first pointer id of the fingers desk gestures act out: far above any
// real touch's id, so the two never meet.
inline constexpr int kGesturePointerId = 1000;

enum class InputEventKind {
    PointerDown,      // a finger touches (or the left mouse button goes down)
    PointerMove,      // a finger that is down moves
    PointerUp,        // a finger lifts
    PointerCancel,    // the platform took the finger away (treated like up, no click)
    BackKey,          // the platform's back key (Esc on desktop)
    TextInput,        // committed text from the keyboard or an IME (UTF-8 in `text`)
    KeyDown,          // a key for text editing (`key`: see below)
    TextComposition,  // an IME's text still being composed (replaces the previous
                      // one; empty when it is cancelled or committed)
    Quit,             // the window was closed
    Wheel,            // the mouse wheel turned over `position` by `wheel` steps
    PointerHover,     // the mouse moved to `position` with no finger down (no touch)
};

// Keys a text input needs; everything else arrives as TextInput.
enum class EditKey { None, Backspace, Delete, Left, Right, Home, End, Enter, Tab };

struct InputEvent {
    InputEventKind kind = InputEventKind::PointerDown;
    int pointerId = 0;
    Vector2 position;  // target pixels (pointer events)
    std::string text;  // TextInput, TextComposition
    EditKey key = EditKey::None;
    // TextComposition: the IME's cursor inside `text`, in code points.
    int compositionCursor = 0;
    Vector2 wheel{};  // Wheel: steps, y away from the user, x to the right
};

}  // namespace engine
