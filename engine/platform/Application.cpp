/*
 * Answers questions about the running application: where its data lives, what it is called,
 * whether a network is up and whether it has been asked to quit. What can change sits in one
 * process-wide AppState, whose mutex guards the explicit data directory and the reachability
 * override. Both settings take precedence over the environment, which is read afresh on each call
 * that gets that far.
 */
#include "engine/platform/Application.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <cstdlib>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct AppState {
    std::mutex mutex;
    std::optional<std::filesystem::path> explicitDataDir;
    // Atomic, so the quit calls can set and poll it without taking the mutex.
    std::atomic<bool> quitRequested{false};
    std::optional<NetworkReachability> reachabilityOverride;
};

AppState& state() {
    static AppState s;
    return s;
}

std::filesystem::path defaultDataDirectory() {
    // A variable that is set but empty counts as unset here and in the two checks below.
    if (const char* env = std::getenv(Application::kDataDirEnv); env && *env)
        return env;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / "glintora";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "glintora";
    }
    return std::filesystem::current_path() / "glintora-data";
}

}  // namespace

std::string Application::persistentDataPath() {
    auto& s = state();
    std::filesystem::path dir;
    {
        // The lock covers only the choice of path; creating the directory and logging happen after
        // it is released.
        std::lock_guard lock(s.mutex);
        dir = s.explicitDataDir ? *s.explicitDataDir : defaultDataDirectory();
    }
    std::error_code ec;
    // With an error code this does not throw, and an existing directory is no error. After a
    // failure the path is still returned, so callers find out when they use it.
    std::filesystem::create_directories(dir, ec);
    if (ec)
        Log::error("cannot create data directory " + dir.string() + ": " + ec.message());
    std::string text = dir.lexically_normal().string();
    // Normalising keeps a trailing slash: "/data/x/" becomes "/data/x", while the size check
    // leaves the root "/" whole.
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

void Application::setDataDirectory(std::filesystem::path directory) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // Resolved against the working directory at the time of the call, so a later change of
    // directory does not move the data.
    s.explicitDataDir = std::filesystem::absolute(directory);
}

void Application::resetDataDirectory() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.explicitDataDir.reset();
}

std::string Application::version() {
    return "1.0.1";
}
std::string Application::identifier() {
    return "com.tarnwick.glintora";
}
std::string Application::platform() {
    return "LinuxPlayer";
}

NetworkReachability Application::internetReachability() {
    {
        auto& s = state();
        std::lock_guard lock(s.mutex);
        if (s.reachabilityOverride)
            return *s.reachabilityOverride;
    }
    // Only the exact text "1" forces offline; "0" or "true" has no effect.
    if (const char* off = std::getenv("GLINTORA_OFFLINE"); off && std::string_view(off) == "1")
        return NetworkReachability::NotReachable;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return NetworkReachability::NotReachable;
    bool up = false;
    for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
        // An interface may have no address, so the null test must come before sa_family is read
        // below.
        if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK) || !(a->ifa_flags & IFF_UP) ||
            !(a->ifa_flags & IFF_RUNNING))
            continue;
        int family = a->ifa_addr->sa_family;
        up = family == AF_INET || family == AF_INET6;
    }
    // The list belongs to the caller of getifaddrs and must be freed once, after the loop's last
    // use of it.
    freeifaddrs(list);
    return up ? NetworkReachability::ReachableViaLocalAreaNetwork
              : NetworkReachability::NotReachable;
}

void Application::setReachabilityOverride(std::optional<NetworkReachability> value) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.reachabilityOverride = value;
}

void Application::quit() {
    state().quitRequested = true;
}
bool Application::isQuitRequested() {
    return state().quitRequested;
}
void Application::clearQuitRequest() {
    state().quitRequested = false;
}

}  // namespace engine
