#pragma once

// The pass screen over a won (or skipped) level: the stars, then on to the
// next level, back to the stage list or home (each after an interstitial
// for players who are not VIP), or, with fewer than three stars, back into
// the level or one more hint.
//
// Prefab fields (references on the window resource): "btnClose",
// "btnStageList", "btnHome", "btnNext", "btnNext1", "txtNext", "txtNext1",
// "btnTips", "txtTips", "goOneOrTwoStars", "goThreeStars", "goStars" (the
// star images, in order), "txtTitle" (optional).

#include <functional>
#include <vector>

#include "engine/scene/Handle.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/shell/UIBase.h"

namespace glintora {

class UILevelPass : public UIBase {
    ENGINE_COMPONENT(UILevelPass)
public:
    static constexpr double kTitleText = 9;      // "Congratulations!"
    static constexpr double kNextText = 12;      // "Next Level"
    static constexpr double kNoAdvertText = 17;  // "No advertising"
    static constexpr double kTipsText = 18;      // "Hints"
    static constexpr float kRateDelay = 0.3f;

    engine::Handle<engine::Button> btnClose;
    engine::Handle<engine::Button> btnStageList;
    engine::Handle<engine::Button> btnHome;
    engine::Handle<engine::Button> btnNext;
    engine::Handle<engine::Button> btnNext1;
    engine::Handle<engine::Text> txtNext;
    engine::Handle<engine::Text> txtNext1;
    engine::Handle<engine::Button> btnTips;
    engine::Handle<engine::Text> txtTips;
    engine::Handle<engine::Text> txtTitle;
    engine::Handle<engine::RectTransform> goOneOrTwoStars;
    engine::Handle<engine::RectTransform> goThreeStars;
    std::vector<engine::Handle<engine::RectTransform>> goStars;
    // The level this screen was opened for.
    double lvId = 0;

    void visitFields(engine::FieldVisitor& v) override;
    void OnCreateUI() override;
    void OnOpenUI() override;

    // Next level, after the network check and the interstitial.
    void CloseSelf();
    // The interstitial on leaving, then `callback` (at once for VIP players).
    void ShowIntAd(std::function<void()> callback);
    // Goes on: records a pass below three stars, opens what follows the level.
    void CloseUI();

    void OnClose();
    void OnStageList();
    void OnHome();
    void OnTips();
    // The texts in the interface language (the OnLanguageChange event).
    void OnLanguageChange();

protected:
    void onDestroy() override;

private:
    // Hides the heads-up display, removes the level and shows `window`.
    void Leave(std::string_view window);
    void RatePrompt();
};

}  // namespace glintora
