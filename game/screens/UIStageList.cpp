#include "game/screens/UIStageList.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "game/core/DataManager.h"
#include "game/core/DataPath.h"
#include "game/core/EventManager.h"
#include "game/core/EventName.h"
#include "game/core/SpecialLevelConfig.h"
#include "game/core/StrengthenConfig.h"
#include "game/core/Tool.h"
#include "game/shell/UIManager.h"
#include "game/shell/UIName.h"

namespace glintora {

namespace {

std::string Text(double id) {
    auto text = Tool::GetLanguageStr(id);
    if (!text) {
        engine::Log::error("UIStageList: " + text.error().message);
        return {};
    }
    return text.value();
}

}  // namespace

void UIStageList::OnCreateUI() {
    UIBase::OnCreateUI();
    if (!Children()
             .Required("Bg/Top/btnHome", btnHome)
             .Required("Bg/Top/btnReturn", btnReturn)
             .Required("Bg/Top/bgTips/txtTips", txtTips)
             .Required("Bg/Top/txtLevel", txtLevel)
             .Required("Bg/Center/ScrollStage", scrollStage)
             .Required("Bg/Center/ScrollStage/Viewport/trsStageListGrid", trsStageListGrid)
             .Required("Bg/Center/ScrollStage/Viewport/trsStageListGrid/ItemLevel", itemLevel)
             .Ok())
        return;
    itemLevel->gameObject().setActive(false);
    auto atlas = engine::Resources::loadAtlas(DataPath::AtlasPath + "StageList");
    if (atlas)
        spriteAtlas = atlas.value();
    else
        engine::Log::error("UIStageList: " + atlas.error().message);
    btnHome->onClick.add(this, &UIStageList::OnHome);
    btnReturn->onClick.add(this, &UIStageList::OnReturn);
    EventManager::AddEvent(EventName::OnPlayerDataChange, this, &UIStageList::OnPlayerDataChange);
    EventManager::AddEvent(EventName::OnLanguageChange, this, &UIStageList::OnLanguageChange);
}

void UIStageList::onDestroy() {
    EventManager::RemoveEvent(EventName::OnLanguageChange, this, &UIStageList::OnLanguageChange);
    EventManager::RemoveEvent(EventName::OnPlayerDataChange, this,
                              &UIStageList::OnPlayerDataChange);
    UIBase::onDestroy();
}

void UIStageList::OnOpenUI() {
    levelConfigIds.clear();
    for (const auto& entry : DataManager::Instance().levelConfigs)
        levelConfigIds.push_back(entry.key);
    OnLanguageChange();
    OnPlayerDataChange();
    for (auto& item : itemLevels)
        if (item)
            item->RefrenshData();
    if (scrollStage)
        scrollStage->setVerticalNormalizedPosition(1);  // the first levels in view
}

void UIStageList::OnLanguageChange() {
    const UIManager* manager = UIManager::Instance();
    const LevelType type = manager ? manager->curLevelType : LevelType::Normal;
    if (txtLevel)
        txtLevel->text = type == LevelType::Normal    ? Text(kLevelText)
                         : type == LevelType::Special ? Text(kSpecialText)
                                                      : std::string();
}

void UIStageList::OnPlayerDataChange() {
    if (txtTips)
        txtTips->text = engine::toDotNetString(DataManager::Instance().playerData.TipsNum);
}

void UIStageList::start() {
    if (!itemLevel || !trsStageListGrid)
        return;
    for (double id : levelConfigIds)
        AddButton(id, LevelType::Normal);
    for (const auto& [key, row] : StrengthenConfig::list())
        AddButton(key, LevelType::Strengthen);
    // Special levels get buttons too (shown in Special mode only); without
    // them the special mode would offer no level at all.
    for (const auto& [key, row] : SpecialLevelConfig::list())
        AddButton(key, LevelType::Special);
}

void UIStageList::AddButton(double id, LevelType type) {
    engine::GameObject& copy =
        trsStageListGrid->gameObject().addChild(itemLevel->gameObject().clone());
    copy.transform().setLocalPosition({0, 0, 0});
    copy.transform().setLocalScale(engine::Vector3::one());
    copy.setActive(true);
    ItemLevel* item = copy.getComponent<ItemLevel>();
    if (!item)
        return;
    item->SetData(id, type, spriteAtlas);
    itemLevels.emplace_back(item);
}

void UIStageList::OnHome() {
    UIManager* manager = UIManager::Instance();
    if (!manager)
        return;
    manager->CloseUI(UIName::UIMain, false);
    manager->DestroyLevelUI(manager->curLevel);
    DoCloseUI([] {
        if (UIManager* m = UIManager::Instance())
            (void)m->OpenUI(UIName::UIHome, true);
    });
}

void UIStageList::OnReturn() {
    UIManager* manager = UIManager::Instance();
    if (!manager)
        return;
    (void)manager->OpenUI(UIName::UIHome, true);
    manager->DestroyLevelUI(manager->curLevel);
    DoCloseUI();
}

}  // namespace glintora
