/*
 * Fills the notice with texts and handles its single button. OnExpect asks whether an interstitial
 * is ready, then either leaves at once or hands InterstitialAttempt two callbacks: one updates the
 * advert records, the other calls Leave. Both ways out therefore end in the same method.
 */
#include "game/screens/UIExpect.h"

#include <string>

#include "engine/core/NumberText.h"
#include "engine/scene/GameObject.h"
#include "game/core/DataManager.h"
#include "game/core/Tool.h"
#include "game/screens/InterstitialAttempt.h"
#include "game/screens/ScreenText.h"
#include "game/sdk/ZorvelApp.h"
#include "game/shell/UIManager.h"
#include "game/shell/UIName.h"

namespace glintora {

using ZorvelSDK::ZorvelApp;

namespace {
constexpr std::string_view kOwner = "UIExpect";
}

void UIExpect::OnCreateUI() {
    UIBase::OnCreateUI();
    if (!Children()
             .Required("BG/txtTitle", txtTitle)
             .Required("BG/txtTip", txtTip)
             .Required("BG/txtAdTip", txtAdTip)
             .Required("BG/btnExpect", btnExpect)
             .Required("BG/btnExpect/txtExpect", txtExpect)
             .Ok())
        return;
    // Reached only when all the children were found, since the button is used here without a
    // check.
    btnExpect->onClick.add(this, &UIExpect::OnExpect);
}

void UIExpect::OnOpenUI() {
    txtTitle->text = ScreenText::Get(kTitleText, kOwner);
    txtTip->text = ScreenText::Get(kTipText, kOwner);
    txtAdTip->text = ScreenText::Get(kAdTipText, kOwner);
    txtExpect->text = ScreenText::Get(kExpectText, kOwner);
}

void UIExpect::Leave() {
    UIManager* manager = UIManager::Instance();
    if (!manager)
        return;
    // Home is opened before the level and the main window go, and this notice closes itself last.
    ScreenText::Report(manager->OpenUI(UIName::UIHome, true), kOwner);
    manager->DestroyLevelUI(manager->curLevel);
    manager->CloseUI(UIName::UIMain, false);
    DoCloseUI();
}

void UIExpect::OnExpect() {
    UIManager* manager = UIManager::Instance();
    if (!manager)
        return;
    const double level = manager->curLevel;
    const double* picture = DataManager::Instance().levelConfigs.Find(level);
    // A level without a picture row gets 0, so its suffix ends in "L0".
    const std::string suffix =
        Tool::NumberFormat(level) + "L" + engine::toDotNetString(picture ? *picture : 0);
    const std::string key = "F_AD-Int_FindDif-Win" + suffix;
    auto ready = ZorvelApp::InterstitialIsReady("F_AD-IntReady_FindDif-Win" + suffix);
    engine::Handle<UIExpect> self(this);
    // A failed query is treated like an advert that is not ready: the player goes home and no
    // event is sent.
    if (!ready || !ready.value()) {
        Leave();
        return;
    }
    ScreenText::Report(ZorvelApp::CustomEvent(key, "1"), kOwner);
    InterstitialAttempt::Show(
        transform(), key,
        [level] {
            PlayerData& watched = DataManager::Instance().playerData;
            if (UIManager* m = UIManager::Instance())
                m->levelStartTime = Tool::GetDateTimeNow();
            watched.SuccessiveNoAdsStages = 0;
            watched.ShowAdsTotalTimes += 1;
            if (level >= 50)
                ScreenText::Report(ZorvelApp::ShowOpenAd(), kOwner);
        },
        [self] {
            if (self)
                self->Leave();
        });
}

}  // namespace glintora
