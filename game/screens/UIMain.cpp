/*
 * Runs the display over a level: hint count, level number, progress bar, stars, skip bubble and
 * the pulsing hint icon. Other screens reach it through events; it reads the level counts from
 * UIManager and the hint count from the player record. InitStage must run before FoundItem, since
 * it works out the bar's step sizes. OnPlayerDataChange both refreshes the display and saves the
 * record, so code that changes the record dispatches that event afterwards. The idle pulse is
 * driven by update and by two flags that StopBtnTipAni also sets.
 */
#include "game/screens/UIMain.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Ease.h"
#include "engine/time/Tweens.h"
#include "game/core/DataManager.h"
#include "game/core/DataPath.h"
#include "game/core/EventManager.h"
#include "game/core/EventName.h"
#include "game/core/Tool.h"
#include "game/screens/ScreenText.h"
#include "game/sdk/OnRewardListener.h"
#include "game/sdk/ZorvelApp.h"
#include "game/shell/TweenExt.h"
#include "game/shell/UIManager.h"
#include "game/shell/UIName.h"

namespace glintora {

using ZorvelSDK::ZorvelApp;

namespace {

constexpr std::string_view kOwner = "UIMain";

template <class T>
void Show(const T* part, bool shown) {
    if (part)
        part->gameObject().setActive(shown);
}

}  // namespace

void UIMain::OnCreateUI() {
    UIBase::OnCreateUI();
    if (!Children()
             .Required("BG/Top/btnHome", btnHome)
             .Required("BG/Top/btnStageChoose", btnStageChoose)
             .Required("BG/Top/btnBgTips", btnBgTips)
             .Required("BG/Top/btnBgTips/txtTips", txtTips)
             .Required("BG/Top/txtLevel", txtLevel)
             .Required("BG/Bottom/sldPrograss", sldPrograss)
             .Required("BG/Bottom/sldPrograss/trsStarGrid", trsStarGrid)
             .Required("BG/Bottom/btnTips", btnTips)
             .Required("BG/Bottom/btnTips/imgTips", imgTips)
             .Required("BG/Bottom/btnTips/imgbgNum", imgbgNum)
             .Required("BG/Bottom/btnTips/imgAd", imgAd)
             .Required("BG/Bottom/btnSkip", btnSkip)
             .Required("BG/Bottom/btnSkip/trsBgSkipTips", trsBgSkipTips)
             .Required("BG/Bottom/btnSkip/trsBgSkipTips/txtSkipTips", txtSkipTips)
             .Ok())
        return;
    goStars.clear();
    const engine::GameObject& grid = trsStarGrid->gameObject();
    // Each star mark is the first child of its holder. A holder without children is skipped and
    // later marks move up one place, so the count is checked below.
    for (std::size_t i = 0; i < grid.childCount(); ++i) {
        const engine::GameObject& holder = grid.child(i);
        if (holder.childCount() > 0)
            goStars.emplace_back(&holder.child(0).transform());
    }
    if (goStars.size() != 3)
        engine::Log::error("UIMain: the star grid holds " + std::to_string(goStars.size()) +
                           " star marks, not 3");
    trsBgSkipTips->gameObject().setActive(false);
    // Every callback in one place; the window lives as long as the scene.
    btnHome->onClick.add(this, &UIMain::OnHome);
    btnStageChoose->onClick.add(this, &UIMain::OnStageChoose);
    btnTips->onClick.add(this, &UIMain::OnHint);
    btnSkip->onClick.add(this, &UIMain::OnSkip);
    EventManager::AddEvent(EventName::OnPlayerDataChange, this, &UIMain::OnPlayerDataChange);
    EventManager::AddEvent(EventName::OnLanguageChange, this, &UIMain::OnLanguegeChange);
    EventManager::AddEvent(EventName::StopTipAni, this, &UIMain::StopBtnTipAni);
    EventManager::AddEvent(EventName::IsOrganic, this, &UIMain::OnIsOrganic);
    EventManager::AddEvent(EventName::InitStage, this, &UIMain::InitStage);
    EventManager::AddEvent(EventName::FoundItem, this, &UIMain::FoundItem);
}

void UIMain::onDestroy() {
    // Mirrors the six AddEvent calls in OnCreateUI; an event added there needs its partner here,
    // or it would still point at a destroyed window.
    EventManager::RemoveEvent(EventName::OnPlayerDataChange, this, &UIMain::OnPlayerDataChange);
    EventManager::RemoveEvent(EventName::OnLanguageChange, this, &UIMain::OnLanguegeChange);
    EventManager::RemoveEvent(EventName::StopTipAni, this, &UIMain::StopBtnTipAni);
    EventManager::RemoveEvent(EventName::IsOrganic, this, &UIMain::OnIsOrganic);
    EventManager::RemoveEvent(EventName::InitStage, this, &UIMain::InitStage);
    EventManager::RemoveEvent(EventName::FoundItem, this, &UIMain::FoundItem);
    // The pulse runs on the icon's transform and not on the window's, so it needs its own kill.
    // The next line covers the bubble's delay.
    tipAni.kill();
    engine::Tweens::kill(&transform());
    UIBase::onDestroy();
}

void UIMain::start() {
    if (!DataManager::Instance().playerData.isVip)
        ScreenText::Report(ZorvelApp::CreateBanner(320, 50, false, 10, 0), kOwner);
    InitStage();
    OnPlayerDataChange();
}

void UIMain::OnOpenUI() {
    OnLanguegeChange();
    OnPlayerDataChange();
}

void UIMain::OnIsOrganic() {
    PlayerData& record = DataManager::Instance().playerData;
    // A name already set is kept, so repeated events change nothing and cause no further save.
    if (!record.UserName.empty())
        return;
    record.UserName = record.adid;
    record.Password = record.adid;
    ScreenText::Report(Tool::UniversalSaveDataByBF(DataPath::PlayerDataFilePath(), record), kOwner);
}

void UIMain::OnPlayerDataChange() {
    UIManager* manager = UIManager::Instance();
    PlayerData& record = DataManager::Instance().playerData;
    if (txtTips)
        txtTips->text = engine::toDotNetString(record.TipsNum);
    OnLanguegeChange();
    if (btnSkip && manager)
        btnSkip->setInteractable(manager->curLevel < manager->GetCurLevelConfigCount());
    // The number badge and the advert mark take turns: from 1 hint up the badge shows, at 0 the
    // advert mark tells that the next hint costs an advert.
    Show(imgbgNum.get(), record.TipsNum > 0);
    Show(imgAd.get(), record.TipsNum < 1);
    // Whatever changed the record reaches the HUD: it is written at once.
    ScreenText::Report(Tool::UniversalSaveDataByBF(DataPath::PlayerDataFilePath(), record), kOwner);
}

void UIMain::OnLanguegeChange() {
    UIManager* manager = UIManager::Instance();
    if (!txtLevel || !manager)
        return;
    txtLevel->gameObject().setActive(true);
    // For a level number not in the map, the label keeps its previous text.
    if (DataManager::Instance().levelConfigs.ContainsKey(manager->curLevel))
        txtLevel->text =
            ScreenText::Get(kLevelText, kOwner) + engine::toDotNetString(manager->curLevel);
}

void UIMain::InitStage() {
    UIManager* manager = UIManager::Instance();
    if (!manager)
        return;
    const float one = manager->curLvStarOneCount;
    const float two = manager->curLvStarTwoCount;
    const float total = manager->curLvTotalCount;
    // The bar is split by stars and not evenly by items: the first star fills half, the second and
    // third a quarter each. With thresholds 5 and 10 and 15 items in all, the steps per item are
    // 0.1, 0.05 and 0.05.
    oneStarProportion = 0.5f / one;
    twoStarProportion = 0.25f / (two - one);
    threeStarProportion = 0.25f / (total - two);
    if (sldPrograss) {
        sldPrograss->setMaxValue(1);
        sldPrograss->setValue(0);
    }
    ShowStars();
}

void UIMain::FoundItem() {
    UIManager* manager = UIManager::Instance();
    if (!manager)
        return;
    const float found = manager->curLvFoundCount;
    const float one = manager->curLvStarOneCount;
    const float two = manager->curLvStarTwoCount;
    float value = 0;
    // Each branch starts where the one before ends, so the bar never jumps. With thresholds 5 and
    // 10 and 15 items, 3 found gives 0.3, 7 gives 0.5 + 2 * 0.05 = 0.6, and 12 gives 0.75 + 2 *
    // 0.05 = 0.85.
    if (found <= one)
        value = found * oneStarProportion;
    else if (found <= two)
        value = 0.5f + (found - one) * twoStarProportion;
    else
        value = 0.75f + (found - two) * threeStarProportion;
    if (sldPrograss)
        sldPrograss->setValue(value);
    // Equality, not "at least", so the bubble comes with the item that earns the first star and
    // not with later ones.
    if (found == one)
        ShowBubble(ScreenText::Get(kNextLevelText, kOwner));
    ShowStars();
}

void UIMain::ShowStars() {
    UIManager* manager = UIManager::Instance();
    if (!manager)
        return;
    const float found = manager->curLvFoundCount;
    // The first two stars stay lit above their thresholds, while the third needs the found count
    // to equal the total exactly.
    const bool shown[3] = {found >= manager->curLvStarOneCount, found >= manager->curLvStarTwoCount,
                           found == manager->curLvTotalCount};
    for (std::size_t i = 0; i < goStars.size() && i < 3; ++i)
        Show(goStars[i].get(), shown[i]);
}

void UIMain::ShowBubble(const std::string& text) {
    if (!trsBgSkipTips)
        return;
    trsBgSkipTips->gameObject().setActive(true);
    if (txtSkipTips)
        txtSkipTips->text = text;
    // A hide still waiting from an earlier bubble would cut this one short, so it is dropped
    // before the new delay starts.
    engine::Tweens::kill(&transform());
    engine::Handle<UIMain> self(this);
    TweenExt::DoDelay(transform(), kBubbleSeconds).onComplete([self] {
        if (self && self->trsBgSkipTips)
            self->trsBgSkipTips->gameObject().setActive(false);
    });
}

void UIMain::update() {
    UIManager* manager = UIManager::Instance();
    if (!manager)
        return;
    // While the level clock is young the pulse is held off and armed; once the wait is over it
    // starts once and is disarmed. Setting levelStartTime to now, as the pass and fail screens do
    // after an advert, begins the wait again.
    if (Tool::GetDateTimeNow() - manager->levelStartTime < kPulseWait) {
        isCanStarTipAni = true;
        isStopTipAni = false;
        tipAni.kill();
        if (btnTips)
            btnTips->transform().setLocalScale(engine::Vector3::one());
    } else if (isCanStarTipAni) {
        BtnTipAni();
        isCanStarTipAni = false;
        isStopTipAni = false;
    }
}

void UIMain::BtnTipAni() {
    tipAni.kill();
    if (!imgTips)
        return;
    if (isStopTipAni) {
        imgTips->transform().setLocalScale(engine::Vector3::one());
        return;
    }
    // Up to 1.1, then breathing between 0.9 and 1.1, each half-second leg
    // eased. The breathing is one endless tween made once: a tween made for
    // every leg allocated twice a second for as long as the level stayed
    // open, and killing tipAni now stops whichever leg is playing.
    engine::Handle<UIMain> self(this);
    tipAni = engine::Tweens::scale(imgTips->transform(), engine::Vector3{1.1f, 1.1f, 1}, 0.5f)
                 .onComplete([self] {
                     // The flag is tested again here because the hint may be used while the first
                     // leg is still growing.
                     if (self && self->imgTips && !self->isStopTipAni)
                         self->tipAni = Breathe(self->imgTips->transform());
                 });
}

engine::TweenHandle UIMain::Breathe(engine::Transform& icon) {
    auto tween = engine::Tweens::make(icon, 1.0f);
    const engine::Ease ease = tween->ease;  // each leg's, the default one
    tween->ease = engine::Ease::Linear;     // the legs ease themselves
    tween->loops = -1;
    engine::Transform* target = &icon;
    // One loop lasts a second: the first half shrinks, the second grows. At p = 0.75 the growing
    // leg gets 2 * 0.75 - 1 = 0.5, half of its time. It must begin at the large size, because the
    // leg in BtnTipAni ends at 1.1 and the icon would jump otherwise.
    tween->apply = [target, ease](float p) {
        const engine::Vector3 kSmall{0.9f, 0.9f, 1}, kLarge{1.1f, 1.1f, 1};
        const bool down = p < 0.5f;
        const float e = engine::evaluateEase(ease, down ? 2 * p : 2 * p - 1);
        target->setLocalScale(down ? engine::Vector3::lerpUnclamped(kLarge, kSmall, e)
                                   : engine::Vector3::lerpUnclamped(kSmall, kLarge, e));
    };
    return engine::Tweens::add(std::move(tween));
}

void UIMain::StopBtnTipAni() {
    tipAni.kill();
    // With the arming flag off, update does not start the pulse again until levelStartTime is
    // renewed. The scale is reset because a killed tween leaves the icon at whatever size it had.
    isCanStarTipAni = false;
    isStopTipAni = true;
    if (imgTips)
        imgTips->transform().setLocalScale(engine::Vector3::one());
}

void UIMain::OnHome() {
    UIManager* manager = UIManager::Instance();
    if (!manager)
        return;
    ScreenText::Report(manager->OpenUI(UIName::UIHome, true), kOwner);
    manager->DestroyUI(manager->GetUILevelName(manager->curLevel));
    manager->CloseUI(UIName::UIMain, false);
}

void UIMain::OnStageChoose() {
    if (UIManager* manager = UIManager::Instance())
        ScreenText::Report(manager->OpenUI(UIName::UIStageList, true), kOwner);
}

void UIMain::OnHint() {
    UIManager* manager = UIManager::Instance();
    if (!manager)
        return;
    PlayerData& record = DataManager::Instance().playerData;
    if (record.TipsNum > 0) {
        // The count goes down before OnPlayerDataChange, so the label and the saved record both
        // hold the new value by the time the hint is asked for.
        record.TipsNum -= 1;
        OnPlayerDataChange();
        StopBtnTipAni();
        ScreenText::Report(EventManager::DispatchEvent(EventName::FindItemsTips), kOwner);
        return;
    }
    // No hint left: a rewarded advert pays for exactly this one.
    const std::string level = Tool::NumberFormat(manager->curLevel);
    const std::string version = DataManager::Instance().GetVer();
    ScreenText::Report(ZorvelApp::CustomEvent("MainTipsAdClick" + level, version), kOwner);
    auto ready = ZorvelApp::RewardAdIsReady("MainTipsAdClick" + level);
    if (ready && ready.value())
        ScreenText::PauseMusic();
    else
        ScreenText::Report(manager->ShowTips(ScreenText::Get(kNoAdvertText, kOwner), 1), kOwner);
    engine::Handle<UIMain> self(this);
    // The reward may come on the SDK's thread: only the analytics call is
    // made there, the rest waits for the main thread.
    auto listener = ZorvelSDK::OnRewardListener::Create([self, level, version](double) {
        ScreenText::Report(ZorvelApp::CustomEvent("MainTipsSuccess" + level, version), kOwner);
        EventManager::Dispatch([self] {
            ScreenText::ResumeMusic();
            // Only the icon needs the window. The counters and the hint event go ahead even if it
            // has been destroyed.
            if (self)
                self->StopBtnTipAni();
            PlayerData& paid = DataManager::Instance().playerData;
            paid.SuccessiveNoAdsStages = 0;
            paid.ShowAdsTotalTimes += 1;
            ScreenText::Report(EventManager::DispatchEvent(EventName::FindItemsTips), kOwner);
        });
    });
    ScreenText::Report(ZorvelApp::ShowRewardVideoAd("MainTipsSuccess" + level, listener), kOwner);
}

void UIMain::OnSkip() {
    UIManager* manager = UIManager::Instance();
    if (!manager)
        return;
    if (manager->curLevel >= DataManager::Instance().levelConfigs.Count())
        return;
    // One star is enough to move on, so the pass screen opens. Without a star, a bubble tells how
    // many items are needed.
    if (manager->curStarCount > 0) {
        ScreenText::Report(manager->OpenUI(UIName::UILevelPass, true), kOwner);
        return;
    }
    std::string text = ScreenText::Get(kFindMoreText, kOwner);
    // The number takes the place of the first "XX" only; a translation without that mark is shown
    // unchanged.
    if (const auto at = text.find("XX"); at != std::string::npos)
        text.replace(at, 2, engine::toDotNetString(manager->curLvStarOneCount));
    ShowBubble(text);
}

}  // namespace glintora
