#pragma once

// Frame time and engine time. The frame driver advances it once per frame:
// with the real elapsed time in the window, with a fixed step under the
// test clock (SceneHarness), so everything timed by it (tweens, routines,
// the game's countdowns) is deterministic in tests.

namespace engine {

class Time {
public:
    // Seconds of the current frame, scaled by timeScale.
    static float deltaTime() { return deltaTime_; }
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    // Seconds since start-up, in scaled and unscaled time.
    static double time() { return time_; }
    static double unscaledTime() { return unscaledTime_; }
    static long frameCount() { return frameCount_; }
    static float timeScale() { return timeScale_; }
    static void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }

    // One frame of `seconds` real time.
    static void advance(float seconds) {
        if (seconds < 0)
            seconds = 0;
        unscaledDeltaTime_ = seconds;
        deltaTime_ = seconds * timeScale_;
        unscaledTime_ += seconds;
        time_ += deltaTime_;
        ++frameCount_;
    }
    static void reset() {
        deltaTime_ = unscaledDeltaTime_ = 0;
        time_ = unscaledTime_ = 0;
        frameCount_ = 0;
        timeScale_ = 1;
    }

private:
    static inline float deltaTime_ = 0;
    static inline float unscaledDeltaTime_ = 0;
    static inline double time_ = 0;
    static inline double unscaledTime_ = 0;
    static inline long frameCount_ = 0;
    static inline float timeScale_ = 1;
};

}  // namespace engine
