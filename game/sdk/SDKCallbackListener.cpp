/*
 * Hands the attribution answer to the game's delegate. The SDK arrives through the registered
 * "onResult" handler and iOS through the static onIosResult, which needs a listener made by Create
 * beforehand. Both paths pass the same four values to onResult unchanged.
 */
#include "game/sdk/SDKCallbackListener.h"

#include "engine/core/Log.h"

namespace ZorvelSDK {

SDKCallbackListener::SDKCallbackListener(Key, ResultDelegate result) : NativeProxy(kInterface) {
    this->result.Add(std::move(result));
    // Three of the four arguments are strings, so the compiler won't notice a swap of network and
    // adgroup; the order must match in the handler, onResult and the delegate.
    addMethod<void(std::string, bool, std::string, std::string)>(
        "onResult",
        [this](const std::string& adid, bool is_organic, const std::string& network,
               const std::string& adgroup) { onResult(adid, is_organic, network, adgroup); });
}

std::shared_ptr<SDKCallbackListener> SDKCallbackListener::Create(ResultDelegate result) {
    auto listener = std::make_shared<SDKCallbackListener>(Key{}, std::move(result));
    instance_.Set(listener);
    return listener;
}

std::shared_ptr<SDKCallbackListener> SDKCallbackListener::instance() {
    return instance_.Get();
}

std::shared_ptr<SDKCallbackListener> SDKCallbackListener::Current(const char* className) {
    auto listener = instance_.Get();
    // A native callback before any listener exists has nowhere to go.
    if (!listener)
        engine::Log::warning(std::string(className) + ": no listener for the iOS callback");
    return listener;
}

void SDKCallbackListener::onResult(const std::string& adid, bool is_organic,
                                   const std::string& network, const std::string& adgroup) {
    // The delegate runs before the log line, so that line shows that the delegate has returned.
    result(adid, is_organic, network, adgroup);
    engine::Log::info("SDKCallbackListener_onResult: is_organic=" +
                      std::string((is_organic ? "True" : "False")));
}

void SDKCallbackListener::onIosResult(const std::string& adid, bool is_organic,
                                      const std::string& network, const std::string& adgroup) {
    // Without a listener the answer is dropped after the warning; it is not kept for a listener
    // created later.
    if (auto listener = Current("SDKCallbackListener"))
        listener->onResult(adid, is_organic, network, adgroup);
}

}  // namespace ZorvelSDK
