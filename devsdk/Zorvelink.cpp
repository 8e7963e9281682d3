/*
 * Serves the game's SDK calls by method name: callStatic records each call, runs the matching
 * handler from the table the constructor fills, and records the outcome. Handlers that take a
 * listener check its interface first, then either queue an answer themselves or pass the question
 * to the presenter, whose callback queues it. Answers run one at a time on the worker thread,
 * which writes each to the analytics log before invoking the listener. A presenter may reply
 * during the call or much later, so callbacks that need the object hold it weakly, while worker
 * tasks use a bare this.
 */
#include "devsdk/Zorvelink.h"

#include <nlohmann/json.hpp>

#include "engine/bridge/NativeProxy.h"
#include "engine/core/Log.h"

namespace devsdk {

using engine::NativeArgs;
using engine::NativeLongArray;
using engine::NativeProxyRef;
using engine::NativeValue;
using engine::Status;

namespace {

// A proxy of the wrong interface (or none) fails the call, as the runtime
// refuses an argument of the wrong class.
Status expectListener(const NativeProxyRef& listener, const char* interfaceName) {
    if (!listener)
        return engine::nativeCallError(std::string("listener is null, expected ") + interfaceName);
    if (listener->interfaceName() != interfaceName) {
        return engine::nativeCallError("listener implements " + listener->interfaceName() +
                                       ", expected " + interfaceName);
    }
    return {};
}

}  // namespace

std::shared_ptr<Zorvelink> Zorvelink::create(Settings settings, Identity identity,
                                             const std::filesystem::path& dataDirectory,
                                             std::shared_ptr<Presenter> presenter) {
    return std::make_shared<Zorvelink>(Key{}, std::move(settings), std::move(identity),
                                       dataDirectory, std::move(presenter));
}

// settings_ is declared first, so readyAt_ and random_ can read it after the parameter has been
// moved from. weak_from_this() yields nothing until create() has its shared_ptr, so handlers ask
// for it when they are called, not while they are registered here.
Zorvelink::Zorvelink(Key, Settings settings, Identity identity,
                     const std::filesystem::path& dataDirectory,
                     std::shared_ptr<Presenter> presenter)
    : NativeTableClass(kClassName),
      settings_(std::move(settings)),
      identity_(std::move(identity)),
      analytics_(dataDirectory / AnalyticsLog::kFileName),
      presenter_(std::move(presenter)),
      readyAt_(Worker::Clock::now() + std::chrono::milliseconds(settings_.initDelayMs)),
      random_(settings_.seed) {
    registerMethods();
}

engine::Result<NativeValue> Zorvelink::callStatic(std::string_view method, const NativeArgs& args,
                                                  engine::NativeType returnType) {
    // Held for the whole call, so an answer that falls due meanwhile waits until the call is
    // recorded. The mutex is not recursive: code run inside the call, such as a presenter replying
    // at once, may queue answers but must not come back into callStatic on the same thread.
    std::lock_guard order(callOrder_);
    analytics_.call(method, args);
    auto result = NativeTableClass::callStatic(method, args, returnType);
    // A failed call is noted and still returned to the caller; a successful void call leaves only
    // its call record.
    if (!result.ok()) {
        analytics_.note("error", result.error().message);
    } else if (returnType != engine::NativeType::Void) {
        // What the game was told, e.g. whether an advert was ready.
        analytics_.callback("", std::string(method) + " returned", {result.value()});
    }
    return result;
}

// Queues one listener call for the worker. Callers have already checked the listener for null. The
// task may use this because worker_ is destroyed first and its destructor joins the thread. The
// empty lock scope waits out a running callStatic and is released before the listener runs, so the
// listener can call the SDK again.
void Zorvelink::answer(NativeProxyRef listener, std::string method, NativeArgs args,
                       Worker::Clock::time_point due) {
    worker_.postAt(due, [this, listener = std::move(listener), method = std::move(method),
                         args = std::move(args)] {
        { std::lock_guard order(callOrder_); }
        analytics_.callback(listener->interfaceName(), method, args);
        Status status = listener->invokeValues(method, args);
        if (!status.ok()) {
            analytics_.note("error", status.error().message);
        }
    });
}

// Gives the presenter first claim on the request. If it takes it, the answer goes out as soon as
// its choice arrives, with no wait for readyAt_. The listener is copied into the callback because
// it is still needed here when the presenter declines.
void Zorvelink::answerInitState(NativeProxyRef listener) {
    std::weak_ptr<Zorvelink> self = weak_from_this();
    if (presenter_->takeAttribution([self, listener](bool organic) {
            if (auto sdk = self.lock())
                sdk->sendAttribution(listener, organic, Worker::Clock::now());
        })) {
        return;
    }
    // With a delay of 300 ms, a call 100 ms after construction is answered at 300 ms, and one at
    // 500 ms is due at once.
    sendAttribution(std::move(listener), settings_.organic,
                    std::max(readyAt_, Worker::Clock::now()));
}

// onResult takes the advertising id, the organic flag, the network and the ad group. An organic
// install gives "Organic" and an empty group whatever the settings name; otherwise the configured
// pair is sent, by default devsdk-network and devsdk-adgroup.
void Zorvelink::sendAttribution(NativeProxyRef listener, bool organic,
                                Worker::Clock::time_point due) {
    answer(std::move(listener), "onResult",
           {NativeValue(identity_.advertisingId), NativeValue(organic),
            NativeValue(organic ? std::string("Organic") : settings_.network),
            NativeValue(organic ? std::string() : settings_.adgroup)},
           due);
}

// Logs in through the presenter if it takes the request, otherwise at once with the guest uid.
// loggedIn_ is set before onSuccess is queued, so a CheckLogin made from the listener already sees
// it. A refusal leaves the flag as it was, so an earlier login stays in force.
Status Zorvelink::login(NativeProxyRef listener) {
    if (auto s = expectListener(listener, kOnLoginCallback); !s.ok())
        return s;
    std::weak_ptr<Zorvelink> self = weak_from_this();
    if (presenter_->takeLogin([self, listener](std::optional<std::string> uid) {
            auto sdk = self.lock();
            if (!sdk)
                return;
            if (uid) {
                sdk->loggedIn_ = true;
                sdk->answer(listener, "onSuccess",
                            {NativeValue(std::int32_t{1}), NativeValue(std::move(*uid))});
            } else {
                sdk->answer(listener, "onFail",
                            {NativeValue(kLoginFailed), NativeValue("login failed")});
            }
        })) {
        return {};
    }
    loggedIn_ = true;
    answer(std::move(listener), "onSuccess",
           {NativeValue(std::int32_t{1}), NativeValue(identity_.guestUid)});
    return {};
}

// Ratios at or beyond the ends answer without drawing a number. Between them the draw lies in 0 to
// below 1: with ratio 0.25, a draw of 0.2 is ready and 0.25 is not. Both advert kinds share one
// generator, so for a given seed the results depend on the order of the queries.
bool Zorvelink::isReady(const Readiness& readiness) {
    if (readiness.ratio >= 1)
        return true;
    if (readiness.ratio <= 0)
        return false;
    std::lock_guard lock(randomMutex_);
    return std::uniform_real_distribution<double>(0, 1)(random_) < readiness.ratio;
}

// Only a wrong listener fails the call itself, there being nobody to answer. Later refusals go to
// onError and the call succeeds. The order is checked before canPay, so a malformed order reports
// kErrorBadOrder even when purchases are off.
Status Zorvelink::pay(const std::string& orderJson, NativeProxyRef listener) {
    if (auto s = expectListener(listener, kOnPayListener); !s.ok())
        return s;
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next test
    // catches along with a missing or non-string productId.
    auto order = nlohmann::json::parse(orderJson, nullptr, false);
    if (order.is_discarded() || !order.is_object() || !order.contains("productId") ||
        !order["productId"].is_string()) {
        answer(listener, "onError", {NativeValue(kErrorBadOrder), NativeValue("invalid order")});
        return {};
    }
    if (!settings_.canPay) {
        answer(listener, "onError",
               {NativeValue(kErrorUnavailable), NativeValue("purchases are not available")});
        return {};
    }
    PurchaseRequest request;
    request.productId = order["productId"].get<std::string>();
    if (auto code = order.find("devOrderCode"); code != order.end() && code->is_string()) {
        request.devOrderCode = code->get<std::string>();
    }
    auto price = settings_.prices.find(request.productId);
    // A product without a configured price can still be bought, shown as "?".
    request.price = price == settings_.prices.end() ? "?" : price->second;
    std::weak_ptr<Zorvelink> self = weak_from_this();
    presenter_->confirmPurchase(request, [self, listener, request](bool accepted) {
        auto sdk = self.lock();
        if (!sdk)
            return;
        if (accepted) {
            // The counter rises only on accepted purchases and starts anew with each object. The
            // third one gives "devsdk-3", or "devsdk-3-abc" when the order carried the code "abc".
            std::string orderCode = "devsdk-" + std::to_string(++sdk->orders_);
            if (!request.devOrderCode.empty())
                orderCode += "-" + request.devOrderCode;
            sdk->answer(listener, "onPayed",
                        {NativeValue(orderCode), NativeValue(request.productId)});
        } else {
            sdk->answer(listener, "onError",
                        {NativeValue(kErrorCancelled), NativeValue("cancelled by the player")});
        }
    });
    return {};
}

void Zorvelink::registerMethods() {
    auto& t = methodTable();
    using S = std::string;
    using P = NativeProxyRef;
    using I = std::int32_t;

    // Attribution. "init" is kept for the older integration: it answers like
    // GetInitState.
    t.add<Status(S, P)>("init", [this](const S&, P listener) -> Status {
        if (auto s = expectListener(listener, kZorvelinkListener); !s.ok())
            return s;
        answerInitState(std::move(listener));
        return {};
    });
    t.add<Status(P)>("GetInitState", [this](P listener) -> Status {
        if (auto s = expectListener(listener, kZorvelinkListener); !s.ok())
            return s;
        answerInitState(std::move(listener));
        return {};
    });

    // Analytics: recorded by callStatic, nothing more to do.
    t.add<void(S, S, S)>("Event", [](const S&, const S&, const S&) {});

    // Adverts.
    t.add<bool(S)>("RewardAdIsReady", [this](const S&) { return isReady(settings_.rewardReady); });
    t.add<bool(S)>("InterstitialIsReady",
                   [this](const S&) { return isReady(settings_.interstitialReady); });
    t.add<bool(S, bool)>("InterstitialIsReady",
                         [this](const S&, bool) { return isReady(settings_.interstitialReady); });
    t.add<Status(S, P)>("ShowRewardVideoAd", [this](const S& key, P listener) -> Status {
        if (auto s = expectListener(listener, kOnRewardRevListener); !s.ok())
            return s;
        std::weak_ptr<Zorvelink> self = weak_from_this();
        presenter_->showAdvert(
            {AdvertKind::Rewarded, key}, [self, listener](AdvertOutcome outcome) {
                auto sdk = self.lock();
                if (!sdk)
                    return;
                if (outcome == AdvertOutcome::Watched) {
                    sdk->answer(listener, "onReward", {NativeValue(sdk->settings_.rewardRevenue)});
                } else {
                    // The listener has no method for this: the game learns of it
                    // by not being paid.
                    sdk->analytics_.note("advert", "rewarded advert closed early: no reward");
                }
            });
        return {};
    });
    // Shared by both overloads. The outcome is ignored: onClosed is sent whether the advert was
    // watched or closed early.
    auto showInterstitial = [this](const S& key, P listener) -> Status {
        if (auto s = expectListener(listener, kOnInterstitialListener); !s.ok())
            return s;
        std::weak_ptr<Zorvelink> self = weak_from_this();
        presenter_->showAdvert({AdvertKind::Interstitial, key}, [self, listener](AdvertOutcome) {
            if (auto sdk = self.lock())
                sdk->answer(listener, "onClosed", {});
        });
        return {};
    };
    t.add<Status(S, P)>("ShowInterstitialAd", showInterstitial);
    t.add<Status(S, bool, P)>("ShowInterstitialAd",
                              [showInterstitial](const S& key, bool, P listener) {
                                  return showInterstitial(key, std::move(listener));
                              });
    t.add<void()>("ShowOpenAd", [this] {
        presenter_->showAdvert({AdvertKind::AppOpen, ""}, [](AdvertOutcome) {});
    });
    t.add<void()>("LoadOpenAd", [] {});
    t.add<void(I, I, bool, I, I)>("CreateBanner", [this](I w, I h, bool bottom, I margin, I left) {
        presenter_->showBanner({w, h, bottom, margin, left});
    });
    t.add<void()>("ClearBanner", [this] { presenter_->clearBanner(); });
    t.add<void()>("showMediationDebugger", [this] {
        analytics_.note("notice", "the desktop SDK has no mediation debugger");
    });

    // Offer walls and cash-out: not offered on desktop, answered as empty.
    t.add<Status(I, P)>("ShowOfferwall", [this](I, P listener) -> Status {
        if (auto s = expectListener(listener, kOnOfferwallListener); !s.ok())
            return s;
        answer(std::move(listener), "onClosed", {});
        return {};
    });
    t.add<Status(I, P)>("GetOfferwall", [this](I, P listener) -> Status {
        if (auto s = expectListener(listener, kOnGetOfferwallListener); !s.ok())
            return s;
        answer(std::move(listener), "onCredited", {NativeValue(std::int32_t{0})});
        return {};
    });
    t.add<Status(S, I, I, I, double, P)>(
        "CashOut", [this](const S&, I, I, I, double, P listener) -> Status {
            if (auto s = expectListener(listener, kZorvelCashoutListener); !s.ok())
                return s;
            answer(std::move(listener), "onResult", {NativeValue(false)});
            return {};
        });
    t.add<Status(P)>("GetGoldCashOut", [this](P listener) -> Status {
        if (auto s = expectListener(listener, kOnGetGoldCashOutListener); !s.ok())
            return s;
        answer(std::move(listener), "onResult", {NativeValue("[]")});
        return {};
    });
    t.add<void(S, S, S, I, double)>("PostCashOut", [](const S&, const S&, const S&, I, double) {});

    // Purchases.
    t.add<Status(S, P)>("Pay", [this](const S& order, P listener) { return pay(order, listener); });
    t.add<bool()>("CanPay", [this] { return settings_.canPay; });

    // Review and vibration.
    t.add<void()>("GGAppReview", [this] { presenter_->showReviewNotice(); });
    t.add<void(NativeLongArray)>(
        "Vibrator", [this](const NativeLongArray& pattern) { presenter_->vibrate(pattern); });

    // Login: one stable guest account per data directory, unless the
    // presenter takes the request.
    t.add<bool()>("CheckLogin", [this] { return loggedIn_.load(); });
    // Clears only the flag; the guest uid stays, so the next guest login returns the same account.
    t.add<void()>("Logout", [this] { loggedIn_ = false; });
    t.add<Status(bool, P)>("Login",
                           [this](bool, P listener) { return login(std::move(listener)); });
    t.add<Status(P)>("GuestLogin", [this](P listener) { return login(std::move(listener)); });
}

}  // namespace devsdk
