#pragma once

// The level picker ("UIStageList", a pop-up): one ItemLevel button per
// normal, brain-teaser and special level, made once from a hidden template
// and refreshed on every opening; each shows itself only under the current
// level kind (UIManager::curLevelType, set by whoever opens the list). The
// top bar shows the kind's caption and the player's hint tokens, and leads
// home.
//
// Children: "Bg/Top/btnHome", "Bg/Top/btnReturn", "Bg/Top/bgTips/txtTips",
// "Bg/Top/txtLevel", "Bg/Center/ScrollStage" (the scroll view),
// ".../Viewport/trsStageListGrid" and its "ItemLevel" (the template).

#include <memory>
#include <vector>

#include "engine/resources/SpriteAtlas.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/screens/ItemLevel.h"
#include "game/shell/UIBase.h"

namespace glintora {

class UIStageList : public UIBase {
    ENGINE_COMPONENT(UIStageList)
public:
    static constexpr double kLevelText = 7;     // "Level"
    static constexpr double kSpecialText = 45;  // "Special level"

    engine::Handle<engine::Button> btnHome;
    engine::Handle<engine::Button> btnReturn;
    engine::Handle<engine::Text> txtTips;
    engine::Handle<engine::Text> txtLevel;
    engine::Handle<engine::RectTransform> trsStageListGrid;
    engine::Handle<ItemLevel> itemLevel;
    engine::Handle<engine::ScrollRect> scrollStage;
    std::shared_ptr<const engine::SpriteAtlas> spriteAtlas;
    std::vector<engine::Handle<ItemLevel>> itemLevels;
    std::vector<double> levelConfigIds;

    void OnCreateUI() override;
    void OnOpenUI() override;
    // The title in the interface language (the OnLanguageChange event).
    void OnLanguageChange();
    void OnPlayerDataChange();
    void OnHome();
    void OnReturn();

protected:
    void start() override;
    void onDestroy() override;

private:
    void AddButton(double id, LevelType type);
};

}  // namespace glintora
