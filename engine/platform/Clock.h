#pragma once

// The process's monotonic clock, for pacing a main loop by real time (the
// engine's frame time is engine/time's Time, advanced by the frame driver).

namespace engine {

class Clock {
public:
    // Seconds since a fixed point in the past; never goes back.
    static double seconds();
    // Blocks the calling thread for at least `milliseconds` (none when <= 0).
    static void sleepMilliseconds(int milliseconds);
};

}  // namespace engine
