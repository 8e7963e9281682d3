#pragma once

// Listener proxy of the native interface "com.zorvel.sdk.Zorvelink$ZorvelinkListener".
// The attribution answer: advertising id, organic or not, network and ad group.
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

class SDKCallbackListener : public engine::NativeProxy {
public:
    static constexpr const char* kInterface = "com.zorvel.sdk.Zorvelink$ZorvelinkListener";

    using ResultDelegate =
        engine::Delegate<void(const std::string&, bool, const std::string&, const std::string&)>;
    // The signature of the iOS callback, for registration with a native plugin.
    using IosResultDelegate = void (*)(const char*, bool, const char*, const char*);

    // Makes the listener and makes it the current `instance`.
    static std::shared_ptr<SDKCallbackListener> Create(ResultDelegate result);
    // The most recently created listener of this class, or null.
    static std::shared_ptr<SDKCallbackListener> instance();

    void onResult(const std::string& adid, bool is_organic, const std::string& network,
                  const std::string& adgroup);
    static void onIosResult(const std::string& adid, bool is_organic, const std::string& network,
                            const std::string& adgroup);

    ListenerDelegate<void(const std::string&, bool, const std::string&, const std::string&)> result;

    struct Key {};  // construction goes through Create
    SDKCallbackListener(Key, ResultDelegate result);

private:
    static std::shared_ptr<SDKCallbackListener> Current(const char* className);
    static inline ListenerInstance<SDKCallbackListener> instance_;
};

}  // namespace ZorvelSDK
