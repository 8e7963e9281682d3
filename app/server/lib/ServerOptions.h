#pragma once

// Everything a ReferenceServer is started with: the settings it shares with
// the game's client and its own options.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/server/lib/PasswordHasher.h"
#include "app/server/lib/RequestVerifier.h"
#include "game/server/ServerSettings.h"

namespace refserver {

struct ServerOptions {
    static constexpr int kDefaultPort = 8631;
    static constexpr std::int64_t kDefaultLoginWindow = 600;

    ZorvelFW::ServerSettings settings;  // key, time offset, client string, roots
    std::string bind = "127.0.0.1";
    int port = kDefaultPort;                                    // 0: any free port (tests)
    std::filesystem::path database;                             // the SQLite file
    std::filesystem::path staticDir;                            // "" = no static files
    std::vector<std::string> servers{"s1", "s2"};               // game-server codes, in list order
    std::int64_t timeWindow = RequestVerifier::kDefaultWindow;  // seconds either side
    // How long after a password login the game servers accept that account.
    std::int64_t loginWindow = kDefaultLoginWindow;
    int hashIterations = PasswordHasher::kDefaultIterations;
};

}  // namespace refserver
