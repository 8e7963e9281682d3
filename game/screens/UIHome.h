#pragma once

// The home window, part of the game scene rather than created from a
// resource: the title, the version, the highest unlocked level and the play
// button, plus the account log-in through the SDK, which starts the server
// login chain. It registers itself as "UIHome" the first time it is enabled.
//
// Prefab fields (references on the window resource): "txtVersion",
// "txtLogo", "btnEasy", "txtEasy", "txtLevel", "btnLogin" (the control the
// SDK log-in is bound to; optional).

#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/shell/UIBase.h"

namespace glintora {

class UIHome : public UIBase {
    ENGINE_COMPONENT(UIHome)
public:
    static constexpr double kLogoText = 4;   // the game's title
    static constexpr double kEasyText = 51;  // "Easy"
    static constexpr double kLevelText = 7;  // "Level"

    engine::Handle<engine::Text> txtVersion;
    engine::Handle<engine::Text> txtLogo;
    engine::Handle<engine::Button> btnEasy;
    engine::Handle<engine::Text> txtEasy;
    engine::Handle<engine::Text> txtLevel;
    engine::Handle<engine::Button> btnLogin;
    // The SDK log-in's result has been taken: a later success is ignored.
    bool isLogined = false;

    void visitFields(engine::FieldVisitor& v) override;

    void OnCreateUI() override;
    void OnOpenUI() override;
    void OnLanguageChange();
    // Play: the highest unlocked normal level with the heads-up display.
    void OnPlay();
    // The account log-in: a guest log-in unless the preference "guest" is 0.
    // On success the SDK's uid becomes the server name and password and the
    // server login chain runs.
    void SdkLogin();

protected:
    void onEnable() override;
    void onDestroy() override;

private:
    void Login();
};

}  // namespace glintora
