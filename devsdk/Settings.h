#pragma once

// How the stand-in SDK behaves, read from "devsdk.json" in the data
// directory (every member optional):
//
//   {
//     "organic": true,              attribution: organic install or not
//     "network": "devsdk-network",  attribution network when not organic
//     "adgroup": "devsdk-adgroup",  ad group when not organic
//     "initDelayMs": 300,           GetInitState answers this long after start
//     "rewardReady": "always",      "always", "never" or a ratio 0..1
//     "interstitialReady": "always",
//     "rewardRevenue": 0.01,        what onReward reports
//     "canPay": true,
//     "overlays": "show",           "show" (visible), "skip" (answer at once),
//                                   "command" (answer when a test says so)
//     "skipAnswers": { "advert": "watched", "purchase": "accept" },
//                                   what "skip" answers ("watched"/"closed",
//                                   "accept"/"decline")
//     "prices": { "product.id": "$0.99" },   shown in the purchase dialog
//     "seed": 1                     random source of the ratio readiness
//   }

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "engine/core/Result.h"

namespace devsdk {

struct Readiness {
    // 1 is always, 0 never, anything between the chance that an advert is ready.
    double ratio = 1.0;

    static Readiness always() { return {1.0}; }
    static Readiness never() { return {0.0}; }
    friend bool operator==(const Readiness&, const Readiness&) = default;
};

enum class OverlayMode { Show, Skip, Command };

struct Settings {
    bool organic = true;
    std::string network = "devsdk-network";
    std::string adgroup = "devsdk-adgroup";
    int initDelayMs = 300;
    Readiness rewardReady;
    Readiness interstitialReady;
    double rewardRevenue = 0.01;
    bool canPay = true;
    OverlayMode overlays = OverlayMode::Show;
    bool skipWatchesAdverts = true;
    bool skipAcceptsPurchases = true;
    std::map<std::string, std::string> prices;
    std::uint64_t seed = 1;

    static constexpr const char* kFileName = "devsdk.json";

    static engine::Result<Settings> fromJson(const std::string& text);
    // Reads the file; a missing file gives the defaults, a broken one an error.
    static engine::Result<Settings> load(const std::filesystem::path& file);
};

}  // namespace devsdk
