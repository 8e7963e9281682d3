#pragma once

// One attempt at an interstitial advert on leaving a screen. The advert is
// requested at once; after 1 s the countdown notice opens if the advert has
// not closed yet, and after 4 s the flow goes on without it. `leave` runs
// exactly once, whichever of the advert's close report and the fallback
// comes first; `closed` runs on the main thread for every close report (a
// late one only updates music, time and counters).

#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Transform.h"

namespace glintora {

class InterstitialAttempt {
public:
    static constexpr float kNoticeDelay = 1;
    static constexpr float kFallbackDelay = 4;

    // The timers run on `timers` (killing its tweens cancels them).
    static void Show(engine::Transform& timers, const std::string& key,
                     std::function<void()> closed, std::function<void()> leave);

    bool isDelayComplete = false;
    std::function<void()> callback;

    // Runs the continuation unless the attempt is already over.
    void Complete();
};

}  // namespace glintora
