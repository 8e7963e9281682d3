#pragma once

// One purchase of a product row through the SDK's store, shared by the
// shop, its hint packs and the VIP offer. The SDK answers on its own
// thread; the answer only queues the crediting for the main thread.
//
// An order is credited at most once, and only for a success report whose
// product id is the order's: a report repeated for the same order, an error
// or a cancellation credits nothing. Crediting does not depend on the window
// that started the purchase (it may be closed by then), and the player
// record is written at once, so a paid purchase is never lost.

#include "game/core/Class_PricingTable.h"

namespace glintora {

class StorePurchase {
public:
    enum class Kind {
        HintPack,  // hints only; checks CanPay first
        ShopVip,   // hints and VIP, from the shop's list (no CanPay check)
        VipOffer,  // hints and VIP, from the VIP window; checks CanPay first
    };

    StorePurchase() = delete;

    static constexpr double kSuccessText = 16;  // "Successful purchase"
    static constexpr double kVipText = 333;     // "You are now a VIP…"

    // Starts the purchase of `row`; false when none was started (CanPay
    // said no, or the SDK could not be asked).
    static bool Buy(const Class_PricingTable& row, Kind kind);
    // What a confirmed order of `row` gives, on the main thread.
    static void Credit(const Class_PricingTable& row, Kind kind);
};

}  // namespace glintora
