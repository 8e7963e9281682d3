#pragma once

// The rock-paper-scissors match. The player picks a gesture; the opponent
// swings its arm and answers with a gesture drawn from a seeded random
// source. A round the player wins costs the opponent an outfit layer (three
// end the match with the cover shown, and the next opponent unlocks); a
// round the player loses costs one of the player's three hearts (none left
// ends the match: UIMoraFaild, with one second chance for a rewarded
// advert); a draw changes nothing. Rounds won in a row, across matches, pay
// hints at the streaks of DataManager::moraStreakReward through
// UIMoraReward; a lost round ends the streak.
//
// Gestures: 1 rock, 2 paper, 3 scissors (MoraBase). The seed is the
// preference "moraSeed" when set (scripted play), otherwise the clock.
//
// Children: "BG/Top/btnReturn", "BG/Top/txtTitle", "BG/Top/bgStreak/txtStreak",
// "BG/Top/trsLives" (one heart per child), "BG/Stage/MoraMan",
// "BG/Stage/MoraWomen", "BG/Stage/imgPlayerHand", "BG/Bottom/btnRock",
// "BG/Bottom/btnPaper", "BG/Bottom/btnScissors".

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/scene/Handle.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/opponents/MoraMan.h"
#include "game/opponents/MoraWomen.h"
#include "game/shell/UIBase.h"

namespace glintora {

class UIMora : public UIBase {
    ENGINE_COMPONENT(UIMora)
public:
    static constexpr double kTitleText = 53;   // "Rock, Paper, Scissors"
    static constexpr double kStreakText = 55;  // "Win streak: XX"
    static constexpr double kWonText = 9;      // "Congratulations!"
    static constexpr int kLives = 3;
    // The arm swings this long before the opponent shows its gesture.
    static constexpr float kSwingTime = 0.6f;
    // The cover shows this long before the match ends.
    static constexpr float kCoverTime = 1.0f;
    static constexpr const char* kAtlas = "Atlas/Mora";

    engine::Handle<engine::Button> btnReturn;
    engine::Handle<engine::Text> txtTitle;
    engine::Handle<engine::Text> txtStreak;
    engine::Handle<engine::RectTransform> trsLives;
    engine::Handle<MoraMan> moraMan;
    engine::Handle<MoraWomen> moraWomen;
    engine::Handle<engine::Image> imgPlayerHand;
    engine::Handle<engine::Button> btnRock;
    engine::Handle<engine::Button> btnPaper;
    engine::Handle<engine::Button> btnScissors;

    // The opponent's skin key, the player's hearts, rounds won in a row.
    std::string key;
    int lives = kLives;
    int streak = 0;
    bool secondChanceUsed = false;
    // A round is running (the gesture buttons are off).
    bool busy = false;

    void OnCreateUI() override;
    void OnOpenUI() override;
    // A new match against the opponent of skin `skinKey`.
    void StartMatch(const std::string& skinKey);
    // The player plays `gesture` (1 to 3); ignored while a round runs.
    void Play(int gesture);
    // The gesture the opponent will answer the next round with.
    int PlannedGesture() const { return planned_; }
    // The opponent of the match (the man or the woman), or null.
    MoraBase* Opponent() const;
    // The streak reward window has been closed: a match that ended goes on
    // to its end.
    void RewardCollected();

    void OnReturn();
    void OnRock() { Play(MoraBase::kRock); }
    void OnPaper() { Play(MoraBase::kPaper); }
    void OnScissors() { Play(MoraBase::kScissors); }
    // The second chance was paid (the MoraResurrection event).
    void OnResurrection();

protected:
    void onDestroy() override;

private:
    void OnLanguageChange();
    void RoundEnded(int played, int isWin, int layers);
    void MatchWon();
    void MatchLost();
    void Refresh();
    void SetButtons(bool on);
    void Draw();

    std::mt19937 random_;
    int planned_ = MoraBase::kRock;
    bool wonPending_ = false;
    bool rewardOpen_ = false;
    std::vector<engine::Handle<engine::Image>> hearts_;
};

}  // namespace glintora
