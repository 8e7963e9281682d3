#pragma once

// A match was won and the next opponent is now open: its face, and a play
// button that starts a match against it.
//
// Children: "BG/txtTitle", "BG/imgHead", "BG/btnPlay", "BG/btnPlay/txtPlay",
// "BG/btnClose".

#include <string>

#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/shell/UIBase.h"

namespace glintora {

class UIMoraModelUnlock : public UIBase {
    ENGINE_COMPONENT(UIMoraModelUnlock)
public:
    static constexpr double kTitleText = 58;  // "New opponent unlocked!"
    static constexpr double kPlayText = 5;    // "Start Playing"

    engine::Handle<engine::Text> txtTitle;
    engine::Handle<engine::Image> imgHead;
    engine::Handle<engine::Button> btnPlay;
    engine::Handle<engine::Text> txtPlay;
    engine::Handle<engine::Button> btnClose;
    std::string key;

    void OnCreateUI() override;
    void OnOpenUI() override;
    void Show(const std::string& skinKey);
    void OnPlay();
    void OnClose();

protected:
    void onDestroy() override;

private:
    void OnLanguageChange();
};

}  // namespace glintora
