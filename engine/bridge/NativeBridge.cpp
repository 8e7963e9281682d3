/*
 * Keeps a process-wide map from class name to implementation, with one mutex taken by each
 * operation. The lock covers only the map: find() hands out a shared pointer, and the call on it
 * runs unlocked.
 */
#include "engine/bridge/NativeBridge.h"

#include <map>
#include <mutex>

namespace engine {

namespace {

// std::less<> lets find() search by string_view without building a std::string.
struct Registry {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<NativeImplementation>, std::less<>> classes;
};

// Built on first use, so it is ready even for an install made during static initialisation.
Registry& registry() {
    static Registry instance;
    return instance;
}

}  // namespace

void NativeBridge::install(std::string className,
                           std::shared_ptr<NativeImplementation> implementation) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.classes[std::move(className)] = std::move(implementation);
}

void NativeBridge::uninstall(std::string_view className) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.classes.find(className);
    if (it != r.classes.end())
        r.classes.erase(it);
}

// The returned copy shares ownership, so an implementation uninstalled or replaced during a call
// lives until the caller lets go.
std::shared_ptr<NativeImplementation> NativeBridge::find(std::string_view className) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.classes.find(className);
    return it == r.classes.end() ? nullptr : it->second;
}

std::vector<std::string> NativeBridge::installedClasses() {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    std::vector<std::string> names;
    for (const auto& [name, impl] : r.classes)
        names.push_back(name);
    return names;
}

}  // namespace engine
