/*
 * Delivers the outcome of an account login to one of two delegates, success or failure. The SDK
 * calls the registered handlers directly, already split by outcome. iOS has a single static entry,
 * onIosResult, which finds the current listener and makes that split itself from the code.
 */
#include "game/sdk/OnLoginListener.h"

#include "engine/core/Log.h"

namespace ZorvelSDK {

OnLoginListener::OnLoginListener(Key, CallbackOnSucessDelegate callbackOnSucess,
                                 CallbackOnFailDelegate callbackOnFail)
    : NativeProxy(kInterface) {
    // The parameters have the same names as the fields, so this-> is needed to reach the fields.
    this->callbackOnSucess.Add(std::move(callbackOnSucess));
    this->callbackOnFail.Add(std::move(callbackOnFail));
    addMethod<void(std::int32_t, std::string)>(
        "onSuccess", [this](std::int32_t code, const std::string& uid) { onSuccess(code, uid); });
    addMethod<void(std::int32_t, std::string)>(
        "onFail", [this](std::int32_t code, const std::string& error) { onFail(code, error); });
}

std::shared_ptr<OnLoginListener> OnLoginListener::Create(CallbackOnSucessDelegate callbackOnSucess,
                                                         CallbackOnFailDelegate callbackOnFail) {
    auto listener = std::make_shared<OnLoginListener>(Key{}, std::move(callbackOnSucess),
                                                      std::move(callbackOnFail));
    instance_.Set(listener);
    return listener;
}

std::shared_ptr<OnLoginListener> OnLoginListener::instance() {
    return instance_.Get();
}

std::shared_ptr<OnLoginListener> OnLoginListener::Current(const char* className) {
    auto listener = instance_.Get();
    // A native callback before any listener exists has nowhere to go.
    if (!listener)
        engine::Log::warning(std::string(className) + ": no listener for the iOS callback");
    return listener;
}

void OnLoginListener::onSuccess(std::int32_t code, const std::string& uid) {
    callbackOnSucess(code, uid);
    engine::Log::info("OnLoginListener_onSuccess ");
}

void OnLoginListener::onFail(std::int32_t code, const std::string& error) {
    callbackOnFail(code, error);
    engine::Log::info("OnLoginListener_onFail ");
}

void OnLoginListener::onIosResult(std::int32_t code, const std::string& uid) {
    // Logged before the lookup, so the call leaves a trace even when there is no listener to take
    // it.
    engine::Log::info("onIosResult : " + std::to_string(code) + " " + uid);
    auto listener = Current("OnLoginListener");
    if (!listener)
        return;
    // Code 1 alone means success; with any other code the second argument is passed on as the
    // error text. So (1, "u42") becomes onSuccess(1, "u42"), while (0, "timeout") becomes
    // onFail(0, "timeout").
    if (code == 1) {
        listener->onSuccess(1, uid);
    } else {
        listener->onFail(code, uid);
    }
}

}  // namespace ZorvelSDK
