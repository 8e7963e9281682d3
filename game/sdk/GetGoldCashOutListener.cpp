#include "game/sdk/GetGoldCashOutListener.h"

#include "engine/core/Log.h"
#include "game/sdk/Response.h"

namespace ZorvelSDK {

GetGoldCashOutListener::GetGoldCashOutListener(Key, RdDelegate rd) : NativeProxy(kInterface) {
    this->rd.Add(std::move(rd));
    addMethod<engine::Status(std::string)>(
        "onResult", [this](const std::string& result) { return onResult(result); });
}

std::shared_ptr<GetGoldCashOutListener> GetGoldCashOutListener::Create(RdDelegate rd) {
    auto listener = std::make_shared<GetGoldCashOutListener>(Key{}, std::move(rd));
    instance_.Set(listener);
    return listener;
}

std::shared_ptr<GetGoldCashOutListener> GetGoldCashOutListener::instance() {
    return instance_.Get();
}

engine::Status GetGoldCashOutListener::onResult(const std::string& result) {
    auto response = Response<CashOutData>::FromJson("{ \"list\": " + result + "}");
    if (!response.ok()) {
        engine::Log::warning("GetGoldCashOutListener_onResult: " + response.error().message);
        return response.error();
    }
    rd(response.value().list);
    return {};
}

void GetGoldCashOutListener::onIosResult(const std::string& result) {
    auto listener = instance_.Get();
    if (!listener) {
        engine::Log::warning("GetGoldCashOutListener: no listener for the iOS callback");
        return;
    }
    (void)listener->onResult(result);  // a bad list is logged by onResult
}

}  // namespace ZorvelSDK
