/*
 * Shows the stars of a finished level and takes the player onward. OnOpenUI copies the current
 * level into lvId, and the later choices of rating prompt, advert and next level rest on that
 * copy. The next buttons run CloseSelf, then ShowIntAd, then CloseUI, while home and stage list
 * run ShowIntAd and then Leave. The hint button closes the window first and then sends events that
 * UIMain answers. Callbacks that may outlive the window hold a Handle to it and test that before
 * use.
 */
#include "game/screens/UILevelPass.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/platform/Application.h"
#include "engine/scene/GameObject.h"
#include "game/core/AudioManager.h"
#include "game/core/DataManager.h"
#include "game/core/EventManager.h"
#include "game/core/EventName.h"
#include "game/core/SpecialLevelConfig.h"
#include "game/core/Tool.h"
#include "game/screens/InterstitialAttempt.h"
#include "game/screens/ScreenText.h"
#include "game/sdk/OnRewardListener.h"
#include "game/sdk/ZorvelApp.h"
#include "game/shell/TweenExt.h"
#include "game/shell/UIManager.h"
#include "game/shell/UIName.h"

namespace glintora {

using ZorvelSDK::ZorvelApp;

namespace {

constexpr std::string_view kOwner = "UILevelPass";

// A null part is skipped, so OnOpenUI can still set up the remaining parts when the resource lacks
// one.
template <class T>
void Show(const T* part, bool shown) {
    if (part)
        part->gameObject().setActive(shown);
}

void Send(std::string_view name) {
    ScreenText::Report(EventManager::DispatchEvent(name), kOwner);
}

// The hint paid on the pass screen reaches the level once the screen is gone.
void SendHint() {
    // The order matters: UIMain answers the first event by showing the new hint count and writing
    // the record to disk, so TipsNum must already be reduced. The second event stops the pulsing
    // hint icon before the hint itself is asked for.
    Send(EventName::OnPlayerDataChange);
    Send(EventName::StopTipAni);
    Send(EventName::FindItemsTips);
}

// The picture number of a normal level ("L" + number); 0 when not in the map.
std::string Picture(double level) {
    const double* picture = DataManager::Instance().levelConfigs.Find(level);
    return engine::toDotNetString(picture ? *picture : 0);
}

}  // namespace

void UILevelPass::visitFields(engine::FieldVisitor& v) {
    UIBase::visitFields(v);
    v.field("btnClose", btnClose);
    v.field("btnStageList", btnStageList);
    v.field("btnHome", btnHome);
    v.field("btnNext", btnNext);
    v.field("btnNext1", btnNext1);
    v.field("txtNext", txtNext);
    v.field("txtNext1", txtNext1);
    v.field("btnTips", btnTips);
    v.field("txtTips", txtTips);
    v.field("txtTitle", txtTitle);
    v.field("goOneOrTwoStars", goOneOrTwoStars);
    v.field("goThreeStars", goThreeStars);
    v.field("goStars", goStars);
}

void UILevelPass::OnCreateUI() {
    UIBase::OnCreateUI();
    // The resource sets the references; a missing one is looked up by its
    // usual path, and reported when that fails too.
    if (!Children()
             .Required("Panel/btnClose", btnClose)
             .Required("Panel/btnStageList", btnStageList)
             .Required("Panel/btnHome", btnHome)
             .Required("Panel/goOneOrTwoStars/btnNext", btnNext)
             .Required("Panel/goThreeStars/btnNext1", btnNext1)
             .Required("Panel/goOneOrTwoStars/btnNext/txtNext", txtNext)
             .Required("Panel/goThreeStars/btnNext1/txtNext1", txtNext1)
             .Required("Panel/goOneOrTwoStars/btnTips", btnTips)
             .Required("Panel/goOneOrTwoStars/btnTips/txtTips", txtTips)
             .Required("Panel/goOneOrTwoStars", goOneOrTwoStars)
             .Required("Panel/goThreeStars", goThreeStars)
             .Ok())
        return;
    // The stars have no fallback path, so a wrong number is only logged. The loops here and in
    // OnOpenUI run over the actual size and work with fewer or more.
    if (goStars.size() != 3)
        engine::Log::error("UILevelPass: " + std::to_string(goStars.size()) +
                           " star images, not 3");
    for (auto& star : goStars)
        Show(star.get(), false);
    btnClose->onClick.add(this, &UILevelPass::OnClose);
    btnStageList->onClick.add(this, &UILevelPass::OnStageList);
    btnHome->onClick.add(this, &UILevelPass::OnHome);
    // Each star panel has its own next button, and both lead to the same place because only one
    // panel is shown at a time.
    btnNext->onClick.add(this, &UILevelPass::CloseSelf);
    btnNext1->onClick.add(this, &UILevelPass::CloseSelf);
    btnTips->onClick.add(this, &UILevelPass::OnTips);
    EventManager::AddEvent(EventName::OnLanguageChange, this, &UILevelPass::OnLanguageChange);
}

void UILevelPass::onDestroy() {
    EventManager::RemoveEvent(EventName::OnLanguageChange, this, &UILevelPass::OnLanguageChange);
    UIBase::onDestroy();
}

void UILevelPass::OnLanguageChange() {
    if (txtNext)
        txtNext->text = ScreenText::Get(kNextText, kOwner);
    if (txtNext1)
        txtNext1->text = ScreenText::Get(kNextText, kOwner);
    if (txtTips)
        txtTips->text = ScreenText::Get(kTipsText, kOwner);
    // txtTitle is not among the required parts in OnCreateUI, so it may be null in a window that
    // was otherwise set up in full.
    if (txtTitle)
        txtTitle->text = ScreenText::Get(kTitleText, kOwner);
}

void UILevelPass::OnOpenUI() {
    UIManager* manager = UIManager::Instance();
    if (!manager)
        return;
    lvId = manager->curLevel;
    OnLanguageChange();
    if (AudioManager* audio = AudioManager::Instance.get())
        audio->PlayAudio(SoundsEffect::OpenLevelPass);
    const int stars = manager->curStarCount;
    // Star i is lit when i is below the count: with 2 stars, indexes 0 and 1 are shown and 2 is
    // hidden. Both states are set each time, so nothing is left over from an earlier opening.
    for (std::size_t i = 0; i < goStars.size(); ++i)
        Show(goStars[i].get(), static_cast<int>(i) < stars);
    Show(btnClose.get(), stars < 3);
    Show(goOneOrTwoStars.get(), stars < 3);
    Show(goThreeStars.get(), stars == 3);
    if (manager->curLevelType == LevelType::Normal) {
        // The window may be closed and destroyed within the delay, so the callback goes through a
        // handle, not through this.
        engine::Handle<UILevelPass> self(this);
        TweenExt::DoDelay(transform(), kRateDelay).onComplete([self] {
            if (self)
                self->RatePrompt();
        });
    }
}

void UILevelPass::RatePrompt() {
    UIManager* manager = UIManager::Instance();
    const PlayerData& record = DataManager::Instance().playerData;
    if (!manager)
        return;
    // Opening an open window only brings it to the front: level 10 asks once.
    if (lvId >= 6 && !record.isOrganic && !record.isAppReviewed)
        ScreenText::Report(manager->OpenUI(UIName::UIRate, true), kOwner);
    if (lvId == 10 && !record.isAppReviewed)
        ScreenText::Report(manager->OpenUI(UIName::UIRate, true), kOwner);
}

void UILevelPass::OnClose() {
    DoCloseUI();
}

void UILevelPass::Leave(std::string_view window) {
    UIManager* manager = UIManager::Instance();
    if (!manager)
        return;
    // The new window is opened before the display and the level go, and this window closes last.
    // The level to remove is read from curLevel, so that must still be the finished level here.
    ScreenText::Report(manager->OpenUI(window, true), kOwner);
    manager->CloseUI(UIName::UIMain, false);
    manager->DestroyLevelUI(manager->curLevel);
    manager->CloseUI(UIName::UILevelPass, false);
}

void UILevelPass::OnStageList() {
    // Unlike CloseSelf, this makes no network check first; ShowIntAd makes one only when no
    // interstitial is ready.
    engine::Handle<UILevelPass> self(this);
    ShowIntAd([self] {
        if (self)
            self->Leave(UIName::UIStageList);
    });
}

void UILevelPass::OnHome() {
    engine::Handle<UILevelPass> self(this);
    ShowIntAd([self] {
        if (self)
            self->Leave(UIName::UIHome);
    });
}

void UILevelPass::CloseSelf() {
    UIManager* manager = UIManager::Instance();
    if (!manager)
        return;
    engine::Handle<UILevelPass> self(this);
    if (!manager->CheckNetWork()) {
        // The notice gets CloseSelf itself as its callback, so the network is checked again before
        // the player moves on.
        manager->OpenUINoNetwork([self] {
            if (self)
                self->CloseSelf();
        });
        return;
    }
    ShowIntAd([self] {
        if (self)
            self->CloseUI();
    });
}

void UILevelPass::ShowIntAd(std::function<void()> callback) {
    PlayerData& record = DataManager::Instance().playerData;
    UIManager* manager = UIManager::Instance();
    // The callback takes exactly one of four ways: at once for a VIP or without a manager, to the
    // interstitial when one is ready, to the network notice when offline, or at once at the end.
    if (record.isVip || !manager) {
        callback();
        return;
    }
    // Counted before it is known whether an advert will show. A watched interstitial sets it back
    // to 0, so the value is the run of exits since the last counted advert.
    record.SuccessiveNoAdsStages += 1;
    const std::string level = Tool::NumberFormat(lvId);
    const std::string picture = "L" + Picture(lvId);
    ScreenText::Report(ZorvelApp::CustomEvent("Interstitial-ready" + level + picture, "1"), kOwner);
    auto ready = ZorvelApp::InterstitialIsReady("Interstitial-ready" + level + picture);
    if (ready && ready.value()) {
        ScreenText::Report(ZorvelApp::CustomEvent("F_AD-Int_FindDif-Win" + level + picture, "1"),
                           kOwner);
        const std::string key =
            "Int-" + Tool::NumberFormat(manager->curLevel) + "-" + Picture(manager->curLevel);
        // The advert callback gets copies of the key and the level, so it needs nothing from the
        // window, which may be gone by then.
        const double id = lvId;
        InterstitialAttempt::Show(
            transform(), key,
            [key, id] {
                PlayerData& watched = DataManager::Instance().playerData;
                if (UIManager* m = UIManager::Instance())
                    m->levelStartTime = Tool::GetDateTimeNow();
                ScreenText::Report(ZorvelApp::CustomEvent(key, engine::Application::version()),
                                   kOwner);
                // From level 50 up, an app-open advert is requested after the interstitial: level
                // 49 gets none, level 50 does.
                if (id >= 50)
                    ScreenText::Report(ZorvelApp::ShowOpenAd(), kOwner);
                watched.SuccessiveNoAdsStages = 0;
                watched.ShowAdsTotalTimes += 1;
            },
            std::move(callback));
        return;
    }
    if (!manager->CheckNetWork()) {
        // The notice holds the way the player chose (home, stage list or
        // next) until the network is back.
        manager->OpenUINoNetwork(std::move(callback));
        return;
    }
    callback();
}

void UILevelPass::CloseUI() {
    UIManager* manager = UIManager::Instance();
    if (!manager)
        return;
    // A three-star pass was recorded when the level was won.
    if (manager->curStarCount <= 2)
        manager->LevelPassDataChange();
    // Capturing this is enough here because the lambda is only called inside this method, before
    // the window closes itself at the end.
    auto toStageList = [manager, this] {
        ScreenText::Report(manager->OpenUI(UIName::UIStageList, true), kOwner);
        manager->DestroyLevelUI(lvId);
        manager->CloseUI(UIName::UIMain, false);
    };
    switch (manager->curLevelType) {
        case LevelType::Normal:
            // The modes follow one another. With 60 normal levels, passing 59 opens 60, and
            // passing 60 removes that level and opens Special 1. The last special level leads to
            // Strengthen 1 in the same way; earlier special levels and all Strengthen levels
            // return to the stage list.
            if (lvId < DataManager::Instance().levelConfigs.Count()) {
                ScreenText::Report(manager->OpenLevel(lvId + 1, LevelType::Normal), kOwner);
            } else {
                manager->DestroyLevelUI(lvId);
                manager->curLevel = 1;
                ScreenText::Report(manager->OpenLevel(1, LevelType::Special), kOwner);
            }
            break;
        case LevelType::Special:
            if (lvId < static_cast<double>(SpecialLevelConfig::list().Count())) {
                toStageList();
            } else {
                manager->DestroyLevelUI(lvId);
                manager->curLevel = 1;
                ScreenText::Report(manager->OpenLevel(1, LevelType::Strengthen), kOwner);
            }
            break;
        case LevelType::Strengthen:
            toStageList();
            break;
    }
    manager->CloseUI(UIName::UILevelPass, false);
}

void UILevelPass::OnTips() {
    UIManager* manager = UIManager::Instance();
    if (!manager)
        return;
    PlayerData& record = DataManager::Instance().playerData;
    if (record.TipsNum > 0) {
        // The hint is spent in the close callback, just before SendHint, so the reduced count is
        // the one UIMain shows and saves.
        DoCloseUI([] {
            DataManager::Instance().playerData.TipsNum -= 1;
            SendHint();
        });
        return;
    }
    const std::string key = "PassTipsAd" + Tool::NumberFormat(manager->curLevel);
    auto ready = ZorvelApp::RewardAdIsReady(key);
    if (ready && ready.value())
        ScreenText::PauseMusic();
    else
        ScreenText::Report(manager->ShowTips(ScreenText::Get(kNoAdvertText, kOwner), 1), kOwner);
    engine::Handle<UILevelPass> self(this);
    const std::string version = DataManager::Instance().GetVer();
    // An advert pays for this hint directly, so TipsNum stays as it is. The strings are copied
    // into the listener because it runs after this method has returned.
    auto listener = ZorvelSDK::OnRewardListener::Create([self, key, version](double) {
        ScreenText::Report(ZorvelApp::CustomEvent(key, version), kOwner);
        EventManager::Dispatch([self] {
            ScreenText::ResumeMusic();
            PlayerData& paid = DataManager::Instance().playerData;
            paid.SuccessiveNoAdsStages = 0;
            paid.ShowAdsTotalTimes += 1;
            if (self)
                self->DoCloseUI([] { SendHint(); });
        });
    });
    ScreenText::Report(ZorvelApp::ShowRewardVideoAd(key, listener), kOwner);
}

}  // namespace glintora
