#pragma once

// Taps, drags, pinches and the back key as the input events a finger (or
// two) produces, frame by frame, in target pixels: what a back end would
// hand the frame driver. The caller steps one frame per entry, so a gesture
// takes the real input path (Input, the raycast, the event system).

#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/math/Vector2.h"

namespace engine {

// The events of one frame.
using InputFrame = std::vector<InputEvent>;

class Gestures {
public:
    // Down in one frame, up in the next.
    static std::vector<InputFrame> tap(Vector2 at, int pointerId = 0);
    // Down at `from`, `moveFrames` even steps to `to` (at least one), up at
    // `to` in the frame after.
    static std::vector<InputFrame> drag(Vector2 from, Vector2 to, int moveFrames,
                                        int pointerId = 0);
    // Two fingers on a horizontal line through `centre`, `startSpread`
    // apart, land together, rest a frame (a pinch measures its start before
    // they move), spread to `startSpread * factor` in `moveFrames` even
    // steps and lift together. Pointer ids `firstPointerId` and the next.
    static std::vector<InputFrame> pinch(Vector2 centre, float startSpread, float factor,
                                         int moveFrames, int firstPointerId = 1);
    static std::vector<InputFrame> backKey();

    static InputEvent pointer(InputEventKind kind, Vector2 at, int pointerId);
};

}  // namespace engine
