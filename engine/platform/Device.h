#pragma once

// Device services without a desktop equivalent, made visible instead:
// vibration is logged, counted, and shown by the frame driver as a brief
// flash of the screen's border.

namespace engine {

class Device {
public:
    static void vibrate();
    static int vibrationCount() { return count_; }
    // Engine time (unscaled) of the last vibration; negative when none.
    static double lastVibrationTime() { return last_; }
    static void resetVibration() {
        count_ = 0;
        last_ = -1;
    }

private:
    static inline int count_ = 0;
    static inline double last_ = -1;
};

}  // namespace engine
