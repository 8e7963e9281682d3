/*
 * Offers a way on after a lost match: a second chance paid by a rewarded advert, or the return to
 * the choice of opponent. OnOpenUI asks UIMora whether the chance is still unused and shows the
 * button accordingly. When the advert reports its reward, the window closes and sends
 * MoraResurrection, which UIMora listens for, so neither window calls the other to refill the
 * hearts.
 */
#include "game/opponents/UIMoraFaild.h"

#include "engine/scene/GameObject.h"
#include "game/core/EventManager.h"
#include "game/core/EventName.h"
#include "game/opponents/UIMora.h"
#include "game/screens/ScreenText.h"
#include "game/sdk/OnRewardListener.h"
#include "game/sdk/ZorvelApp.h"
#include "game/shell/UIManager.h"
#include "game/shell/UIName.h"

namespace glintora {

using ZorvelSDK::ZorvelApp;

namespace {

constexpr std::string_view kOwner = "UIMoraFaild";

}  // namespace

void UIMoraFaild::OnCreateUI() {
    UIBase::OnCreateUI();
    if (!Children()
             .Required("BG/txtTitle", txtTitle)
             .Required("BG/btnSecondChance", btnSecondChance)
             .Required("BG/btnSecondChance/txtSecondChance", txtSecondChance)
             .Required("BG/btnReturn", btnReturn)
             .Required("BG/btnReturn/txtReturn", txtReturn)
             .Ok())
        return;
    btnSecondChance->onClick.add(this, &UIMoraFaild::OnSecondChance);
    btnReturn->onClick.add(this, &UIMoraFaild::OnReturn);
    EventManager::AddEvent(EventName::OnLanguageChange, this, &UIMoraFaild::OnLanguageChange);
}

void UIMoraFaild::onDestroy() {
    EventManager::RemoveEvent(EventName::OnLanguageChange, this, &UIMoraFaild::OnLanguageChange);
    UIBase::onDestroy();
}

void UIMoraFaild::OnOpenUI() {
    // The window can be opened again for a later loss, so the mark of the previous advert has to
    // go, or OnSecondChance would return at once.
    paid_ = false;
    bool offered = false;
    if (UIManager* manager = UIManager::Instance()) {
        // Without a match window there is nothing to revive, so offered stays false and the button
        // is hidden.
        if (UIMora* mora = manager->FindUI<UIMora>(UIName::UIMora))
            offered = !mora->secondChanceUsed;
    }
    if (btnSecondChance)
        btnSecondChance->gameObject().setActive(offered);
    OnLanguageChange();
}

void UIMoraFaild::OnLanguageChange() {
    if (txtTitle)
        txtTitle->text = ScreenText::Get(kTitleText, kOwner);
    if (txtSecondChance)
        txtSecondChance->text = ScreenText::Get(kSecondChanceText, kOwner);
    if (txtReturn)
        txtReturn->text = ScreenText::Get(kReturnText, kOwner);
}

void UIMoraFaild::OnSecondChance() {
    UIManager* manager = UIManager::Instance();
    if (!manager || paid_)
        return;
    auto ready = ZorvelApp::RewardAdIsReady(kAdvertKey);
    if (ready && ready.value())
        ScreenText::PauseMusic();
    else
        ScreenText::Report(manager->ShowTips(ScreenText::Get(kNoAdvertText, kOwner), 1), kOwner);
    engine::Handle<UIMoraFaild> self(this);
    // The reward amount is ignored, since only the fact that the advert paid matters here. The
    // work is passed on through EventManager::Dispatch instead of being done inside the listener's
    // callback.
    auto listener = ZorvelSDK::OnRewardListener::Create([self](double) {
        EventManager::Dispatch([self] {
            // Music resumes before the handle is tested, so it comes back even if this window has
            // been destroyed in the meantime.
            ScreenText::ResumeMusic();
            // One advert pays one second chance, however often it reports.
            if (!self || self->paid_)
                return;
            // Set before the window closes and the event goes out, so a second report arriving
            // during either step is turned away.
            self->paid_ = true;
            self->DoCloseUI();
            ScreenText::Report(EventManager::DispatchEvent(EventName::MoraResurrection), kOwner);
        });
    });
    ScreenText::Report(ZorvelApp::ShowRewardVideoAd(kAdvertKey, listener), kOwner);
}

void UIMoraFaild::OnReturn() {
    UIManager* manager = UIManager::Instance();
    if (!manager)
        return;
    ScreenText::Report(manager->OpenUI(UIName::UIChooseMoraGender, true), kOwner);
    // The match window goes as well, because the lost match is given up; the next one begins with
    // StartMatch.
    manager->CloseUI(UIName::UIMora, false);
    manager->CloseUI(UIName::UIMoraFaild, false);
}

}  // namespace glintora
