/*
 * Tells the game's delegate that the offer wall was closed, by way of the registered "onClosed"
 * handler.
 */
#include "game/sdk/OnOfferwallListener.h"

#include "engine/core/Log.h"

namespace ZorvelSDK {

OnOfferwallListener::OnOfferwallListener(Key, CallbackClosedDelegate callbackClosed)
    : NativeProxy(kInterface) {
    this->callbackClosed.Add(std::move(callbackClosed));
    addMethod<void()>("onClosed", [this]() { onClosed(); });
}

std::shared_ptr<OnOfferwallListener> OnOfferwallListener::Create(
    CallbackClosedDelegate callbackClosed) {
    auto listener = std::make_shared<OnOfferwallListener>(Key{}, std::move(callbackClosed));
    // No current instance is recorded here, so the caller has to keep the returned pointer for as
    // long as it needs the listener.
    return listener;
}

void OnOfferwallListener::onClosed() {
    callbackClosed();
    engine::Log::info("OnOfferwallListener_onCredited ");
}

}  // namespace ZorvelSDK
