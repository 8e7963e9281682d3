#pragma once

// The small offer window for "Remove ads" alone: its price and a buy
// button. Closing destroys the window. A purchase makes the player VIP (no
// banner, no interstitials) and is credited even if the window has gone.
//
// Children: "BG/bgTitle/txtTitle", "BG/btnClose", "BG/txtBecomeVip",
// "BG/btnBuy", "BG/btnBuy/txtPrice".

#include <optional>

#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/Class_PricingTable.h"
#include "game/shell/UIBase.h"

namespace glintora {

class UIVip : public UIBase {
    ENGINE_COMPONENT(UIVip)
public:
    static constexpr double kProduct = 51000;
    static constexpr double kTitleText = 1;        // "Remove ads"
    static constexpr double kBecomeVipText = 266;  // the offer

    engine::Handle<engine::Text> txtTitle;
    engine::Handle<engine::Button> btnClose;
    engine::Handle<engine::Text> txtBecomeVip;
    engine::Handle<engine::Button> btnBuy;
    engine::Handle<engine::Text> txtPrice;
    std::optional<Class_PricingTable> classPricingTable;

    void OnCreateUI() override;
    void OnOpenUI() override;
    void OnClose();
    void OnBuy();

protected:
    void onDestroy() override;

private:
    void OnLanguageChange();
};

}  // namespace glintora
