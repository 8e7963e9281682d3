#pragma once

// The way into the rock-paper-scissors mode: every opponent (three men,
// eight women) as a card with its face, the locked ones with a lock. A tap
// on an open card starts a match against it.
//
// Children: "BG/txtTitle", "BG/btnClose", "BG/trsGrid" (one card per skin,
// named by its key, each with a Button and a child "imgLock").

#include <string>

#include "engine/scene/Handle.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/shell/UIBase.h"

namespace glintora {

class UIChooseMoraGender : public UIBase {
    ENGINE_COMPONENT(UIChooseMoraGender)
public:
    static constexpr double kTitleText = 54;  // "Choose your opponent"

    engine::Handle<engine::Text> txtTitle;
    engine::Handle<engine::Button> btnClose;
    engine::Handle<engine::RectTransform> trsGrid;

    void OnCreateUI() override;
    void OnOpenUI() override;
    // Starts a match against the opponent `key` when it is open.
    void Choose(const std::string& key);
    void OnClose();

protected:
    void onDestroy() override;

private:
    void OnLanguageChange();
    void RefreshLocks();
};

}  // namespace glintora
