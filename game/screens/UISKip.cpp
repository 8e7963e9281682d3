/*
 * Lets the player leave a level by paying hints, or earn a hint through a rewarded advert. The
 * hint count decides which of the two buttons shows, and OnPlayerDataChange applies that rule on
 * opening and again after a reward. A skip changes the player record, opens the next level, tells
 * listeners and closes the dialog. The advert path ends in a callback that may arrive after the
 * dialog is gone, so it works on the shared record and touches the window only through a handle.
 */
#include "game/screens/UISKip.h"

#include <string>

#include "engine/core/NumberText.h"
#include "engine/platform/Application.h"
#include "engine/scene/GameObject.h"
#include "game/core/DataManager.h"
#include "game/core/EventManager.h"
#include "game/core/EventName.h"
#include "game/core/FindItemsConfig.h"
#include "game/core/SpecialLevelConfig.h"
#include "game/core/Tool.h"
#include "game/screens/ScreenText.h"
#include "game/sdk/EventValue.h"
#include "game/sdk/OnRewardListener.h"
#include "game/sdk/ZorvelApp.h"
#include "game/shell/UIManager.h"

namespace glintora {

using ZorvelSDK::EventValue;
using ZorvelSDK::ZorvelApp;

namespace {

constexpr std::string_view kOwner = "UISKip";

template <class T>
void Show(const T* part, bool shown) {
    if (part)
        part->gameObject().setActive(shown);
}

// A level with no entry in levelConfigs gives the text of 0, so the event names built from it
// always have a picture part.
std::string PictureOf(double level) {
    const double* picture = DataManager::Instance().levelConfigs.Find(level);
    return engine::toDotNetString(picture ? *picture : 0);
}

}  // namespace

void UISKip::OnCreateUI() {
    UIBase::OnCreateUI();
    if (!Children()
             .Required("BG/txtTitle", txtTitle)
             .Required("BG/btnClose", btnClose)
             .Required("BG/ImgTips/txtTipsCost", txtTipsCost)
             .Required("BG/txtTip", txtTip)
             .Required("BG/btnSkip", btnSkip)
             .Required("BG/btnSkip/txtSkip", txtSkip)
             .Required("BG/btnAd", btnAd)
             .Required("BG/btnAd/txtTipsNum", txtTipsNum)
             .Ok())
        return;
    btnClose->onClick.add(this, &UISKip::OnClose);
    btnSkip->onClick.add(this, &UISKip::OnSkip);
    btnAd->onClick.add(this, &UISKip::OnAd);
}

void UISKip::OnOpenUI() {
    OnPlayerDataChange();
    if (txtTitle)
        txtTitle->text = ScreenText::Get(kSkipText, kOwner);
    if (txtTipsCost)
        txtTipsCost->text = "X " + std::to_string(tipsCost);
    if (txtTip)
        txtTip->text = ScreenText::Get(kCostText, kOwner);
    if (txtSkip)
        txtSkip->text = ScreenText::Get(kSkipText, kOwner);
    if (txtTipsNum)
        txtTipsNum->text = "+1";
}

// For whole counts exactly one button shows: 1 hint offers the advert, 2 offers the skip. Both
// limits are literals matching tipsCost, so a new cost has to be changed here too.
void UISKip::OnPlayerDataChange() {
    const double tips = DataManager::Instance().playerData.TipsNum;
    Show(btnSkip.get(), tips > 1);
    Show(btnAd.get(), tips < 2);
}

void UISKip::OnClose() {
    DoCloseUI();
}

// Expects the player to hold at least tipsCost hints. The balance is not tested here; the rule is
// kept by OnPlayerDataChange, which hides the button below two.
void UISKip::OnSkip() {
    UIManager* manager = UIManager::Instance();
    if (!manager)
        return;
    DataManager& data = DataManager::Instance();
    PlayerData& record = data.playerData;
    record.TipsNum -= tipsCost;
    // Copied once, so the events, the unlock and the next level all refer to the level being
    // skipped, even after OpenLevel has been called.
    const double level = manager->curLevel;
    switch (manager->curLevelType) {
        case LevelType::Normal: {
            const std::string picture = PictureOf(level);
            ScreenText::Report(
                ZorvelApp::CustomEvent("Skip-" + Tool::NumberFormat(level) + "-" + picture,
                                       engine::Application::version()),
                kOwner);
            const double normals = static_cast<double>(data.levelConfigs.Count());
            // The test is on the highest unlocked level. With 100 normal levels and 40 unlocked,
            // 41 fits and the skip goes on to the next normal level; with 100 unlocked, 101 does
            // not fit and special level 1 opens.
            if (record.UnlockHightestFindItemsLevel + 1 <= normals) {
                // Only skipping the newest level unlocks another. With 40 unlocked, skipping 40
                // makes it 41, while skipping 12 opens 13 and leaves 40 as it is.
                if (level == record.UnlockHightestFindItemsLevel) {
                    record.UnlockHightestFindItemsLevel += 1;
                    // The pass events go out only when the pass record rises, so a level already
                    // counted as passed is not reported again. Two are sent, one named by level
                    // and one by picture.
                    if (record.PassHighestLevel < level) {
                        record.PassHighestLevel = level;
                        ScreenText::Report(
                            ZorvelApp::LevelEvent(engine::toDotNetString(level), EventValue::PASS),
                            kOwner);
                        ScreenText::Report(ZorvelApp::LevelEvent("L" + picture, EventValue::PASS),
                                           kOwner);
                    }
                }
                ScreenText::Report(manager->OpenLevel(level + 1, LevelType::Normal), kOwner);
            } else {
                ScreenText::Report(manager->OpenLevel(1, LevelType::Special), kOwner);
            }
            break;
        }
        case LevelType::Special:
            // With 20 special levels, skipping 19 opens 20, and skipping 20 moves on to the first
            // Strengthen level.
            if (level + 1 <= static_cast<double>(SpecialLevelConfig::list().Count()))
                ScreenText::Report(manager->OpenLevel(level + 1, LevelType::Special), kOwner);
            else
                ScreenText::Report(manager->OpenLevel(1, LevelType::Strengthen), kOwner);
            break;
        case LevelType::Strengthen:
            break;
    }
    // Sent after the cost and any unlock are in the record, so listeners that read playerData see
    // both.
    ScreenText::Report(EventManager::DispatchEvent(EventName::OnPlayerDataChange), kOwner);
    DoCloseUI();
}

void UISKip::OnAd() {
    UIManager* manager = UIManager::Instance();
    if (!manager)
        return;
    const double level = manager->curLevel;
    const auto* row = FindItemsConfig::list().Find(level);
    const std::string key =
        Tool::NumberFormat(level) + "L" + engine::toDotNetString(row ? row->Level : 0);
    // A failed query counts as no advert. The answer only chooses between pausing the music and
    // showing the tip; the show request below is made either way.
    auto ready = ZorvelApp::RewardAdIsReady("SkipAdClick" + key);
    if (ready && ready.value())
        ScreenText::PauseMusic();
    else
        ScreenText::Report(manager->ShowTips(ScreenText::Get(kNoAdvertText, kOwner), 1), kOwner);
    engine::Handle<UISKip> self(this);
    // The reward may come on the SDK's thread: only the analytics call is
    // made there, the rest waits for the main thread.
    auto listener = ZorvelSDK::OnRewardListener::Create([self, key, level](double) {
        ScreenText::Report(ZorvelApp::CustomEvent("SkipAdSuccess" + key, "1"), kOwner);
        // The reward is paid into the shared record even if the dialog has gone by then. The level
        // is the one captured at the click, not the one current when the reward arrives.
        EventManager::Dispatch([self, level] {
            ScreenText::ResumeMusic();
            PlayerData& paid = DataManager::Instance().playerData;
            paid.SuccessiveNoAdsStages = 0;
            paid.ShowAdsTotalTimes += 1;
            // Watching the advert on the newest level also unlocks the next one, within the size
            // of the table, but does not open it. On an older level only the hint is gained.
            if (level == paid.UnlockHightestFindItemsLevel &&
                paid.UnlockHightestFindItemsLevel + 1 <=
                    static_cast<double>(FindItemsConfig::list().Count()))
                paid.UnlockHightestFindItemsLevel += 1;
            paid.TipsNum += 1;
            // If the count rises from 1 to 2 here, the advert button gives way to the skip button
            // while the dialog is still open.
            if (self)
                self->OnPlayerDataChange();
            ScreenText::Report(EventManager::DispatchEvent(EventName::OnPlayerDataChange), kOwner);
        });
    });
    ScreenText::Report(ZorvelApp::ShowRewardVideoAd("SkipAdSuccess" + key, listener), kOwner);
}

}  // namespace glintora
