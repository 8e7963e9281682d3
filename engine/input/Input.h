#pragma once

// Touches, keys and the multi-touch switch, as game code polls them each
// frame. The frame driver feeds the back end's events in at the start of a
// frame (beginFrame); positions of touches are screen points: pixels with
// the origin at the bottom-left, y up.
//
// With multi-touch off, only the first finger down counts: later fingers
// are ignored until every finger has lifted, for polling and for the event
// system alike.

#include <string>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/math/Vector2.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;       // screen point
    Vector2 deltaPosition;  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode { Escape };

class Input {
public:
    static int touchCount() { return static_cast<int>(touches_.size()); }
    static const Touch& getTouch(int index) { return touches_.at(static_cast<std::size_t>(index)); }
    static const std::vector<Touch>& touches() { return touches_; }

    static bool multiTouchEnabled() { return multiTouch_; }
    static void setMultiTouchEnabled(bool enabled) { multiTouch_ = enabled; }

    // The back key (Esc on desktop) went down this frame.
    static bool getKeyDown(KeyCode key) { return key == KeyCode::Escape && backKeyDown_; }

    // Mouse-style polling of the first pointer (pointer 0 or the first touch).
    static Vector2 mousePosition() { return mousePosition_; }
    static bool getMouseButton(int button) { return button == 0 && mouseHeld_; }
    static bool getMouseButtonDown(int button) { return button == 0 && mouseDown_; }
    static bool getMouseButtonUp(int button) { return button == 0 && mouseUp_; }

    // Text typed this frame (for text inputs).
    static const std::string& inputString() { return text_; }
    // Editing keys pressed this frame, in order.
    static const std::vector<EditKey>& editKeys() { return editKeys_; }
    // This frame's text, edit-key and composition events in the order they
    // happened (a text input replays them: "a", backspace, "b" is "b").
    static const std::vector<InputEvent>& textEvents() { return textEvents_; }
    // The IME text being composed (empty when none), as of this frame.
    static const std::string& compositionString() { return composition_; }

    // The pointer events accepted this frame (after the multi-touch rule)
    // and the wheel turns, in screen points, for the event system.
    static const std::vector<InputEvent>& pointerEvents() { return pointerEvents_; }

    // Target pixels (origin top-left, y down) to a screen point, and a screen
    // point to world space (origin at the screen centre).
    static Vector2 targetToScreen(Vector2 target);
    static Vector2 screenToWorld(Vector2 screen);
    static Vector2 worldToScreen(Vector2 world);

    // Applies one frame's back-end events.
    static void beginFrame(const std::vector<InputEvent>& events);
    // Forgets every touch and key (tests, scene changes).
    static void reset();

private:
    static inline std::vector<Touch> touches_;
    static inline std::vector<int> ignored_;
    static inline std::vector<InputEvent> pointerEvents_;
    static inline bool multiTouch_ = true;
    static inline bool backKeyDown_ = false;
    static inline Vector2 mousePosition_;
    static inline bool mouseHeld_ = false;
    static inline bool mouseDown_ = false;
    static inline bool mouseUp_ = false;
    static inline int mousePointer_ = -1;
    static inline std::string text_;
    static inline std::vector<EditKey> editKeys_;
    static inline std::vector<InputEvent> textEvents_;
    static inline std::string composition_;
};

}  // namespace engine
