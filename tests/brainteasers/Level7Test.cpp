// Brain-teaser level 7 (the shop counter) played through the real input
// path: the three ingredients in any order, the charger, the bag, the cat
// and the lamp, the hints alone, and a random player.

#include "RandomPlayer.h"
#include "TeaserFixture.h"
#include "game/brainteasers/UIStrengThenLevel7.h"

namespace teasertest {
namespace {

using glintora::UIStrengThenLevel7;

// Plays the shop level by dragging and tapping, and checks flags, drop ranges, drawing order and
// timings against the running screen. Open7 has to succeed first, because the checks and Solve
// read the level through its pointer. Food, charger, bag and lamp each uncover one object. The cat
// and the lamp depend on each other: a sulking cat blocks the lamp, so the order and the waits
// between them matter.
class Level7 : public TeaserTest {
protected:
    // The fatal-failure check is needed because an assertion in Open ends only Open. After it, the
    // cast makes sure this really is the level 7 screen.
    void Open7(double tips = 0) {
        Open(7, tips);
        ASSERT_FALSE(HasFatalFailure());
        level = dynamic_cast<UIStrengThenLevel7*>(screen);
        ASSERT_NE(level, nullptr);
    }
    Vector3 Pos(const std::string& base) const { return Base(base)->transform().position(); }
    // Taps 40 below the bag's position; the hint test uses the same offset from the hand.
    void TapBag() { TapWorld(Pos("Bag") - Vector3{0, 40, 0}); }
    void TapCat() { TapWorld(Pos("Cat") + Vector3{0, 30, 0}); }
    void TapLamp() { TapWorld(Pos("Lamp")); }
    // Drops exactly on the plate's target, so it cannot miss through the 50-unit limit.
    void Place(const std::string& what) { DragObjectTo(Base(what), Pos("strTarget1")); }

    // Resumes from any state with up to twelve rounds for objects 0 to 7. The 2.1 s at the start
    // of a round also lets a sulking cat finish.
    bool Solve() {
        for (int round = 0; round < 12 && !Passed(); ++round) {
            harness->advance(2.1f);
            const int next = screen->NextToFind();
            // The finale needs a little over 4 s from isPass, so 4.5 s is enough for the pass to
            // show on the next loop check.
            if (next < 0) {
                harness->advance(4.5f);
                continue;
            }
            if (next == 2)
                for (const char* f : {"Cherry", "Egg", "Bread"})
                    if (Base(f)->getComponent<engine::Image>()->raycastTarget) {
                        Place(f);
                        harness->advance(0.6f);
                    }
            // Charging lasts about 3 s, and object 4 cannot be touched before it ends.
            if (next == 4 && !level->isCharget) {
                DragObjectTo(Base("Charget"), Pos("Phone"));
                harness->advance(3.1f);
            }
            // No wait here: the file in the bag can be tapped as soon as the bag opens.
            if (next == 6 && !level->isOpen)
                TapBag();
            // The lamp ignores taps while the cat sulks. The 3.1 s afterwards cover the cat's run,
            // which uncovers object 7 about 3 s after the lamp.
            if (next == 7 && !level->isLight) {
                harness->advance(2.1f);  // a sulking cat ends first
                TapLamp();
                harness->advance(3.1f);
            }
            TapItem(next);
            WaitFind();
        }
        harness->advance(4.5f);
        return Passed();
    }

    UIStrengThenLevel7* level = nullptr;
};

TEST_F(Level7, TheSolutionMakesTheFoodChargesOpensFlashesAndPasses) {
    Open7();
    Shot("brainteaser7-start");
    // The starting place in the drawing order, compared again after the missed drag below.
    EXPECT_EQ(Base("Charget")->siblingIndex(), 13);
    EXPECT_EQ(manager->curLvStarOneCount, 5);
    EXPECT_EQ(manager->curLvStarTwoCount, 7);
    for (int i : {0, 1, 3, 5}) {
        TapItem(i);
        WaitFind();
    }
    EXPECT_EQ(Found(), 4);

    // The ingredients in any order, each from 50 world units; a miss from 51.
    const Vector3 plate = Pos("strTarget1");
    // Remembered so the miss can be shown to send the bread back where it started.
    const Vector3 breadHome = Pos("Bread");
    DragObjectTo(Base("Bread"), {plate.x + 51, plate.y, 0});
    EXPECT_FALSE(level->isBread);
    EXPECT_NEAR(Pos("Bread").x, breadHome.x, 0.01f);
    // 50 across and 50 down is about 71 in a straight line, yet it counts, because each axis is
    // checked separately.
    DragObjectTo(Base("Bread"), {plate.x + 50, plate.y - 50, 0});
    EXPECT_TRUE(level->isBread);
    EXPECT_NEAR(Pos("Bread").x, plate.x, 0.01f) << "placed exactly on the plate";
    Place("Egg");
    Place("Cherry");
    // Three, not four: the missed drop of the bread is not counted.
    EXPECT_EQ(level->dragTimes, 3);
    EXPECT_FALSE(Touchable(2));
    harness->advance(0.55f);
    EXPECT_TRUE(Touchable(2)) << "half a second after the third";
    TapItem(2);
    WaitFind();

    // The charger: a miss puts it back at child 13; a hit charges the phone.
    const Vector3 phone = Pos("Phone");
    DragObjectTo(Base("Charget"), {phone.x + 101, phone.y, 0});
    EXPECT_FALSE(level->isCharget);
    EXPECT_EQ(Base("Charget")->siblingIndex(), 13);
    // Exactly 100 on both axes is still a hit, while 101 on one axis was a miss.
    DragObjectTo(Base("Charget"), {phone.x - 100, phone.y + 100, 0});
    EXPECT_TRUE(level->isCharget);
    // The charged phone is fully visible at 1.55 s, but its object opens only by 3.1 s.
    harness->advance(1.55f);
    EXPECT_NEAR(level->phoneCharget->color.a, 1, 1e-3);
    EXPECT_FALSE(Touchable(4));
    harness->advance(1.55f);
    EXPECT_TRUE(Touchable(4));
    TapItem(4);
    WaitFind();

    TapBag();
    EXPECT_TRUE(Touchable(6)) << "the bag's file at once";
    TapItem(6);
    WaitFind();

    // The sulking cat keeps the lamp off; after the lamp the cat takes no taps.
    TapCat();
    EXPECT_TRUE(level->isShow);
    // This tap must have no effect; the same tap works 2.1 s later, when the sulk is over.
    TapLamp();
    EXPECT_FALSE(level->isLight);
    harness->advance(2.1f);
    EXPECT_FALSE(level->isShow);
    TapLamp();
    EXPECT_TRUE(level->isLight);
    EXPECT_FALSE(frame->isScare);
    // By now the running cat has replaced the sitting one.
    harness->advance(2.05f);
    EXPECT_EQ(level->catMove->color.a, 1);
    EXPECT_EQ(level->cat->color.a, 0);
    // Collects the sprite every 0.2 s and compares afterwards. Sample k must be frame k + 1, so
    // the four samples are frames 1 to 4.
    std::vector<engine::Sprite> run;
    for (int i = 0; i < 4; ++i) {
        harness->advance(0.2f);
        run.push_back(level->catMove->sprite);
    }
    for (std::size_t k = 0; k < 4; ++k)
        EXPECT_EQ(run[k], level->list_Sprite[k + 1]) << k;
    // 2.85 s after the lamp the object is still closed; at 3.05 s it is open, and at 3.3 s
    // pinching is back.
    EXPECT_FALSE(Touchable(7));
    harness->advance(0.2f);
    EXPECT_TRUE(Touchable(7));
    harness->advance(0.25f);
    EXPECT_TRUE(frame->isScare);
    Shot("brainteaser7-before-finale");
    TapItem(7);
    ASSERT_TRUE(harness->advanceUntil([&] { return level->isPass; }, 2));
    // Counted from isPass: the people are visible at 1.05 s, there is no pass yet at 3.65 s, and
    // it has come by 4.15 s.
    harness->advance(1.05f);
    EXPECT_NEAR(level->peopleLast->color.a, 1, 1e-3);
    harness->advance(2.6f);
    EXPECT_FALSE(Passed());
    harness->advance(0.5f);
    EXPECT_TRUE(Passed());
}

// Objects 0 and 1 are found first so that the hint is about the food. One purchase then serves all
// three ingredients, moving on after each drop.
TEST_F(Level7, TheFoodHintShowsTheEggThenTheCherryThenTheBread) {
    Open7(10);
    for (int i : {0, 1}) {
        TapItem(i);
        WaitFind();
    }
    BuyHint();
    ASSERT_TRUE(harness->advanceUntil([&] { return HandShown(); }, 0.7f));
    EXPECT_NEAR(HandAt().x, level->eggPos.x, 1);
    Place("Egg");
    ASSERT_TRUE(harness->advanceUntil([&] { return HandShown(); }, 0.3f))
        << "the next loop starts at once";
    // A tolerance of 30 instead of 1 leaves room for a hand that is already on its way to the
    // plate.
    EXPECT_NEAR(HandAt().x, level->cherryPos.x, 30);
    Place("Cherry");
    ASSERT_TRUE(harness->advanceUntil([&] { return HandShown(); }, 0.3f));
    EXPECT_NEAR(HandAt().x, level->breadPos.x, 30);
    Place("Bread");
    // The overlay follows the last drop at once, before the half second after which object 2 can
    // be touched.
    EXPECT_EQ(TipsTarget(), Item(2)->imgSelf.get());
}

TEST_F(Level7, EveryHintLeadsOnAndTheHintsAloneReachTheFinale) {
    realWindows = true;  // the shipped overlay, its spotlight and its pass-through
    Open7(20);
    // Buys a hint for an object that can be found directly and checks the overlay is on it before
    // tapping. The index is added to the message because several calls share these lines.
    auto overlay = [&](int i) {
        BuyHint();
        ASSERT_EQ(TipsTarget(), Item(i)->imgSelf.get()) << i;
        TapItem(i);
        WaitFind();
    };
    overlay(0);
    overlay(1);
    BuyHint();
    for (const char* f : {"Egg", "Cherry", "Bread"}) {
        ASSERT_TRUE(harness->advanceUntil([&] { return HandShown(); }, 0.7f)) << f;
        // The drag starts at the hand, not at the ingredient's own position, so it succeeds only
        // if the hand really points at something that can be dragged.
        DragWorld(HandAt(), Pos("strTarget1"));
    }
    harness->advance(0.6f);
    ASSERT_EQ(TipsTarget(), Item(2)->imgSelf.get());
    TapItem(2);
    WaitFind();
    overlay(3);
    BuyHint();
    ASSERT_TRUE(harness->advanceUntil([&] { return HandShown(); }, 0.7f));
    EXPECT_NEAR(HandAt().x, level->chargetPos.x, 30);
    DragWorld(HandAt(), Pos("Phone"));
    EXPECT_EQ(TipsTarget(), Item(4)->imgSelf.get());
    // The overlay is already on object 4 while the phone is still charging, so the tap has to
    // wait.
    harness->advance(3.1f);
    TapItem(4);
    WaitFind();
    overlay(5);
    // The bag: the overlay comes half a second after it opens.
    BuyHint();
    harness->advance(0.2f);
    ASSERT_TRUE(HandShown());
    TapWorld(HandAt() - Vector3{0, 40, 0});
    EXPECT_TRUE(level->isOpen);
    ASSERT_FALSE(Shown("UILevelTips"));
    // 0.3 s and 0.55 s after the bag opened bracket the half-second delay.
    harness->advance(0.3f);
    EXPECT_FALSE(Shown("UILevelTips")) << "not yet";
    harness->advance(0.25f);
    ASSERT_EQ(TipsTarget(), Item(6)->imgSelf.get());
    TapItem(6);
    WaitFind();
    // The pen: the hand shows the lamp; the overlay comes 3 s after it.
    BuyHint();
    harness->advance(0.2f);
    ASSERT_TRUE(HandShown());
    TapWorld(HandAt());
    EXPECT_TRUE(level->isLight);
    harness->advance(3.05f);
    ASSERT_EQ(TipsTarget(), Item(7)->imgSelf.get());
    // Brings the time since the lamp to 3.35 s, past the point where pinching returns.
    harness->advance(0.3f);
    TapItem(7);
    WaitFind();
    harness->advance(4.6f);
    EXPECT_TRUE(Passed());
}

class Level7Random : public Level7, public testing::WithParamInterface<unsigned> {};

// The cat matters most here: the player may tap the lamp during a sulk or leave one running when
// Solve takes over.
TEST_P(Level7Random, ARandomPlayerNeverLocksTheLevel) {
    Open7(50);
    RandomPlayer player(*this, GetParam());
    player.Play(
        {
            player.TapAnywhere(),
            {"tap the bag", [&] { TapBag(); }},
            {"tap the cat", [&] { TapCat(); }},
            {"tap the lamp", [&] { TapLamp(); }},
            {"drag the cherry, the egg, the bread or the charger",
             [&] {
                 const char* movable[] = {"Cherry", "Egg", "Bread", "Charget"};
                 const int m = player.Pick(4);
                 // Half the picks aim at a random place. The others go to the matching target:
                 // index 3, the charger, to the phone and the rest to the plate.
                 const Vector3 to = player.Pick(2) ? player.Anywhere()
                                    : m == 3       ? Pos("Phone")
                                                   : Pos("strTarget1");
                 DragObjectTo(Base(movable[m]), to);
             }},
            player.TapAnItem(8),
            player.BuyAHint(),
            player.DragAnywhere(),
            player.Wait(100),
        },
        [&] { return Solve(); });
}

INSTANTIATE_TEST_SUITE_P(Seeds, Level7Random, RandomSeeds());

}  // namespace
}  // namespace teasertest
