/*
 * Pays out the hints earned by a win streak. Show adds them to amount, and they reach the player's
 * record only when OnCollect runs, which also saves the record and announces the change. Closing
 * then reports back to UIMora through RewardCollected, because a match won in the same round waits
 * for this window before it ends.
 */
#include "game/opponents/UIMoraReward.h"

#include "engine/core/NumberText.h"
#include "game/core/DataManager.h"
#include "game/core/DataPath.h"
#include "game/core/EventManager.h"
#include "game/core/EventName.h"
#include "game/core/Tool.h"
#include "game/opponents/UIMora.h"
#include "game/screens/ScreenText.h"
#include "game/shell/UIManager.h"
#include "game/shell/UIName.h"

namespace glintora {

namespace {

constexpr std::string_view kOwner = "UIMoraReward";

}  // namespace

void UIMoraReward::OnCreateUI() {
    UIBase::OnCreateUI();
    if (!Children()
             .Required("BG/txtTitle", txtTitle)
             .Required("BG/txtStreak", txtStreak)
             .Required("BG/txtAmount", txtAmount)
             .Required("BG/btnCollect", btnCollect)
             .Required("BG/btnCollect/txtCollect", txtCollect)
             .Ok())
        return;
    btnCollect->onClick.add(this, &UIMoraReward::OnCollect);
    EventManager::AddEvent(EventName::OnLanguageChange, this, &UIMoraReward::OnLanguageChange);
}

void UIMoraReward::onDestroy() {
    EventManager::RemoveEvent(EventName::OnLanguageChange, this, &UIMoraReward::OnLanguageChange);
    UIBase::onDestroy();
}

void UIMoraReward::OnOpenUI() {
    OnLanguageChange();
}

void UIMoraReward::Show(int streakCount, double hints) {
    streak = streakCount;
    // A reward not yet collected is kept: two never merge into one.
    amount += hints;
    // The texts are redrawn here as well as in OnOpenUI, since streak and amount have just
    // changed. If 2 hints were waiting and 3 are added, the label reads "X5".
    OnLanguageChange();
}

void UIMoraReward::OnLanguageChange() {
    if (txtTitle)
        txtTitle->text = ScreenText::Get(kTitleText, kOwner);
    if (txtStreak) {
        std::string text = ScreenText::Get(kStreakText, kOwner);
        if (const auto at = text.find("XX"); at != std::string::npos)
            text.replace(at, 2, std::to_string(streak));
        txtStreak->text = text;
    }
    if (txtAmount)
        txtAmount->text = "X" + engine::toDotNetString(amount);
    if (txtCollect)
        txtCollect->text = ScreenText::Get(kCollectText, kOwner);
}

void UIMoraReward::OnCollect() {
    // A second tap while the window is closing is ignored, so the closing callback is not
    // requested twice.
    if (IsClosing())
        return;
    if (amount > 0) {
        PlayerData& record = DataManager::Instance().playerData;
        record.TipsNum += amount;
        // Cleared as soon as it is credited, so the same hints can't be paid again when the window
        // is next shown.
        amount = 0;
        ScreenText::Report(Tool::UniversalSaveDataByBF(DataPath::PlayerDataFilePath(), record),
                           kOwner);
        // Sent after TipsNum has been raised, so listeners that read the record find the new
        // total.
        ScreenText::Report(EventManager::DispatchEvent(EventName::OnPlayerDataChange), kOwner);
    }
    // The window closes even when there was nothing to pay. UIMora is looked up inside the
    // callback, because it may have been closed by then.
    DoCloseUI([] {
        if (UIManager* manager = UIManager::Instance()) {
            if (UIMora* mora = manager->FindUI<UIMora>(UIName::UIMora))
                mora->RewardCollected();
        }
    });
}

}  // namespace glintora
