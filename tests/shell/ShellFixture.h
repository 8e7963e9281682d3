/*
 * Gives shell tests a ready UIManager and a set of small window files to open by name. SetUp
 * writes the files first, then points the resource loader at them, then builds the two canvases
 * and runs a frame, so a test body starts with a live manager. Tests reach the scene through the
 * harness and the windows through the manager's own table.
 */
#pragma once

// A headless scene laid out like the game's: "MainCanvas" with the
// UIManager, "PopCanvas" drawn above it as the pop-up parent, and a content
// folder of test windows (plus the shipped toast window) in a temp dir.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "GameHarness.h"
#include "TempDir.h"
#include "engine/platform/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "game/shell/ShellComponents.h"
#include "game/shell/UIBase.h"
#include "game/shell/UIManager.h"

namespace shelltest {

// A plain window: a full-screen object with a "Content" panel holding a
// button "Content/btnOk"; `extra` adds components to the root.
inline std::string windowJson(const std::string& name, const std::string& extra = "") {
    // Both arguments are pasted into the JSON unescaped. `extra` follows the UIBase entry inside
    // the components array, so it has to begin with a comma.
    return R"({"name": ")" + name + R"(", "rect": {"stretch": true},
      "components": [{"type": "UIBase", "Content": "Content"})" +
           extra + R"(],
      "children": [{"name": "Content", "rect": {"size": [800, 600]},
        "components": [{"type": "Image"}],
        "children": [{"name": "btnOk", "rect": {"size": [300, 120]},
          "components": [{"type": "Image"}, {"type": "Button"}]}]}]})";
}

class ShellTest : public ::testing::Test {
protected:
    // The size is passed on to the harness, so a derived fixture can run the same scene on another
    // screen shape.
    explicit ShellTest(int w = 1080, int h = 1920) : h(w, h) {}

    void SetUp() override {
        glintora::RegisterShellComponents();
        // A fixed density keeps results independent of the machine the tests run on.
        engine::Screen::setDpi(440);
        write("Prefabs/UI/UIShop.json", windowJson("UIShop"));
        write("Prefabs/UI/UIMain.json", windowJson("UIMain"));
        write("Prefabs/UI/UISetting.json", windowJson("UISetting"));
        // Shows the use of `extra`: the leading comma adds a second component next to UIBase.
        write("Prefabs/UI/UIRate.json",
              windowJson("UIRate", R"(, {"type": "UICallBack", "btnCallback": "Content/btnOk"})"));
        // Valid JSON without a UIBase component, for tests of a window that loads but cannot serve
        // as one.
        write("Prefabs/UI/UIBroken.json", R"({"name": "UIBroken"})");
        const char* src = std::getenv("GLINTORA_SOURCE_DIR");
        std::filesystem::path shipped =
            std::filesystem::path(src ? src : ".") / "content/Prefabs/UI/UITips.json";
        // Relies on the writes above, which created the target folder. If the source is not there,
        // copy_file throws and the test fails in SetUp.
        std::filesystem::copy_file(shipped, dir.path() / "content/Prefabs/UI/UITips.json");
        engine::Resources::setRoot(dir.path() / "content");

        main = &h.scene().createObject("MainCanvas");
        main->addComponent<engine::Canvas>();
        main->addComponent<engine::CanvasScaler>();
        manager = &main->addComponent<glintora::UIManager>();
        pop = &h.scene().createObject("PopCanvas");
        pop->addComponent<engine::Canvas>().sortingOrder = 10;
        pop->addComponent<engine::CanvasScaler>();
        // Set before the first frame and before any window is opened, so pop-ups have their parent
        // from the start.
        manager->popUI = &pop->transform();
        h.step();
    }
    // The root is static and outlives the test, so it is put back before the temporary folder goes
    // away.
    void TearDown() override { engine::Resources::setRoot({}); }

    void write(const std::string& rel, const std::string& text) {
        auto p = dir.path() / "content" / rel;
        std::filesystem::create_directories(p.parent_path());
        // The temporary stream closes at the end of the statement, so the file is complete when
        // the function returns.
        std::ofstream(p) << text;
    }
    // Returns null for a window that is not registered. The pointer is borrowed and does not keep
    // the window alive.
    glintora::UIBase* window(const std::string& name) {
        auto it = manager->uis.find(name);
        return it == manager->uis.end() ? nullptr : it->second.get();
    }

    // Declared before the harness and therefore destroyed after it, so the content files outlast
    // the scene.
    testsupport::TempDir dir;
    gametest::GameHarness h;
    // This and the two pointers below are borrowed from the harness's scene and stay null until
    // SetUp has run.
    engine::GameObject* main = nullptr;
    engine::GameObject* pop = nullptr;
    glintora::UIManager* manager = nullptr;
};

}  // namespace shelltest
