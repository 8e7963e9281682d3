#pragma once

// Listener proxy of the native interface "com.zorvel.sdk.Zorvelink$OnOfferwallListener".
// The offer wall was closed.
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

class OnOfferwallListener : public engine::NativeProxy {
public:
    static constexpr const char* kInterface = "com.zorvel.sdk.Zorvelink$OnOfferwallListener";

    using CallbackClosedDelegate = engine::Delegate<void()>;

    // Makes the listener.
    static std::shared_ptr<OnOfferwallListener> Create(CallbackClosedDelegate callbackClosed);

    void onClosed();

    ListenerDelegate<void()> callbackClosed;

    struct Key {};  // construction goes through Create
    OnOfferwallListener(Key, CallbackClosedDelegate callbackClosed);
};

}  // namespace ZorvelSDK
