#pragma once

// An SDK configuration record, handed to ZorvelApp as JSON with the members
// in declaration order. The SDK now initialises itself at start, so the game
// builds none of these; they remain its configuration surface.

#include <string>

namespace ZorvelSDK {

class ZorvelConfigMAX {
public:
    std::string adjust_token;
    std::string event_adv_token;
    std::string event_active_token;
    std::string appkey;
    std::string rewordvideo;
    std::string interstitial;
    std::string tapjoy_sdkkey;
    std::string tapjoy_offerwall;
    std::string ironsource_appkey;

    // the eight strings in field order, without tapjoy_offerwall.
    ZorvelConfigMAX(std::string adjust_token, std::string event_adv_token,
                    std::string event_active_token, std::string appkey, std::string rewordvideo,
                    std::string interstitial, std::string tapjoy_sdkkey,
                    std::string ironsource_appkey);

    std::string ToJson() const;
};

}  // namespace ZorvelSDK
