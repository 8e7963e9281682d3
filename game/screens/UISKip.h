#pragma once

// The skip dialog: skips the current level for two hints, or, for a player
// with fewer than two, grants one hint for a rewarded advert. On a
// brain-teaser level the skip takes the two hints and only closes the
// dialog (there is no next one to open from here).
//
// Children (found by path, all required): "BG/txtTitle", "BG/btnClose",
// "BG/ImgTips/txtTipsCost", "BG/txtTip", "BG/btnSkip", "BG/btnSkip/txtSkip",
// "BG/btnAd", "BG/btnAd/txtTipsNum".

#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/shell/UIBase.h"

namespace glintora {

class UISKip : public UIBase {
    ENGINE_COMPONENT(UISKip)
public:
    static constexpr double kSkipText = 13;      // "Skip"
    static constexpr double kCostText = 14;      // "It will cost 2 token to skip ..."
    static constexpr double kNoAdvertText = 17;  // "No advertising"

    engine::Handle<engine::Text> txtTitle;
    engine::Handle<engine::Button> btnClose;
    engine::Handle<engine::Text> txtTipsCost;
    engine::Handle<engine::Text> txtTip;
    engine::Handle<engine::Button> btnSkip;
    engine::Handle<engine::Text> txtSkip;
    engine::Handle<engine::Button> btnAd;
    engine::Handle<engine::Text> txtTipsNum;
    int tipsCost = 2;

    void OnPlayerDataChange();

    void OnCreateUI() override;
    void OnOpenUI() override;

    void OnClose();
    void OnSkip();
    void OnAd();
};

}  // namespace glintora
