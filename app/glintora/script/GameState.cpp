#include "app/glintora/script/GameState.h"

#include <charconv>
#include <string>
#include <string_view>

#include "engine/core/NumberText.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/DataManager.h"
#include "game/core/DataPath.h"
#include "game/finditems/ItemInFind.h"
#include "game/server/PlayerDataJson.h"
#include "game/shell/UIBase.h"
#include "game/shell/UIManager.h"
#include "game/shell/UITips.h"

namespace glintora {

namespace {

using engine::Json;

// A float as the number it was written as (0.1f prints 0.1, not
// 0.10000000149011612): its shortest digits, read back as a double.
Json floatJson(float f) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, f);
    double d = f;
    if (ec == std::errc{})
        std::from_chars(buffer, end, d);
    return d;
}

template <class V>
Json mapJson(const Dictionary<double, V>& map) {
    Json out = Json::object();
    for (const auto& kv : map)
        out[engine::toDotNetString(kv.key)] = kv.value;
    return out;
}

bool isLevelScreenName(std::string_view name) {
    for (const std::string* prefix :
         {&DataPath::UIFindItemsLevel, &DataPath::UISpecialLevel, &DataPath::UIStrengThenLevel}) {
        if (name.size() > prefix->size() && name.substr(0, prefix->size()) == *prefix)
            return true;
    }
    return false;
}

// Findable objects below `object` that show and are not found yet.
void collectRemaining(const engine::GameObject& object, const engine::DesignSpace& screen,
                      Json& out) {
    if (!object.activeInHierarchy())
        return;
    if (const auto* item = object.getComponent<ItemInFind>(); item && !item->isFinish) {
        const engine::Rect r = screen.rectOf(object);
        out.push_back({{"path", object.path()}, {"rect", {r.x, r.y, r.width, r.height}}});
    }
    for (std::size_t i = 0; i < object.childCount(); ++i)
        collectRemaining(object.child(i), screen, out);
}

Json levelJson(const UIManager& manager, const engine::DesignSpace& screen) {
    // At most one level screen is open; should a second show, the one drawn
    // on top is the one being played.
    const UIBase* open = nullptr;
    std::string openName;
    for (const auto& [name, ui] : manager.uis) {
        if (!ui || !isLevelScreenName(name) || !ui->gameObject().activeInHierarchy())
            continue;
        if (!open || ui->gameObject().siblingIndex() > open->gameObject().siblingIndex()) {
            open = ui.get();
            openName = name;
        }
    }
    if (!open)
        return nullptr;
    Json remaining = Json::array();
    collectRemaining(open->gameObject(), screen, remaining);
    return {{"name", openName}, {"remaining", std::move(remaining)}};
}

Json toastJson(UIManager& manager) {
    UITips* tips = manager.uiTips.get();
    if (!tips) {
        auto it = manager.uis.find("UITips");
        if (it != manager.uis.end())
            tips = dynamic_cast<UITips*>(it->second.get());
    }
    if (!tips || !tips->gameObject().activeInHierarchy() || !tips->txtTips)
        return nullptr;
    return tips->txtTips->text;
}

}  // namespace

Json GameState::capture(const engine::DesignSpace& screen) {
    Json state = Json::object();
    UIManager* manager = UIManager::Instance();
    Json windows = Json::object();
    if (manager) {
        for (const auto& [name, ui] : manager->uis) {
            if (!ui)
                continue;  // destroyed by other means; the registry forgets it on next use
            windows[name] = {{"active", ui->gameObject().activeInHierarchy()},
                             {"sibling", ui->gameObject().siblingIndex()}};
        }
    }
    state["windows"] = std::move(windows);
    if (manager) {
        state["curLevel"] = manager->curLevel;
        state["curLevelType"] = static_cast<int>(manager->curLevelType);
        state["curLvStarOneCount"] = floatJson(manager->curLvStarOneCount);
        state["curLvStarTwoCount"] = floatJson(manager->curLvStarTwoCount);
        state["curLvTotalCount"] = floatJson(manager->curLvTotalCount);
        state["curLvFoundCount"] = floatJson(manager->curLvFoundCount);
        state["curStarCount"] = manager->curStarCount;
        state["curLevelFaultsTimes"] = manager->curLevelFaultsTimes;
    } else {
        for (const char* key :
             {"curLevel", "curLevelType", "curLvStarOneCount", "curLvStarTwoCount",
              "curLvTotalCount", "curLvFoundCount", "curStarCount", "curLevelFaultsTimes"}) {
            state[key] = nullptr;
        }
    }

    const DataManager& data = DataManager::Instance();
    // The cloud copy's layout of the record (non-finite numbers as text).
    state["player"] = Json(nlohmann::json(data.playerData));
    state["levelStarsConfig"] = mapJson(data.levelStarsConfig);
    state["specialLevelStarsConfig"] = mapJson(data.specialLevelStarsConfig);
    state["strengthenLevelStarsConfig"] = mapJson(data.strengthenLevelStarsConfig);
    state["levelConfigs"] = mapJson(data.levelConfigs);
    state["toast"] = manager ? toastJson(*manager) : Json(nullptr);
    state["level"] = manager ? levelJson(*manager, screen) : Json(nullptr);
    return state;
}

}  // namespace glintora
