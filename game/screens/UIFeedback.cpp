/*
 * Runs the feedback form: OnCreateUI finds the children and connects the buttons, OnOpenUI resets
 * the form, and OnSubmit sends the comment and closes it.
 */
#include "game/screens/UIFeedback.h"

#include "game/core/EventManager.h"
#include "game/core/EventName.h"
#include "game/screens/ScreenText.h"
#include "game/sdk/ZorvelApp.h"

namespace glintora {

namespace {

constexpr std::string_view kOwner = "UIFeedback";

}  // namespace

void UIFeedback::OnCreateUI() {
    UIBase::OnCreateUI();
    if (!Children()
             .Required("BG/txtTitle", txtTitle)
             .Required("BG/btnClose", btnClose)
             .Required("BG/btnSubmit", btnSubmit)
             .Required("BG/inputComment", inputComment)
             .Required("BG/btnSubmit/txtSubmit", txtSubmit)
             .Ok())
        return;
    btnClose->onClick.add(this, &UIFeedback::OnClose);
    btnSubmit->onClick.add(this, &UIFeedback::OnSubmit);
    EventManager::AddEvent(EventName::OnLanguageChange, this, &UIFeedback::OnLanguageChange);
}

// Takes back the language registration made in OnCreateUI; event and method must match the pair
// used there.
void UIFeedback::onDestroy() {
    EventManager::RemoveEvent(EventName::OnLanguageChange, this, &UIFeedback::OnLanguageChange);
    UIBase::onDestroy();
}

void UIFeedback::OnOpenUI() {
    // The language handler also fills the texts on opening, so both cases share one piece of code.
    OnLanguageChange();
    if (inputComment)
        inputComment->text.clear();
}

void UIFeedback::OnLanguageChange() {
    // OnCreateUI can return with a child not found, so each handle is tested before use.
    if (txtTitle)
        txtTitle->text = ScreenText::Get(kTitleText, kOwner);
    if (txtSubmit)
        txtSubmit->text = ScreenText::Get(kSubmitText, kOwner);
}

void UIFeedback::OnClose() {
    DoCloseUI();
}

void UIFeedback::OnSubmit() {
    // Copied before the window closes; a missing input field is sent as an empty comment.
    const std::string comment = inputComment ? inputComment->text : std::string();
    ScreenText::Report(ZorvelSDK::ZorvelApp::CustomEvent("Feedback", comment), kOwner);
    DoCloseUI();
}

}  // namespace glintora
