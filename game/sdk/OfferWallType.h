#pragma once

namespace ZorvelSDK {

// Crosses the bridge as its number.
enum class OfferWallType : int { Ironsource = 0, Tapjoy = 1 };

}  // namespace ZorvelSDK
