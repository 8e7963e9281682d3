/*
 * Passes the native "advert closed" call on to the game's delegate. The SDK enters through the
 * registered "onClosed" handler and iOS through the static onIosResult, which looks up the current
 * listener; both end in onClosed.
 */
#include "game/sdk/OnIntersListener.h"

#include "engine/core/Log.h"

namespace ZorvelSDK {

OnIntersListener::OnIntersListener(Key, ResultDelegate result) : NativeProxy(kInterface) {
    this->result.Add(std::move(result));
    // The handler holds a bare this, so it must not run after the listener is destroyed.
    addMethod<void()>("onClosed", [this]() { onClosed(); });
}

std::shared_ptr<OnIntersListener> OnIntersListener::Create(ResultDelegate result) {
    auto listener = std::make_shared<OnIntersListener>(Key{}, std::move(result));
    // From here on iOS callbacks reach this listener and no longer the one created before it.
    instance_.Set(listener);
    return listener;
}

std::shared_ptr<OnIntersListener> OnIntersListener::instance() {
    return instance_.Get();
}

std::shared_ptr<OnIntersListener> OnIntersListener::Current(const char* className) {
    auto listener = instance_.Get();
    // A native callback before any listener exists has nowhere to go.
    if (!listener)
        engine::Log::warning(std::string(className) + ": no listener for the iOS callback");
    return listener;
}

void OnIntersListener::onClosed() {
    result();
    engine::Log::info("OnIntersListener_onClosed ");
}

void OnIntersListener::onIosResult() {
    if (auto listener = Current("OnIntersListener"))
        listener->onClosed();
}

}  // namespace ZorvelSDK
