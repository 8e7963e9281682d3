/*
 * Turns a tap on a row of stars into a stored count and acts on that count when the player
 * submits. GetStars sets the count, the filled images and the submit button together, so the three
 * agree; opening the window runs it with zero. Submit and close both end in Finish, which marks
 * the record, saves it and then has the window destroyed.
 */
#include "game/screens/UIRate.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/core/DataManager.h"
#include "game/core/DataPath.h"
#include "game/core/EventManager.h"
#include "game/core/EventName.h"
#include "game/core/Tool.h"
#include "game/screens/ScreenText.h"
#include "game/sdk/ZorvelApp.h"
#include "game/shell/UIManager.h"
#include "game/shell/UIName.h"

namespace glintora {

using ZorvelSDK::ZorvelApp;

namespace {

constexpr std::string_view kOwner = "UIRate";

}  // namespace

void UIRate::OnCreateUI() {
    UIBase::OnCreateUI();
    if (!Children()
             .Required("BG/txtTitle", txtTitle)
             .Required("BG/txtTips", txtTips)
             .Required("BG/trsBtnStarsGrid", trsBtnStarsGrid)
             .Required("BG/btnOk", btnOk)
             .Required("BG/btnOk/txtOk", txtOk)
             .Optional("BG/btnClose", btnClose)
             .Ok())
        return;
    engine::GameObject& grid = trsBtnStarsGrid->gameObject();
    for (std::size_t k = 0; k < grid.childCount(); ++k) {
        engine::GameObject& star = grid.child(k);
        auto* button = star.getComponent<engine::Button>();
        auto* filled =
            star.childCount() > 0 ? star.child(0).getComponent<engine::Image>() : nullptr;
        // A child lacking either part is logged and left out of both lists, so btnStars and
        // imgStars keep matching positions.
        if (!button || !filled) {
            engine::Log::error("UIRate: star " + std::to_string(k) +
                               " needs a button and a filled star as its first child");
            continue;
        }
        btnStars.emplace_back(button);
        imgStars.emplace_back(filled);
        const int stars = static_cast<int>(k) + 1;
        // The click handler holds a handle and tests it before the call, so a click that outlives
        // the window does nothing.
        engine::Handle<UIRate> self(this);
        button->onClick.add([self, stars] {
            if (self)
                self->GetStars(stars);
        });
    }
    btnOk->onClick.add(this, &UIRate::OnOk);
    if (btnClose)
        btnClose->onClick.add(this, &UIRate::OnClose);
    EventManager::AddEvent(EventName::OnLanguageChange, this, &UIRate::OnLanguageChange);
}

void UIRate::onDestroy() {
    EventManager::RemoveEvent(EventName::OnLanguageChange, this, &UIRate::OnLanguageChange);
    UIBase::onDestroy();
}

void UIRate::OnOpenUI() {
    GetStars(0);
    OnLanguageChange();
}

void UIRate::OnLanguageChange() {
    if (txtTitle)
        txtTitle->text = ScreenText::Get(kTitleText, kOwner);
    if (txtTips)
        txtTips->text = ScreenText::Get(kTipsText, kOwner);
    if (txtOk)
        txtOk->text = ScreenText::Get(kOkText, kOwner);
}

// The argument is a count, not a position: 3 fills stars 0, 1 and 2, while 0 clears the row and
// disables submit.
void UIRate::GetStars(int index) {
    for (std::size_t k = 0; k < imgStars.size(); ++k) {
        if (engine::Image* star = imgStars[k].get())
            star->gameObject().setActive(static_cast<int>(k) < index);
    }
    if (btnOk)
        btnOk->setInteractable(index > 0);
    num = index;
}

void UIRate::OnOk() {
    // The button is disabled without a star; a call from code is refused too.
    if (num <= 0)
        return;
    const PlayerData& record = DataManager::Instance().playerData;
    ScreenText::Report(ZorvelApp::CustomEvent("Rate", std::to_string(num)), kOwner);
    // A count of 4 sends "Rate" with "4", then "RateFiveStar" with the channel, and asks for the
    // review. A count of 3 sends "Rate" alone and opens the feedback form.
    if (num >= 4) {
        ScreenText::Report(ZorvelApp::CustomEvent("RateFiveStar", record.chanel), kOwner);
        ScreenText::Report(ZorvelApp::AppReview(), kOwner);
    } else if (UIManager* manager = UIManager::Instance()) {
        ScreenText::Report(manager->OpenUI(UIName::UIFeedback, true), kOwner);
    }
    Finish();
}

void UIRate::OnClose() {
    // The player said no: asking again after every level would nag.
    Finish();
}

void UIRate::Finish() {
    PlayerData& record = DataManager::Instance().playerData;
    // Set before the save so that the written record carries it. The window goes whatever the save
    // returns, and DestroyUI stays last because no member may be used after it.
    record.isAppReviewed = true;
    ScreenText::Report(Tool::UniversalSaveDataByBF(DataPath::PlayerDataFilePath(), record), kOwner);
    if (UIManager* manager = UIManager::Instance())
        manager->DestroyUI(this);
}

}  // namespace glintora
