/*
 * Reads the steady clock as fractional seconds, unaffected by changes to the system time, and
 * sleeps the calling thread.
 */
#include "engine/platform/Clock.h"

#include <chrono>
#include <thread>

namespace engine {

double Clock::seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void Clock::sleepMilliseconds(int milliseconds) {
    if (milliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace engine
