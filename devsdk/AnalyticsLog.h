#pragma once

// Everything the game told the SDK and everything the SDK answered, one JSON
// object per line in "analytics.jsonl" in the data directory, and the same
// line in the engine log, so that a person can see exactly what was reported:
//
//   {"time":"2026-12-23T06:40:01.250Z","kind":"call","method":"Event",
//    "args":["CUSTOM","OpenGame","1.0.1"]}
//   {"time":"...","kind":"callback","listener":"com.zorvel.sdk.Zorvelink$OnRewardRevListener",
//    "method":"onReward","args":[0.01]}
//
// A listener argument is written as {"listener": interface name}. Safe to use
// from any thread.

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/bridge/NativeValue.h"

namespace devsdk {

class AnalyticsLog {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    explicit AnalyticsLog(std::filesystem::path file);

    void call(std::string_view method, const engine::NativeArgs& args);
    void callback(std::string_view listener, std::string_view method,
                  const engine::NativeArgs& args);
    // Something the stand-in did on its own (an overlay shown, a failure).
    void note(std::string_view what, std::string_view detail);

    const std::filesystem::path& file() const { return file_; }

private:
    void write(std::string line);

    std::filesystem::path file_;
    std::mutex mutex_;
    std::ofstream out_;
};

}  // namespace devsdk
