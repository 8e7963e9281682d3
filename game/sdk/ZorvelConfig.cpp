/*
 * Holds one set of SDK keys and writes it as JSON for ZorvelApp::Init. The constructor moves its
 * strings into the members and logs the notice.
 */
#include "game/sdk/ZorvelConfig.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "game/sdk/ZorvelConfigNotice.h"

namespace ZorvelSDK {

// Does not take tapjoy_offerwall, which has to be assigned afterwards if it is needed. ToJson
// writes that member either way.
ZorvelConfig::ZorvelConfig(std::string adjust_token_, std::string event_adv_token_,
                           std::string event_active_token_, std::string topon_appid_,
                           std::string topon_appkey_, std::string topon_rewordvideo_,
                           std::string topon_interstitial_, std::string tapjoy_sdkkey_,
                           std::string ironsource_appkey_)
    : adjust_token(std::move(adjust_token_)),
      event_adv_token(std::move(event_adv_token_)),
      event_active_token(std::move(event_active_token_)),
      topon_appid(std::move(topon_appid_)),
      topon_appkey(std::move(topon_appkey_)),
      topon_rewordvideo(std::move(topon_rewordvideo_)),
      topon_interstitial(std::move(topon_interstitial_)),
      tapjoy_sdkkey(std::move(tapjoy_sdkkey_)),
      ironsource_appkey(std::move(ironsource_appkey_)) {
    LogZorvelConfigNotice();
}

// The ordered JSON type keeps members in the order they are assigned here, where the plain one
// would sort them by name.
std::string ZorvelConfig::ToJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["adjust_token"] = adjust_token;
    json["event_adv_token"] = event_adv_token;
    json["event_active_token"] = event_active_token;
    json["topon_appid"] = topon_appid;
    json["topon_appkey"] = topon_appkey;
    json["topon_rewordvideo"] = topon_rewordvideo;
    json["topon_interstitial"] = topon_interstitial;
    json["tapjoy_sdkkey"] = tapjoy_sdkkey;
    json["tapjoy_offerwall"] = tapjoy_offerwall;
    json["ironsource_appkey"] = ironsource_appkey;
    // Gives one line with non-ASCII text left as it is. Invalid UTF-8 is swapped for the
    // replacement character instead of throwing.
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace ZorvelSDK
