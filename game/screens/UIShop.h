#pragma once

// The shop: three bundles that also make the player VIP (remove ads, cool
// discount, best choice), one free hint for a rewarded advert and four
// plain hint packs (ItemBrainCoin). The VIP products are disabled once the
// player is VIP; hint packs and the free hint stay. Every data change
// refreshes the hint count and writes the player record.
//
// Children (G = "BG/Scroll View/Viewport/trsGrid"): "BG/Top/btnReturn",
// "BG/Top/txtTitle", "BG/Top/bgTips/txtTips", G, G/trsVip with
// bgCoolDiscount/{txtCoolDiscount, ImgLight/txtCoolTipsNum,
// ImgNoAds/txtCoolRemoveAds, btnCoolDiscount/txtCoolDiscountCost} and the
// same under bgBestChoice (txtBest…, btnBestDiscount), G/trsItemGrid with
// trsBrainCoinAd/{txtNum, btnAd}, trsNoads/{txtNoads, btnNoads/txtNoadsCost},
// trsRestore/btnRestore/txtRestore, and the hint packs from its third child
// on.

#include <optional>
#include <vector>

#include "engine/scene/Handle.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/Class_PricingTable.h"
#include "game/screens/ItemBrainCoin.h"
#include "game/shell/UIBase.h"

namespace glintora {

class UIShop : public UIBase {
    ENGINE_COMPONENT(UIShop)
public:
    static constexpr double kRemoveAds = 51000;
    static constexpr double kCoolDiscount = 51001;
    static constexpr double kBestChoice = 51002;
    static constexpr double kTitleText = 15;     // "SHOP"
    static constexpr double kRemoveAdsText = 1;  // "Remove ads"
    static constexpr double kRestoreText = 38;   // "restore"
    static constexpr double kNoAdvertText = 17;  // "No advertising"

    engine::Handle<engine::Button> btnReturn;
    engine::Handle<engine::Text> txtTitle;
    engine::Handle<engine::Text> txtTips;
    engine::Handle<engine::RectTransform> trsGrid;
    engine::Handle<engine::RectTransform> trsVip;
    engine::Handle<engine::Text> txtCoolDiscount;
    engine::Handle<engine::Text> txtCoolTipsNum;
    engine::Handle<engine::Text> txtCoolRemoveAds;
    engine::Handle<engine::Button> btnCoolDiscount;
    engine::Handle<engine::Text> txtCoolDiscountCost;
    engine::Handle<engine::Text> txtBestChoice;
    engine::Handle<engine::Text> txtBestTipsNum;
    engine::Handle<engine::Text> txtBestRemoveAds;
    engine::Handle<engine::Button> btnBestDiscount;
    engine::Handle<engine::Text> txtBestDiscountCost;
    engine::Handle<engine::RectTransform> trsItemGrid;
    engine::Handle<engine::RectTransform> trsBrainCoinAd;
    engine::Handle<engine::Text> txtNum;
    engine::Handle<engine::Button> btnAd;
    engine::Handle<engine::RectTransform> trsNoads;
    engine::Handle<engine::Text> txtNoads;
    engine::Handle<engine::Button> btnNoads;
    engine::Handle<engine::Text> txtNoadsCost;
    engine::Handle<engine::RectTransform> trsRestore;
    engine::Handle<engine::Button> btnRestore;
    engine::Handle<engine::Text> txtRestore;
    std::vector<engine::Handle<ItemBrainCoin>> itemBrainCoins;
    std::optional<Class_PricingTable> removeAds;
    std::optional<Class_PricingTable> coolDiscount;
    std::optional<Class_PricingTable> bestChoice;

    void OnCreateUI() override;
    void OnOpenUI() override;
    void OnPlayerDataChange();
    // One of the three VIP products.
    void BuyCommodity(const Class_PricingTable& commodity);

    void OnReturn();
    void OnCoolDiscount();
    void OnBestDiscount();
    void OnNoads();
    // One free hint for a rewarded advert.
    void OnAd();

protected:
    void onDestroy() override;

private:
    void OnLanguageChange();
};

}  // namespace glintora
