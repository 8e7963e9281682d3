#pragma once

// The hint: the screen darkens and a circular spotlight shrinks onto the
// object the player has to find or use; taps pass through the spotlight to
// that object only. The level fetches the window, points it with SetTarget
// and closes it when the target is tapped. Multi-touch is off while it
// shows.
//
// Children: "imgMask" (required: the full-screen mask image with the
// spotlight material, a Guide and an EventPermeate).

#include "engine/scene/Handle.h"
#include "engine/time/Tween.h"
#include "engine/ui/Image.h"
#include "game/screens/Guide.h"
#include "game/shell/ILevelTips.h"
#include "game/shell/UIBase.h"

namespace glintora {

class UILevelTips : public UIBase, public ILevelTips {
    ENGINE_COMPONENT(UILevelTips)
public:
    static constexpr float kFullScreen = 1500;  // a hole over the whole screen
    static constexpr float kHoleUnits = 80;     // times the target's x scale
    static constexpr float kSettle = 0.1f;      // level and HUD paused this long
    static constexpr float kShrinkTime = 0.5f;

    engine::Handle<engine::Image> imgMask;
    engine::Handle<Guide> guide;

    void SetTarget(engine::Image* target) override;

    void OnCreateUI() override;
    void OnOpenUI() override;
    void OnCloseUI() override;

protected:
    void onDestroy() override;

private:
    engine::TweenHandle shrink_;
};

}  // namespace glintora
