#pragma once

// The opponents of the rock-paper-scissors mode in the order they unlock:
// a man and a woman are open from the start, and each match won opens the
// next one. How many are open is kept in the preferences ("moraUnlocked"),
// beside the player record rather than in it, so the record's format stays
// as its peers read it.

#include <array>
#include <string>
#include <string_view>

namespace glintora {

class MoraRoster {
public:
    MoraRoster() = delete;

    static constexpr std::array<std::string_view, 11> kOrder{"i", "a", "j", "b", "k", "c",
                                                             "d", "e", "f", "g", "h"};
    static constexpr int kOpenAtStart = 2;
    static constexpr std::string_view kPreference = "moraUnlocked";

    // How many opponents are open (kOpenAtStart to all of them).
    static int UnlockedCount();
    static bool IsUnlocked(std::string_view key);
    // Opens the next opponent; its key, or "" when every one is open.
    static std::string UnlockNext();
};

}  // namespace glintora
