/*
 * Reports an advert reward to the game, with or without the revenue it earned. Both forms share
 * the name onReward and differ in their parameter list, each with its own delegate. The iOS
 * entries look up the current listener first and call it only if the matching delegate is set.
 */
#include "game/sdk/OnRewardListener.h"

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"

namespace ZorvelSDK {

OnRewardListener::OnRewardListener(Key, ResultRewardDelegate resultReward)
    : NativeProxy(kInterface) {
    // Only the revenue delegate is filled here; result stays empty until other code adds to it.
    this->resultReward.Add(std::move(resultReward));
    hasRevenue = true;
    addMethod<void()>("onReward", [this]() { onReward(); });
    addMethod<void(double)>("onReward", [this](double revenue) { onReward(revenue); });
}

std::shared_ptr<OnRewardListener> OnRewardListener::Create(ResultRewardDelegate resultReward) {
    auto listener = std::make_shared<OnRewardListener>(Key{}, std::move(resultReward));
    instance_.Set(listener);
    return listener;
}

std::shared_ptr<OnRewardListener> OnRewardListener::instance() {
    return instance_.Get();
}

std::shared_ptr<OnRewardListener> OnRewardListener::Current(const char* className) {
    auto listener = instance_.Get();
    // A native callback before any listener exists has nowhere to go.
    if (!listener)
        engine::Log::warning(std::string(className) + ": no listener for the iOS callback");
    return listener;
}

void OnRewardListener::onReward() {
    result();
    engine::Log::info("OnRewardListener_onReward ");
}

void OnRewardListener::onReward(double revenue) {
    resultReward(revenue);
    engine::Log::info("OnRewardListener_onReward: " + engine::toDotNetString(revenue));
}

void OnRewardListener::onIosResult() {
    auto listener = Current("OnRewardListener");
    // With no delegate in result the call ends here, without the log line that onReward would
    // write.
    if (listener && listener->result.IsSet())
        listener->onReward();
}

void OnRewardListener::onIosResult(double revenue) {
    auto listener = Current("OnRewardListener");
    // Checks resultReward and not result, since this overload hands over the revenue.
    if (listener && listener->resultReward.IsSet())
        listener->onReward(revenue);
}

}  // namespace ZorvelSDK
