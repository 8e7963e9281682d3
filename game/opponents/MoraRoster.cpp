/*
 * Keeps the unlock state as one count, so the open opponents are always the first ones in kOrder.
 */
#include "game/opponents/MoraRoster.h"

#include <algorithm>

#include "engine/platform/Preferences.h"

namespace glintora {

int MoraRoster::UnlockedCount() {
    const int stored = engine::Preferences::getInt(kPreference, kOpenAtStart);
    return std::clamp(stored, kOpenAtStart, static_cast<int>(kOrder.size()));
}

bool MoraRoster::IsUnlocked(std::string_view key) {
    const auto it = std::find(kOrder.begin(), kOrder.end(), key);
    // An unknown key counts as locked.
    return it != kOrder.end() && it - kOrder.begin() < UnlockedCount();
}

std::string MoraRoster::UnlockNext() {
    const int open = UnlockedCount();
    if (open >= static_cast<int>(kOrder.size()))
        return {};
    engine::Preferences::setInt(kPreference, open + 1);
    // The old count is the new opponent's index: with 2 open, 3 is stored and kOrder[2], "j",
    // returned.
    return std::string(kOrder[static_cast<std::size_t>(open)]);
}

}  // namespace glintora
