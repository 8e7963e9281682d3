#pragma once

// What the device says about itself: its name, model, operating system and
// graphics device, for diagnostics sent with error reports.

#include <string>

namespace engine {

class DeviceInfo {
public:
    static std::string deviceName();       // the host name
    static std::string deviceModel();      // hardware class, e.g. "x86_64 PC"
    static std::string operatingSystem();  // system name and release
    // Set by the render back end once it knows; "unknown" before that.
    static std::string graphicsDeviceName();
    static void setGraphicsDeviceName(std::string name);
};

}  // namespace engine
