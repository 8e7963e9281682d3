/*
 * Presents the opponent just unlocked and lets the player meet it at once or go back to the
 * choice. UIMora opens the window and calls Show with the new key, which is kept for the play
 * button. OnPlay reuses the match window that is still open underneath, while OnClose shuts that
 * window too.
 */
#include "game/opponents/UIMoraModelUnlock.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/core/EventManager.h"
#include "game/core/EventName.h"
#include "game/opponents/UIMora.h"
#include "game/screens/ScreenText.h"
#include "game/shell/UIManager.h"
#include "game/shell/UIName.h"

namespace glintora {

namespace {

constexpr std::string_view kOwner = "UIMoraModelUnlock";

}  // namespace

void UIMoraModelUnlock::OnCreateUI() {
    UIBase::OnCreateUI();
    if (!Children()
             .Required("BG/txtTitle", txtTitle)
             .Required("BG/imgHead", imgHead)
             .Required("BG/btnPlay", btnPlay)
             .Required("BG/btnPlay/txtPlay", txtPlay)
             .Required("BG/btnClose", btnClose)
             .Ok())
        return;
    btnPlay->onClick.add(this, &UIMoraModelUnlock::OnPlay);
    btnClose->onClick.add(this, &UIMoraModelUnlock::OnClose);
    EventManager::AddEvent(EventName::OnLanguageChange, this, &UIMoraModelUnlock::OnLanguageChange);
}

void UIMoraModelUnlock::onDestroy() {
    EventManager::RemoveEvent(EventName::OnLanguageChange, this,
                              &UIMoraModelUnlock::OnLanguageChange);
    UIBase::onDestroy();
}

void UIMoraModelUnlock::OnOpenUI() {
    OnLanguageChange();
}

void UIMoraModelUnlock::OnLanguageChange() {
    if (txtTitle)
        txtTitle->text = ScreenText::Get(kTitleText, kOwner);
    if (txtPlay)
        txtPlay->text = ScreenText::Get(kPlayText, kOwner);
}

void UIMoraModelUnlock::Show(const std::string& skinKey) {
    // The key is stored before the atlas is loaded, so the play button works even when the picture
    // can't be shown.
    key = skinKey;
    auto atlas = engine::Resources::loadAtlas(UIMora::kAtlas);
    if (!atlas) {
        engine::Log::error("UIMoraModelUnlock: " + atlas.error().message);
        return;
    }
    // The sprite name is the key plus "_head", so key "b" looks for "b_head". If there is no such
    // sprite, the image keeps its former picture.
    if (auto head = atlas.value()->getSprite(key + "_head"); head && imgHead)
        imgHead->sprite = *head;
}

void UIMoraModelUnlock::OnPlay() {
    UIManager* manager = UIManager::Instance();
    // The key is empty until Show has run, and then there is no opponent to play against.
    if (!manager || key.empty())
        return;
    manager->CloseUI(UIName::UIMoraModelUnlock, false);
    // StartMatch resets lives and outfit on the existing window, so it isn't opened again, and its
    // win streak carries on. If it is no longer there, no match starts.
    if (UIMora* mora = manager->FindUI<UIMora>(UIName::UIMora))
        mora->StartMatch(key);
}

void UIMoraModelUnlock::OnClose() {
    UIManager* manager = UIManager::Instance();
    if (!manager)
        return;
    ScreenText::Report(manager->OpenUI(UIName::UIChooseMoraGender, true), kOwner);
    manager->CloseUI(UIName::UIMora, false);
    manager->CloseUI(UIName::UIMoraModelUnlock, false);
}

}  // namespace glintora
