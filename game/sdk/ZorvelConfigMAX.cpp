/*
 * Holds the SDK keys and advert ids for ZorvelApp::InitByMAX and writes them as JSON. Unlike the
 * other two configuration records, building one logs no notice.
 */
#include "game/sdk/ZorvelConfigMAX.h"

#include <utility>

#include <nlohmann/json.hpp>

namespace ZorvelSDK {

// The arguments are mostly interchangeable strings, so a swapped pair compiles and ends up under
// the wrong JSON names.
ZorvelConfigMAX::ZorvelConfigMAX(std::string adjust_token_, std::string event_adv_token_,
                                 std::string event_active_token_, std::string appkey_,
                                 std::string rewordvideo_, std::string interstitial_,
                                 std::string tapjoy_sdkkey_, std::string ironsource_appkey_)
    : adjust_token(std::move(adjust_token_)),
      event_adv_token(std::move(event_adv_token_)),
      event_active_token(std::move(event_active_token_)),
      appkey(std::move(appkey_)),
      rewordvideo(std::move(rewordvideo_)),
      interstitial(std::move(interstitial_)),
      tapjoy_sdkkey(std::move(tapjoy_sdkkey_)),
      ironsource_appkey(std::move(ironsource_appkey_)) {}

// Writes all nine members, tapjoy_offerwall included, even when they are empty, so the set of
// names in the JSON is fixed.
std::string ZorvelConfigMAX::ToJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["adjust_token"] = adjust_token;
    json["event_adv_token"] = event_adv_token;
    json["event_active_token"] = event_active_token;
    json["appkey"] = appkey;
    json["rewordvideo"] = rewordvideo;
    json["interstitial"] = interstitial;
    json["tapjoy_sdkkey"] = tapjoy_sdkkey;
    json["tapjoy_offerwall"] = tapjoy_offerwall;
    json["ironsource_appkey"] = ironsource_appkey;
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace ZorvelSDK
