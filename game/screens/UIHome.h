#pragma once

// The home window, part of the game scene rather than created from a
// resource: the title, the version, the mode cards in their carousel (play
// the highest unlocked level, pick a normal level, special levels, brain
// teasers) with the highest unlocked level on the play card, plus the
// account log-in through the SDK, which starts the server login chain. It
// registers itself as "UIHome" the first time it is enabled.
//
// Every mode card first closes the window with its exit animation and acts
// once it has finished.
//
// Prefab fields (references on the window resource): "txtVersion",
// "txtLogo", "btnEasy", "txtEasy", "txtLevel", "btnStageList",
// "txtStageList", "btnSpecialMode", "txtSpecialMode", "btnHard", "txtHard";
// optional: "btnSetting", "btnShop", "btnVip" (the no-ads offer, shown only
// while the player is not VIP), "btnLogin" (the control the SDK log-in is
// bound to),
// "btnMora" and "txtMora" (the fifth card, the rock-paper-scissors mode: the
// resource keeps it inactive, so only non-organic players see it).

#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/LevelType.h"
#include "game/shell/UIBase.h"

namespace glintora {

class UIHome : public UIBase {
    ENGINE_COMPONENT(UIHome)
public:
    static constexpr double kLogoText = 4;      // the game's title
    static constexpr double kEasyText = 51;     // "Easy"
    static constexpr double kLevelText = 7;     // "Level"
    static constexpr double kHardText = 52;     // "Hard"
    static constexpr double kSpecialText = 45;  // "Special level"
    static constexpr double kMoraText = 53;     // "Rock, Paper, Scissors"

    engine::Handle<engine::Text> txtVersion;
    engine::Handle<engine::Text> txtLogo;
    engine::Handle<engine::Button> btnEasy;
    engine::Handle<engine::Text> txtEasy;
    engine::Handle<engine::Text> txtLevel;
    engine::Handle<engine::Button> btnLogin;
    engine::Handle<engine::Button> btnSetting;
    engine::Handle<engine::Button> btnShop;
    engine::Handle<engine::Button> btnVip;
    engine::Handle<engine::Button> btnStageList;
    engine::Handle<engine::Text> txtStageList;
    engine::Handle<engine::Button> btnSpecialMode;
    engine::Handle<engine::Text> txtSpecialMode;
    engine::Handle<engine::Button> btnHard;
    engine::Handle<engine::Text> txtHard;
    engine::Handle<engine::Button> btnMora;
    engine::Handle<engine::Text> txtMora;
    // The SDK log-in's result has been taken: a later success is ignored.
    bool isLogined = false;

    void visitFields(engine::FieldVisitor& v) override;

    void OnCreateUI() override;
    void OnOpenUI() override;
    void OnLanguageChange();
    // Play: the highest unlocked normal level with the heads-up display.
    void OnPlay();
    void OnSetting();
    void OnShop();
    void OnVip();
    // The three level pickers: the stage list of that kind.
    void OnStageList();
    void OnSpecialMode();
    void OnHard();
    // The rock-paper-scissors mode: the choice of opponent.
    void OnMora();
    // The account log-in: a guest log-in unless the preference "guest" is 0.
    // On success the SDK's uid becomes the server name and password and the
    // server login chain runs.
    void SdkLogin();

protected:
    void onEnable() override;
    void onDestroy() override;

private:
    void Login();
    // Closes the window with its animation, then runs `action`.
    void CloseThen(void (UIHome::*action)());
    void PlayLevel();
    void OpenStageList(LevelType type);
    void ShowNormalList();
    void ShowSpecialList();
    void ShowHardList();
    void ShowMora();
    void OnOrganic();
};

}  // namespace glintora
