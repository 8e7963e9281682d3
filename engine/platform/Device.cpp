/*
 * Counts each vibration request and logs it, driving no hardware.
 */
#include "engine/platform/Device.h"

#include "engine/core/Log.h"

namespace engine {

void Device::vibrate() {
    ++count_;
    Log::info("Device: vibrate");
}

}  // namespace engine
