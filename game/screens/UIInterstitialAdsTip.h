#pragma once

// The notice shown while an interstitial advert is being brought up: "will
// display within 3s", counting down once a second and closing itself at 0.
// The callers open it 1 s after the request and hide it when the advert
// closes or after 4 s. The text is English in every language.
//
// Children: "txtTips" (required).

#include "engine/scene/Handle.h"
#include "engine/ui/Text.h"
#include "game/shell/UIBase.h"

namespace glintora {

class UIInterstitialAdsTip : public UIBase {
    ENGINE_COMPONENT(UIInterstitialAdsTip)
public:
    static constexpr int kSeconds = 3;

    engine::Handle<engine::Text> txtTips;
    int cd = kSeconds;
    float deltaTime = 0;

    void OnCreateUI() override;
    void OnOpenUI() override;
    void OnCloseUI() override;

protected:
    void update() override;

private:
    void ShowCount();
};

}  // namespace glintora
