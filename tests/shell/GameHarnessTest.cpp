/*
 * Tests the test harness itself: looking up objects by path pattern, advancing time until a
 * condition holds, tapping through the real input translation, and resetting global state. Plain
 * harness tests build their own small scene, while the window tests use the shell fixture with its
 * canvases and UI manager. Other shell tests rely on these behaviours, so a failure here can
 * explain failures elsewhere.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>

#include "GameHarness.h"
#include "ShellFixture.h"
#include "engine/platform/Application.h"
#include "engine/testing/ObjectPath.h"
#include "engine/ui/Button.h"
#include "game/core/AudioManager.h"
#include "game/core/DataManager.h"
#include "game/server/Network.h"

namespace {

using engine::GameObject;
using engine::ObjectPath;

// Patterns: "*" is one level, "**" any number (none included); matches come
// depth first in sibling order.
TEST(ObjectPaths, PatternsMatchByNameAtAnyDepth) {
    gametest::GameHarness h;
    GameObject& root = h.scene().createObject("Root");
    GameObject& a = root.addChild("A");
    GameObject& deep = a.addChild("Mid").addChild("btnEasy");
    GameObject& shallow = root.addChild("btnEasy");
    GameObject& other = root.addChild("B").addChild("txtTitle");

    struct Case {
        const char* path;
        std::vector<GameObject*> want;
    };
    const Case cases[] = {
        {"**/btnEasy", {&deep, &shallow}},
        {"Root/**/btnEasy", {&deep, &shallow}},
        {"Root/btnEasy", {&shallow}},
        {"Root/*/txtTitle", {&other}},
        {"Root/*/btnEasy", {}},
        {"Root/*/*/btnEasy", {&deep}},
        {"Root/**/Mid/*", {&deep}},
        {"Nope/**/btnEasy", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(h.findAll(c.path), c.want);
        // find gives the first match of findAll, or null when there is none.
        EXPECT_EQ(h.find(c.path), c.want.empty() ? nullptr : c.want.front());
    }
    // Matching starts below A, so the button directly under Root is left out.
    EXPECT_EQ(ObjectPath::matchBelow(a, "**/btnEasy"), std::vector<GameObject*>{&deep});
    EXPECT_FALSE(ObjectPath::isPattern("Root/A/Mid"));
    EXPECT_TRUE(ObjectPath::isPattern("Root/**"));
}

TEST(AdvanceUntil, StopsAtTheConditionOrTheTimeout) {
    gametest::GameHarness h;  // 60 frames a second
    int frames = 0;
    // The condition is tested before each frame. Its first call sees 1 with no frame run, and the
    // eleventh sees 11 after ten frames, hence 10.
    EXPECT_TRUE(h.advanceUntil([&] { return ++frames > 10; }, 1));
    EXPECT_EQ(h.framesRun(), 10);
    EXPECT_TRUE(h.advanceUntil([] { return true; }, 1));
    EXPECT_EQ(h.framesRun(), 0) << "already true: no frame";
    // Half a second at 60 frames a second is 30 frames. The count starts anew with each call, so
    // the earlier ten are not included.
    EXPECT_FALSE(h.advanceUntil([] { return false; }, 0.5f));
    EXPECT_EQ(h.framesRun(), 30);
}

// Adds nothing to the shell fixture; it only gives these tests their own suite name.
class GameHarnessWindows : public shelltest::ShellTest {};

// A path may begin with a registered window's name, wherever it hangs.
TEST_F(GameHarnessWindows, PathsStartAtARegisteredWindow) {
    ASSERT_TRUE(manager->OpenUI("UIShop", true));
    EXPECT_EQ(h.find("UIShop/**/btnOk"), h.find("PopCanvas/UIShop/Content/btnOk"));
    // Needed next to the comparison above, which would also hold if both lookups returned null.
    EXPECT_NE(h.find("UIShop/**/btnOk"), nullptr);
    EXPECT_EQ(h.find("UIShop/Content/btnOk"), h.find("PopCanvas/UIShop/Content/btnOk"));
    EXPECT_EQ(h.find("UIShop"), &window("UIShop")->gameObject());
    EXPECT_EQ(h.find("UIShop/**/btnNope"), nullptr);
    // The fixture writes a file for this window, but nobody has opened it, and a file alone gives
    // no starting point for a path.
    EXPECT_EQ(h.find("UISetting/**/btnOk"), nullptr) << "not registered, not a scene root";
    EXPECT_TRUE(h.tap("UIShop/**/btnOk"));
}

// Taps are the mouse's own SDL events, translated as the window translates
// them: with Ctrl held, the same tap is the desktop's two-finger pinch,
// which lifts as cancelled pointers and clicks nothing.
TEST_F(GameHarnessWindows, TapsGoThroughTheWindowsInputTranslation) {
    ASSERT_TRUE(manager->OpenUI("UIShop", false));
    int clicks = 0;
    h.find("UIShop/**/btnOk")->getComponent<engine::Button>()->onClick.add([&] { ++clicks; });
    h.step();
    ASSERT_TRUE(h.tap("UIShop/**/btnOk"));
    EXPECT_EQ(clicks, 1);

    SDL_Event ctrl{};
    ctrl.type = SDL_KEYDOWN;
    ctrl.key.keysym.sym = SDLK_LCTRL;
    // The key stays down for the taps that follow until the matching key-up event is sent.
    h.sdlEvent(ctrl);
    // The tap still returns true, so its result alone does not prove a click; the counter does.
    ASSERT_TRUE(h.tap("UIShop/**/btnOk"));
    EXPECT_EQ(clicks, 1) << "a Ctrl+press is a pinch, not a click";
    ctrl.type = SDL_KEYUP;
    h.sdlEvent(ctrl);
    ASSERT_TRUE(h.tap("UIShop/**/btnOk"));
    EXPECT_EQ(clicks, 2);
}

// Each harness starts the game from scratch: what one test leaves in the
// singletons and the save folder does not reach the next.
TEST(GameSingletons, EachHarnessStartsFresh) {
    std::filesystem::path firstDir;
    {
        // The inner scope ends the first harness before the second one starts, and the folder path
        // is copied out because it is needed afterwards.
        gametest::GameHarness h;
        firstDir = h.dataDir();
        EXPECT_EQ(engine::Application::persistentDataPath(), firstDir.string());
        glintora::DataManager::Instance().playerData.curLanguage = 7;
        glintora::DataManager::Instance().levelConfigs.Add(1, 2);
        ZorvelFW::Network::instance().token = "left over";
        ZorvelFW::Network::instance().userdata.uid = "42";
    }
    EXPECT_FALSE(std::filesystem::exists(firstDir)) << "the save folder goes with the harness";
    gametest::GameHarness h;
    EXPECT_NE(h.dataDir(), firstDir);
    const auto& dm = glintora::DataManager::Instance();
    // Compared with a newly built PlayerData, so the test does not depend on what the default
    // language is.
    EXPECT_EQ(dm.playerData.curLanguage, glintora::PlayerData{}.curLanguage);
    EXPECT_EQ(dm.levelConfigs.Count(), 0);
    EXPECT_TRUE(ZorvelFW::Network::instance().token.empty());
    EXPECT_TRUE(ZorvelFW::Network::instance().userdata.uid.empty());
    // This harness has an empty scene, so a non-null pointer here could only be left over from
    // earlier.
    EXPECT_EQ(glintora::UIManager::Instance(), nullptr);
    EXPECT_EQ(glintora::AudioManager::Instance.get(), nullptr);
}

}  // namespace
