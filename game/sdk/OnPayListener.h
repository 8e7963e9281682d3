#pragma once

// Listener proxy of the native interface "com.zorvel.sdk.Zorvelink$OnPayListener".
// A purchase was confirmed (order code, product id) or failed (code, message).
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

class OnPayListener : public engine::NativeProxy {
public:
    static constexpr const char* kInterface = "com.zorvel.sdk.Zorvelink$OnPayListener";

    using CallbackOnPayedDelegate = engine::Delegate<void(const std::string&, const std::string&)>;
    using CallbackOnErrorDelegate = engine::Delegate<void(std::int32_t, const std::string&)>;
    // The signature of the iOS callback, for registration with a native plugin.
    using IosResultDelegate = void (*)(const char*, const char*);

    // Makes the listener and makes it the current `instance`.
    static std::shared_ptr<OnPayListener> Create(CallbackOnPayedDelegate callbackOnPayed,
                                                 CallbackOnErrorDelegate callbackOnError);
    // The most recently created listener of this class, or null.
    static std::shared_ptr<OnPayListener> instance();

    void onPayed(const std::string& orderCode, const std::string& productId);
    void onError(std::int32_t errorCode, const std::string& errorMsg);
    static void onIosResult(const std::string& orderCode, const std::string& productId);

    ListenerDelegate<void(const std::string&, const std::string&)> callbackOnPayed;
    ListenerDelegate<void(std::int32_t, const std::string&)> callbackOnError;

    struct Key {};  // construction goes through Create
    OnPayListener(Key, CallbackOnPayedDelegate callbackOnPayed,
                  CallbackOnErrorDelegate callbackOnError);

private:
    static std::shared_ptr<OnPayListener> Current(const char* className);
    static inline ListenerInstance<OnPayListener> instance_;
};

}  // namespace ZorvelSDK
