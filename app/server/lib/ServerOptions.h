#pragma once

// Everything a ReferenceServer is started with: the settings it shares with
// the game's client and its own options.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/server/lib/BodyBudget.h"
#include "app/server/lib/GuardedHttpServer.h"
#include "app/server/lib/PasswordHasher.h"
#include "app/server/lib/RateLimiter.h"
#include "app/server/lib/RequestVerifier.h"
#include "app/server/lib/ResendCache.h"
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

    ConnectionLimits connections;                            // slow and parallel connections
    std::size_t bodyBudget = BodyBudget::kDefaultBytes;      // request bodies in memory at once
    std::size_t resendBudget = ResendCache::kDefaultBudget;  // answers kept for resends
    // How far a cloud upload's version may lie above the stored one.
    std::int64_t maxSaveVersionStep = 1000;
    // Per address: password logins and registrations; gift-code redemptions;
    // orders and log lines.
    RatePolicy accountRate{10, 1};
    RatePolicy redeemRate{5, 0.5};
    RatePolicy writeRate{30, 5};
    // Per account: wrong passwords and redemptions before answers slow down.
    RatePolicy accountFailures{5, 0.2};
};

}  // namespace refserver
