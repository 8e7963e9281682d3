#pragma once

// Listener proxy of the native interface "com.zorvel.sdk.Zorvelink$OnGetPurchasedListener".
// Whether a product was bought earlier.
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

class OnGetPurchasedListener : public engine::NativeProxy {
public:
    static constexpr const char* kInterface = "com.zorvel.sdk.Zorvelink$OnGetPurchasedListener";

    using ResultDelegate = engine::Delegate<void(bool)>;
    // The signature of the iOS callback, for registration with a native plugin.
    using IosResultDelegate = void (*)(bool);

    // Makes the listener and makes it the current `instance`.
    static std::shared_ptr<OnGetPurchasedListener> Create(ResultDelegate result);
    // The most recently created listener of this class, or null.
    static std::shared_ptr<OnGetPurchasedListener> instance();

    void onResult(bool isok);
    static void onIosResult(bool isok);

    ListenerDelegate<void(bool)> result;

    struct Key {};  // construction goes through Create
    OnGetPurchasedListener(Key, ResultDelegate result);

private:
    static std::shared_ptr<OnGetPurchasedListener> Current(const char* className);
    static inline ListenerInstance<OnGetPurchasedListener> instance_;
};

}  // namespace ZorvelSDK
