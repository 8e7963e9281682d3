/*
 * Builds scripted pointer and key input as plain data: the gesture builders return a list of
 * frames, each holding the events to deliver together. Nothing is sent from here and no state is
 * kept, so gestures can be built ahead and replayed. Move counts below one are raised to one,
 * which also keeps the step division away from zero.
 */
#include "engine/testing/Gestures.h"

#include <algorithm>

namespace engine {

InputEvent Gestures::pointer(InputEventKind kind, Vector2 at, int pointerId) {
    InputEvent e;
    e.kind = kind;
    e.pointerId = pointerId;
    e.position = at;
    return e;
}

std::vector<InputFrame> Gestures::tap(Vector2 at, int pointerId) {
    return {{pointer(InputEventKind::PointerDown, at, pointerId)},
            {pointer(InputEventKind::PointerUp, at, pointerId)}};
}

std::vector<InputFrame> Gestures::drag(Vector2 from, Vector2 to, int moveFrames, int pointerId) {
    const int moves = std::max(1, moveFrames);
    std::vector<InputFrame> frames;
    frames.reserve(static_cast<std::size_t>(moves) + 2);
    frames.push_back({pointer(InputEventKind::PointerDown, from, pointerId)});
    for (int i = 1; i <= moves; ++i) {
        // With 4 moves t is 0.25, 0.5, 0.75 and 1: the start is not repeated, and the last move
        // has covered the whole distance before the release.
        const float t = static_cast<float>(i) / static_cast<float>(moves);
        frames.push_back({pointer(InputEventKind::PointerMove, from + (to - from) * t, pointerId)});
    }
    frames.push_back({pointer(InputEventKind::PointerUp, to, pointerId)});
    return frames;
}

std::vector<InputFrame> Gestures::pinch(Vector2 centre, float startSpread, float factor,
                                        int moveFrames, int firstPointerId) {
    const int moves = std::max(1, moveFrames);
    const int a = firstPointerId;
    const int b = firstPointerId + 1;
    // One finger's offset from the centre, half the spread. A start spread of 100 and a factor of
    // 2 give 50 at t = 0, 75 at 0.5 and 100 at 1.
    auto half = [&](float t) {
        const float spread = startSpread * (1 + (factor - 1) * t);
        return Vector2{spread / 2, 0};
    };
    std::vector<InputFrame> frames;
    frames.reserve(static_cast<std::size_t>(moves) + 3);
    frames.push_back({pointer(InputEventKind::PointerDown, centre - half(0), a),
                      pointer(InputEventKind::PointerDown, centre + half(0), b)});
    // An empty frame is still an entry, so a caller stepping once per entry runs it without
    // events.
    frames.push_back({});
    for (int i = 1; i <= moves; ++i) {
        const Vector2 h = half(static_cast<float>(i) / static_cast<float>(moves));
        frames.push_back({pointer(InputEventKind::PointerMove, centre - h, a),
                          pointer(InputEventKind::PointerMove, centre + h, b)});
    }
    const Vector2 h = half(1);
    frames.push_back({pointer(InputEventKind::PointerUp, centre - h, a),
                      pointer(InputEventKind::PointerUp, centre + h, b)});
    return frames;
}

std::vector<InputFrame> Gestures::backKey() {
    InputEvent e;
    e.kind = InputEventKind::BackKey;
    return {{e}};
}

}  // namespace engine
