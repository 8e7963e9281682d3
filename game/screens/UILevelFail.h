#pragma once

// The fail screen: a retry paid by a rewarded advert (the star bar
// restarts), or back to the stage list after an interstitial for players
// who are not VIP.
//
// Prefab fields: "btnRetry", "txtRetry", "btnReturn", "txtReturn",
// "txtFailTitle".

#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/shell/UIBase.h"

namespace glintora {

class UILevelFail : public UIBase {
    ENGINE_COMPONENT(UILevelFail)
public:
    static constexpr double kFailText = 8;       // "Fail"
    static constexpr double kReturnText = 10;    // "return"
    static constexpr double kRetryText = 11;     // "retry"
    static constexpr double kNoAdvertText = 17;  // "No advertising"

    engine::Handle<engine::Button> btnRetry;
    engine::Handle<engine::Text> txtRetry;
    engine::Handle<engine::Button> btnReturn;
    engine::Handle<engine::Text> txtReturn;
    engine::Handle<engine::Text> txtFailTitle;

    void visitFields(engine::FieldVisitor& v) override;
    void OnCreateUI() override;
    void OnOpenUI() override;
    // The texts in the interface language (the OnLanguageChange event).
    void OnLanguageChange();

    void OnRetry();
    void OnReturn();

protected:
    void onDestroy() override;

private:
    void Leave();
};

}  // namespace glintora
