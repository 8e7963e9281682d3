#pragma once

// Listener proxy of the native interface "com.zorvel.sdk.Zorvelink$OnRewardRevListener".
// A rewarded advert paid out. The game's reward delegate is the revenue one;
// onReward() without revenue only logs unless `result` was added.
// The SDK calls it on its own thread: each method calls its delegate when one
// is set, then writes its log line. Delegates should only record what they
// received and hand the rest to the main thread (EventManager::Dispatch).

#include <cstdint>
#include <memory>
#include <string>

#include "engine/bridge/NativeProxy.h"
#include "engine/core/Delegate.h"
#include "game/sdk/ListenerDelegate.h"
#include "game/sdk/ListenerInstance.h"

namespace ZorvelSDK {

class OnRewardListener : public engine::NativeProxy {
public:
    static constexpr const char* kInterface = "com.zorvel.sdk.Zorvelink$OnRewardRevListener";

    using ResultDelegate = engine::Delegate<void()>;
    using ResultRewardDelegate = engine::Delegate<void(double)>;
    // The signature of the iOS callback, for registration with a native plugin.
    using IosResultDelegate = void (*)(double);

    // Makes the listener and makes it the current `instance`.
    static std::shared_ptr<OnRewardListener> Create(ResultRewardDelegate resultReward);
    // The most recently created listener of this class, or null.
    static std::shared_ptr<OnRewardListener> instance();

    void onReward();
    void onReward(double revenue);
    static void onIosResult();
    static void onIosResult(double revenue);

    ListenerDelegate<void()> result;
    ListenerDelegate<void(double)> resultReward;
    // Set by the constructor: this listener reports the revenue.
    bool hasRevenue = false;

    struct Key {};  // construction goes through Create
    OnRewardListener(Key, ResultRewardDelegate resultReward);

private:
    static std::shared_ptr<OnRewardListener> Current(const char* className);
    static inline ListenerInstance<OnRewardListener> instance_;
};

}  // namespace ZorvelSDK
