// Brain-teaser level 10 (the bedroom at night) played through the real
// input path: quilt, pillow and sheet, the key that shows once both are
// gone, the wardrobe that locks its object again, the pen box and its
// knife, the hints alone, and a random player.

#include "RandomPlayer.h"
#include "TeaserFixture.h"
#include "game/brainteasers/UIStrengThenLevel10.h"

namespace teasertest {
namespace {

using glintora::UIStrengThenLevel10;

// Plays level 10 by tapping and dragging at world positions, then checks the level's flags, what
// can be touched and which items are found. The objects depend on each other: quilt and pillow
// hide the key, the quilt covers the sheet, the key opens a box, and the fallen pen box yields the
// knife for the other box. Animations run on the harness's clock, so each action is followed by an
// advance long enough for its result. The tests cover the full solution, another order, the hints
// alone and random play.
class Level10 : public TeaserTest {
protected:
    void Open10(double tips = 0) {
        Open(10, tips);
        ASSERT_FALSE(HasFatalFailure());
        level = dynamic_cast<UIStrengThenLevel10*>(screen);
        ASSERT_NE(level, nullptr);
    }
    Vector3 Pos(const std::string& base) const { return Base(base)->transform().position(); }
    bool Takes(const std::string& base) const {
        return Base(base)->getComponent<engine::Image>()->raycastTarget;
    }
    void TapQuilt() { TapWorld(Pos("Quilt") + Vector3{-120, -60, 0}); }
    void TapPillow() { TapWorld(Pos("Pillow") + Vector3{60, 0, 0}); }
    void TapSheet() { TapWorld(Pos("Sheet") + Vector3{-140, -40, 0}); }
    // Aims from the stored open position, so the same tap both opens and shuts the wardrobe.
    void TapWardrobe() { TapWorld(level->wardrobeOpenPos + Vector3{0, 220, 0}); }
    void TapPenbox() { TapWorld(Pos("Penbox")); }
    void TapBox2() { TapWorld(Pos("Box2") + Vector3{0, -50, 0}); }

    // Finishes the level from whatever state it is in: each round takes the next item and does
    // only the steps whose flags are still unset. That lets it follow a partly played or random
    // game. Twelve rounds leave some spare for the eight items and end the loop if the level is
    // stuck.
    bool Solve() {
        for (int round = 0; round < 12 && !Passed(); ++round) {
            // Lets animations and prompts left from earlier actions run out before the next tap.
            harness->advance(3.1f);
            const int next = screen->NextToFind();
            // A negative index means there is nothing left to find, so only the finale has to play
            // out.
            if (next < 0) {
                harness->advance(4);
                continue;
            }
            if ((next == 2 || next == 4 || next == 5) && !level->isQuilt)
                TapQuilt();
            // Item 3 needs just the pillow gone; item 5 needs both, as the key shows only then.
            // The 1.6 s cover the pillow's move and the key's fade-in.
            if ((next == 3 || next == 5) && !level->isPillow) {
                TapPillow();
                harness->advance(1.6f);
            }
            if (next == 4 && !level->isSheet) {
                // The sheet takes taps only about 1 s after the quilt is pulled away.
                harness->advance(1.1f);
                TapSheet();
            }
            if (next == 5 && !level->isKey) {
                harness->advance(0.6f);
                DragObjectTo(Base("Key"), Pos("Box1"));
            }
            // Tapped only while shut, because a tap on the open wardrobe would close it and lock
            // item 6 again.
            if (next == 6 && !level->isWardrobe) {
                harness->advance(0.6f);
                TapWardrobe();
                harness->advance(0.6f);
            }
            if (next == 7 && !level->isCut) {
                if (!level->isFall) {
                    TapPenbox();
                    // The knife is dragged only after the pen box has finished its fall of about 2
                    // s.
                    harness->advance(2.1f);
                }
                DragObjectTo(Base("Knife"), Pos("Box2"));
            }
            TapItem(next);
            WaitFind();
        }
        harness->advance(4);
        return Passed();
    }

    UIStrengThenLevel10* level = nullptr;
};

TEST_F(Level10, TheSolutionUncoversOpensAndCutsAndTheFinaleDimsTheRoom) {
    Open10();
    Shot("brainteaser10-start");
    EXPECT_FALSE(Takes("Sheet")) << "under the quilt";
    EXPECT_FALSE(Takes("Key"));
    TapItem(0);
    WaitFind();
    TapItem(1);
    WaitFind();

    TapQuilt();
    EXPECT_TRUE(level->isQuilt);
    EXPECT_TRUE(Touchable(2));
    EXPECT_FALSE(Takes("Key")) << "the pillow is still there";
    harness->advance(1.05f);
    EXPECT_TRUE(Takes("Sheet"));
    TapItem(2);
    WaitFind();

    TapPillow();
    // Pinching is switched off while the pillow moves and comes back once it has arrived.
    EXPECT_FALSE(frame->isScare);
    EXPECT_TRUE(Touchable(3));
    harness->advance(1.05f);
    EXPECT_NEAR(Pos("Pillow").x, level->pillowPos.x, 0.5f);
    EXPECT_TRUE(frame->isScare);
    EXPECT_EQ(level->man->sprite, level->list_Sprite[0]);
    EXPECT_TRUE(Takes("Key")) << "both gone: the key shows";
    harness->advance(0.55f);
    EXPECT_NEAR(Base("Key")->getComponent<engine::Image>()->color.a, 1, 1e-3);
    TapItem(3);
    WaitFind();

    TapSheet();
    EXPECT_TRUE(Touchable(4));
    TapItem(4);
    WaitFind();

    // The key opens the first box from 80 away and stays where it was dropped.
    const Vector3 box1 = Pos("Box1");
    // One unit outside the reach. The next drop is 80 off on both axes, about 113 in a straight
    // line, and still counts, so the reach is measured on each axis by itself.
    DragObjectTo(Base("Key"), {box1.x + 81, box1.y, 0});
    EXPECT_FALSE(level->isKey);
    DragObjectTo(Base("Key"), {box1.x + 80, box1.y - 80, 0});
    EXPECT_TRUE(level->isKey);
    EXPECT_NEAR(Pos("Key").x, box1.x + 80, 0.01f);
    EXPECT_TRUE(Touchable(5));
    TapItem(5);
    WaitFind();

    // The wardrobe: a tap during its fade is ignored; shutting it locks the picture.
    TapWardrobe();
    EXPECT_TRUE(level->isWardrobe);
    TapWardrobe();
    EXPECT_TRUE(level->isWardrobe) << "during the fade";
    harness->advance(0.55f);
    EXPECT_TRUE(Touchable(6));
    // The fade is over by now, so this tap counts and shuts the wardrobe again.
    TapWardrobe();
    harness->advance(0.55f);
    EXPECT_FALSE(level->isWardrobe);
    EXPECT_FALSE(Touchable(6));
    TapWardrobe();
    harness->advance(0.55f);
    TapItem(6);
    WaitFind();

    // The taped box shows what it needs for about 3 s, again after it faded.
    TapBox2();
    EXPECT_TRUE(level->isShowKnife);
    harness->advance(3.1f);
    EXPECT_FALSE(level->isShowKnife);
    TapBox2();
    EXPECT_TRUE(level->isShowKnife);
    harness->advance(3.1f);

    TapPenbox();
    EXPECT_TRUE(level->isFall);
    EXPECT_FALSE(frame->isScare);
    harness->advance(2.05f);
    EXPECT_NEAR(level->penbox->localEulerAngles().z, 30, 0.5f);
    EXPECT_NEAR(level->penboxFall->color.a, 1, 1e-3);
    EXPECT_TRUE(frame->isScare);
    // Read after the fall, so it is the place the knife has to return to after a miss as well as
    // after the cut.
    const Vector3 knifeHome = Pos("Knife");
    DragObjectTo(Base("Knife"), Pos("Box2") + Vector3{81, 0, 0});
    EXPECT_FALSE(level->isCut);
    EXPECT_NEAR(Pos("Knife").x, knifeHome.x, 0.01f);
    DragObjectTo(Base("Knife"), Pos("Box2") + Vector3{-80, 80, 0});
    EXPECT_TRUE(level->isCut);
    EXPECT_NEAR(Pos("Knife").x, knifeHome.x, 0.01f) << "the knife always goes back";
    EXPECT_TRUE(Touchable(7));
    Shot("brainteaser10-before-finale");
    TapItem(7);
    ASSERT_TRUE(harness->advanceUntil([&] { return level->isPass; }, 2));
    // The finale is followed in stages from the moment it starts: the room dims in the first
    // second, the man's sprite changes after about 2 s and 3 s, and the level passes after about 4
    // s.
    harness->advance(1.05f);
    EXPECT_NEAR(level->bgmask->color.a, 0.5f, 1e-3);
    harness->advance(1.0f);
    EXPECT_EQ(level->man->sprite, level->list_Sprite[2]);
    harness->advance(1.0f);
    EXPECT_EQ(level->man->sprite, level->list_Sprite[3]);
    harness->advance(1.05f);
    EXPECT_TRUE(Passed());
}

TEST_F(Level10, ThePillowFirstThenTheQuiltAlsoShowsTheKey) {
    Open10();
    TapPillow();
    harness->advance(1.6f);
    EXPECT_FALSE(Takes("Key"));
    TapQuilt();
    EXPECT_TRUE(Takes("Key"));
    // In this order the pillow is long gone, so the key has no fade-in to wait for.
    EXPECT_EQ(Base("Key")->getComponent<engine::Image>()->color.a, 1) << "at once after the quilt";
    EXPECT_TRUE(Solve());
}

TEST_F(Level10, EveryHintLeadsOnAndTheHintsAloneReachTheFinale) {
    realWindows = true;  // the shipped overlay, its spotlight and its pass-through
    Open10(20);
    // Buys a hint, checks that it points at the given item, then finds that item through the
    // overlay.
    auto overlay = [&](int i) {
        BuyHint();
        ASSERT_EQ(TipsTarget(), Item(i)->imgSelf.get()) << i;
        TapItem(i);
        WaitFind();
    };
    overlay(0);
    overlay(1);
    // Quilt, pillow, sheet: the hand, the tap where it points, the overlay.
    for (int i : {2, 3, 4}) {
        SCOPED_TRACE(i);
        harness->advance(1.1f);
        BuyHint();
        harness->advance(0.2f);
        ASSERT_TRUE(HandShown());
        // The tap is offset from the hand but still lands on the object it points at; the hint
        // must then move on to the uncovered item at once, without a second purchase.
        TapWorld(HandAt() + Vector3{-100, -40, 0});
        ASSERT_EQ(TipsTarget(), Item(i)->imgSelf.get());
        harness->advance(1.1f);
        TapItem(i);
        WaitFind();
    }
    harness->advance(0.6f);
    BuyHint();
    // The hand for the drag may take a moment to appear, so the test polls for it instead of
    // checking at a fixed time.
    ASSERT_TRUE(harness->advanceUntil([&] { return HandShown(); }, 0.7f));
    DragWorld(Pos("Key"), Pos("Box1"));
    EXPECT_EQ(TipsTarget(), Item(5)->imgSelf.get());
    TapItem(5);
    WaitFind();
    BuyHint();
    harness->advance(0.2f);
    ASSERT_TRUE(HandShown());
    TapWorld(HandAt() + Vector3{0, 220, 0});
    EXPECT_EQ(TipsTarget(), Item(6)->imgSelf.get());
    harness->advance(0.6f);
    TapItem(6);
    WaitFind();
    // The game: the hand points at the pen box, then, 2 s after it falls, drags the knife.
    BuyHint();
    harness->advance(0.2f);
    ASSERT_TRUE(HandShown());
    TapWorld(HandAt());
    EXPECT_TRUE(level->isFall);
    ASSERT_TRUE(harness->advanceUntil([&] { return HandShown(); }, 3));
    EXPECT_NEAR(HandAt().x, Pos("Knife").x, 1);
    DragWorld(Pos("Knife"), Pos("Box2"));
    EXPECT_EQ(TipsTarget(), Item(7)->imgSelf.get());
    TapItem(7);
    WaitFind();
    harness->advance(4.1f);
    EXPECT_TRUE(Passed());
}

class Level10Random : public Level10, public testing::WithParamInterface<unsigned> {};

// Mixes the level's own actions with stray taps, hints and waits in an order drawn from the seed.
// Afterwards Solve has to be able to finish the level from the state that was reached.
TEST_P(Level10Random, ARandomPlayerNeverLocksTheLevel) {
    Open10(50);
    RandomPlayer player(*this, GetParam());
    // The key and the knife are dropped either at a random place or on their box, so both misses
    // and hits occur during play.
    player.Play(
        {
            player.TapAnywhere(),
            {"tap the quilt", [&] { TapQuilt(); }},
            {"tap the pillow", [&] { TapPillow(); }},
            {"tap the sheet", [&] { TapSheet(); }},
            {"tap the wardrobe", [&] { TapWardrobe(); }},
            {"tap the pen box", [&] { TapPenbox(); }},
            {"tap box 2", [&] { TapBox2(); }},
            {"drag the key",
             [&] { DragObjectTo(Base("Key"), player.Pick(2) ? player.Anywhere() : Pos("Box1")); }},
            {"drag the knife",
             [&] {
                 DragObjectTo(Base("Knife"), player.Pick(2) ? player.Anywhere() : Pos("Box2"));
             }},
            player.TapAnItem(8),
            player.BuyAHint(),
            player.Wait(100),
        },
        [&] { return Solve(); });
}

// Each seed becomes a test of its own, so a failure names the run that caused it.
INSTANTIATE_TEST_SUITE_P(Seeds, Level10Random, RandomSeeds());

}  // namespace
}  // namespace teasertest
