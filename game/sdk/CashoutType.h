#pragma once

namespace ZorvelSDK {

// Crosses the bridge as its number.
enum class CashoutType : int { Gold = 0, Paypal = 1, Amazon = 2 };

}  // namespace ZorvelSDK
