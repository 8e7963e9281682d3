#pragma once

// The win-streak reward of the rock-paper-scissors mode: the streak and the
// hints it pays, credited once when the player collects them.
//
// Children: "BG/txtTitle", "BG/txtStreak", "BG/txtAmount", "BG/btnCollect",
// "BG/btnCollect/txtCollect".

#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/shell/UIBase.h"

namespace glintora {

class UIMoraReward : public UIBase {
    ENGINE_COMPONENT(UIMoraReward)
public:
    static constexpr double kTitleText = 9;     // "Congratulations!"
    static constexpr double kStreakText = 55;   // "Win streak: XX"
    static constexpr double kCollectText = 57;  // "Collect"

    engine::Handle<engine::Text> txtTitle;
    engine::Handle<engine::Text> txtStreak;
    engine::Handle<engine::Text> txtAmount;
    engine::Handle<engine::Button> btnCollect;
    engine::Handle<engine::Text> txtCollect;
    int streak = 0;
    // Hints waiting to be collected.
    double amount = 0;

    void OnCreateUI() override;
    void OnOpenUI() override;
    // Shows the reward of `streakCount` wins in a row: `hints` hints.
    void Show(int streakCount, double hints);
    void OnCollect();

protected:
    void onDestroy() override;

private:
    void OnLanguageChange();
};

}  // namespace glintora
