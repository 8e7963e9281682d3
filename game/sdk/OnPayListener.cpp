/*
 * Delivers the outcome of a purchase to the paid or the error delegate. The SDK reaches onPayed
 * and onError through separately registered handlers. iOS reports both outcomes through the static
 * onIosResult, which picks the method from the order code and uses whichever listener was created
 * last.
 */
#include "game/sdk/OnPayListener.h"

#include "engine/core/Log.h"

namespace ZorvelSDK {

OnPayListener::OnPayListener(Key, CallbackOnPayedDelegate callbackOnPayed,
                             CallbackOnErrorDelegate callbackOnError)
    : NativeProxy(kInterface) {
    this->callbackOnPayed.Add(std::move(callbackOnPayed));
    this->callbackOnError.Add(std::move(callbackOnError));
    // Both arguments are strings, so a swap of order code and product id would still compile; keep
    // this order in the handler, the method and the delegate.
    addMethod<void(std::string, std::string)>(
        "onPayed", [this](const std::string& orderCode, const std::string& productId) {
            onPayed(orderCode, productId);
        });
    addMethod<void(std::int32_t, std::string)>(
        "onError", [this](std::int32_t errorCode, const std::string& errorMsg) {
            onError(errorCode, errorMsg);
        });
}

std::shared_ptr<OnPayListener> OnPayListener::Create(CallbackOnPayedDelegate callbackOnPayed,
                                                     CallbackOnErrorDelegate callbackOnError) {
    auto listener = std::make_shared<OnPayListener>(Key{}, std::move(callbackOnPayed),
                                                    std::move(callbackOnError));
    // A second Create takes over the iOS callbacks, so a purchase still pending then is reported
    // to the new listener's delegates.
    instance_.Set(listener);
    return listener;
}

std::shared_ptr<OnPayListener> OnPayListener::instance() {
    return instance_.Get();
}

std::shared_ptr<OnPayListener> OnPayListener::Current(const char* className) {
    auto listener = instance_.Get();
    // A native callback before any listener exists has nowhere to go.
    if (!listener)
        engine::Log::warning(std::string(className) + ": no listener for the iOS callback");
    return listener;
}

void OnPayListener::onPayed(const std::string& orderCode, const std::string& productId) {
    callbackOnPayed(orderCode, productId);
    engine::Log::info("OnPayListener_onPayed ");
}

void OnPayListener::onError(std::int32_t errorCode, const std::string& errorMsg) {
    callbackOnError(errorCode, errorMsg);
    engine::Log::info("OnPayListener_onError ");
}

void OnPayListener::onIosResult(const std::string& orderCode, const std::string& productId) {
    engine::Log::info("onIosResult_onPayed : " + orderCode);
    auto listener = Current("OnPayListener");
    if (!listener)
        return;
    // The native plugin reports a failed purchase as order code "-2".
    if (orderCode == "-2") {
        // On failure the second argument serves as the message: ("-2", "cancelled") becomes
        // onError(-2, "cancelled"), while ("A17", "gems") goes to onPayed unchanged.
        listener->onError(-2, productId);
    } else {
        listener->onPayed(orderCode, productId);
    }
}

}  // namespace ZorvelSDK
