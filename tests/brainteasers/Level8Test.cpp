// Brain-teaser level 8 (the park) played through the real input path: the
// cane that sends the old man to the tree, the apple for the dog, the happy
// dog, the nozzle, the hints alone, and a random player.

#include "RandomPlayer.h"
#include "TeaserFixture.h"
#include "game/brainteasers/UIStrengThenLevel8.h"

namespace teasertest {
namespace {

using glintora::UIStrengThenLevel8;

// Plays the park level and follows its long chain of events by stepping time and reading sprites,
// positions and flags. The cane sends the man to the tree, which drops the apple; the apple feeds
// the dog, which uncovers two more objects. Open8 must have set the level pointer before any
// helper that reads it. Solve repeats the chain from wherever it was left, for the random test.
class Level8 : public TeaserTest {
protected:
    // Gives up if Open recorded a fatal failure, then insists on the level 8 screen, since
    // everything after this reads its members.
    void Open8(double tips = 0) {
        Open(8, tips);
        ASSERT_FALSE(HasFatalFailure());
        level = dynamic_cast<UIStrengThenLevel8*>(screen);
        ASSERT_NE(level, nullptr);
    }
    Vector3 Pos(const std::string& base) const { return Base(base)->transform().position(); }
    // Whether the apple can be dragged. It is false while the apple hangs in the tree and again
    // while the dog is happy.
    bool AppleTakesTouches() const {
        return Base("Apple")->getComponent<engine::Image>()->raycastTarget;
    }
    void TapDog() { TapWorld(Pos("Dog") + Vector3{40, 20, 0}); }
    // Aims from the level's stored target position, 60 above it, rather than looking an object up
    // by name as the dog's tap does.
    void TapNozzle() { TapWorld(level->nozzleTargetPos + Vector3{0, 60, 0}); }
    // The dog's sprite as an index into list_Sprite, or -1 if it is not in the list. The checks
    // use numbers because the dog passes through several frames.
    int DogFrame() const {
        for (std::size_t k = 0; k < level->list_Sprite.size(); ++k)
            if (level->list_Sprite[k] == level->dog->sprite)
                return static_cast<int>(k);
        return -1;
    }

    // Each device is used only when its flag is unset, so work the random player has already done
    // is not repeated. Twelve rounds leave four spare for objects 0 to 7.
    bool Solve() {
        for (int round = 0; round < 12 && !Passed(); ++round) {
            harness->advance(2.1f);
            const int next = screen->NextToFind();
            if (next < 0) {
                harness->advance(2);
                continue;
            }
            if (next == 2 && !level->isCane) {
                // Aims at the man's home position, not at where he is now, because that is the
                // point the drop is measured from. The whole walk, swing and fall take about 8.5
                // s, hence the 9 s wait.
                DragObjectTo(Base("Cane"), level->initManPos);
                harness->advance(9);
            }
            // Both objects come from feeding the dog. 3.8 s covers the later one, object 6, which
            // is open about 3.3 s after the drop.
            if ((next == 5 || next == 6) && !level->isApple) {
                harness->advance(1.6f);  // a happy dog calms down first
                DragObjectTo(Base("Apple"), Pos("dogTarget"));
                harness->advance(3.8f);
            }
            // Object 7 can be touched right after the nozzle's tap, so no wait is needed.
            if (next == 7 && !level->isNozzle)
                TapNozzle();
            TapItem(next);
            WaitFind();
        }
        harness->advance(2);
        return Passed();
    }

    UIStrengThenLevel8* level = nullptr;
};

TEST_F(Level8, TheSolutionSendsTheManFeedsTheDogSpraysAndPasses) {
    Open8();
    Shot("brainteaser8-start");
    EXPECT_EQ(Base("Cane")->siblingIndex(), 3);
    EXPECT_FALSE(AppleTakesTouches()) << "the apple hangs in the tree";
    for (int i : {0, 1, 3, 4}) {
        TapItem(i);
        WaitFind();
    }
    // The cane counts 50 across and 150 up and down from the man.
    const Vector3 man = level->initManPos;
    // One unit beyond the sideways limit misses; the next drag lands exactly on both limits, 50
    // across and 150 down, and counts.
    DragObjectTo(Base("Cane"), {man.x + 51, man.y, 0});
    EXPECT_FALSE(level->isCane);
    EXPECT_EQ(Base("Cane")->siblingIndex(), 3) << "back in its place in the drawing order";
    DragObjectTo(Base("Cane"), {man.x + 50, man.y - 150, 0});
    EXPECT_TRUE(level->isCane);
    EXPECT_FALSE(frame->isScare);
    // The cane is back at its first position within about a second, while the man is still
    // walking.
    harness->advance(1.05f);
    EXPECT_NEAR(Pos("Cane").x, level->initCanePos.x, 0.01f);
    harness->advance(2.0f);
    EXPECT_NEAR(level->man->transform().position().x, level->manLast->transform().position().x, 1);
    // 4.1 s after the drop, the figure at the tree is fully visible, and the walking one has
    // returned unseen to where it started.
    harness->advance(1.05f);
    EXPECT_NEAR(level->manLast->color.a, 1, 1e-3);
    EXPECT_NEAR(level->man->transform().position().x, man.x, 0.01f) << "back home, faded out";
    harness->advance(0.2f);
    EXPECT_EQ(level->manLast->sprite, level->list_Sprite[1]) << "the swing";
    harness->advance(0.2f);
    EXPECT_EQ(level->manLast->sprite, level->list_Sprite[0]);
    // 7.5 s after the drop the apple is on the ground and object 2 is open, but pinching returns
    // only by 8.55 s.
    harness->advance(3.0f);
    EXPECT_TRUE(AppleTakesTouches()) << "the apple has fallen";
    EXPECT_NEAR(Pos("Apple").y, Pos("applePos").y, 0.5f);
    EXPECT_TRUE(Touchable(2));
    harness->advance(1.05f);
    EXPECT_TRUE(frame->isScare);
    EXPECT_NEAR(level->YboyLast->color.a, 1, 1e-3);
    TapItem(2);
    WaitFind();

    // A happy dog keeps the apple from being dragged for 1.5 s.
    TapDog();
    EXPECT_TRUE(level->isHappy);
    EXPECT_FALSE(AppleTakesTouches());
    // The happy dog shows frame 3 at 0.55 s, frame 4 at 1.05 s and is back to frame 2 at 1.55 s,
    // when the apple can be dragged again.
    harness->advance(0.55f);
    EXPECT_EQ(DogFrame(), 3);
    harness->advance(0.5f);
    EXPECT_EQ(DogFrame(), 4);
    harness->advance(0.5f);
    EXPECT_EQ(DogFrame(), 2);
    EXPECT_TRUE(AppleTakesTouches());
    EXPECT_FALSE(level->isHappy);

    // An offset of 50 on both axes still feeds the dog.
    DragObjectTo(Base("Apple"), Pos("dogTarget") + Vector3{50, -50, 0});
    EXPECT_TRUE(level->isApple);
    // From the drop: eating at 1.2 s, object 5 open at 1.8 s, object 6 at 3.3 s, pinching back by
    // 3.9 s.
    harness->advance(1.2f);
    EXPECT_EQ(DogFrame(), 5) << "eating";
    harness->advance(0.6f);
    EXPECT_TRUE(Touchable(5)) << "the dung";
    EXPECT_FALSE(Touchable(6));
    harness->advance(1.5f);
    EXPECT_EQ(DogFrame(), 14);
    EXPECT_TRUE(Touchable(6));
    harness->advance(0.6f);
    EXPECT_TRUE(frame->isScare);
    TapItem(5);
    WaitFind();
    TapItem(6);
    WaitFind();

    TapNozzle();
    EXPECT_TRUE(level->isNozzle);
    EXPECT_TRUE(Touchable(7));
    harness->advance(3.1f);
    EXPECT_NEAR(level->grannyLast->color.a, 1, 1e-3);
    Shot("brainteaser8-before-finale");
    // Exactly object 7 must be left, so the tap below is the one that starts the finale.
    EXPECT_EQ(frame->needFoundIds, (std::vector<int>{7}));
    // Asks which object a touch at object 7's target point would reach. It must be object 7
    // itself, so nothing that appeared after the spray may cover it.
    EXPECT_EQ(harness->hitAt(harness->targetPointOf(Item(7)->gameObject())),
              &Item(7)->gameObject());
    TapItem(7);
    ASSERT_TRUE(harness->advanceUntil([&] { return level->isPass; }, 2));
    // This finale is short: the pass is there 0.55 s after isPass.
    harness->advance(0.55f);
    EXPECT_TRUE(Passed());
    EXPECT_EQ(manager->curStarCount, 3);
}

// Eight hints are bought. Those for the cane, the apple and the nozzle begin with the hand and
// must turn into the overlay without another purchase.
TEST_F(Level8, EveryHintLeadsOnAndTheHintsAloneReachTheFinale) {
    realWindows = true;  // the shipped overlay, its spotlight and its pass-through
    Open8(20);
    auto overlay = [&](int i) {
        BuyHint();
        ASSERT_EQ(TipsTarget(), Item(i)->imgSelf.get()) << i;
        TapItem(i);
        WaitFind();
    };
    overlay(0);
    overlay(1);
    BuyHint();
    ASSERT_TRUE(harness->advanceUntil([&] { return HandShown(); }, 0.7f));
    EXPECT_NEAR(HandAt().x, Pos("Cane").x, 1);
    const Vector3 to = level->initManPos;
    // Well past the first showing, so a hand that played once and vanished would fail here.
    harness->advance(1.5f);
    EXPECT_TRUE(HandShown()) << "it loops until the player touches something";
    DragObjectTo(Base("Cane"), to);
    harness->advance(9);
    ASSERT_EQ(TipsTarget(), Item(2)->imgSelf.get());
    TapItem(2);
    WaitFind();
    overlay(3);
    overlay(4);
    BuyHint();
    ASSERT_TRUE(harness->advanceUntil([&] { return HandShown(); }, 0.7f));
    DragWorld(HandAt(), Pos("dogTarget"));
    // Just after object 5 opens, at about 1.8 s; object 6 is still to come and gets a hint of its
    // own.
    harness->advance(1.9f);
    ASSERT_EQ(TipsTarget(), Item(5)->imgSelf.get());
    TapItem(5);
    WaitFind();
    overlay(6);
    BuyHint();
    harness->advance(0.2f);
    ASSERT_TRUE(HandShown());
    // The same 60 units above the target that TapNozzle uses, here measured from the hand.
    TapWorld(HandAt() + Vector3{0, 60, 0});
    EXPECT_EQ(TipsTarget(), Item(7)->imgSelf.get());
    TapItem(7);
    WaitFind();
    harness->advance(0.6f);
    EXPECT_TRUE(Passed());
}

class Level8Random : public Level8, public testing::WithParamInterface<unsigned> {};

// The moves can overlap the level's long animations, such as petting the dog while the man is
// walking. Solve starts from whatever that leaves.
TEST_P(Level8Random, ARandomPlayerNeverLocksTheLevel) {
    Open8(50);
    RandomPlayer player(*this, GetParam());
    player.Play(
        {
            player.TapAnywhere(),
            {"tap the dog", [&] { TapDog(); }},
            {"tap the nozzle", [&] { TapNozzle(); }},
            {"drag the cane",
             [&] {
                 // Zero drops the cane on the man's home position, otherwise it lands at a random
                 // place.
                 DragObjectTo(Base("Cane"), player.Pick(2) ? player.Anywhere() : level->initManPos);
             }},
            {"drag the apple",
             [&] {
                 DragObjectTo(Base("Apple"), player.Pick(2) ? player.Anywhere() : Pos("dogTarget"));
             }},
            player.TapAnItem(8),
            player.BuyAHint(),
            player.DragAnywhere(),
            player.Wait(100),
        },
        [&] { return Solve(); });
}

// One test per seed; the seed reaches the player through GetParam.
INSTANTIATE_TEST_SUITE_P(Seeds, Level8Random, RandomSeeds());

}  // namespace
}  // namespace teasertest
