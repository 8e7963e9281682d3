#pragma once

// The offline notice: a pop-up that holds the action the player wanted
// while the device reports no network, and runs it once a retry finds the
// network back. Opened through UIManager::OpenUINoNetwork; created once and
// hidden on close, it keeps the last action given to it.
//
// Children, found when the window is created: "BG/txtTitle", "BG/txtTips",
// "BG/btnTryAgain", "BG/btnTryAgain/txtTryAgain".

#include <functional>

#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/shell/UIBase.h"

namespace glintora {

class UINoNetwork : public UIBase {
    ENGINE_COMPONENT(UINoNetwork)
public:
    static constexpr double kTitleText = 18;     // "Hints"
    static constexpr double kTipsText = 19;      // "The network link is abnormal. ..."
    static constexpr double kTryAgainText = 20;  // "retry"

    engine::Handle<engine::Text> txtTitle;
    engine::Handle<engine::Text> txtTips;
    engine::Handle<engine::Button> btnTryAgain;
    engine::Handle<engine::Text> txtTryAgain;
    std::function<void()> callBack;

    void SetCallback(std::function<void()> callback) { callBack = std::move(callback); }
    // The retry button.
    void OnTryAgain();

    void OnCreateUI() override;
    void OnOpenUI() override;
};

}  // namespace glintora
