/*
 * Shows the opponents as cards and starts a match against the one tapped. OnCreateUI wires one
 * button per key of MoraRoster::kOrder, and each opening sets the locks afresh from MoraRoster, so
 * an opponent unlocked since the last showing becomes playable. Choose passes the key to UIMora
 * and closes this window, while OnClose goes back to the home window instead.
 */
#include "game/opponents/UIChooseMoraGender.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/core/EventManager.h"
#include "game/core/EventName.h"
#include "game/opponents/MoraRoster.h"
#include "game/opponents/UIMora.h"
#include "game/screens/ScreenText.h"
#include "game/shell/UIManager.h"
#include "game/shell/UIName.h"

namespace glintora {

namespace {

constexpr std::string_view kOwner = "UIChooseMoraGender";

}  // namespace

void UIChooseMoraGender::OnCreateUI() {
    UIBase::OnCreateUI();
    if (!Children()
             .Required("BG/txtTitle", txtTitle)
             .Required("BG/btnClose", btnClose)
             .Required("BG/trsGrid", trsGrid)
             .Ok())
        return;
    btnClose->onClick.add(this, &UIChooseMoraGender::OnClose);
    for (std::string_view key : MoraRoster::kOrder) {
        engine::GameObject* card = trsGrid->gameObject().find(key);
        auto* button = card ? card->getComponent<engine::Button>() : nullptr;
        if (!button) {
            engine::Log::error("UIChooseMoraGender: no card button BG/trsGrid/" + std::string(key));
            // A card that is missing or has no button is logged and passed over, so the other
            // cards still get their handlers.
            continue;
        }
        // The closure holds a handle and tests it before use, because the tap may come after this
        // component is gone. The key is copied into a string of its own.
        engine::Handle<UIChooseMoraGender> self(this);
        button->onClick.add([self, k = std::string(key)] {
            if (self)
                self->Choose(k);
        });
    }
    EventManager::AddEvent(EventName::OnLanguageChange, this,
                           &UIChooseMoraGender::OnLanguageChange);
}

void UIChooseMoraGender::onDestroy() {
    EventManager::RemoveEvent(EventName::OnLanguageChange, this,
                              &UIChooseMoraGender::OnLanguageChange);
    UIBase::onDestroy();
}

void UIChooseMoraGender::OnOpenUI() {
    OnLanguageChange();
    RefreshLocks();
}

void UIChooseMoraGender::OnLanguageChange() {
    if (txtTitle)
        txtTitle->text = ScreenText::Get(kTitleText, kOwner);
}

void UIChooseMoraGender::RefreshLocks() {
    if (!trsGrid)
        return;
    for (std::string_view key : MoraRoster::kOrder) {
        engine::GameObject* card = trsGrid->gameObject().find(key);
        if (!card)
            continue;
        // One flag drives both states: an open card takes taps and hides its lock, a locked one
        // does the reverse.
        const bool open = MoraRoster::IsUnlocked(key);
        if (auto* button = card->getComponent<engine::Button>())
            button->setInteractable(open);
        if (engine::GameObject* lock = card->find("imgLock"))
            lock->setActive(!open);
    }
}

void UIChooseMoraGender::Choose(const std::string& key) {
    UIManager* manager = UIManager::Instance();
    // The lock is tested again here because Choose is public and can be called without going
    // through a card's button.
    if (!manager || !MoraRoster::IsUnlocked(key))
        return;
    auto mora = manager->GetUIComponent<UIMora>(UIName::UIMora, false);
    if (!mora) {
        engine::Log::error("UIChooseMoraGender: " + mora.error().message);
        // When the match window can't be had, this one stays open, so the player is not left
        // without a window.
        return;
    }
    mora.value()->StartMatch(key);
    manager->CloseUI(UIName::UIChooseMoraGender, false);
}

void UIChooseMoraGender::OnClose() {
    UIManager* manager = UIManager::Instance();
    if (!manager)
        return;
    ScreenText::Report(manager->OpenUI(UIName::UIHome, false), kOwner);
    manager->CloseUI(UIName::UIChooseMoraGender, false);
}

}  // namespace glintora
