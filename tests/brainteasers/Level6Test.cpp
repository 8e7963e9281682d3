// Brain-teaser level 6 (coffee in the office) played through the real
// input path: the notes, the keyboard, the printer, coffee made in either
// order, the hints alone, and a random player.

#include "RandomPlayer.h"
#include "TeaserFixture.h"
#include "game/brainteasers/UIStrengThenLevel6.h"

namespace teasertest {
namespace {

using glintora::UIStrengThenLevel6;

// Plays the coffee level through taps and drags and compares the result with the level's own
// flags, sprites and positions. Open6 comes first, since it sets the pointer that Solve, CupFrame
// and the checks use. Coffee needs both powder and water, and the two scripted tests brew it in
// opposite orders. The hint test follows the hand and the overlay, and the random test ends in
// Solve.
class Level6 : public TeaserTest {
protected:
    // Stops early if Open failed fatally, since such a failure does not unwind the caller. A
    // screen of another type makes the cast null and fails here instead of crashing later.
    void Open6(double tips = 0) {
        Open(6, tips);
        ASSERT_FALSE(HasFatalFailure());
        level = dynamic_cast<UIStrengThenLevel6*>(screen);
        ASSERT_NE(level, nullptr);
    }
    Vector3 Pos(const std::string& base) const { return Base(base)->transform().position(); }
    // The notes' upper edge, off the key's tap area below them.
    void TapNotes() {
        const Vector3 n = Pos("Note1");
        TapWorld({n.x - 50, n.y + 75, 0});
    }
    // The position is read at each call, so the tap follows the keyboard after it has slid aside.
    void TapKeyboard() {
        const Vector3 k = Pos("Keyboard");
        TapWorld({k.x + 120, k.y, 0});
    }
    void TapPrinter() {
        const Vector3 p = Pos("Printer");
        TapWorld({p.x, p.y + 60, 0});
    }
    void TapSwitch() { TapWorld(Pos("switchLast")); }
    // Turns the cup's sprite into its index in list_Sprite, so a failed check prints a readable
    // number: 3 is coffee, 4 powder, 5 water. -1 means the cup shows a sprite from outside the
    // list.
    int CupFrame() const {
        for (std::size_t k = 0; k < level->list_Sprite.size(); ++k)
            if (level->list_Sprite[k] == level->cup->sprite)
                return static_cast<int>(k);
        return -1;
    }

    // Carries on from any mix of peeled notes, moved keyboard, printed page and half-made coffee:
    // the level's flags decide which steps are left. Each wait is slightly longer than the
    // animation it follows.
    bool Solve() {
        for (int round = 0; round < 10 && !Passed(); ++round) {
            harness->advance(1.6f);
            const int next = screen->NextToFind();
            // Nothing left to find: 4.5 s outlasts the finale, which takes about 4.1 s from
            // isPass.
            if (next < 0) {
                harness->advance(4.5f);
                continue;
            }
            // Counts from clickTimes, so a note already peeled is not peeled again: starting at 1,
            // the loop taps once. Each fade gets 1.1 s to end.
            if (next == 1)
                while (level->clickTimes < 2) {
                    TapNotes();
                    harness->advance(1.1f);
                }
            if (next == 2 && !level->isMove) {
                TapKeyboard();
                harness->advance(1.1f);
            }
            if (next == 3 && !level->isPrint) {
                TapPrinter();
                harness->advance(1.6f);
            }
            // Powder and water are checked separately because either may already be in the cup.
            // From an empty cup this goes powder first, then coffee when the switch flips back,
            // within the 1.8 s wait.
            if (next == 5) {
                if (!level->isPowder) {
                    DragObjectTo(Base("Bar"), Pos("Cup"));
                    harness->advance(1.1f);
                }
                if (!level->isFill) {
                    TapSwitch();
                    harness->advance(1.8f);
                }
            }
            TapItem(next);
            WaitFind();
        }
        // Needed when the last round found the last object, as the loop then ends before the
        // finale has played.
        harness->advance(4.5f);
        return Passed();
    }

    UIStrengThenLevel6* level = nullptr;
};

TEST_F(Level6, TheSolutionPeelsSlidesPrintsBrewsAndPasses) {
    Open6();
    Shot("brainteaser6-start");
    // Objects 0 and 4 can be found without moving anything.
    TapItem(0);
    WaitFind();
    TapItem(4);
    WaitFind();
    EXPECT_EQ(Found(), 2);

    // Two taps peel both notes; a third does nothing.
    TapNotes();
    // The count rises on the tap itself, while the note takes about a second to fade. Object 1
    // stays out of reach until the second note is gone too.
    EXPECT_EQ(level->clickTimes, 1);
    harness->advance(1.05f);
    EXPECT_NEAR(level->note1->color.a, 0, 1e-3);
    EXPECT_FALSE(Touchable(1));
    TapNotes();
    EXPECT_EQ(level->clickTimes, 2);
    harness->advance(1.05f);
    EXPECT_NEAR(level->note2->color.a, 0, 1e-3);
    EXPECT_TRUE(Touchable(1));
    TapItem(1);
    WaitFind();

    // The keyboard slides aside with pinching off, once.
    const Vector3 start = Pos("Keyboard");
    TapKeyboard();
    EXPECT_FALSE(frame->isScare);
    harness->advance(1.05f);
    EXPECT_NEAR(Pos("Keyboard").x, level->keyboardPos.x, 0.5f);
    EXPECT_NE(Pos("Keyboard").x, start.x);
    EXPECT_TRUE(frame->isScare);
    EXPECT_TRUE(Touchable(2));
    TapItem(2);
    WaitFind();
    EXPECT_EQ(manager->curStarCount, 1);

    // The printer prints, pinching stays on.
    TapPrinter();
    EXPECT_TRUE(frame->isScare);
    // Frame 1 is read at 0.5 s, frame 2 at 1.0 s, and the page can be touched by 1.55 s.
    harness->advance(0.5f);
    EXPECT_EQ(level->printer->sprite, level->list_Sprite[1]);
    harness->advance(0.5f);
    EXPECT_EQ(level->printer->sprite, level->list_Sprite[2]);
    harness->advance(0.55f);
    EXPECT_TRUE(Touchable(3));
    TapItem(3);
    WaitFind();

    // Switch first: water; then the powder: coffee once the stick has faded.
    TapSwitch();
    EXPECT_TRUE(level->isFill);
    EXPECT_FALSE(frame->isScare);
    // The water is in the cup by 1.55 s, but pinching returns a little later, by 1.8 s.
    harness->advance(1.55f);
    EXPECT_EQ(CupFrame(), 5) << "water";
    harness->advance(0.25f);
    EXPECT_TRUE(frame->isScare);
    const Vector3 cup = Pos("Cup");
    // 100 across and 100 down still counts, although that is about 141 in a straight line: the
    // reach is measured on each axis separately.
    DragObjectTo(Base("Bar"), {cup.x + 100, cup.y - 100, 0});
    EXPECT_TRUE(level->isPowder);
    // The powder is accepted at once, but object 5 opens only after the stick has faded, about a
    // second later.
    EXPECT_FALSE(Item(5)->btnSelf->interactable());
    harness->advance(1.05f);
    EXPECT_EQ(CupFrame(), 3) << "coffee";
    EXPECT_TRUE(Item(5)->btnSelf->interactable());
    // With the coffee made, the switch must no longer catch touches.
    EXPECT_FALSE(Base("switchLast")->getComponent<engine::Image>()->raycastTarget);
    Shot("brainteaser6-before-finale");
    TapItem(5);
    ASSERT_TRUE(harness->advanceUntil([&] { return level->isPass; }, 2));
    // Measured from isPass, the girl is visible by 2.05 s and the man by 3.05 s, still without a
    // pass; the pass follows by 4.1 s.
    harness->advance(2.05f);
    EXPECT_NEAR(level->girlLast->color.a, 1, 1e-3);
    harness->advance(1.0f);
    EXPECT_NEAR(level->manLast->color.a, 1, 1e-3);
    EXPECT_FALSE(Passed());
    harness->advance(1.05f);
    EXPECT_TRUE(Passed());
}

// The reverse order of the main solution. Here the cup shows powder straight after the drop, and
// it is the switch that decides when the coffee appears.
TEST_F(Level6, PowderFirstShowsPowderThenCoffeeWhenTheSwitchFlipsBack) {
    Open6();
    const Vector3 cup = Pos("Cup");
    DragObjectTo(Base("Bar"), {cup.x + 101, cup.y, 0});
    EXPECT_FALSE(level->isPowder) << "101 away misses";
    DragObjectTo(Base("Bar"), cup);
    EXPECT_TRUE(level->isPowder);
    EXPECT_EQ(CupFrame(), 4) << "powder";
    TapSwitch();
    // 1.4 s and 1.55 s bracket the moment the switch flips back; until then the cup must keep its
    // powder.
    harness->advance(1.4f);
    EXPECT_EQ(CupFrame(), 4);
    harness->advance(0.15f);
    EXPECT_EQ(CupFrame(), 3) << "coffee as the switch flips back";
    EXPECT_TRUE(Item(5)->btnSelf->interactable());
    // Both coffee flags are set, so Solve skips the brewing and finds the remaining objects.
    EXPECT_TRUE(Solve());
}

// Follows what each bought hint shows. The notes and the coffee each take two actions but one
// purchase, so the hint has to move on by itself after the first.
TEST_F(Level6, EveryHintLeadsOnAndTheHintsAloneReachTheFinale) {
    realWindows = true;  // the shipped overlay, its spotlight and its pass-through
    Open6(12);
    BuyHint();
    ASSERT_EQ(TipsTarget(), Item(0)->imgSelf.get());
    TapItem(0);
    WaitFind();
    // The notes: after the first tap the hand points at the notes again,
    // after the second the overlay moves onto object 1.
    BuyHint();
    harness->advance(0.2f);
    ASSERT_TRUE(HandShown());
    ASSERT_FALSE(Shown("UILevelTips"));
    TapNotes();
    harness->advance(0.2f);
    EXPECT_TRUE(HandShown()) << "pointing at the notes again";
    EXPECT_FALSE(Shown("UILevelTips")) << "no overlay yet";
    TapNotes();
    // The overlay is there with the second tap, before the note has faded, so the test waits
    // another 1.05 s before tapping object 1.
    EXPECT_EQ(TipsTarget(), Item(1)->imgSelf.get());
    harness->advance(1.05f);
    TapItem(1);
    WaitFind();
    // Keyboard and printer: the hand, the tap, the overlay.
    struct Step {
        int item;
        float settle;
    };
    for (const Step st : {Step{2, 1.1f}, Step{3, 1.6f}}) {
        // Adds the object's number to any failure message, since both passes run the same lines.
        SCOPED_TRACE(st.item);
        BuyHint();
        harness->advance(0.2f);
        ASSERT_TRUE(HandShown());
        if (st.item == 2)
            TapKeyboard();
        else
            TapPrinter();
        harness->advance(st.settle);
        ASSERT_EQ(TipsTarget(), Item(st.item)->imgSelf.get());
        TapItem(st.item);
        WaitFind();
    }
    BuyHint();
    ASSERT_EQ(TipsTarget(), Item(4)->imgSelf.get());
    TapItem(4);
    WaitFind();
    // Coffee: the hand points at the switch, then drags the stick to the cup.
    BuyHint();
    harness->advance(0.2f);
    ASSERT_TRUE(HandShown());
    EXPECT_NEAR(HandAt().y, Pos("Switch").y, 0.5f);
    TapSwitch();
    // The hand comes back only some time after the switch was tapped, so this waits up to 2.5 s
    // for it instead of checking at a fixed moment.
    ASSERT_TRUE(harness->advanceUntil([&] { return HandShown(); }, 2.5f));
    EXPECT_NEAR(HandAt().x, Pos("Bar").x, 1);
    DragObjectTo(Base("Bar"), Pos("Cup"));
    harness->advance(1.05f);
    EXPECT_EQ(TipsTarget(), Item(5)->imgSelf.get());
    TapItem(5);
    WaitFind();
    harness->advance(4.1f);
    EXPECT_TRUE(Passed());
}

class Level6Random : public Level6, public testing::WithParamInterface<unsigned> {};

// Repeated and half-finished actions are the point here: notes peeled once, the stick dropped
// beside the cup, the switch tapped before the powder. Solve must still reach the end from there.
TEST_P(Level6Random, ARandomPlayerNeverLocksTheLevel) {
    Open6(50);
    RandomPlayer player(*this, GetParam());
    player.Play(
        {
            player.TapAnywhere(),
            {"tap the notes", [&] { TapNotes(); }},
            {"tap the keyboard", [&] { TapKeyboard(); }},
            {"tap the printer", [&] { TapPrinter(); }},
            {"tap the switch", [&] { TapSwitch(); }},
            {"drag the bar",
             [&] { DragObjectTo(Base("Bar"), player.Pick(2) ? player.Anywhere() : Pos("Cup")); }},
            player.TapAnItem(6),
            player.BuyAHint(),
            player.DragAnywhere(),
            player.Wait(100),
        },
        [&] { return Solve(); });
}

INSTANTIATE_TEST_SUITE_P(Seeds, Level6Random, RandomSeeds());

}  // namespace
}  // namespace teasertest
