// The brain-teaser frame on a shipped screen: pairing, the pinch switch, and
// the strip and view resets the levels rely on.

#include "TeaserFixture.h"
#include "game/finditems/ItemNeedFound.h"

namespace teasertest {
namespace {

// Checks the picture frame the brain-teaser levels share, on level 1 opened through the common
// fixture. The tests drive real pointer input through the harness and then read the frame, screen
// and manager. The spread gesture presses two fingers, moves them apart over several frames and
// lifts them, so zooming is seen step by step as in play.
class Frame : public TeaserTest {
protected:
    // Two fingers spread from 200 to 400 target pixels around the picture's centre.
    void Spread() {
        const Vector2 c = harness->targetPointOf(*At("Content/mask"));
        harness->pointerDown(c - Vector2{100, 0}, 0);
        harness->pointerDown(c + Vector2{100, 0}, 1);
        harness->step();
        // The distance from the centre goes 125, 150, 175, 200. The fingers end 400 apart, twice
        // the 200 they began with, hence the scale of 2 the tests expect.
        for (int i = 1; i <= 4; ++i) {
            const float d = 100 + 25.0f * static_cast<float>(i);
            harness->pointerMove(c - Vector2{d, 0}, 0);
            harness->pointerMove(c + Vector2{d, 0}, 1);
            harness->step();
        }
        harness->pointerUp(c - Vector2{200, 0}, 0);
        harness->pointerUp(c + Vector2{200, 0}, 1);
        harness->step(2);
    }
};

TEST_F(Frame, ObjectsAndStripEntriesArePairedByChildIndex) {
    Open(1);
    ASSERT_EQ(frame->itemInFinds.size(), 3u);
    ASSERT_EQ(frame->itemNeedFounds.size(), 3u);
    EXPECT_EQ(frame->needFoundIds, (std::vector<int>{0, 1, 2}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Item(i)->id, i);
        EXPECT_EQ(Item(i)->targetItem.get(),
                  frame->itemNeedFounds[static_cast<std::size_t>(i)].get());
    }
    EXPECT_EQ(manager->curLvTotalCount, 3);
}

TEST_F(Frame, TwoFingersZoomThePictureOnlyWhilePinchingIsOn) {
    Open(1);
    Spread();
    EXPECT_NEAR(frame->_t->localScale().x, 2, 0.05f);

    // Brings back both scale and position, so the next spread starts from 1 again and not from the
    // zoomed picture.
    screen->ViewReset();
    EXPECT_EQ(frame->_t->localScale().x, 1);
    EXPECT_NEAR(frame->_t->position().x, screen->initPos.x, 0.01f);
    EXPECT_NEAR(frame->_t->position().y, screen->initPos.y, 0.01f);

    frame->isScareFalse();
    Spread();
    EXPECT_EQ(frame->_t->localScale().x, 1) << "switched off, two fingers do nothing";
    frame->isScareTrue();
    Spread();
    EXPECT_NEAR(frame->_t->localScale().x, 2, 0.05f);
}

TEST_F(Frame, ATapOnEmptyPictureIsNotJudged) {
    Open(1);
    const int faults = manager->curLevelFaultsTimes;
    TapWorld({-20, 200, 0});
    // Gives a late judgement time to arrive before the fault count is compared.
    harness->advance(1.2f);
    EXPECT_EQ(manager->curLevelFaultsTimes, faults);
    EXPECT_TRUE(screen->canvasGroup->blocksRaycasts) << "no wrong-tap pause";
}

}  // namespace
}  // namespace teasertest
