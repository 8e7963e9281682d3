/*
 * Holds the SDK keys and advert ids for ZorvelApp::InitByIS and writes them as JSON. One
 * constructor takes its values from ZorvelSettings, the other from its arguments, and both log the
 * notice.
 */
#include "game/sdk/ZorvelConfigIS.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "game/sdk/ZorvelConfigNotice.h"
#include "game/sdk/ZorvelSettings.h"

namespace ZorvelSDK {

// Copies the settings as they are at this moment, so later changes to ZorvelSettings do not reach
// an existing record. tapjoy_offerwall is not filled from the settings.
ZorvelConfigIS::ZorvelConfigIS()
    : adjust_token(ZorvelSettings::AndAdjustToken()),
      event_adv_token(ZorvelSettings::AndEventAdvToken()),
      event_active_token(ZorvelSettings::AndEventActiveToken()),
      appkey(ZorvelSettings::AndAppkey()),
      tapjoy_sdkkey(ZorvelSettings::AndTapjoykey()),
      admob_openadid(ZorvelSettings::AndAdmobOpenAdId()),
      isAutoOpenAd(ZorvelSettings::AndAdmobIsAutoOpenAd()),
      rewordvideo(ZorvelSettings::AndRewordVideo()),
      interstitial(ZorvelSettings::AndIntersVideo()),
      banner(ZorvelSettings::AndBanner()) {
    LogZorvelConfigNotice();
}

// Leaves the advert ids and tapjoy_offerwall empty and isAutoOpenAd false; ToJson still writes all
// of them.
ZorvelConfigIS::ZorvelConfigIS(std::string adjust_token_, std::string event_adv_token_,
                               std::string event_active_token_, std::string appkey_,
                               std::string tapjoy_sdkkey_)
    : adjust_token(std::move(adjust_token_)),
      event_adv_token(std::move(event_adv_token_)),
      event_active_token(std::move(event_active_token_)),
      appkey(std::move(appkey_)),
      tapjoy_sdkkey(std::move(tapjoy_sdkkey_)) {
    LogZorvelConfigNotice();
}

// Members appear in the order of assignment, so a new one belongs at its place in the declaration
// order.
std::string ZorvelConfigIS::ToJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["adjust_token"] = adjust_token;
    json["event_adv_token"] = event_adv_token;
    json["event_active_token"] = event_active_token;
    json["appkey"] = appkey;
    json["tapjoy_sdkkey"] = tapjoy_sdkkey;
    json["tapjoy_offerwall"] = tapjoy_offerwall;
    json["admob_openadid"] = admob_openadid;
    json["isAutoOpenAd"] = isAutoOpenAd;
    json["rewordvideo"] = rewordvideo;
    json["interstitial"] = interstitial;
    json["banner"] = banner;
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace ZorvelSDK
