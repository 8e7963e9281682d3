#pragma once

// Listener proxy of the native interface "com.zorvel.sdk.Zorvelink$OnLoginCallback".
// An account login succeeded (code, uid) or failed (code, error).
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

class OnLoginListener : public engine::NativeProxy {
public:
    static constexpr const char* kInterface = "com.zorvel.sdk.Zorvelink$OnLoginCallback";

    using CallbackOnSucessDelegate = engine::Delegate<void(std::int32_t, const std::string&)>;
    using CallbackOnFailDelegate = engine::Delegate<void(std::int32_t, const std::string&)>;
    // The signature of the iOS callback, for registration with a native plugin.
    using IosResultDelegate = void (*)(std::int32_t, const char*);

    // Makes the listener and makes it the current `instance`.
    static std::shared_ptr<OnLoginListener> Create(CallbackOnSucessDelegate callbackOnSucess,
                                                   CallbackOnFailDelegate callbackOnFail);
    // The most recently created listener of this class, or null.
    static std::shared_ptr<OnLoginListener> instance();

    void onSuccess(std::int32_t code, const std::string& uid);
    void onFail(std::int32_t code, const std::string& error);
    static void onIosResult(std::int32_t code, const std::string& uid);

    ListenerDelegate<void(std::int32_t, const std::string&)> callbackOnSucess;
    ListenerDelegate<void(std::int32_t, const std::string&)> callbackOnFail;

    struct Key {};  // construction goes through Create
    OnLoginListener(Key, CallbackOnSucessDelegate callbackOnSucess,
                    CallbackOnFailDelegate callbackOnFail);

private:
    static std::shared_ptr<OnLoginListener> Current(const char* className);
    static inline ListenerInstance<OnLoginListener> instance_;
};

}  // namespace ZorvelSDK
