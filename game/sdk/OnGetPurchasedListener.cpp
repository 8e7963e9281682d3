#include "game/sdk/OnGetPurchasedListener.h"

#include "engine/core/Log.h"

namespace ZorvelSDK {

OnGetPurchasedListener::OnGetPurchasedListener(Key, ResultDelegate result)
    : NativeProxy(kInterface) {
    this->result.Add(std::move(result));
    addMethod<void(bool)>("onResult", [this](bool isok) { onResult(isok); });
}

std::shared_ptr<OnGetPurchasedListener> OnGetPurchasedListener::Create(ResultDelegate result) {
    auto listener = std::make_shared<OnGetPurchasedListener>(Key{}, std::move(result));
    instance_.Set(listener);
    return listener;
}

std::shared_ptr<OnGetPurchasedListener> OnGetPurchasedListener::instance() {
    return instance_.Get();
}

std::shared_ptr<OnGetPurchasedListener> OnGetPurchasedListener::Current(const char* className) {
    auto listener = instance_.Get();
    // A native callback before any listener exists has nowhere to go.
    if (!listener)
        engine::Log::warning(std::string(className) + ": no listener for the iOS callback");
    return listener;
}

void OnGetPurchasedListener::onResult(bool isok) {
    result(isok);
    engine::Log::info("GetPurchasedListener_onResult: isok=" +
                      std::string((isok ? "True" : "False")));
}

void OnGetPurchasedListener::onIosResult(bool isok) {
    if (auto listener = Current("OnGetPurchasedListener"))
        listener->onResult(isok);
}

}  // namespace ZorvelSDK
