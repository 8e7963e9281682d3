#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "DemoFixture.h"
#include "GameHarness.h"
#include "engine/input/TextInputService.h"
#include "engine/resources/Resources.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/demo/DemoComponents.h"
#include "game/demo/DemoPinchPad.h"
#include "game/shell/UIManager.h"

namespace {

constexpr const char* kBand = "PopCanvas/UIDemoWidgets/Panel/Rows/WidgetsInput/";

// The widgets window's text input band, driven through the real input path.
class WidgetsInputBand : public ::testing::Test {
protected:
    gametest::GameHarness h{540, 960};

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(shelltest::OpenShippedWidgetsWindow(h));
        ASSERT_NE(h.find(kBand), nullptr);
    }
    void TearDown() override { engine::TextInputService::stop(); }

    engine::GameObject* at(const std::string& path) { return h.find(kBand + path); }
    std::string status() {
        return h.find("PopCanvas/UIDemoWidgets/Panel/txtStatus")
            ->getComponent<engine::Text>()
            ->text;
    }
};

TEST_F(WidgetsInputBand, TypingShowsTheCountAndEnterGreets) {
    ASSERT_TRUE(h.tap(kBand + std::string("inputName")));
    h.step();
    EXPECT_TRUE(engine::TextInputService::active());
    h.type("Ana");
    h.step();
    EXPECT_EQ(at("inputName/Text")->getComponent<engine::Text>()->text, "Ana");
    EXPECT_EQ(at("txtInputCount")->getComponent<engine::Text>()->text, "3 / 24");
    EXPECT_EQ(status(), "Typing: Ana");
    h.pressKey(engine::EditKey::Enter);
    h.step();
    EXPECT_EQ(status(), "Hello, Ana!");
    EXPECT_FALSE(engine::TextInputService::active());
}

TEST_F(WidgetsInputBand, TwoFingersOverThePadScaleAndMoveItsPicture) {
    engine::GameObject* pad = at("PinchPad");
    engine::GameObject* picture = at("PinchPad/imgPicture");
    const engine::Vector2 c = h.targetPointOf(*pad);
    const engine::Vector3 startAt = picture->transform().localPosition();
    h.pointerDown({c.x - 20, c.y}, 1000);
    h.pointerDown({c.x + 20, c.y}, 1001);
    h.step();
    // Half as far apart again: scale 1.5; three times as far: capped at 1.6.
    h.pointerMove({c.x - 30, c.y}, 1000);
    h.pointerMove({c.x + 30, c.y}, 1001);
    h.step();
    EXPECT_NEAR(picture->transform().localScale().x, 1.5f, 1e-4f);
    h.pointerMove({c.x - 60, c.y}, 1000);
    h.pointerMove({c.x + 60, c.y}, 1001);
    h.step();
    EXPECT_NEAR(picture->transform().localScale().x, 1.6f, 1e-4f);
    EXPECT_EQ(status(), "Pinch x1.60");
    // Both fingers 10 pixels right: the picture follows (in the pad's
    // units: the window is drawn at half the design size).
    const engine::Vector3 before = picture->transform().localPosition();
    h.pointerMove({c.x - 50, c.y}, 1000);
    h.pointerMove({c.x + 70, c.y}, 1001);
    h.step();
    const engine::Vector3 after = picture->transform().localPosition();
    EXPECT_NEAR(after.x - before.x, 20, 0.5f);
    EXPECT_NEAR(after.y - before.y, 0, 0.5f);
    h.pointerUp({c.x - 50, c.y}, 1000);
    h.pointerUp({c.x + 70, c.y}, 1001);
    h.step(2);  // lifted fingers still count in the frame they lift
    EXPECT_EQ(status(), "Pinch ended at x1.60");
    EXPECT_NE(picture->transform().localPosition().x, startAt.x);
    if (const char* out = std::getenv("GLINTORA_DEMO_SHOTS")) {
        // The first render brings in the real fonts; carets are placed with
        // them from the next frame on.
        EXPECT_TRUE(h.renderPng((std::filesystem::path(out) / "widgets-input.png").string()));
        ASSERT_TRUE(h.tap(kBand + std::string("inputName")));
        h.type("Ana");
        h.step();
        h.compose("\xE3\x81\xAB\xE3\x81\xBB");  // an IME composing, underlined
        h.step(2);
        EXPECT_TRUE(h.renderPng((std::filesystem::path(out) / "widgets-input.png").string()));
    }
}

TEST_F(WidgetsInputBand, APinchElsewhereLeavesThePictureAlone) {
    engine::GameObject* picture = at("PinchPad/imgPicture");
    const engine::Vector2 c = h.targetPointOf(*at("inputName"));
    h.pointerDown({c.x - 20, c.y}, 1000);
    h.pointerDown({c.x + 20, c.y}, 1001);
    h.step();
    h.pointerMove({c.x - 40, c.y}, 1000);
    h.pointerMove({c.x + 40, c.y}, 1001);
    h.step();
    EXPECT_FLOAT_EQ(picture->transform().localScale().x, 1);
}

}  // namespace
