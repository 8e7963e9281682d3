#pragma once

// The frame driver: owns the scene and the event system, and runs one
// frame per step():
//   time -> wheel (scroll or pinch) -> input -> web requests -> canvas layout ->
//   event system -> updates -> tweens -> routines -> late updates ->
//   deferred destroy -> draw list
// A back end (window or headless) calls step() with its events and frame
// time and executes the draw list it returns. Creating a Runtime resets the
// engine's global clocks, input, tweens and routines, so each one starts
// from a clean state.

#include <vector>

#include "engine/events/EventSystem.h"
#include "engine/input/InputEvent.h"
#include "engine/input/WheelPinch.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Scene.h"
#include "engine/ui/GraphicRaycaster.h"

namespace engine {

class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    Scene& scene() { return scene_; }
    EventSystem& eventSystem() { return events_; }

    // The render target (and so the screen) size in pixels.
    void setTargetSize(int width, int height);

    const DrawList& step(float dt, const std::vector<InputEvent>& events);
    const DrawList& drawList() const { return drawList_; }

    // Lays every root canvas out for the current screen size, then runs the
    // layout groups and content size fitters.
    void layoutCanvases();

private:
    void addVibrationFlash();

    Scene scene_;
    GraphicRaycaster raycaster_;  // declared before events_, which points at it
    EventSystem events_;
    // Scrolls what takes the wheel under the cursor, pinches elsewhere:
    // the event system answers, so the back end never asks the scene.
    WheelPinch wheel_{[this](Vector2 screenPoint) { return events_.takesWheel(screenPoint); }};
    std::vector<InputEvent> frameEvents_;
    DrawList drawList_;
    // Vibrations seen so far, and the unscaled time of the newest (negative
    // when none).
    int vibrationsSeen_ = 0;
    double vibrationTime_ = -1;
};

}  // namespace engine
