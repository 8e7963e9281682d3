/*
 * Runs a rock-paper-scissors match from StartMatch to its win or loss. Play locks the buttons
 * through busy, starts the opponent's swing and, after a delay, passes the answer taken from
 * planned_ to SetResult, whose callback leads to RoundEnded. That method updates streak and lives,
 * then frees the buttons, reports a loss or schedules the win. A win depends on two flags,
 * wonPending_ and rewardOpen_, so that the match does not move on while a streak reward is still
 * waiting to be collected.
 */
#include "game/opponents/UIMora.h"

#include <chrono>

#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "game/core/DataManager.h"
#include "game/core/EventManager.h"
#include "game/core/EventName.h"
#include "game/opponents/MoraRoster.h"
#include "game/opponents/UIMoraModelUnlock.h"
#include "game/opponents/UIMoraReward.h"
#include "game/screens/ScreenText.h"
#include "game/shell/TweenExt.h"
#include "game/shell/UIManager.h"
#include "game/shell/UIName.h"

namespace glintora {

namespace {

constexpr std::string_view kOwner = "UIMora";

std::uint32_t Seed() {
    if (engine::Preferences::hasKey("moraSeed"))
        return static_cast<std::uint32_t>(engine::Preferences::getInt("moraSeed"));
    // The cast keeps the low 32 bits of the clock count, the part that changes fastest, so two
    // starts rarely share a seed.
    return static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

}  // namespace

void UIMora::OnCreateUI() {
    UIBase::OnCreateUI();
    if (!Children()
             .Required("BG/Top/btnReturn", btnReturn)
             .Required("BG/Top/txtTitle", txtTitle)
             .Required("BG/Top/bgStreak/txtStreak", txtStreak)
             .Required("BG/Top/trsLives", trsLives)
             .Required("BG/Stage/MoraMan", moraMan)
             .Required("BG/Stage/MoraWomen", moraWomen)
             .Required("BG/Stage/imgPlayerHand", imgPlayerHand)
             .Required("BG/Bottom/btnRock", btnRock)
             .Required("BG/Bottom/btnPaper", btnPaper)
             .Required("BG/Bottom/btnScissors", btnScissors)
             .Ok())
        return;
    engine::GameObject& lifeRow = trsLives->gameObject();
    // The number of hearts comes from the scene, not from kLives. Children without an Image are
    // left out, so an index in hearts_ need not equal the child index.
    for (std::size_t i = 0; i < lifeRow.childCount(); ++i) {
        if (auto* heart = lifeRow.child(i).getComponent<engine::Image>())
            hearts_.emplace_back(heart);
    }
    random_.seed(Seed());
    btnReturn->onClick.add(this, &UIMora::OnReturn);
    btnRock->onClick.add(this, &UIMora::OnRock);
    btnPaper->onClick.add(this, &UIMora::OnPaper);
    btnScissors->onClick.add(this, &UIMora::OnScissors);
    EventManager::AddEvent(EventName::OnLanguageChange, this, &UIMora::OnLanguageChange);
    EventManager::AddEvent(EventName::MoraResurrection, this, &UIMora::OnResurrection);
}

void UIMora::onDestroy() {
    EventManager::RemoveEvent(EventName::OnLanguageChange, this, &UIMora::OnLanguageChange);
    EventManager::RemoveEvent(EventName::MoraResurrection, this, &UIMora::OnResurrection);
    UIBase::onDestroy();
}

void UIMora::OnOpenUI() {
    OnLanguageChange();
}

void UIMora::OnLanguageChange() {
    if (txtTitle)
        txtTitle->text = ScreenText::Get(kTitleText, kOwner);
    Refresh();
}

// Picks the model by the gender of the key, so the result follows key without a field of its own.
// It is null before the first StartMatch and when the model's handle is empty, and callers must
// test for that.
MoraBase* UIMora::Opponent() const {
    if (key.empty())
        return nullptr;
    if (DataManager::Instance().GetGender(key))
        return moraMan.get();
    return moraWomen.get();
}

// Fixes the answer one round ahead, so PlannedGesture can tell it before the player picks. The
// remainder is 0 to 2 and adding 1 gives a valid gesture: an output of 7 leaves 1 and becomes 2,
// paper.
void UIMora::Draw() {
    // Raw engine output, not a library distribution: the same seed gives the
    // same gestures everywhere.
    planned_ = static_cast<int>(random_() % 3) + 1;
}

// Resets all that belongs to one match, but leaves streak alone because it counts across matches.
// The key must be set first, since Opponent and the gender test both read it.
void UIMora::StartMatch(const std::string& skinKey) {
    key = skinKey;
    const bool man = DataManager::Instance().GetGender(key);
    if (moraMan)
        moraMan->gameObject().setActive(man);
    if (moraWomen)
        moraWomen->gameObject().setActive(!man);
    auto atlas = engine::Resources::loadAtlas(kAtlas);
    if (!atlas)
        engine::Log::error("UIMora: " + atlas.error().message);
    if (MoraBase* opponent = Opponent()) {
        // SetData comes before Init because the outfit reset uses the skin's picture number.
        // Without an atlas the opponent gets null and the match still starts.
        opponent->SetData(key, atlas ? atlas.value() : nullptr);
        opponent->Init();
    }
    if (imgPlayerHand)
        imgPlayerHand->gameObject().setActive(false);
    lives = kLives;
    secondChanceUsed = false;
    wonPending_ = false;
    busy = false;
    Draw();
    SetButtons(true);
    Refresh();
}

void UIMora::Play(int gesture) {
    MoraBase* opponent = Opponent();
    // A round needs an idle match, hearts left, an opponent with layers left and a gesture from 1
    // to 3. All of this is tested before any state changes, so a refused call has no effect.
    if (busy || !opponent || lives <= 0 || opponent->clotherNum <= 0 || gesture < 1 || gesture > 3)
        return;
    busy = true;
    SetButtons(false);
    if (imgPlayerHand) {
        if (auto atlas = engine::Resources::loadAtlas(kAtlas)) {
            // If the atlas or the sprite is missing, the hand is still shown with the picture it
            // had before, and the round goes on.
            if (auto sprite = atlas.value()->getSprite("player_" + std::to_string(gesture)))
                imgPlayerHand->sprite = *sprite;
        }
        imgPlayerHand->gameObject().setActive(true);
    }
    opponent->RoundStart();
    // The answer is copied and judged now, so the delayed steps below work with the values of this
    // round and not with whatever planned_ holds by then.
    const int answer = planned_;
    const int isWin = MoraBase::Judge(gesture, answer);
    engine::Handle<UIMora> self(this);
    TweenExt::DoDelay(transform(), kSwingTime).onComplete([self, answer, isWin, gesture] {
        // The window may be destroyed during the swing, so the handle is tested and the opponent
        // looked up again instead of keeping the raw pointer from above.
        MoraBase* o = self ? self->Opponent() : nullptr;
        if (!o)
            return;
        o->SetResult(answer, isWin, [self, gesture, isWin](int layers) {
            if (self)
                self->RoundEnded(gesture, isWin, layers);
        });
    });
}

void UIMora::RoundEnded(int, int isWin, int layers) {
    // The next answer is drawn before the outcome is handled, so a match continued by
    // OnResurrection also has a fresh one ready.
    Draw();
    if (isWin >= MoraBase::kOpponentLost) {
        ++streak;
        // Find gives null for a streak without an entry, and such a win only raises the counter.
        if (const double* reward = DataManager::Instance().moraStreakReward.Find(streak)) {
            if (UIManager* manager = UIManager::Instance()) {
                auto window = manager->GetUIComponent<UIMoraReward>(UIName::UIMoraReward, true);
                if (window) {
                    // The flag is set only once the window was obtained. If it were set on
                    // failure, RewardCollected would not come and a won match would hang.
                    rewardOpen_ = true;
                    window.value()->Show(streak, *reward);
                } else {
                    engine::Log::error("UIMora: " + window.error().message);
                }
            }
        }
    } else if (isWin == MoraBase::kOpponentWon) {
        streak = 0;
        --lives;
    }
    Refresh();
    // The last layer is gone. busy stays true and the buttons stay off, so no further round can
    // start while the cover is shown.
    if (layers <= 0) {
        engine::Handle<UIMora> self(this);
        TweenExt::DoDelay(transform(), kCoverTime).onComplete([self] {
            if (!self)
                return;
            self->wonPending_ = true;
            // The reward window and this delay can finish in either order. If the reward is still
            // open, RewardCollected finds wonPending_ set and ends the match; if it was collected
            // earlier, the match ends here.
            if (!self->rewardOpen_)
                self->MatchWon();
        });
        return;
    }
    if (lives <= 0) {
        MatchLost();
        return;
    }
    busy = false;
    SetButtons(true);
}

void UIMora::RewardCollected() {
    rewardOpen_ = false;
    if (wonPending_)
        MatchWon();
}

void UIMora::MatchWon() {
    // Cleared first, so that a later RewardCollected can't end the same match a second time.
    wonPending_ = false;
    UIManager* manager = UIManager::Instance();
    if (!manager)
        return;
    const std::string unlocked = MoraRoster::UnlockNext();
    if (!unlocked.empty()) {
        auto window = manager->GetUIComponent<UIMoraModelUnlock>(UIName::UIMoraModelUnlock, true);
        if (window)
            window.value()->Show(unlocked);
        else
            engine::Log::error("UIMora: " + window.error().message);
        // The match window stays open behind the unlock window, which needs it to start the next
        // match or closes it itself.
        return;
    }
    // Every opponent is open: back to the choice.
    ScreenText::Report(manager->ShowTips(ScreenText::Get(kWonText, kOwner), 1), kOwner);
    ScreenText::Report(manager->OpenUI(UIName::UIChooseMoraGender, true), kOwner);
    manager->CloseUI(UIName::UIMora, false);
}

void UIMora::MatchLost() {
    if (UIManager* manager = UIManager::Instance())
        ScreenText::Report(manager->OpenUI(UIName::UIMoraFaild, true), kOwner);
}

void UIMora::OnResurrection() {
    // Only a lost match that has not used its second chance is revived, so a repeated event can't
    // refill the hearts. The opponent's layers are left as they were.
    if (lives > 0 || secondChanceUsed)
        return;
    secondChanceUsed = true;
    lives = kLives;
    busy = false;
    SetButtons(true);
    Refresh();
}

void UIMora::OnReturn() {
    UIManager* manager = UIManager::Instance();
    if (!manager)
        return;
    ScreenText::Report(manager->OpenUI(UIName::UIHome, false), kOwner);
    manager->CloseUI(UIName::UIMora, false);
}

void UIMora::Refresh() {
    if (txtStreak) {
        std::string text = ScreenText::Get(kStreakText, kOwner);
        // Only the first "XX" is replaced. With a streak of 4, "Win streak: XX" becomes "Win
        // streak: 4", and a text without the mark is shown unchanged.
        const auto at = text.find("XX");
        if (at != std::string::npos)
            text.replace(at, 2, std::to_string(streak));
        txtStreak->text = text;
    }
    for (std::size_t i = 0; i < hearts_.size(); ++i) {
        // Hearts with an index below lives are opaque and the rest faded: with 2 lives, indexes 0
        // and 1 get 1.0 and index 2 gets 0.25.
        if (engine::Image* heart = hearts_[i].get())
            heart->color.a = static_cast<int>(i) < lives ? 1.0f : 0.25f;
    }
}

void UIMora::SetButtons(bool on) {
    for (engine::Button* button : {btnRock.get(), btnPaper.get(), btnScissors.get()}) {
        if (button)
            button->setInteractable(on);
    }
}

}  // namespace glintora
