/*
 * Builds the JSON snapshot of the running game that play scripts print and check. The capture
 * function at the end gathers it from two sources: the UIManager, for the windows and the level
 * being played, and the DataManager, for the player record and star settings. The helpers above it
 * each turn one visible thing (toast, heads-up display, open level, spotlight) into JSON and
 * return null when it does not show. Positions and sizes pass through the DesignSpace, so they
 * come out in design pixels whatever the size of the render target.
 */
#include "app/glintora/script/GameState.h"

#include <charconv>
#include <string>
#include <string_view>

#include "engine/core/NumberText.h"
#include "engine/platform/Screen.h"
#include "engine/resources/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "game/core/DataManager.h"
#include "game/core/DataPath.h"
#include "game/finditems/ItemInFind.h"
#include "game/screens/Guide.h"
#include "game/screens/UIMain.h"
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
    // 32 characters hold the shortest form of any float. Should the conversion fail, `d` keeps the
    // plainly widened value.
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, f);
    double d = f;
    if (ec == std::errc{})
        std::from_chars(buffer, end, d);
    return d;
}

// JSON object keys must be strings, so the numeric keys go through the engine's number formatting;
// a script has to name them in that same form.
template <class V>
Json mapJson(const Dictionary<double, V>& map) {
    Json out = Json::object();
    for (const auto& kv : map)
        out[engine::toDotNetString(kv.key)] = kv.value;
    return out;
}

// The name must be longer than the prefix: the bare prefix, with nothing after it to tell which
// level it is, does not count as a level screen.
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
    // Stops the whole branch, since nothing below an inactive object can be active in the
    // hierarchy.
    if (!object.activeInHierarchy())
        return;
    // A found item is only left out itself; the walk still goes on to its children.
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
    // Entries whose window is gone are null and must be skipped before `gameObject()` is called on
    // them.
    for (const auto& [name, ui] : manager.uis) {
        if (!ui || !isLevelScreenName(name) || !ui->gameObject().activeInHierarchy())
            continue;
        // A higher sibling index is drawn later and so lies on top. On a tie the first one met
        // stays.
        if (!open || ui->gameObject().siblingIndex() > open->gameObject().siblingIndex()) {
            open = ui.get();
            openName = name;
        }
    }
    if (!open)
        return nullptr;
    // Starts as an array, not null, so a level with everything found reports `[]` and a script can
    // tell it from no open level at all.
    Json remaining = Json::array();
    collectRemaining(open->gameObject(), screen, remaining);
    return {{"name", openName}, {"remaining", std::move(remaining)}};
}

Json toastJson(UIManager& manager) {
    // The manager's own handle comes first; the window registered as "UITips" is the fallback. A
    // registered window of another type casts to null and counts as no toast.
    UITips* tips = manager.uiTips.get();
    if (!tips) {
        auto it = manager.uis.find("UITips");
        if (it != manager.uis.end())
            tips = dynamic_cast<UITips*>(it->second.get());
    }
    // A hidden toast may still hold its last text in the label, so visibility is checked before
    // the text is read.
    if (!tips || !tips->gameObject().activeInHierarchy() || !tips->txtTips)
        return nullptr;
    return tips->txtTips->text;
}

// The heads-up display when it shows: what its labels read, the progress
// bar, the star marks and the skip button's bubble (null when hidden).
Json hudJson(UIManager& manager) {
    auto it = manager.uis.find("UIMain");
    const auto* hud =
        it == manager.uis.end() ? nullptr : dynamic_cast<const UIMain*>(it->second.get());
    if (!hud || !hud->gameObject().activeInHierarchy())
        return nullptr;
    // A label that is not set reads as null instead of being dereferenced.
    auto text = [](const engine::Handle<engine::Text>& t) {
        return t ? Json(t->text) : Json(nullptr);
    };
    // One boolean for each entry of `goStars`, in its order; a missing star counts as false, so
    // the positions stay aligned. `activeSelf` is enough here because the display itself is known
    // to be active.
    Json stars = Json::array();
    for (const auto& star : hud->goStars)
        stars.push_back(star && star->gameObject().activeSelf());
    const bool bubble = hud->trsBgSkipTips && hud->trsBgSkipTips->gameObject().activeSelf();
    return {{"level", text(hud->txtLevel)},
            {"tips", text(hud->txtTips)},
            {"progress", hud->sldPrograss ? floatJson(hud->sldPrograss->value()) : Json(nullptr)},
            {"stars", std::move(stars)},
            {"bubble", bubble ? text(hud->txtSkipTips) : Json(nullptr)}};
}

// The spotlight showing (a hint or the tutorial), the one drawn last when
// there are two: its target's path, the hole's centre and radius.
Json spotlightJson(const engine::DesignSpace& screen) {
    const engine::Scene* scene = engine::Scene::current();
    if (!scene)
        return nullptr;
    const Guide* shown = nullptr;
    // Each match replaces the one before, so the last in the scene's search order wins. Guides
    // without a material are passed over, as the hole is read from the material.
    for (const Guide* guide : scene->findObjectsOfType<Guide>())
        if (guide->gameObject().activeInHierarchy() && guide->material)
            shown = guide;
    if (!shown)
        return nullptr;
    // The centre is in the mask's local coordinates, so it needs the mask's transform before it
    // means anything on screen.
    const engine::Vector4 c = shown->material->getVector(Guide::kCenter);
    const engine::Transform& mask = shown->transform();
    const engine::Vector3 world = mask.transformPoint({c.x, c.y, 0});
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    // World space has its origin mid-screen with y upwards, pixels start top left with y
    // downwards. On a 1080x1920 target, world (100, 200) becomes pixel (640, 760), which is then
    // converted to design pixels.
    const engine::Vector2 centre = screen.toDesign({world.x + w / 2, h / 2 - world.y});
    // A point on the hole's rim goes through the same transform, so the mask's scale is part of
    // the radius. With a mask scale of 0.5, a radius of 100 measures 50 in world units; dividing
    // by a screen scale of 0.5 gives 100 design pixels.
    const engine::Vector3 edge =
        mask.transformPoint({c.x + shown->material->getFloat(Guide::kRadius), c.y, 0});
    const float radius = (edge.x - world.x) / screen.scale();
    Json target = shown->target ? Json(shown->target->gameObject().path()) : Json(nullptr);
    return {{"target", std::move(target)},
            {"center", {floatJson(centre.x), floatJson(centre.y)}},
            {"radius", floatJson(radius)}};
}

}  // namespace

Json GameState::capture(const engine::DesignSpace& screen) {
    Json state = Json::object();
    UIManager* manager = UIManager::Instance();
    // Stays an empty object when there is no manager, so `windows` is an object in either case.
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
        // The enum is written as its number, so scripts compare it with an integer.
        state["curLevelType"] = static_cast<int>(manager->curLevelType);
        state["curLvStarOneCount"] = floatJson(manager->curLvStarOneCount);
        state["curLvStarTwoCount"] = floatJson(manager->curLvStarTwoCount);
        state["curLvTotalCount"] = floatJson(manager->curLvTotalCount);
        state["curLvFoundCount"] = floatJson(manager->curLvFoundCount);
        state["curStarCount"] = manager->curStarCount;
        state["curLevelFaultsTimes"] = manager->curLevelFaultsTimes;
    } else {
        // The same keys as in the branch above, set to null, so a path to them exists with or
        // without a manager. A level field added there belongs in this list too.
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
    state["hud"] = manager ? hudJson(*manager) : Json(nullptr);
    state["level"] = manager ? levelJson(*manager, screen) : Json(nullptr);
    state["spotlight"] = spotlightJson(screen);
    return state;
}

}  // namespace glintora
