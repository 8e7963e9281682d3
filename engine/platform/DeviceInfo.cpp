/*
 * Describes the machine from system calls made on each query, falling back to "unknown" when one
 * fails. The graphics name is instead stored by a setter and guarded by a mutex.
 */
#include "engine/platform/DeviceInfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <mutex>

namespace engine {
namespace {

std::mutex& graphicsMutex() {
    static std::mutex m;
    return m;
}

std::string& graphicsName() {
    static std::string name = "unknown";
    return name;
}

}  // namespace

std::string DeviceInfo::deviceName() {
    // Zero-filled, with the last byte withheld from the call, so the text stays terminated even if
    // the name is cut short.
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0)
        return "unknown";
    return host;
}

std::string DeviceInfo::deviceModel() {
    utsname u{};
    if (::uname(&u) != 0)
        return "unknown";
    return std::string(u.machine) + " PC";
}

std::string DeviceInfo::operatingSystem() {
    utsname u{};
    if (::uname(&u) != 0)
        return "unknown";
    return std::string(u.sysname) + " " + u.release;
}

std::string DeviceInfo::graphicsDeviceName() {
    // Held until the returned copy is made.
    std::lock_guard<std::mutex> lock(graphicsMutex());
    return graphicsName();
}

void DeviceInfo::setGraphicsDeviceName(std::string name) {
    std::lock_guard<std::mutex> lock(graphicsMutex());
    graphicsName() = std::move(name);
}

}  // namespace engine
