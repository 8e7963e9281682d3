#pragma once

// The thank-you notice: new levels are on the way. Its one button leaves
// the level for the home window, after an interstitial advert when one is
// ready (the countdown notice at 1 s, the way home at 4 s at the latest).
//
// Children (found by path, all required): "BG/txtTitle", "BG/txtTip",
// "BG/txtAdTip", "BG/btnExpect", "BG/btnExpect/txtExpect".

#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/shell/UIBase.h"

namespace glintora {

class UIExpect : public UIBase {
    ENGINE_COMPONENT(UIExpect)
public:
    static constexpr double kTitleText = 41;   // "Thanks for your support"
    static constexpr double kTipText = 42;     // "New levels are coming. So stay tuned!"
    static constexpr double kAdTipText = 43;   // "Each time you watch the ads ..."
    static constexpr double kExpectText = 44;  // "Looking forward to update"

    engine::Handle<engine::Text> txtTitle;
    engine::Handle<engine::Text> txtTip;
    engine::Handle<engine::Text> txtAdTip;
    engine::Handle<engine::Button> btnExpect;
    engine::Handle<engine::Text> txtExpect;

    void OnCreateUI() override;
    void OnOpenUI() override;

    void OnExpect();

private:
    void Leave();
};

}  // namespace glintora
