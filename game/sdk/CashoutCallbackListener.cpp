#include "game/sdk/CashoutCallbackListener.h"

#include "engine/core/Log.h"

namespace ZorvelSDK {

CashoutCallbackListener::CashoutCallbackListener(Key, ResultDelegate result)
    : NativeProxy(kInterface) {
    this->result.Add(std::move(result));
    addMethod<void(bool)>("onResult", [this](bool isok) { onResult(isok); });
}

std::shared_ptr<CashoutCallbackListener> CashoutCallbackListener::Create(ResultDelegate result) {
    auto listener = std::make_shared<CashoutCallbackListener>(Key{}, std::move(result));
    instance_.Set(listener);
    return listener;
}

std::shared_ptr<CashoutCallbackListener> CashoutCallbackListener::instance() {
    return instance_.Get();
}

std::shared_ptr<CashoutCallbackListener> CashoutCallbackListener::Current(const char* className) {
    auto listener = instance_.Get();
    // A native callback before any listener exists has nowhere to go.
    if (!listener)
        engine::Log::warning(std::string(className) + ": no listener for the iOS callback");
    return listener;
}

void CashoutCallbackListener::onResult(bool isok) {
    result(isok);
    engine::Log::info("CashoutCallbackListener_onResult: isok=" +
                      std::string((isok ? "True" : "False")));
}

void CashoutCallbackListener::onIosResult(bool isok) {
    if (auto listener = Current("CashoutCallbackListener"))
        listener->onResult(isok);
}

}  // namespace ZorvelSDK
