#pragma once

// A lost rock-paper-scissors match: one second chance per match for a
// rewarded advert (the MoraResurrection event gives the hearts back), or
// back to the choice of opponent.
//
// Children: "BG/txtTitle", "BG/btnSecondChance",
// "BG/btnSecondChance/txtSecondChance", "BG/btnReturn", "BG/btnReturn/txtReturn".

#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/shell/UIBase.h"

namespace glintora {

class UIMoraFaild : public UIBase {
    ENGINE_COMPONENT(UIMoraFaild)
public:
    static constexpr double kTitleText = 8;          // "Fail"
    static constexpr double kSecondChanceText = 56;  // "Second chance"
    static constexpr double kReturnText = 10;        // "return"
    static constexpr double kNoAdvertText = 17;      // "No advertising"
    static constexpr const char* kAdvertKey = "MoraResurrection";

    engine::Handle<engine::Text> txtTitle;
    engine::Handle<engine::Button> btnSecondChance;
    engine::Handle<engine::Text> txtSecondChance;
    engine::Handle<engine::Button> btnReturn;
    engine::Handle<engine::Text> txtReturn;

    void OnCreateUI() override;
    void OnOpenUI() override;
    void OnSecondChance();
    void OnReturn();

protected:
    void onDestroy() override;

private:
    void OnLanguageChange();
    // The advert of this showing has paid (once).
    bool paid_ = false;
};

}  // namespace glintora
