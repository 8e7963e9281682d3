#pragma once

// Listener proxy of the native interface "com.zorvel.sdk.Zorvelink$OnInterstitialListener".
// An interstitial advert was dismissed.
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

class OnIntersListener : public engine::NativeProxy {
public:
    static constexpr const char* kInterface = "com.zorvel.sdk.Zorvelink$OnInterstitialListener";

    using ResultDelegate = engine::Delegate<void()>;
    // The signature of the iOS callback, for registration with a native plugin.
    using IosResultDelegate = void (*)();

    // Makes the listener and makes it the current `instance`.
    static std::shared_ptr<OnIntersListener> Create(ResultDelegate result);
    // The most recently created listener of this class, or null.
    static std::shared_ptr<OnIntersListener> instance();

    void onClosed();
    static void onIosResult();

    ListenerDelegate<void()> result;

    struct Key {};  // construction goes through Create
    OnIntersListener(Key, ResultDelegate result);

private:
    static std::shared_ptr<OnIntersListener> Current(const char* className);
    static inline ListenerInstance<OnIntersListener> instance_;
};

}  // namespace ZorvelSDK
