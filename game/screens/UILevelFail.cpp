/*
 * Offers the two ways out of a failed level: another try paid by a rewarded advert, or the way
 * back to the stage list. The reward does not restart the level directly; it dispatches InitStage,
 * which UIMain answers by setting its progress bar back to zero. Returning goes through an
 * interstitial when one is ready, and Leave clears the level away with or without it. The texts
 * are filled on opening and again when the language changes.
 */
#include "game/screens/UILevelFail.h"

#include "engine/scene/GameObject.h"
#include "game/core/DataManager.h"
#include "game/core/EventManager.h"
#include "game/core/EventName.h"
#include "game/core/Tool.h"
#include "game/screens/InterstitialAttempt.h"
#include "game/screens/ScreenText.h"
#include "game/sdk/OnRewardListener.h"
#include "game/sdk/ZorvelApp.h"
#include "game/shell/UIManager.h"
#include "game/shell/UIName.h"

namespace glintora {

using ZorvelSDK::ZorvelApp;

namespace {
constexpr std::string_view kOwner = "UILevelFail";
}

void UILevelFail::visitFields(engine::FieldVisitor& v) {
    UIBase::visitFields(v);
    v.field("btnRetry", btnRetry);
    v.field("txtRetry", txtRetry);
    v.field("btnReturn", btnReturn);
    v.field("txtReturn", txtReturn);
    v.field("txtFailTitle", txtFailTitle);
}

void UILevelFail::OnCreateUI() {
    UIBase::OnCreateUI();
    // One missing part ends the setup before any button or the language event is connected.
    // OnLanguageChange tests each text for null because OnOpenUI calls it whether or not this
    // succeeded.
    if (!Children()
             .Required("Panel/btnRetry", btnRetry)
             .Required("Panel/btnRetry/txtRetry", txtRetry)
             .Required("Panel/btnReturn", btnReturn)
             .Required("Panel/btnReturn/txtReturn", txtReturn)
             .Required("Panel/txtFailTitle", txtFailTitle)
             .Ok())
        return;
    btnRetry->onClick.add(this, &UILevelFail::OnRetry);
    btnReturn->onClick.add(this, &UILevelFail::OnReturn);
    EventManager::AddEvent(EventName::OnLanguageChange, this, &UILevelFail::OnLanguageChange);
}

void UILevelFail::onDestroy() {
    EventManager::RemoveEvent(EventName::OnLanguageChange, this, &UILevelFail::OnLanguageChange);
    UIBase::onDestroy();
}

void UILevelFail::OnOpenUI() {
    OnLanguageChange();
}

void UILevelFail::OnLanguageChange() {
    if (txtFailTitle)
        txtFailTitle->text = ScreenText::Get(kFailText, kOwner);
    if (txtReturn)
        txtReturn->text = ScreenText::Get(kReturnText, kOwner);
    if (txtRetry)
        txtRetry->text = ScreenText::Get(kRetryText, kOwner);
}

void UILevelFail::OnRetry() {
    UIManager* manager = UIManager::Instance();
    if (!manager)
        return;
    // A failed query and a plain "not ready" are treated alike: the music plays on and the player
    // sees the no-advert tip.
    auto ready = ZorvelApp::RewardAdIsReady("RetryADReady");
    if (ready && ready.value())
        ScreenText::PauseMusic();
    else
        ScreenText::Report(manager->ShowTips(ScreenText::Get(kNoAdvertText, kOwner), 1), kOwner);
    // The counters and the restart sit inside the reward callback, so pressing the button alone
    // changes neither. Dispatch hands them over to the main thread.
    auto listener = ZorvelSDK::OnRewardListener::Create([](double) {
        EventManager::Dispatch([] {
            ScreenText::ResumeMusic();
            PlayerData& paid = DataManager::Instance().playerData;
            paid.SuccessiveNoAdsStages = 0;
            paid.ShowAdsTotalTimes += 1;
            ScreenText::Report(EventManager::DispatchEvent(EventName::InitStage), kOwner);
        });
    });
    ScreenText::Report(ZorvelApp::ShowRewardVideoAd("RetryADSuccess", listener), kOwner);
}

void UILevelFail::Leave() {
    UIManager* manager = UIManager::Instance();
    if (!manager)
        return;
    manager->CloseUI(UIName::UIMain, false);
    manager->DestroyLevelUI(manager->curLevel);
    ScreenText::Report(manager->OpenUI(UIName::UIStageList, true), kOwner);
    DoCloseUI();
}

void UILevelFail::OnReturn() {
    // The handle turns empty if the window is destroyed while the advert is up, so a late callback
    // does nothing.
    engine::Handle<UILevelFail> self(this);
    auto leave = [self] {
        if (self)
            self->Leave();
    };
    auto ready = ZorvelApp::InterstitialIsReady("ReturnReadyInt");
    if (DataManager::Instance().playerData.isVip || !ready || !ready.value()) {
        leave();
        return;
    }
    InterstitialAttempt::Show(
        transform(), "ReturnIntSuccess",
        [] {
            // UIMain::update counts its wait for the hint pulse from levelStartTime, so the time
            // spent on the advert is left out.
            if (UIManager* manager = UIManager::Instance())
                manager->levelStartTime = Tool::GetDateTimeNow();
            PlayerData& watched = DataManager::Instance().playerData;
            watched.SuccessiveNoAdsStages = 0;
            watched.ShowAdsTotalTimes += 1;
        },
        leave);
}

}  // namespace glintora
