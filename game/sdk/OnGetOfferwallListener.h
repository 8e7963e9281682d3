#pragma once

// Listener proxy of the native interface "com.zorvel.sdk.Zorvelink$OnGetOfferwallListener".
// Credits earned on the offer wall.
// The SDK calls it on its own thread: each method calls its delegate when one
// is set, then writes its log line. Delegates should only record what they
// received and hand the rest to the main thread (EventManager::Dispatch).

#include <cstdint>
#include <memory>
#include <string>

#include "engine/bridge/NativeProxy.h"
#include "engine/core/Delegate.h"
#include "game/sdk/ListenerDelegate.h"

namespace ZorvelSDK {

class OnGetOfferwallListener : public engine::NativeProxy {
public:
    static constexpr const char* kInterface = "com.zorvel.sdk.Zorvelink$OnGetOfferwallListener";

    using CallbackCreditedDelegate = engine::Delegate<void(std::int32_t)>;

    // Makes the listener.
    static std::shared_ptr<OnGetOfferwallListener> Create(
        CallbackCreditedDelegate callbackCredited);

    void onCredited(std::int32_t credits);

    ListenerDelegate<void(std::int32_t)> callbackCredited;

    struct Key {};  // construction goes through Create
    OnGetOfferwallListener(Key, CallbackCreditedDelegate callbackCredited);
};

}  // namespace ZorvelSDK
