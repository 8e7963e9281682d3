#pragma once

// One hint pack of the shop: its count ("X10"), its price ("$1.99") and a
// buy button. A pack gives hints only, never VIP.
//
// Children: "txtNum", "btnBuy", "btnBuy/txtCost".

#include <optional>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/Class_PricingTable.h"

namespace glintora {

class ItemBrainCoin : public engine::Component {
    ENGINE_COMPONENT(ItemBrainCoin)
public:
    engine::Handle<engine::Text> txtNum;
    engine::Handle<engine::Button> btnBuy;
    engine::Handle<engine::Text> txtCost;
    std::optional<Class_PricingTable> classPricingTable;

    void SetData(const Class_PricingTable& row);
    void OnBuy();

protected:
    void awake() override;

private:
    // Finds the children once; the shop may fill a pack before its awake.
    bool Parts();
    bool found_ = false;
};

}  // namespace glintora
