#pragma once

// The game's side of the native SDK: every operation is one static call of
// the native class "com.zorvel.sdk.Zorvelink" with a fixed method name and
// argument list (engine/bridge). Results come back as the call's value or
// through the listener proxies passed along. Holds no state and takes no
// locks; call it from the main thread.
//
// The bridge reports no errors of its own: an operation either reaches the
// SDK or returns the bridge's error for a failed native call. SDK-side
// failures arrive through the listeners' onError / onFail.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "game/sdk/CashOutData.h"
#include "game/sdk/CashoutCallbackListener.h"
#include "game/sdk/CashoutType.h"
#include "game/sdk/EventValue.h"
#include "game/sdk/GetGoldCashOutListener.h"
#include "game/sdk/OfferWallType.h"
#include "game/sdk/OnGetOfferwallListener.h"
#include "game/sdk/OnGetPurchasedListener.h"
#include "game/sdk/OnIntersListener.h"
#include "game/sdk/OnLoginListener.h"
#include "game/sdk/OnOfferwallListener.h"
#include "game/sdk/OnPayListener.h"
#include "game/sdk/OnRewardListener.h"
#include "game/sdk/Order.h"
#include "game/sdk/SDKCallbackListener.h"
#include "game/sdk/ZorvelConfig.h"
#include "game/sdk/ZorvelConfigIS.h"
#include "game/sdk/ZorvelConfigMAX.h"

namespace ZorvelSDK {

class ZorvelApp {
public:
    ZorvelApp() = delete;

    static constexpr const char* kClassName = "com.zorvel.sdk.Zorvelink";

    // Initialisation: the SDK now starts by itself; GetInitState gives the result.
    static engine::Status Init(const ZorvelConfig& config,
                               const std::shared_ptr<SDKCallbackListener>& listener);
    static engine::Status InitByMAX(const ZorvelConfigMAX& config,
                                    const std::shared_ptr<SDKCallbackListener>& listener);
    static engine::Status InitByIS(const ZorvelConfigIS& config,
                                   const std::shared_ptr<SDKCallbackListener>& listener);
    // The SDK later calls the listener's onResult once with the attribution.
    static engine::Status GetInitState(const std::shared_ptr<SDKCallbackListener>& listener);

    // Analytics. The level event sends the value's member name.
    static engine::Status LevelEvent(const std::string& name, EventValue value);
    static engine::Status CustomEvent(const std::string& name, const std::string& value);

    // Adverts. eventKey is a placement key built with SDKEventNames.
    static engine::Status ShowRewardVideoAd(const std::string& eventKey,
                                            const std::shared_ptr<OnRewardListener>& listener);
    static engine::Result<bool> RewardAdIsReady(const std::string& eventKey);
    static engine::Status ShowInterstitialAd(const std::string& eventKey,
                                             const std::shared_ptr<OnIntersListener>& listener);
    static engine::Status ShowInterstitialSafeAd(const std::string& eventKey,
                                                 const std::shared_ptr<OnIntersListener>& listener);
    static engine::Result<bool> InterstitialIsReady(const std::string& eventKey);
    static engine::Result<bool> InterstitialSafeIsReady(const std::string& eventKey);
    static engine::Status ShowOpenAd();
    static engine::Status LoadOpenAd();
    static engine::Status CreateBanner(std::int32_t width, std::int32_t height, bool isbottom,
                                       std::int32_t margin, std::int32_t left);
    static engine::Status ClearBanner();
    static engine::Status showMediationDebugger();
    static engine::Status ShowOfferwall(OfferWallType ty,
                                        const std::shared_ptr<OnOfferwallListener>& listener);
    static engine::Status GetOfferwall(OfferWallType ty,
                                       const std::shared_ptr<OnGetOfferwallListener>& listener);

    // Purchases.
    static engine::Status Pay(const Order& order, const std::shared_ptr<OnPayListener>& listener);
    static engine::Result<bool> CanPay();
    // The local time in ticks (100 ns since 0001-01-01), then a random 0-9998.
    static std::string GenerateOrderNo();
    // Sends nothing and never calls the listener.
    static void GetPurchased(const std::string& pid,
                             const std::shared_ptr<OnGetPurchasedListener>& listener);

    // Cash-out.
    static engine::Status Cashout(const CashOutData& data, std::int32_t gold, std::int32_t days,
                                  std::int32_t watch, double amount,
                                  const std::shared_ptr<CashoutCallbackListener>& listener);
    static engine::Status GetGoldCashOut(const std::shared_ptr<GetGoldCashOutListener>& listener);
    static engine::Status PostCashOut(const std::string& account, const std::string& name,
                                      const std::string& email, CashoutType cashouttype,
                                      double amount);

    // Store review, vibration.
    static engine::Status AppReview();
    static engine::Status Vibrator(const std::vector<std::int64_t>& longArray);

    // Accounts.
    static engine::Result<bool> CheckLogin();
    static engine::Status Logout();
    static engine::Status Login(bool canClose, const std::shared_ptr<OnLoginListener>& listener);
    static engine::Status GuestLogin(const std::shared_ptr<OnLoginListener>& listener);

    // The device's country code ("US"), the region of the platform's locale;
    // empty when the locale names none.
    static std::string GetLocale();
};

}  // namespace ZorvelSDK
