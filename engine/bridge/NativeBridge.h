#pragma once

// The registry of native classes by fully qualified name. A platform back end
// (or, on desktop, app/ with the stand-in SDK) installs an implementation per
// class before the game calls it; NativeClass looks it up at call time.
// Thread-safe, although installing normally happens once at start-up.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bridge/NativeImplementation.h"

namespace engine {

class NativeBridge {
public:
    // Installs `implementation` under `className`, replacing any earlier one.
    static void install(std::string className,
                        std::shared_ptr<NativeImplementation> implementation);
    // Removes the class (no-op when absent); calls made afterwards fail.
    static void uninstall(std::string_view className);
    // The installed implementation, or null.
    static std::shared_ptr<NativeImplementation> find(std::string_view className);
    static std::vector<std::string> installedClasses();
};

}  // namespace engine
