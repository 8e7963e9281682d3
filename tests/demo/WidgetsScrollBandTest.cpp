/*
 * Checks the scroll band of the widgets window from its laid-out sizes to taps, drags and the
 * button that returns to the top. One test does this in a single run, so a step starts from the
 * scroll position and label texts the previous one left.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "DemoFixture.h"
#include "GameHarness.h"
#include "engine/resources/Resources.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/demo/DemoComponents.h"
#include "game/shell/UIManager.h"

namespace {

constexpr const char* kBand = "PopCanvas/UIDemoWidgets/Panel/Rows/WidgetsScroll/";

std::string textAt(engine::SceneHarness& h, const std::string& path) {
    engine::GameObject* o = h.find(path);
    return o && o->getComponent<engine::Text>() ? o->getComponent<engine::Text>()->text : "<none>";
}

// The widgets window's scroll band as shipped: the emoji grid laid out by its
// grid and fitter, masked, scrolled by drags that start on its cells, and
// wired to the window's status line.
TEST(WidgetsScrollBand, GridScrollsUnderItsMaskAndReportsTapsAndPosition) {
    gametest::GameHarness h(1080, 1920);
    ASSERT_NO_FATAL_FAILURE(shelltest::OpenShippedWidgetsWindow(h));
    const std::string band = kBand;
    const std::string status = "PopCanvas/UIDemoWidgets/Panel/txtStatus";

    engine::GameObject* grid = h.find(band + "svEmoji/Viewport/Content");
    ASSERT_NE(grid, nullptr);
    // Padding, rows, gaps between rows, padding: 12 + 624 + 60 + 12 = 708. The chips below do the
    // same sideways with ten columns: 10 + 800 + 90 + 10 = 910.
    EXPECT_EQ(grid->transform().size().y, 12 + 6 * 104 + 5 * 12 + 12) << "six rows of five";
    EXPECT_EQ(h.find(band + "Side/svChips/Viewport/Content")->transform().size().x,
              10 + 10 * 80 + 9 * 10 + 10);

    ASSERT_TRUE(h.tap(band + "svEmoji/Viewport/Content/cell01"));
    EXPECT_EQ(textAt(h, status), "Tapped emoji cell 1");
    EXPECT_EQ(textAt(h, band + "Side/txtCell"), "cell 1");

    // The last row lies below the viewport: hidden, so not tappable.
    engine::GameObject* last = h.find(band + "svEmoji/Viewport/Content/cell30");
    // Hitting another object or nothing at all passes; only the hidden cell itself must not
    // answer.
    EXPECT_NE(h.hitAt(h.targetPointOf(*last)), last);

    ASSERT_TRUE(h.drag(band + "svEmoji/Viewport/Content/cell07", {0, -300}));
    EXPECT_EQ(textAt(h, status), "Tapped emoji cell 1") << "a drag does not click a cell";
    // Gives the scrolling time to come to rest before the position is read.
    h.advance(2);
    EXPECT_EQ(textAt(h, band + "Side/txtScrollPos"), "scrolled 100 %");
    ASSERT_TRUE(h.tap(band + "svEmoji/Viewport/Content/cell30"));
    EXPECT_EQ(textAt(h, band + "Side/txtCell"), "cell 30") << "scrolled into view";
    if (const char* out = std::getenv("GLINTORA_DEMO_SHOTS")) {
        EXPECT_TRUE(h.renderPng((std::filesystem::path(out) / "widgets-scroll.png").string()));
    }

    ASSERT_TRUE(h.tap(band + "Side/btnTop"));
    h.step();
    // One frame after the tap the position already reads zero, so the return to the top is a jump.
    EXPECT_EQ(textAt(h, band + "Side/txtScrollPos"), "scrolled 0 %");
    EXPECT_EQ(textAt(h, status), "Scrolled the emoji grid back to the top");
}

}  // namespace
