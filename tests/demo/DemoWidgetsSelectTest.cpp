/*
 * Checks that the selection band of the widgets window keeps its own parts and the window's status
 * line in step. The fixture opens the window before the test body runs, and the body then taps and
 * drags parts by their path below kBand. Each action is followed by a look at the status line.
 */
#include <gtest/gtest.h>

#include <string>

#include "DemoFixture.h"
#include "GameHarness.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/demo/DemoComponents.h"
#include "game/shell/UIManager.h"

namespace {

using namespace glintora;

constexpr const char* kWindow = "PopCanvas/UIDemoWidgets";
constexpr const char* kBand = "PopCanvas/UIDemoWidgets/Panel/Rows/WidgetsSelect/";

class SelectBand : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(shelltest::OpenShippedWidgetsWindow(h));
        ASSERT_NE(h.find(kWindow), nullptr);
    }
    std::string status() {
        return h.find(std::string(kWindow) + "/Panel/txtStatus")
            ->getComponent<engine::Text>()
            ->text;
    }
    // The path must name an object below kBand that has a T; the result is a reference to the live
    // component, so a value read later is current.
    template <class T>
    T& part(const std::string& path) {
        return *h.find(kBand + path)->getComponent<T>();
    }
    gametest::GameHarness h{1080, 1920};
};

TEST_F(SelectBand, SwitchesSliderAndDropDownReportToTheStatusLine) {
    EXPECT_TRUE(part<engine::Toggle>("tglEasy").isOn());
    ASSERT_TRUE(h.tap(std::string(kBand) + "tglHard"));
    EXPECT_EQ(status(), "Level: Hard");
    EXPECT_FALSE(part<engine::Toggle>("tglEasy").isOn()) << "the two are one group";

    ASSERT_TRUE(h.drag(std::string(kBand) + "sldVolume", {400, 0}));
    EXPECT_EQ(part<engine::Slider>("sldVolume").value(), 10);
    EXPECT_EQ(part<engine::Text>("txtVolume").text, "10");
    EXPECT_EQ(status(), "Volume: 10");

    // The first tap opens the list and the second picks from it, so their order matters.
    ASSERT_TRUE(h.tap(std::string(kBand) + "ddFruit"));
    ASSERT_TRUE(h.tap(std::string(kBand) + "ddFruit/Dropdown List/Item 2"));
    EXPECT_EQ(status(), "Fruit: Grapes");
    EXPECT_EQ(part<engine::Text>("ddFruit/Label").text, "Grapes");
}

}  // namespace
