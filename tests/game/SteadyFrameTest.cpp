// A level screen under the real heads-up display, once it has opened and
// nothing is touched: its frames (the components' updates, the hint
// button's pulse, tweens, layout, the draw walk and the draw list) make no
// heap allocation on the frame's thread, lay nothing out and measure no
// text. Counted by this executable's own operator new.

#include <algorithm>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "LevelScreensFixture.h"
#include "engine/render/TextMeasurer.h"
#include "engine/testing/FixedTextMeasurer.h"
#include "engine/ui/LayoutRebuilder.h"
#include "game/core/LevelType.h"
#include "game/core/Tool.h"

// Heap allocations made on this thread (the frame's; the SDK's worker and
// other threads are not counted).
#include "CountingNew.h"

namespace gametest {
namespace {

// The harness's fixed-advance measurer, counting what it is asked.
class CountingMeasurer final : public engine::TextMeasurer {
public:
    std::vector<float> advances(const engine::TextStyle& style, std::string_view utf8) override {
        ++calls;
        return fixed_.advances(style, utf8);
    }
    engine::Vector2 preferredSize(const engine::TextBlock& block) override {
        ++calls;
        return fixed_.preferredSize(block);
    }
    long calls = 0;

private:
    engine::FixedTextMeasurer fixed_;
};

class SteadyFrame : public LevelScreensTest {
protected:
    void SetUp() override {
        LevelScreensTest::SetUp();
        previous_ = engine::TextMeasurer::current();
        engine::TextMeasurer::setCurrent(&measurer);  // the harness keeps one already set
    }
    void TearDown() override {
        LevelScreensTest::TearDown();
        engine::TextMeasurer::setCurrent(previous_);
    }

    // Lets the screen's opening play out (pop-ins, the strip filling) with
    // the level past the hint button's ten-second wait, so its icon
    // breathes, then runs three seconds of untouched frames.
    void ExpectSteadyFrames() {
        ASSERT_EQ(engine::TextMeasurer::current(), &measurer)
            << "what the texts would measure with";
        manager->levelStartTime = glintora::Tool::GetDateTimeNow() - 11;
        harness->advance(3);
        const engine::Transform& icon = hud->imgTips->transform();
        float smallest = 2, largest = 0;
        const long allocations = testsupport::threadAllocations;
        const auto passes = engine::LayoutRebuilder::passesRun();
        const long measures = measurer.calls;
        for (int i = 0; i < 180; ++i) {
            harness->step();
            smallest = std::min(smallest, icon.localScale().x);
            largest = std::max(largest, icon.localScale().x);
        }
        EXPECT_EQ(testsupport::threadAllocations - allocations, 0)
            << "heap allocations in 180 frames";
        EXPECT_EQ(engine::LayoutRebuilder::passesRun() - passes, 0u) << "layout passes";
        EXPECT_EQ(measurer.calls - measures, 0) << "texts measured";
        EXPECT_LT(smallest, 0.95f) << "the hint icon breathes all the while";
        EXPECT_GT(largest, 1.05f);
    }

    CountingMeasurer measurer;

private:
    engine::TextMeasurer* previous_ = nullptr;
};

TEST_F(SteadyFrame, AFindItemsLevelUnderTheHud) {
    Play(14);
    ExpectSteadyFrames();
}

TEST_F(SteadyFrame, ABrainTeaserUnderTheHud) {
    Play(1);  // the HUD, made with the first level
    ASSERT_TRUE(manager->OpenLevel(10, glintora::LevelType::Strengthen));
    harness->step();
    ASSERT_TRUE(Shown("UIStrengThenLevel10"));
    ExpectSteadyFrames();
}

}  // namespace
}  // namespace gametest
