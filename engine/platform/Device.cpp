#include "engine/platform/Device.h"

#include "engine/core/Log.h"
#include "engine/time/Time.h"

namespace engine {

void Device::vibrate() {
    ++count_;
    last_ = Time::unscaledTime();
    Log::info("Device: vibrate");
}

}  // namespace engine
