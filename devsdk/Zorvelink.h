#pragma once

// The desktop stand-in for the maker's native SDK class
// "com.zorvel.sdk.Zorvelink": every static method the game calls, with the
// same names and parameter types, answering through the game's listener
// proxies on the SDK's own worker thread.
//
// Attribution: GetInitState (and init) answer once the SDK has "started",
// initDelayMs after construction, with the install's advertising id (or
// when the presenter's chosen answer comes, if it takes the request).
// Adverts, purchases, banner, review and vibration go through a Presenter
// (drawn overlays, instant answers, or answers on command). Login answers
// with a stable guest uid. Every call and every answer is written to
// analytics.jsonl and the log.

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <random>
#include <string>

#include "devsdk/AnalyticsLog.h"
#include "devsdk/Identity.h"
#include "devsdk/Presenter.h"
#include "devsdk/Settings.h"
#include "devsdk/Worker.h"
#include "engine/bridge/NativeTableClass.h"

namespace devsdk {

class Zorvelink : public engine::NativeTableClass, public std::enable_shared_from_this<Zorvelink> {
public:
    static constexpr const char* kClassName = "com.zorvel.sdk.Zorvelink";
    // The listener interfaces, as the proxies name them.
    static constexpr const char* kZorvelinkListener = "com.zorvel.sdk.Zorvelink$ZorvelinkListener";
    static constexpr const char* kOnRewardRevListener =
        "com.zorvel.sdk.Zorvelink$OnRewardRevListener";
    static constexpr const char* kOnInterstitialListener =
        "com.zorvel.sdk.Zorvelink$OnInterstitialListener";
    static constexpr const char* kOnPayListener = "com.zorvel.sdk.Zorvelink$OnPayListener";
    static constexpr const char* kOnLoginCallback = "com.zorvel.sdk.Zorvelink$OnLoginCallback";
    static constexpr const char* kOnGetPurchasedListener =
        "com.zorvel.sdk.Zorvelink$OnGetPurchasedListener";
    static constexpr const char* kZorvelCashoutListener =
        "com.zorvel.sdk.Zorvelink$ZorvelCashoutListener";
    static constexpr const char* kOnGetGoldCashOutListener =
        "com.zorvel.sdk.Zorvelink$OnGetGoldCashOutListener";
    static constexpr const char* kOnOfferwallListener =
        "com.zorvel.sdk.Zorvelink$OnOfferwallListener";
    static constexpr const char* kOnGetOfferwallListener =
        "com.zorvel.sdk.Zorvelink$OnGetOfferwallListener";

    // Purchase error codes reported through onError.
    static constexpr std::int32_t kErrorCancelled = -2;
    static constexpr std::int32_t kErrorBadOrder = -1;
    static constexpr std::int32_t kErrorUnavailable = -3;
    // The code onFail reports when a login is refused.
    static constexpr std::int32_t kLoginFailed = -1;

    // `dataDirectory` holds analytics.jsonl; `identity` is usually
    // Identity::loadOrCreate of the same directory. Use create(): the
    // presenter's answers hold the SDK weakly.
    static std::shared_ptr<Zorvelink> create(Settings settings, Identity identity,
                                             const std::filesystem::path& dataDirectory,
                                             std::shared_ptr<Presenter> presenter);

    engine::Result<engine::NativeValue> callStatic(std::string_view method,
                                                   const engine::NativeArgs& args,
                                                   engine::NativeType returnType) override;

    // Waits until the worker has nothing queued or running (tests, shutdown).
    bool waitIdle(std::chrono::milliseconds timeout) { return worker_.waitIdle(timeout); }
    bool onWorkerThread() const { return worker_.onWorkerThread(); }

    const Settings& settings() const { return settings_; }
    const Identity& identity() const { return identity_; }
    const AnalyticsLog& analytics() const { return analytics_; }

    struct Key {};  // restricts construction to create()
    Zorvelink(Key, Settings settings, Identity identity, const std::filesystem::path& dataDirectory,
              std::shared_ptr<Presenter> presenter);

private:
    void registerMethods();
    void answer(engine::NativeProxyRef listener, std::string method, engine::NativeArgs args,
                Worker::Clock::time_point due = Worker::Clock::now());
    void answerInitState(engine::NativeProxyRef listener);
    void sendAttribution(engine::NativeProxyRef listener, bool organic,
                         Worker::Clock::time_point due);
    engine::Status login(engine::NativeProxyRef listener);
    bool isReady(const Readiness& readiness);
    engine::Status pay(const std::string& orderJson, engine::NativeProxyRef listener);

    Settings settings_;
    Identity identity_;
    AnalyticsLog analytics_;
    std::shared_ptr<Presenter> presenter_;
    Worker::Clock::time_point readyAt_;
    std::atomic<bool> loggedIn_{false};
    std::atomic<std::uint64_t> orders_{0};
    std::mutex randomMutex_;
    std::mt19937_64 random_;
    // Held while a call is recorded and run, and briefly by every answer
    // before it runs, so that analytics.jsonl shows a call before the
    // answers it caused.
    std::mutex callOrder_;
    Worker worker_;  // last: stopped first, before anything its tasks use
};

}  // namespace devsdk
