// Brain-teaser level 9 (the picnic) played through the real input path:
// batter then honey onto the plate, the watermelon, the trash can, the mat
// that the woman walks to, the loose ball, the hints alone, and a random
// player.

#include "RandomPlayer.h"
#include "TeaserFixture.h"
#include "game/brainteasers/UIStrengThenLevel9.h"

namespace teasertest {
namespace {

using glintora::UIStrengThenLevel9;

// Plays one level with simulated taps and drags, then checks the level's own flags, which objects
// take touches and how siblings are ordered. Open9 has to run first, because it sets `level`,
// which the tap helpers and Solve read. One test follows a scripted order with drops on either
// side of the limits, and another follows bought hints. The seeded one lets RandomPlayer disturb
// the level and then calls Solve, which therefore works from the state it finds and not from a
// script.
class Level9 : public TeaserTest {
protected:
    void Open9(double tips = 0) {
        Open(9, tips);
        // A fatal assertion inside Open returns only from Open, so without this check `screen`
        // could be used while still null.
        ASSERT_FALSE(HasFatalFailure());
        level = dynamic_cast<UIStrengThenLevel9*>(screen);
        ASSERT_NE(level, nullptr);
    }
    Vector3 Pos(const std::string& base) const { return Base(base)->transform().position(); }
    bool Takes(const std::string& base) const {
        return Base(base)->getComponent<engine::Image>()->raycastTarget;
    }
    void TapMelon() { TapWorld(level->watermelonTargetPos); }
    // World y grows upward (TargetOfWorld subtracts it), so this taps 60 units below the target
    // position.
    void TapTrash() { TapWorld(level->trashTargetPos + Vector3{0, -60, 0}); }

    // Asks NextToFind each round and does only the preparation whose flag is still unset. There
    // are eight objects and twelve rounds, so a round in which the tap finds nothing can be
    // repeated up to four times.
    bool Solve() {
        for (int round = 0; round < 12 && !Passed(); ++round) {
            harness->advance(1.6f);
            const int next = screen->NextToFind();
            // A negative index means nothing is left to find, so the loop only gives the pass
            // window time to appear.
            if (next < 0) {
                harness->advance(2);
                continue;
            }
            if (next == 2) {
                // Batter and honey are checked separately because random play may have stopped
                // between them. The batter goes first, as the honey takes no touch until then.
                if (!level->isBetter) {
                    DragObjectTo(Base("Batter"), Pos("plateTarget"));
                    harness->advance(1.2f);
                }
                if (!level->isHoney) {
                    DragObjectTo(Base("Honey"), Pos("plateTarget"));
                    harness->advance(0.2f);
                }
            }
            if (next == 5 && !level->isWatermelon)
                TapMelon();
            if (next == 6 && !level->isTarsh)
                TapTrash();
            if (next == 7 && !level->isCover)
                DragObjectTo(Base("Cover"), Pos("coverTarget"));
            TapItem(next);
            WaitFind();
        }
        harness->advance(2);
        return Passed();
    }

    UIStrengThenLevel9* level = nullptr;
};

TEST_F(Level9, TheSolutionMakesThePancakeTapsTheMelonAndBinMovesTheMatAndPasses) {
    Open9();
    Shot("brainteaser9-start");
    // These are the resting sibling positions. Later checks expect them again after a missed drop
    // or a return home.
    EXPECT_EQ(Base("Cover")->siblingIndex(), 0);
    EXPECT_EQ(Base("Honey")->siblingIndex(), 11);
    EXPECT_EQ(Base("Batter")->siblingIndex(), 16);
    // These four need no preparation. Objects 2, 5, 6 and 7 are each unlocked by a drag or a tap
    // further down.
    for (int i : {0, 1, 3, 4}) {
        TapItem(i);
        WaitFind();
    }
    // The honey waits for the batter.
    EXPECT_FALSE(Takes("Honey"));
    const Vector3 plate = Pos("plateTarget");
    DragObjectTo(Base("Batter"), {plate.x + 100, plate.y + 51, 0});
    EXPECT_FALSE(level->isBetter) << "51 up is out";
    EXPECT_EQ(Base("Batter")->siblingIndex(), 16);
    // One unit lower than the miss above, so the vertical limit of 50 is inclusive. The drop is
    // also 100 off in x, so the next position check proves that the batter snaps to the plate.
    DragObjectTo(Base("Batter"), {plate.x - 100, plate.y + 50, 0});
    EXPECT_TRUE(level->isBetter);
    EXPECT_NEAR(Pos("Batter").x, plate.x, 0.01f);
    EXPECT_TRUE(Takes("Honey"));
    harness->advance(1.2f);
    EXPECT_EQ(Base("Batter")->child(0).getComponent<engine::Image>()->sprite,
              level->list_Sprite[0]);
    const Vector3 honeyHome = Pos("Honey");
    DragObjectTo(Base("Honey"), plate);
    EXPECT_TRUE(level->isHoney);
    EXPECT_NEAR(Pos("Honey").x, honeyHome.x, 0.01f) << "the honey goes back after the drop";
    EXPECT_EQ(Base("Honey")->siblingIndex(), 11);
    // The honey leaves no object on the plate: the pancake is the batter's own child with its
    // sprite changed from entry 0 to entry 1.
    EXPECT_EQ(Base("Batter")->child(0).getComponent<engine::Image>()->sprite,
              level->list_Sprite[1]);
    harness->advance(0.15f);
    EXPECT_TRUE(Touchable(2));
    TapItem(2);
    WaitFind();

    TapMelon();
    EXPECT_TRUE(level->isWatermelon);
    EXPECT_TRUE(Touchable(5));
    // Object 5 could be touched straight after the melon tap; the boy's image has reached full
    // alpha only by now.
    harness->advance(1.05f);
    EXPECT_NEAR(level->boyLast->color.a, 1, 1e-3);
    TapItem(5);
    WaitFind();
    TapTrash();
    EXPECT_TRUE(Touchable(6));
    TapItem(6);
    WaitFind();

    // The ball stays wherever it is dropped.
    DragObjectTo(Base("Ball9"), {-300, 200, 0});
    EXPECT_NEAR(Pos("Ball9").x, -300, 0.01f);

    const Vector3 mat = Pos("coverTarget");
    DragObjectTo(Base("Cover"), {mat.x + 100, mat.y - 81, 0});
    EXPECT_FALSE(level->isCover) << "81 down is out";
    // The mat's vertical limit is 80, also inclusive: 81 below misses and 80 below lands, both at
    // 100 to the side.
    DragObjectTo(Base("Cover"), {mat.x + 100, mat.y - 80, 0});
    EXPECT_TRUE(level->isCover);
    EXPECT_EQ(Base("Cover")->siblingIndex(), 0);
    EXPECT_TRUE(Touchable(7)) << "while the woman is still walking";
    harness->advance(4.05f);
    EXPECT_NEAR(level->women->position().x, level->womenPos.x, 0.5f);
    Shot("brainteaser9-before-finale");
    TapItem(7);
    ASSERT_TRUE(harness->advanceUntil([&] { return level->isPass; }, 2));
    harness->advance(0.55f);
    EXPECT_TRUE(Passed());
    EXPECT_EQ(manager->curStarCount, 3);
}

TEST_F(Level9, EveryHintLeadsOnAndTheHintsAloneReachTheFinale) {
    // Set before Open9, because Open links the shipped window files only if the flag is already
    // true.
    realWindows = true;  // the shipped overlay, its spotlight and its pass-through
    Open9(20);
    auto overlay = [&](int i) {
        BuyHint();
        ASSERT_EQ(TipsTarget(), Item(i)->imgSelf.get()) << i;
        TapItem(i);
        WaitFind();
    };
    overlay(0);
    overlay(1);
    // Object 2 is not ready yet, so this hint shows the hand on the batter instead of a spotlight
    // on the object.
    BuyHint();
    ASSERT_TRUE(harness->advanceUntil([&] { return HandShown(); }, 0.7f));
    EXPECT_NEAR(HandAt().x, level->batterPos.x, 1);
    DragWorld(HandAt(), Pos("plateTarget"));
    ASSERT_TRUE(harness->advanceUntil([&] { return HandShown(); }, 2))
        << "then the honey, 1.5 s on";
    EXPECT_NEAR(HandAt().x, level->honeyPos.x, 30);
    // Starts from honeyPos and not from the hand, whose x is only required to be within 30 of it.
    DragWorld(level->honeyPos, Pos("plateTarget"));
    // The same purchase covers the batter, the honey and now the object itself; no second hint is
    // bought.
    EXPECT_EQ(TipsTarget(), Item(2)->imgSelf.get());
    harness->advance(0.2f);
    TapItem(2);
    WaitFind();
    overlay(3);
    overlay(4);
    for (int i : {5, 6}) {
        BuyHint();
        harness->advance(0.2f);
        ASSERT_TRUE(HandShown()) << i;
        if (i == 5)
            TapWorld(HandAt());
        else
            TapWorld(HandAt() + Vector3{0, -60, 0});
        ASSERT_EQ(TipsTarget(), Item(i)->imgSelf.get()) << i;
        TapItem(i);
        WaitFind();
    }
    BuyHint();
    ASSERT_TRUE(harness->advanceUntil([&] { return HandShown(); }, 0.7f));
    EXPECT_NEAR(HandAt().x, level->coverPos.x, 60);
    DragWorld(HandAt(), Pos("coverTarget"));
    EXPECT_EQ(TipsTarget(), Item(7)->imgSelf.get());
    TapItem(7);
    WaitFind();
    harness->advance(0.6f);
    EXPECT_TRUE(Passed());
}

class Level9Random : public Level9, public testing::WithParamInterface<unsigned> {};

TEST_P(Level9Random, ARandomPlayerNeverLocksTheLevel) {
    // Buying a hint is one of eight moves, so 200 actions buy about 25 on average, and 50 leaves
    // ample room.
    Open9(50);
    RandomPlayer player(*this, GetParam());
    player.Play(
        {
            player.TapAnywhere(),
            {"tap the melon", [&] { TapMelon(); }},
            {"tap the trash", [&] { TapTrash(); }},
            {"drag the batter, the honey, the cover or the ball",
             [&] {
                 const char* movable[] = {"Batter", "Honey", "Cover", "Ball9"};
                 const int m = player.Pick(4);
                 // Half the drags go anywhere and half to a target: index 2, the cover, to the mat
                 // and the other three, the ball included, to the plate.
                 const Vector3 to = player.Pick(2) ? player.Anywhere()
                                    : m == 2       ? Pos("coverTarget")
                                                   : Pos("plateTarget");
                 DragObjectTo(Base(movable[m]), to);
             }},
            player.TapAnItem(8),
            player.BuyAHint(),
            player.DragAnywhere(),
            player.Wait(100),
        },
        [&] { return Solve(); });
}

INSTANTIATE_TEST_SUITE_P(Seeds, Level9Random, RandomSeeds());

}  // namespace
}  // namespace teasertest
