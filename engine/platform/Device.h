#pragma once

// Device services without a desktop equivalent, made visible instead:
// vibration is logged and counted; the frame driver shows each new one as a
// brief flash of the screen's border.

namespace engine {

class Device {
public:
    static void vibrate();
    static int vibrationCount() { return count_; }
    static void resetVibration() { count_ = 0; }

private:
    static inline int count_ = 0;
};

}  // namespace engine
