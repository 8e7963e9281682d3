#pragma once

// A headless level screen laid out as the find-items screens are: a
// picture ("Content/mask/BG") with two findable objects and a strip of two
// entries, under a main canvas with the window manager, in a temp content
// folder that also has the shipped trail effect. Touches go through the
// harness, that is the real raycast and event path.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "TempDir.h"
#include "engine/platform/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/SceneHarness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "game/finditems/FindItemsComponents.h"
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

inline std::string levelJson() {
    return R"({"name": "UIFindItemsLevelTest", "rect": {"stretch": true},
      "components": [{"type": "UIBase"}],
      "children": [{"name": "Content", "rect": {"stretch": true}, "children": [
        {"name": "mask", "rect": {"size": [1080, 1400], "position": [0, 100]},
         "components": [{"type": "Image", "color": "#304050"}, {"type": "RectMask2D"},
                        {"type": "ScrollRect", "content": "Content/mask/BG", "movementType": "Unrestricted"},
                        {"type": "ItemDrags", "isNomove": true}],
         "children": [{"name": "BG", "rect": {"size": [1080, 1400]},
           "components": [{"type": "Image", "color": "#405060", "raycastTarget": false}],
           "children": [{"name": "trsItemInFindGrid", "rect": {"stretch": true}, "children": [)" +
           itemJson("item0", -300, 300, 30) + ", " + itemJson("item1", 300, -300) + R"(]}]}]},
        {"name": "SrollRectFindItems", "rect": {"size": [1080, 240], "position": [0, -800]},
         "components": [{"type": "Image", "color": "#202020"}],
         "children": [{"name": "Viewport", "rect": {"stretch": true}, "components": [{"type": "RectMask2D"}],
           "children": [{"name": "trsFindItemsGrid", "rect": {"size": [1080, 240]}, "children": [)" +
           entryJson("entry0", -200) + ", " + entryJson("entry1", 200) + R"(]}]}]}]}]})";
}

class FindItemsTest : public ::testing::Test {
protected:
    void SetUp() override {
        glintora::RegisterFindItemsComponents();
        engine::Screen::setDpi(440);
        const char* src = std::getenv("GLINTORA_SOURCE_DIR");
        const std::filesystem::path shipped = std::filesystem::path(src ? src : ".") / "content";
        std::filesystem::create_directories(dir.path() / "content/Prefabs/Prop");
        std::filesystem::copy_file(shipped / "Prefabs/Prop/FireSpray.json",
                                   dir.path() / "content/Prefabs/Prop/FireSpray.json");
        write("Prefabs/FindItems/UIFindItemsLevelTest.json", levelJson());
        engine::Resources::setRoot(dir.path() / "content");

        main = &h.scene().createObject("MainCanvas");
        main->addComponent<engine::Canvas>();
        main->addComponent<engine::CanvasScaler>();
        main->addComponent<glintora::UIManager>();
        auto prefab = engine::Resources::loadPrefab("Prefabs/FindItems/UIFindItemsLevelTest");
        ASSERT_TRUE(prefab.ok()) << prefab.error().message;
        level = &engine::GameObject::instantiate(*prefab.value(), main);
        h.step();
    }
    void TearDown() override { engine::Resources::setRoot({}); }

    void write(const std::string& rel, const std::string& text) {
        auto p = dir.path() / "content" / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    engine::GameObject* at(const std::string& path) const { return level->find(path); }

    testsupport::TempDir dir;
    engine::SceneHarness h{1080, 1920};
    engine::GameObject* main = nullptr;
    engine::GameObject* level = nullptr;
};

}  // namespace finditemstest
