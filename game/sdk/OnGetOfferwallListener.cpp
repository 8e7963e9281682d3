#include "game/sdk/OnGetOfferwallListener.h"

#include "engine/core/Log.h"

namespace ZorvelSDK {

OnGetOfferwallListener::OnGetOfferwallListener(Key, CallbackCreditedDelegate callbackCredited)
    : NativeProxy(kInterface) {
    this->callbackCredited.Add(std::move(callbackCredited));
    addMethod<void(std::int32_t)>("onCredited",
                                  [this](std::int32_t credits) { onCredited(credits); });
}

std::shared_ptr<OnGetOfferwallListener> OnGetOfferwallListener::Create(
    CallbackCreditedDelegate callbackCredited) {
    auto listener = std::make_shared<OnGetOfferwallListener>(Key{}, std::move(callbackCredited));
    return listener;
}

void OnGetOfferwallListener::onCredited(std::int32_t credits) {
    callbackCredited(credits);
    engine::Log::info("OnGetOfferwallListener_onCredited ");
}

}  // namespace ZorvelSDK
