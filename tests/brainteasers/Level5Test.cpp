// Brain-teaser level 5 (the office) played through the real input path:
// the two devices and their timings, the hints alone, and a random player.

#include "RandomPlayer.h"
#include "TeaserFixture.h"
#include "game/brainteasers/UIStrengThenLevel5.h"

namespace teasertest {
namespace {

using glintora::UIStrengThenLevel5;

// Plays the office level by tapping world positions and stepping time, then reads the screen's
// flags, sprites and colours. Open5 must run first, because it fills the pointer those checks go
// through. The tap helpers look objects up by name on every call. The scripted test and the hint
// test fix the timings, while the random test hands over to Solve, which can finish from a
// half-played state.
class Level5 : public TeaserTest {
protected:
    // A fatal assertion inside Open only returns from Open, so HasFatalFailure is checked before
    // the screen is touched. The cast gives null for any other screen type, which the last
    // assertion catches.
    void Open5(double tips = 0) {
        Open(5, tips);
        ASSERT_FALSE(HasFatalFailure());
        level = dynamic_cast<UIStrengThenLevel5*>(screen);
        ASSERT_NE(level, nullptr);
    }
    Vector3 Pos(const std::string& base) const { return Base(base)->transform().position(); }
    // The board's lower edge, off the chart's own tap area in its middle.
    void TapData() {
        const Vector3 d = Pos("Data");
        TapWorld({d.x - 150, d.y - 90, 0});
    }
    void TapAir() { TapWorld(Pos("Aircondition")); }

    // Finishes the level from wherever it stands. Each round asks for the next object, works its
    // device only if the device's flag is still unset, then taps. With objects 0 to 5, ten rounds
    // leave four spare for rounds that find nothing to do.
    bool Solve() {
        for (int round = 0; round < 10 && !Passed(); ++round) {
            harness->advance(1.6f);
            const int next = screen->NextToFind();
            // A negative index means there is nothing to look for, as while the finale runs. The
            // 2.5 s wait outlasts the roughly 2 s finale, so the loop condition can then see the
            // pass.
            if (next < 0) {
                harness->advance(2.5f);
                continue;
            }
            // Object 2 opens up once the paper has blown away. The 3.1 s wait also covers the
            // moment pinching comes back, about 3 s after the tap.
            if (next == 2 && !level->isBlow) {
                TapAir();
                harness->advance(3.1f);
            }
            // One tap on the display brings both objects, so either one may need it. 2.1 s is
            // enough for the later of the two, object 5.
            if ((next == 4 || next == 5) && !level->isShow) {
                TapData();
                harness->advance(2.1f);
            }
            TapItem(next);
            WaitFind();
        }
        harness->advance(2.5f);
        return Passed();
    }

    UIStrengThenLevel5* level = nullptr;
};

TEST_F(Level5, TheSolutionShowsTheDataCoolsTheRoomAndPasses) {
    Open5();
    Shot("brainteaser5-start");
    EXPECT_EQ(manager->curLvStarOneCount, 3);
    EXPECT_EQ(manager->curLvStarTwoCount, 5);
    // These need no device. Three finds meet the one-star count of 3 checked above.
    for (int i : {0, 1, 3}) {
        TapItem(i);
        WaitFind();
    }
    EXPECT_EQ(Found(), 3);
    EXPECT_EQ(manager->curStarCount, 1);

    // The air conditioner: pinching off from the tap until 0.2 s after the
    // paper is gone, about 3 s; the paper's frames a fifth of a second apart.
    TapAir();
    EXPECT_TRUE(level->isBlow);
    EXPECT_FALSE(frame->isScare);
    TapAir();  // its first tap only
    // The checks fall 2.1, 2.3 and 2.5 s after the first tap, so each one sees the next paper
    // frame.
    harness->advance(2.1f);
    EXPECT_EQ(level->paper->sprite, level->list_Sprite[1]);
    harness->advance(0.2f);
    EXPECT_EQ(level->paper->sprite, level->list_Sprite[2]);
    harness->advance(0.2f);
    EXPECT_EQ(level->paper->sprite, level->list_Sprite[3]);
    EXPECT_FALSE(Item(2)->btnSelf->interactable());
    // Now 2.75 s after the tap: the paper is gone and object 2 is open, yet pinching is still off.
    // It is back at the 3.0 s check.
    harness->advance(0.25f);
    EXPECT_EQ(level->paper->color.a, 0);
    EXPECT_EQ(level->paperLast->color.a, 1);
    EXPECT_TRUE(Item(2)->btnSelf->interactable());
    EXPECT_FALSE(frame->isScare);
    harness->advance(0.25f);
    EXPECT_TRUE(frame->isScare);
    EXPECT_NEAR(level->colleagueLast->color.a, 1, 1e-3);
    TapItem(2);
    WaitFind();

    // The data display: object 4 after a second, object 5 a second later.
    TapData();
    EXPECT_TRUE(level->isShow);
    // 0.9 s and 1.1 s bracket the appearance of object 4; the check at 2.1 s finds object 5.
    harness->advance(0.9f);
    EXPECT_FALSE(Touchable(4));
    harness->advance(0.2f);
    EXPECT_TRUE(Touchable(4));
    EXPECT_FALSE(Item(5)->btnSelf->interactable());
    harness->advance(1.0f);
    EXPECT_TRUE(Item(5)->btnSelf->interactable());
    TapItem(4);
    WaitFind();
    Shot("brainteaser5-before-finale");
    TapItem(5);
    // The find takes a while before the level is marked as passed, so the finale is timed from
    // isPass: the man is visible at 1.05 s, the pass comes by 2.05 s.
    ASSERT_TRUE(harness->advanceUntil([&] { return level->isPass; }, 2));
    harness->advance(1.05f);
    EXPECT_NEAR(level->manLast->color.a, 1, 1e-3);
    EXPECT_FALSE(Passed());
    harness->advance(1.0f);
    EXPECT_TRUE(Passed());
    EXPECT_EQ(manager->curStarCount, 3);
}

// Six hints are bought in all. A hint for an object that can be tapped brings the overlay; one
// that needs a device first shows the hand and moves on to the overlay by itself.
TEST_F(Level5, EveryHintLeadsOnAndTheHintsAloneReachTheFinale) {
    realWindows = true;  // the shipped overlay, its spotlight and its pass-through
    Open5(10);
    for (int i : {0, 1}) {
        BuyHint();
        ASSERT_EQ(TipsTarget(), Item(i)->imgSelf.get()) << i;
        TapItem(i);
        WaitFind();
    }
    BuyHint();
    harness->advance(0.2f);
    ASSERT_TRUE(HandShown());
    EXPECT_NEAR(HandAt().x, Pos("Aircondition").x, 0.5f);
    TapWorld(HandAt());
    harness->advance(3.0f);
    // No second hint is bought here: the one that showed the hand continues once the device has
    // done its work.
    ASSERT_EQ(TipsTarget(), Item(2)->imgSelf.get()) << "the blown paper brings the overlay";
    TapItem(2);
    WaitFind();
    BuyHint();
    ASSERT_EQ(TipsTarget(), Item(3)->imgSelf.get());
    TapItem(3);
    WaitFind();
    BuyHint();
    harness->advance(0.2f);
    ASSERT_TRUE(HandShown());
    EXPECT_NEAR(HandAt().y, Pos("Data").y, 0.5f);
    TapWorld(HandAt());
    harness->advance(1.05f);
    ASSERT_EQ(TipsTarget(), Item(4)->imgSelf.get());
    TapItem(4);
    WaitFind();
    BuyHint();
    ASSERT_EQ(TipsTarget(), Item(5)->imgSelf.get());
    TapItem(5);
    WaitFind();
    harness->advance(2.1f);
    EXPECT_TRUE(Passed());
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the fixture's own.
class Level5Random : public Level5, public testing::WithParamInterface<unsigned> {};

// The seed picks the player's moves, which may leave a device used, unused or still running. Solve
// therefore has to check the flags instead of replaying a fixed script.
TEST_P(Level5Random, ARandomPlayerNeverLocksTheLevel) {
    Open5(50);
    RandomPlayer player(*this, GetParam());
    player.Play(
        {
            player.TapAnywhere(),
            {"tap the data", [&] { TapData(); }},
            {"tap the air", [&] { TapAir(); }},
            player.TapAnItem(6),
            player.DragAnywhere(),
            player.BuyAHint(),
            player.Wait(100),
        },
        [&] { return Solve(); });
}

INSTANTIATE_TEST_SUITE_P(Seeds, Level5Random, RandomSeeds());

}  // namespace
}  // namespace teasertest
