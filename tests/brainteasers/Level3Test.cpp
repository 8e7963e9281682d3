// Brain-teaser level 3 (the kitchen) played through the real input path:
// the solution with its drop windows, the fridge doors, the hints alone and
// a random player.

#include "RandomPlayer.h"
#include "TeaserFixture.h"
#include "game/brainteasers/UIStrengThenLevel3.h"

namespace teasertest {
namespace {

using glintora::UIStrengThenLevel3;

// Open3 has to run before anything else here, since it sets level, and Solve and the tests read
// the level's flags through that pointer. Solve works from any state those flags describe, which
// lets the random player hand over a half-played level.
class Level3 : public TeaserTest {
protected:
    // A fatal ASSERT inside Open returns from Open alone, so HasFatalFailure stops this helper
    // before it casts a screen that may not be there. The cast gives null when the open screen is
    // of another class.
    void Open3(double tips = 0) {
        Open(3, tips);
        ASSERT_FALSE(HasFatalFailure());
        level = dynamic_cast<UIStrengThenLevel3*>(screen);
        ASSERT_NE(level, nullptr);
    }
    Vector3 Pos(const std::string& base) const { return Base(base)->transform().position(); }
    float Alpha(const std::string& base) const {
        return Base(base)->getComponent<engine::Image>()->color.a;
    }
    float Turn(const std::string& base) const {
        return Base(base)->transform().localEulerAngles().z;
    }
    // The lower door's middle, below the bacon that lies behind it.
    void TapLowerDoor() {
        const Vector3 d = Pos("fridgeDownDoor");
        TapWorld({d.x + 60, d.y - 170, 0});
    }
    void TapUpperDoor() { TapWorld(Pos("fridgeUpDoor")); }

    // Takes one object a round, in the order NextToFind gives. The level's own flags tell whether
    // the action that unlocks it is still due, so a cut, pour or fry already done is not repeated.
    // Eight rounds for four objects leave spare ones for a find that fails or for waiting.
    bool Solve() {
        for (int round = 0; round < 8 && !Passed(); ++round) {
            harness->advance(1.7f);
            const int next = screen->NextToFind();
            // Nothing is left to find, so the finale is running. It passes the level about two
            // seconds after the last find, and three seconds cover that.
            if (next < 0) {
                harness->advance(3);
                continue;
            }
            if (next == 1 && !level->isCut) {
                DragObjectTo(Base("Knife"), Pos("Tomato"));
                harness->advance(1.1f);
            }
            if (next == 2 && !level->isPour) {
                DragObjectTo(Base("Milk"), Pos("Glass"));
                harness->advance(1.8f);
            }
            if (next == 3 && !level->isDecoct) {
                // The bacon takes no drag while the lower door is shut, but a tap on an open door
                // would shut it, hence the check. The wait lets the door's fade end before the
                // drag.
                if (!level->isDownDoor) {
                    TapLowerDoor();
                    harness->advance(0.6f);
                }
                DragObjectTo(Base("Bacon"), Pos("strTarget1"));
                harness->advance(1.6f);
            }
            TapItem(next);
            WaitFind();
        }
        // The last find may fall in the final round, so the finale gets its time here as well.
        harness->advance(3);
        return Passed();
    }

    UIStrengThenLevel3* level = nullptr;
};

TEST_F(Level3, TheSolutionCutsPoursFriesAndPasses) {
    Open3();
    Shot("brainteaser3-start");
    // Stars come at two, three and all four objects found: one find gives 0 stars, two give 1,
    // three give 2 and four give 3. The star checks below follow these steps.
    EXPECT_EQ(manager->curLvStarOneCount, 2);
    EXPECT_EQ(manager->curLvStarTwoCount, 3);
    for (int i = 1; i < 4; ++i)
        EXPECT_FALSE(Item(i)->btnSelf->interactable()) << i;
    TapItem(0);
    WaitFind();
    EXPECT_EQ(Found(), 1);
    EXPECT_EQ(manager->curStarCount, 0) << "one star at two found";

    // The knife: a miss from 101 comes back upright, a hit from 100 cuts.
    const Vector3 knifeHome = Pos("Knife");
    const Vector3 tomato = Pos("Tomato");
    // One unit outside the window on x alone is a miss. The next drop is 100 off on both axes,
    // about 141 in a straight line, and still hits, so each axis is measured separately and the
    // limit itself counts.
    DragObjectTo(Base("Knife"), {tomato.x + 101, tomato.y, 0});
    EXPECT_FALSE(level->isCut);
    EXPECT_NEAR(Pos("Knife").x, knifeHome.x, 0.01f);
    EXPECT_NEAR(Turn("Knife"), 0, 0.01f) << "upright again";
    DragObjectTo(Base("Knife"), {tomato.x + 100, tomato.y - 100, 0});
    EXPECT_TRUE(level->isCut);
    EXPECT_NEAR(Pos("Knife").x, knifeHome.x, 0.01f) << "a hit brings the knife back too";
    harness->advance(1.05f);
    EXPECT_NEAR(Alpha("tomatoLast"), 1, 1e-3);
    EXPECT_TRUE(Item(1)->btnSelf->interactable());
    TapItem(1);
    WaitFind();
    EXPECT_EQ(manager->curStarCount, 1);

    // The milk counts from 150 away; it pours for 1.5 s with pinching off.
    const Vector3 glass = Pos("Glass");
    // Off by 150 on both axes is about 212 in a straight line, so this window is also per axis.
    // isPour is set at the drop, long before the glass is full, so it must not be read as a sign
    // that object 2 is unlocked.
    DragObjectTo(Base("Milk"), {glass.x - 150, glass.y + 150, 0});
    EXPECT_TRUE(level->isPour);
    EXPECT_FALSE(frame->isScare);
    EXPECT_EQ(Alpha("Milk"), 0) << "the carton is the pouring one now";
    harness->advance(0.5f);
    EXPECT_EQ(Base("milkPour")->getComponent<engine::Image>()->sprite, level->list_Sprite[4]);
    harness->advance(0.5f);
    EXPECT_EQ(Base("milkPour")->getComponent<engine::Image>()->sprite, level->list_Sprite[5]);
    EXPECT_FALSE(Item(2)->btnSelf->interactable());
    // Times add up from the drop: at 1.0 s object 2 is still locked, at 1.55 s it is free, and
    // only by 2.55 s is pinching back and the carton visible again.
    harness->advance(0.55f);
    EXPECT_TRUE(Item(2)->btnSelf->interactable());
    harness->advance(1.0f);
    EXPECT_TRUE(frame->isScare);
    EXPECT_NEAR(Alpha("glassLast"), 1, 1e-3);
    EXPECT_NEAR(Alpha("Milk"), 1, 1e-3);
    TapItem(2);
    WaitFind();
    EXPECT_EQ(manager->curStarCount, 2);

    // The bacon hides behind the lower door; shutting the door hides it again.
    EXPECT_FALSE(Base("Bacon")->getComponent<engine::Image>()->raycastTarget);
    TapUpperDoor();
    harness->advance(0.6f);
    EXPECT_TRUE(level->isUpDoor) << "the upper door opens and hides nothing";
    EXPECT_FALSE(Base("Bacon")->getComponent<engine::Image>()->raycastTarget);
    // Had the second tap counted, the door would be on its way shut and isDownDoor would be false
    // below.
    TapLowerDoor();
    TapLowerDoor();  // during the fade: ignored
    harness->advance(0.6f);
    EXPECT_TRUE(level->isDownDoor);
    EXPECT_NEAR(Alpha("Bacon"), 1, 1e-3);
    TapLowerDoor();
    harness->advance(0.6f);
    EXPECT_FALSE(level->isDownDoor);
    EXPECT_FALSE(Base("Bacon")->getComponent<engine::Image>()->raycastTarget);
    TapLowerDoor();
    harness->advance(0.6f);
    const Vector3 pan = Pos("strTarget1");
    // The drop is 100 off on both axes, yet the bacon ends exactly on the target: a hit snaps it
    // there, unlike the knife, which goes home.
    DragObjectTo(Base("Bacon"), {pan.x + 100, pan.y + 100, 0});
    EXPECT_TRUE(level->isDecoct);
    EXPECT_NEAR(Pos("Bacon").x, pan.x, 0.01f) << "the bacon lies on the pan";
    harness->advance(1.55f);
    EXPECT_TRUE(Item(3)->btnSelf->interactable());
    // The lower door is open at this point, so this tap shuts it. Before frying that hid the
    // bacon; now its alpha must stay at 1.
    TapLowerDoor();
    harness->advance(0.6f);
    EXPECT_NEAR(Alpha("Bacon"), 1, 1e-3) << "the fried bacon is not the door's";
    Shot("brainteaser3-before-finale");

    TapItem(3);
    // Waits for the find itself, not a fixed time after the tap, so the finale's times count from
    // the moment the last id goes: the man's last picture by 1.05 s, the pass by 2.05 s.
    ASSERT_TRUE(harness->advanceUntil([&] { return frame->needFoundIds.empty(); }, 2));
    EXPECT_FALSE(screen->canvasGroup->blocksRaycasts);
    harness->advance(1.05f);
    EXPECT_NEAR(Alpha("manLast"), 1, 1e-3);
    EXPECT_FALSE(Passed());
    harness->advance(1.0f);
    EXPECT_TRUE(Passed());
    EXPECT_EQ(manager->curStarCount, 3);
}

TEST_F(Level3, EveryHintLeadsOnAndTheHintsAloneReachTheFinale) {
    realWindows = true;  // the shipped overlay, its spotlight and its pass-through
    Open3(10);
    BuyHint();
    ASSERT_EQ(TipsTarget(), Item(0)->imgSelf.get());
    TapItem(0);
    WaitFind();

    // One row for each hint that a single drag answers: the object dragged, where it goes, the
    // object this unlocks, and the seconds its animation needs before the overlay can move on.
    struct Drag {
        const char* from;
        const char* to;
        int item;
        float settle;
    };
    for (const Drag d : {Drag{"Knife", "Tomato", 1, 1.1f}, Drag{"Milk", "Glass", 2, 1.6f}}) {
        SCOPED_TRACE(d.from);
        BuyHint();
        ASSERT_TRUE(harness->advanceUntil([&] { return HandShown(); }, 0.7f));
        EXPECT_NEAR(HandAt().x, Pos(d.from).x, 1);
        DragObjectTo(Base(d.from), Pos(d.to));
        EXPECT_FALSE(HandShown());
        harness->advance(d.settle);
        EXPECT_EQ(TipsTarget(), Item(d.item)->imgSelf.get()) << "the overlay follows the action";
        TapItem(d.item);
        WaitFind();
    }
    // The bacon: first the hand points at the shut door, then it drags the bacon.
    BuyHint();
    harness->advance(0.2f);
    ASSERT_TRUE(HandShown());
    EXPECT_NEAR(HandAt().x, Pos("fridgeDownDoor").x, 1);
    TapLowerDoor();
    EXPECT_FALSE(HandShown());
    // No second hint is bought: the one paid for at the door carries on to the drag, so the hand
    // has to come back by itself once the door has opened.
    ASSERT_TRUE(harness->advanceUntil([&] { return HandShown(); }, 1.2f))
        << "the open door leads to the drag";
    EXPECT_NEAR(HandAt().x, Pos("Bacon").x, 1);
    DragObjectTo(Base("Bacon"), Pos("strTarget1"));
    harness->advance(1.6f);
    EXPECT_EQ(TipsTarget(), Item(3)->imgSelf.get());
    TapItem(3);
    WaitFind();
    harness->advance(2.1f);
    EXPECT_TRUE(Passed());
}

class Level3Random : public Level3, public testing::WithParamInterface<unsigned> {};

// Random actions leave the level in a state no scripted test sets up, and Solve is handed to Play
// as the way to finish from there. A failure means that some order of actions left an object out
// of reach.
TEST_P(Level3Random, ARandomPlayerNeverLocksTheLevel) {
    Open3(50);
    RandomPlayer player(*this, GetParam());
    player.Play(
        {
            player.TapAnywhere(),
            {"tap the lower door", [&] { TapLowerDoor(); }},
            {"tap the upper door", [&] { TapUpperDoor(); }},
            player.TapAnItem(4),
            {"drag the knife, the milk or the bacon",
             [&] {
                 const char* movable[] = {"Knife", "Milk", "Bacon"};
                 const char* targets[] = {"Tomato", "Glass", "strTarget1"};
                 const int m = player.Pick(3);
                 // The target is drawn apart from the object, so the knife may land on the glass
                 // or the bacon on the tomato. Pick(3) indexes both arrays, so its argument must
                 // match their length.
                 DragObjectTo(Base(movable[m]),
                              player.Pick(2) ? player.Anywhere() : Pos(targets[player.Pick(3)]));
             }},
            player.BuyAHint(),
            player.DragAnywhere(),
            player.Wait(60),
        },
        [&] { return Solve(); });
}

// The TEST_P body runs once for each seed given here.
INSTANTIATE_TEST_SUITE_P(Seeds, Level3Random, RandomSeeds());

}  // namespace
}  // namespace teasertest
