#pragma once

// The application service: where the game keeps its files, what it is called,
// which platform it runs on, and the request to quit.

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Result.h"

namespace engine {

// Whether the internet can be reached, and how (phones tell carrier data
// from Wi-Fi; a desktop reports any working network interface as local
// area).
enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork
};

class Application {
public:
    static constexpr const char* kDataDirEnv = "GLINTORA_DATA_DIR";

    // The persistent per-application data directory, without a trailing
    // separator. Chosen, first match wins: setDataDirectory (the --data-dir
    // option), $GLINTORA_DATA_DIR, $XDG_DATA_HOME/glintora,
    // $HOME/.local/share/glintora. Created on first use.
    static std::string persistentDataPath();
    static void setDataDirectory(std::filesystem::path directory);
    // Forgets an explicit directory (tests).
    static void resetDataDirectory();

    static std::string version();     // "1.0.1"
    static std::string identifier();  // reverse-domain application id
    static std::string platform();    // "LinuxPlayer" on desktop

    // From the machine's network interfaces (an interface that is up and
    // not loopback); GLINTORA_OFFLINE=1 or an override forces an answer.
    static NetworkReachability internetReachability();
    static void setReachabilityOverride(std::optional<NetworkReachability> value);

    static void quit();
    static bool isQuitRequested();
    static void clearQuitRequest();
};

}  // namespace engine
