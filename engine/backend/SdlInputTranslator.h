#pragma once

// Turns SDL events into engine input events, one copy per contact: the mouse
// is pointer 0 (its left button is the finger), real fingers get the lowest
// free ids from 1, and the copies SDL makes (mouse events synthesised from
// touches, touch events synthesised from the mouse) are dropped. Window
// coordinates are scaled to target pixels, so a high-density window or a
// window whose renderer output differs from its size still hits right.

#include <SDL.h>

#include <cstdint>
#include <map>
#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

class SdlInputTranslator {
public:
    // Sizes in pixels: the target (renderer output) and the window's own
    // coordinate space (equal for the headless back end).
    void setSizes(int targetWidth, int targetHeight, int windowWidth, int windowHeight);

    // Appends the engine events for `event` to `out` (none for events the
    // engine does not use).
    void translate(const SDL_Event& event, std::vector<InputEvent>& out);

    // Drops every held pointer (the window lost focus): each gets a cancel.
    void cancelAll(std::vector<InputEvent>& out);

private:
    Vector2 fromWindow(float x, float y) const;
    int fingerId(SDL_FingerID finger, bool allocate);

    float targetW_ = 1, targetH_ = 1, windowW_ = 1, windowH_ = 1;
    bool mouseDown_ = false;
    Vector2 mouseAt_;
    std::map<SDL_FingerID, int> fingers_;
    std::map<int, Vector2> fingerAt_;
};

}  // namespace engine
