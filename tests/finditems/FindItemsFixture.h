#pragma once

// A headless level screen laid out as the find-items screens are: a
// picture ("Content/mask/BG") with findable objects and a strip of as many
// entries, under a main canvas with the window manager, in a temp content
// folder that also has the shipped trail effect and the wrong-tap marker.
// Touches go through the harness, that is the real raycast and event path.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "TempDir.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/SceneHarness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "game/core/DataManager.h"
#include "game/core/EventManager.h"
#include "game/finditems/FindItemsComponents.h"
#include "game/shell/UIBase.h"
#include "game/shell/UIManager.h"

namespace finditemstest {

// One findable object: tap area, icon (clear until found), circle.
inline std::string itemJson(const std::string& name, float x, float y, float rotation = 0) {
    return R"({"name": ")" + name + R"(", "rect": {"size": [120, 120], "position": [)" +
           std::to_string(x) + ", " + std::to_string(y) + R"(], "rotation": )" +
           std::to_string(rotation) + R"(},
      "components": [{"type": "Image", "color": [1, 1, 1, 0.01]}, {"type": "Button", "transition": "None"},
                     {"type": "ItemInFind"}],
      "children": [{"name": "imgIcon", "rect": {"size": [110, 110], "scale": 0.8},
        "components": [{"type": "Image", "raycastTarget": false,
                        "sprite": {"shape": "Star", "color": "#FFB000", "size": [64, 64]}}],
        "children": [{"name": "imgCircle", "rect": {"size": [160, 160]},
          "components": [{"type": "Image", "raycastTarget": false,
                          "sprite": {"shape": "Ring", "outline": 8, "color": "#FFFFFF", "size": [64, 64]}}]}]}]})";
}

inline std::string entryJson(const std::string& name, float x) {
    return R"({"name": ")" + name + R"(", "rect": {"size": [160, 160], "position": [)" +
           std::to_string(x) + R"(, 0]},
      "components": [{"type": "ItemNeedFound"}],
      "children": [{"name": "imgIcon", "rect": {"size": [120, 120]},
                    "components": [{"type": "Image", "sprite": {"shape": "Star", "color": "#FFB000", "size": [64, 64]}}]},
                   {"name": "imgFound", "rect": {"size": [60, 60], "position": [40, -40]},
                    "components": [{"type": "Image", "sprite": {"shape": "Check", "color": "#20C040", "size": [64, 64]}}]}]})";
}

// The screen: with `engine`, eight objects and the picture engine on
// "Content" (a strip wider than the screen); without, two objects and no
// engine, for tests that play the owner themselves.
inline std::string levelJson(bool engine = false) {
    std::string items, entries;
    if (engine) {
        for (int i = 0; i < 8; ++i) {
            const float x = -360.0f + 240.0f * static_cast<float>(i % 4);
            const float y = i < 4 ? 300.0f : -300.0f;
            items += (i ? ", " : "") + itemJson("item" + std::to_string(i), x, y, i == 0 ? 30 : 0);
            // Slots 190 apart from the strip's left end, as the pictures have them.
            entries +=
                (i ? ", " : "") + entryJson("entry" + std::to_string(i),
                                            115.0f + 190.0f * static_cast<float>(i) - 780.0f);
        }
    } else {
        items = itemJson("item0", -300, 300, 30) + ", " + itemJson("item1", 300, -300);
        entries = entryJson("entry0", -200) + ", " + entryJson("entry1", 200);
    }
    const std::string gridRect =
        engine ? R"({"anchor": [0, 0.5], "pivot": [0, 0.5], "size": [1560, 240]})"
               : R"({"size": [1080, 240]})";
    return std::string(R"({"name": "UIFindItemsLevel900", "rect": {"stretch": true},
      "components": [{"type": ")") +
           (engine ? "UIFindItemsLevel" : "UIBase") + R"("}],
      "children": [{"name": "Content", "rect": {"stretch": true}, "components": [)" +
           (engine ? R"({"type": "FindItemsContent"})" : "") + R"(], "children": [
        {"name": "mask", "rect": {"size": [1080, 1400], "position": [0, 100]},
         "components": [{"type": "Image", "color": "#304050"}, {"type": "RectMask2D"},
                        {"type": "ScrollRect", "content": "Content/mask/BG", "movementType": "Unrestricted"},
                        {"type": "ItemDrags", "isNomove": true}],
         "children": [{"name": "BG", "rect": {"size": [1080, 1400]},
           "components": [{"type": "Image", "color": "#405060", "raycastTarget": false}],
           "children": [{"name": "trsItemInFindGrid", "rect": {"stretch": true}, "children": [)" +
           items + R"(]}]}]},
        {"name": "SrollRectFindItems", "rect": {"size": [1080, 240], "position": [0, -800]},
         "components": [{"type": "Image", "color": "#202020"}],
         "children": [{"name": "Viewport", "rect": {"stretch": true}, "components": [{"type": "RectMask2D"}],
           "children": [{"name": "trsFindItemsGrid", "rect": )" +
           gridRect + R"(, "children": [)" + entries + R"(]}]}]}]}]})";
}

// The level screen is opened as the current normal level 900 showing
// picture 900, so that level control pauses and resumes it.
class FindItemsTest : public ::testing::Test {
protected:
    static constexpr double kLevel = 900;

    void SetUp() override { Build(false); }

    // `guideDone`: the player has finished the tutorial.
    void Build(bool engine, bool guideDone = true) {
        engine::Log::setConsoleLevel(std::nullopt);  // a new player's start-up finds no level
        glintora::RegisterFindItemsComponents();
        engine::Screen::setDpi(440);
        const char* src = std::getenv("GLINTORA_SOURCE_DIR");
        const std::filesystem::path shipped = std::filesystem::path(src ? src : ".") / "content";
        std::filesystem::create_directories(dir.path() / "content/Prefabs/Prop");
        std::filesystem::copy_file(shipped / "Prefabs/Prop/FireSpray.json",
                                   dir.path() / "content/Prefabs/Prop/FireSpray.json");
        std::filesystem::copy_file(shipped / "Prefabs/imgWrong.json",
                                   dir.path() / "content/Prefabs/imgWrong.json");
        std::filesystem::create_directory_symlink(shipped / "Atlas", dir.path() / "content/Atlas");
        write("Prefabs/FindItems/UIFindItemsLevel900.json", levelJson(engine));
        writeWindows();
        engine::Resources::setRoot(dir.path() / "content");

        main = &h.scene().createObject("MainCanvas");
        main->addComponent<engine::Canvas>();
        main->addComponent<engine::CanvasScaler>();
        manager = &main->addComponent<glintora::UIManager>();
        h.step();  // the controller's start-up (a new player), before the level exists
        glintora::DataManager::Instance().levelConfigs.Set(kLevel, kLevel);
        glintora::DataManager::Instance().playerData.IsFinishGuide = guideDone;
        auto prefab = engine::Resources::loadPrefab("Prefabs/FindItems/UIFindItemsLevel900");
        ASSERT_TRUE(prefab.ok()) << prefab.error().message;
        level = &engine::GameObject::instantiate(*prefab.value(), main);
        level->setName("UIFindItemsLevel900");
        manager->curLevel = kLevel;
        manager->curLevelType = glintora::LevelType::Normal;
        manager->uis["UIFindItemsLevel900"] = level->getComponent<glintora::UIBase>();
        h.step();
    }
    void TearDown() override {
        engine::Resources::setRoot({});
        glintora::DataManager::Instance().levelConfigs.Clear();
        glintora::DataManager::Instance().playerData = {};
        glintora::EventManager::RemoveAllEvents();
    }
    // Windows the level opens, beside the screen (none here).
    virtual void writeWindows() {}

    void write(const std::string& rel, const std::string& text) {
        auto p = dir.path() / "content" / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    engine::GameObject* at(const std::string& path) const { return level->find(path); }

    testsupport::TempDir dir;
    engine::SceneHarness h{1080, 1920};
    engine::GameObject* main = nullptr;
    glintora::UIManager* manager = nullptr;
    engine::GameObject* level = nullptr;
};

}  // namespace finditemstest
