/*
 * Fills one shop entry from a pricing row and starts the purchase of that row when its button is
 * pressed. Both awake and SetData go through Parts, so either may come first.
 */
#include "game/screens/ItemBrainCoin.h"

#include "engine/core/NumberText.h"
#include "engine/scene/GameObject.h"
#include "game/screens/StorePurchase.h"
#include "game/shell/ChildFinder.h"

namespace glintora {

void ItemBrainCoin::awake() {
    Parts();
}

bool ItemBrainCoin::Parts() {
    if (found_)
        return true;
    if (!ChildFinder(gameObject(), "ItemBrainCoin " + gameObject().name())
             .Required("txtNum", txtNum)
             .Required("btnBuy", btnBuy)
             .Required("btnBuy/txtCost", txtCost)
             .Ok())
        return false;
    // Set only after all three lookups succeed: a failed search is tried again, and the click
    // listener is added once.
    found_ = true;
    btnBuy->onClick.add(this, &ItemBrainCoin::OnBuy);
    return true;
}

void ItemBrainCoin::SetData(const Class_PricingTable& row) {
    Parts();
    classPricingTable = row;
    if (txtNum)
        txtNum->text = "X" + engine::toDotNetString(row.Rewards);
    if (txtCost)
        txtCost->text = "$" + engine::toDotNetString(row.Price);
}

void ItemBrainCoin::OnBuy() {
    // Before SetData there is no row, and a press does nothing.
    if (classPricingTable)
        StorePurchase::Buy(*classPricingTable, StorePurchase::Kind::HintPack);
}

}  // namespace glintora
