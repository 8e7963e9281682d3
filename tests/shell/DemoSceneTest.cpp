/*
 * Plays through the shipped demo scene by tapping its buttons and watching the UI manager, the
 * status text and the vibration counter. Both tests register the component types, choose the
 * content root, load the scene and run a frame before they ask for the manager. Windows open and
 * close with an animation, so time is advanced between a tap and the checks that need the window
 * settled.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/platform/Device.h"
#include "engine/resources/Resources.h"
#include "engine/testing/SceneHarness.h"
#include "engine/ui/Text.h"
#include "game/shell/ShellComponents.h"
#include "game/shell/UIBase.h"
#include "game/shell/UIManager.h"

namespace {

using glintora::UIManager;

// The shipped demo scene, driven through the real input path.
TEST(DemoScene, ButtonsShowAToastOpenAndCloseThePopUpAndVibrate) {
    glintora::RegisterShellComponents();
    engine::Resources::setRoot({});  // the shipped content
    engine::SceneHarness h(540, 960);
    auto loaded = engine::Resources::loadScene("Scenes/Demo", h.scene());
    ASSERT_TRUE(loaded) << loaded.error().message;
    h.step();
    UIManager* m = UIManager::Instance();
    // Fatal, because the rest of the test goes through this pointer.
    ASSERT_NE(m, nullptr);

    ASSERT_TRUE(h.tap("MainCanvas/Demo/btnToast"));
    ASSERT_TRUE(m->GetUIActive("UITips"));
    h.advance(0.5f);

    ASSERT_TRUE(h.tap("MainCanvas/Demo/btnDialog"));
    ASSERT_TRUE(m->GetUIActive("UIDemoDialog"));
    EXPECT_NE(h.find("PopCanvas/UIDemoDialog"), nullptr) << "a pop-up";
    h.advance(0.4f);
    // Screenshots are written only when the variable names a folder; otherwise the test runs
    // without rendering a picture.
    if (const char* out = std::getenv("GLINTORA_DEMO_SHOTS")) {
        EXPECT_TRUE(h.renderPng((std::filesystem::path(out) / "demo-popup.png").string()));
    }

    // The pop-up's dim background swallows taps meant for the buttons below.
    int before = engine::Device::vibrationCount();
    // The tap's own result is left unchecked. What counts is that the vibration counter stays the
    // same while the pop-up covers the button.
    h.tap("MainCanvas/Demo/btnVibrate");
    EXPECT_EQ(engine::Device::vibrationCount(), before);

    ASSERT_TRUE(h.tap("PopCanvas/UIDemoDialog/Panel/btnClose"));
    EXPECT_TRUE(m->GetUIActive("UIDemoDialog")) << "closing animates first";
    // Lets the closing animation finish; only then is the window inactive and the scene below open
    // to taps again.
    h.advance(0.4f);
    EXPECT_FALSE(m->GetUIActive("UIDemoDialog"));
    EXPECT_EQ(h.find("MainCanvas/Demo/txtStatus")->getComponent<engine::Text>()->text,
              "Pop-up closed");

    // The same button now works, so the earlier tap was stopped by the pop-up and not by a dead
    // button.
    ASSERT_TRUE(h.tap("MainCanvas/Demo/btnVibrate"));
    EXPECT_EQ(engine::Device::vibrationCount(), before + 1);
    h.step();
    if (const char* out = std::getenv("GLINTORA_DEMO_SHOTS")) {
        EXPECT_TRUE(h.renderPng((std::filesystem::path(out) / "demo-vibrate.png").string()));
    }
}

// The widgets window opens from its button over the scene and closes from
// its own close button; every band of it loads.
TEST(DemoScene, WidgetsButtonOpensTheWidgetsWindowAndItsCloseButtonClosesIt) {
    glintora::RegisterShellComponents();
    engine::Resources::setRoot({});
    engine::SceneHarness h(540, 960);
    auto loaded = engine::Resources::loadScene("Scenes/Demo", h.scene());
    ASSERT_TRUE(loaded) << loaded.error().message;
    h.step();
    UIManager* m = UIManager::Instance();
    ASSERT_NE(m, nullptr);

    ASSERT_TRUE(h.tap("MainCanvas/Demo/btnWidgets"));
    ASSERT_TRUE(m->GetUIActive("UIDemoWidgets"));
    h.advance(0.4f);
    // Looks each band up by its full path, so one that fails to load or hangs in the wrong place
    // is reported by name.
    for (const char* band : {"WidgetsSelect", "WidgetsInput", "WidgetsScroll", "WidgetsFx"})
        EXPECT_NE(h.find(std::string("PopCanvas/UIDemoWidgets/Panel/Rows/") + band), nullptr)
            << band;

    ASSERT_TRUE(h.tap("PopCanvas/UIDemoWidgets/Panel/btnClose"));
    // This window is also checked only after its closing time has passed, together with the status
    // text that closing leaves in the scene.
    h.advance(0.4f);
    EXPECT_FALSE(m->GetUIActive("UIDemoWidgets"));
    EXPECT_EQ(h.find("MainCanvas/Demo/txtStatus")->getComponent<engine::Text>()->text,
              "Widgets window closed");
}

}  // namespace
