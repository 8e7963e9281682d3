#pragma once

// The SDK configuration record of the IS mediation, handed to ZorvelApp as
// JSON with the members in declaration order.

#include <string>

namespace ZorvelSDK {

class ZorvelConfigIS {
public:
    std::string adjust_token;
    std::string event_adv_token;
    std::string event_active_token;
    std::string appkey;
    std::string tapjoy_sdkkey;
    std::string tapjoy_offerwall;
    std::string admob_openadid;
    bool isAutoOpenAd = false;
    std::string rewordvideo;
    std::string interstitial;
    std::string banner;

    // Filled from the Android settings of ZorvelSettings.
    ZorvelConfigIS();
    ZorvelConfigIS(std::string adjust_token, std::string event_adv_token,
                   std::string event_active_token, std::string appkey, std::string tapjoy_sdkkey);

    std::string ToJson() const;
};

}  // namespace ZorvelSDK
