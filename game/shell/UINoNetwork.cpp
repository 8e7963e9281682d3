#include "game/shell/UINoNetwork.h"

#include <string>

#include "engine/core/Log.h"
#include "game/core/Tool.h"
#include "game/shell/UIManager.h"

namespace glintora {

namespace {

void SetText(engine::Text* label, double id) {
    if (!label)
        return;
    auto text = Tool::GetLanguageStr(id);
    if (!text) {
        engine::Log::error("UINoNetwork: " + text.error().message);
        return;
    }
    label->text = text.value();
}

}  // namespace

void UINoNetwork::OnCreateUI() {
    UIBase::OnCreateUI();
    if (!Children()
             .Required("BG/txtTitle", txtTitle)
             .Required("BG/txtTips", txtTips)
             .Required("BG/btnTryAgain", btnTryAgain)
             .Required("BG/btnTryAgain/txtTryAgain", txtTryAgain)
             .Ok())
        return;
    btnTryAgain->onClick.add(this, &UINoNetwork::OnTryAgain);
}

void UINoNetwork::OnOpenUI() {
    SetText(txtTitle.get(), kTitleText);
    SetText(txtTips.get(), kTipsText);
    SetText(txtTryAgain.get(), kTryAgainText);
}

void UINoNetwork::OnTryAgain() {
    UIManager* manager = UIManager::Instance();
    if (manager && manager->CheckNetWork()) {
        // Taken first: the action may open this notice again with another one.
        std::function<void()> action = callBack;
        gameObject().setActive(false);
        if (action)
            action();
        return;
    }
    // Still offline: hidden and shown again, so its entrance plays and the
    // player sees the retry was taken; it keeps the action.
    gameObject().setActive(false);
    if (manager)
        manager->OpenUINoNetwork(callBack);
}

}  // namespace glintora
