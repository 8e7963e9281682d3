// Brain-teaser level 1 played through the real input path: the solution,
// the hints alone, the tutorial, the tie's drop window, and a random player
// who must never lock the level.

#include "RandomPlayer.h"
#include "TeaserFixture.h"
#include "game/brainteasers/UIStrengThenLevel1.h"
#include "game/core/DataManager.h"

namespace teasertest {
namespace {

using glintora::UIStrengThenLevel1;

class Level1 : public TeaserTest {
protected:
    void Open1(double tips = 0, bool guideDone = true) {
        Open(1, tips, guideDone);
        ASSERT_FALSE(HasFatalFailure());
        level = dynamic_cast<UIStrengThenLevel1*>(screen);
        ASSERT_NE(level, nullptr);
    }
    Vector3 Pos(const std::string& base) const { return Base(base)->transform().position(); }
    const engine::Sprite& ClockSprite() const {
        return Base("Clock")->getComponent<engine::Image>()->sprite;
    }

    // Plays on from whatever state the level is in, as a player who knows
    // the answer does; false when some step could not be done.
    bool Solve() {
        for (int round = 0; round < 6 && !Passed(); ++round) {
            harness->advance(1.6f);  // whatever animation runs ends first
            if (Passed())
                return true;
            const int next = screen->NextToFind();
            if (next < 0) {
                harness->advance(3.5f);
                continue;
            }
            if (next == 1 && !Touchable(1)) {
                TapObject(Base("Clock"));
                harness->advance(1.6f);
            }
            if (next == 2 && !level->isShirt) {
                DragObjectTo(Base("Tie"), Pos("Shirt"));
                harness->advance(0.6f);
            }
            TapItem(next);
            WaitFind();
        }
        harness->advance(3.5f);
        return Passed();
    }

    UIStrengThenLevel1* level = nullptr;
};

TEST_F(Level1, TheSolutionUnlocksEachObjectInTurnAndTheFinalePassesTheLevel) {
    Open1();
    Shot("brainteaser1-start");
    EXPECT_TRUE(Touchable(0));
    EXPECT_FALSE(Item(1)->imgSelf->raycastTarget) << "object 1 waits for the clock";
    EXPECT_FALSE(Item(2)->btnSelf->interactable()) << "object 2 waits for the tie";
    EXPECT_EQ(manager->curLvStarOneCount, 1);
    EXPECT_EQ(manager->curLvStarTwoCount, 2);

    // Object 2 before the tie is on the shirt: nothing.
    TapItem(2);
    WaitFind();
    EXPECT_EQ(Found(), 0);

    TapItem(0);
    WaitFind();
    EXPECT_EQ(Found(), 1);
    EXPECT_EQ(manager->curStarCount, 1);

    // The clock ticks twice, half a second apart, with pinching off, and
    // takes no second tap; object 1 unlocks at 1.5 s.
    const engine::Sprite first = ClockSprite();
    TapObject(Base("Clock"));
    EXPECT_FALSE(frame->isScare);
    EXPECT_NE(harness->hitAt(harness->targetPointOf(*Base("Clock"))), Base("Clock"))
        << "the clock takes one tap";
    harness->advance(0.5f);
    EXPECT_EQ(ClockSprite(), level->list_Sprite[1]);
    EXPECT_NE(ClockSprite(), first);
    harness->advance(0.5f);
    EXPECT_EQ(ClockSprite(), level->list_Sprite[2]);
    TapItem(1);  // still locked at 1 s
    EXPECT_EQ(Found(), 1);
    harness->advance(0.5f);
    EXPECT_TRUE(Touchable(1));
    EXPECT_TRUE(frame->isScare) << "pinching back on";
    TapItem(1);
    WaitFind();
    EXPECT_EQ(Found(), 2);
    EXPECT_EQ(manager->curStarCount, 2);

    // The tie onto the shirt: the shirt shows it, the tie is gone for good.
    DragObjectTo(Base("Tie"), Pos("Shirt"));
    EXPECT_TRUE(level->isShirt);
    harness->advance(0.6f);
    EXPECT_NEAR(level->shirtLast->color.a, 1, 1e-3);
    EXPECT_NEAR(Base("Shirt")->getComponent<engine::Image>()->color.a, 0, 1e-3);
    EXPECT_NEAR(Base("Tie")->getComponent<engine::Image>()->color.a, 0, 1e-3);
    EXPECT_FALSE(Base("Tie")->getComponent<engine::Image>()->raycastTarget);
    EXPECT_TRUE(Item(2)->btnSelf->interactable());
    Shot("brainteaser1-before-finale");

    TapItem(2);
    ASSERT_TRUE(harness->advanceUntil([&] { return level->isPass; }, 2));
    EXPECT_EQ(Found(), 3);
    EXPECT_TRUE(frame->needFoundIds.empty());
    // The finale: the screen takes no touches, the man changes twice, then the pass.
    EXPECT_FALSE(screen->canvasGroup->blocksRaycasts);
    EXPECT_TRUE(level->isPass);
    EXPECT_FALSE(Passed()) << "the pass follows the finale, not the last find";
    const engine::Image& man = *level->man;
    harness->advance(0.9f);
    EXPECT_NE(man.sprite, level->list_Sprite[5]);
    harness->advance(0.2f);
    EXPECT_EQ(man.sprite, level->list_Sprite[5]);
    harness->advance(1.0f);
    EXPECT_EQ(man.sprite, level->list_Sprite[6]);
    EXPECT_NE(level->list_Sprite[5], level->list_Sprite[6]);
    harness->advance(1.0f);
    EXPECT_TRUE(Passed());
    EXPECT_EQ(manager->curStarCount, 3);
    const int* stars = glintora::DataManager::Instance().strengthenLevelStarsConfig.Find(1);
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(*stars, 3);
}

TEST_F(Level1, TheTieCountsFromAHundredWorldUnitsOnBothAxesAndJumpsBackOtherwise) {
    Open1();
    const Vector3 start = Pos("Tie");
    const Vector3 shirt = Pos("Shirt");
    struct Case {
        float dx, dy;
        bool onShirt;
    };
    for (const Case c : {Case{101, 0, false}, Case{0, -101, false}, Case{-101, 101, false},
                         Case{-100, 100, true}}) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        DragObjectTo(Base("Tie"), {shirt.x + c.dx, shirt.y + c.dy, 0});
        EXPECT_EQ(level->isShirt, c.onShirt);
        if (!c.onShirt) {
            EXPECT_NEAR(Pos("Tie").x, start.x, 0.01f);
            EXPECT_NEAR(Pos("Tie").y, start.y, 0.01f);
        }
    }
    // Dropped, it takes no more drags.
    const Vector3 dropped = Pos("Tie");
    DragObjectTo(Base("Tie"), start);
    EXPECT_NEAR(Pos("Tie").x, dropped.x, 0.01f);
}

TEST_F(Level1, EveryHintLeadsToTheNextObjectAndTheHintsAloneReachTheFinale) {
    realWindows = true;  // the shipped overlay, its spotlight and its pass-through
    Open1(10);
    // Object 0 is findable: straight to the overlay.
    BuyHint();
    ASSERT_EQ(TipsTarget(), Item(0)->imgSelf.get());
    TapItem(0);
    WaitFind();
    EXPECT_FALSE(Shown("UILevelTips")) << "a tap on an object closes the overlay";

    // Object 1: a hand blinks on the clock, from 0.1 s on, until the clock is tapped.
    BuyHint();
    EXPECT_FALSE(HandShown()) << "the hand comes after 0.1 s";
    harness->advance(0.15f);
    ASSERT_TRUE(HandShown());
    EXPECT_NEAR(HandAt().x, Pos("Clock").x, 0.5f);
    EXPECT_NEAR(HandAt().y, Pos("Clock").y, 0.5f);
    EXPECT_TRUE(screen->IsFadeRunning());
    harness->advance(1.5f);
    EXPECT_LT(screen->tipsHandImage->color.a, 0.9f) << "it blinks";
    TapWorld(HandAt());
    EXPECT_FALSE(HandShown()) << "the tap stopped the hand";
    EXPECT_FALSE(screen->IsFadeRunning());
    EXPECT_TRUE(screen->isTips) << "the hint stays bought";
    harness->advance(1.6f);
    ASSERT_EQ(TipsTarget(), Item(1)->imgSelf.get()) << "the overlay follows the clock";
    EXPECT_FALSE(screen->isTips);
    TapItem(1);
    WaitFind();

    // Object 2: a hand drags from the tie to the shirt; the first loop waits
    // 0.5 s, later ones start at once, each takes a second.
    BuyHint();
    harness->advance(0.38f);
    EXPECT_FALSE(HandShown());
    ASSERT_TRUE(harness->advanceUntil([&] { return HandShown(); }, 0.2f));
    const Vector3 from = HandAt();
    EXPECT_NEAR(from.x, Pos("Tie").x, 1);
    EXPECT_NEAR(from.y, Pos("Tie").y, 1);
    harness->advance(0.5f);
    EXPECT_GT(std::abs(HandAt().x - from.x), 100) << "moving to the shirt";
    // The loop ends at the shirt and the next one begins at the tie at once.
    ASSERT_TRUE(harness->advanceUntil([&] { return std::abs(HandAt().x - from.x) < 1; }, 0.6f));
    EXPECT_TRUE(HandShown()) << "the next loop starts without a pause";
    harness->advance(1.0f);
    const Vector3 to = Pos("Shirt");
    DragWorld(Pos("Tie"), to);
    EXPECT_FALSE(HandShown());
    EXPECT_EQ(TipsTarget(), Item(2)->imgSelf.get()) << "the drop moves the overlay on";
    harness->advance(0.6f);
    TapItem(2);
    WaitFind();
    harness->advance(3.1f);
    EXPECT_TRUE(Passed());
}

TEST_F(Level1, AHintBoughtOnceTheActionIsDoneGoesStraightToTheOverlay) {
    Open1(5);
    TapItem(0);
    WaitFind();
    TapObject(Base("Clock"));
    harness->advance(1.6f);
    BuyHint();
    EXPECT_EQ(TipsTarget(), Item(1)->imgSelf.get());
    harness->advance(0.5f);
    EXPECT_FALSE(HandShown());
}

TEST_F(Level1, TheTutorialLeadsThroughTheFirstObjectTheClockAndTheTie) {
    Open1(0, false);
    FixtureGuide* guide = Guide();
    ASSERT_NE(guide, nullptr) << "a player new to the tutorial gets it on level 1";
    ASSERT_TRUE(Shown("UIGuide"));
    // The guide's first step asks for the zoom: 3, 1, 3, 1 over four seconds.
    ASSERT_TRUE(glintora::EventManager::DispatchEvent(glintora::EventName::GuideBgScale));
    harness->advance(1.0f);
    EXPECT_NEAR(frame->_t->localScale().x, 3, 0.05f);
    harness->advance(1.0f);
    EXPECT_NEAR(frame->_t->localScale().x, 1, 0.05f);
    EXPECT_TRUE(guide->steps.empty());
    harness->advance(2.1f);
    ASSERT_EQ(guide->steps.size(), 1u);
    EXPECT_EQ(guide->steps[0].number, 2);
    EXPECT_EQ(guide->steps[0].target.get(), frame->itemNeedFounds[0]->imgIcon.get());
    guide->steps[0].callback();
    ASSERT_EQ(guide->steps.size(), 2u);
    EXPECT_EQ(guide->steps[1].number, 3);
    EXPECT_EQ(guide->steps[1].target.get(), Item(0)->imgSelf.get());

    TapItem(0);
    harness->advance(1.7f);
    ASSERT_EQ(guide->steps.size(), 3u);
    EXPECT_EQ(guide->steps[2].number, 4);
    EXPECT_EQ(guide->steps[2].target.get(), Item(1)->imgSelf.get());
    // "Next" runs the frame's own clock: object 1 unlocks 1.5 s later.
    guide->steps[2].callback();
    harness->advance(1.0f);
    EXPECT_FALSE(Touchable(1));
    harness->advance(0.6f);
    EXPECT_TRUE(Touchable(1));

    TapItem(1);
    harness->advance(1.7f);
    ASSERT_EQ(guide->steps.size(), 4u);
    const FixtureGuide::Step five = guide->steps[3];
    EXPECT_EQ(five.number, 5);
    EXPECT_EQ(five.target.get(), Item(2)->imgSelf.get());
    EXPECT_NEAR(five.pos1.x, Pos("Tie").x, 0.5f);
    EXPECT_NEAR(five.pos2.y, Pos("Shirt").y, 0.5f);
    five.callback();
    EXPECT_EQ(guide->steps.back().number, 6) << "next ends the drag demonstration";

    DragObjectTo(Base("Tie"), Pos("Shirt"));
    harness->advance(0.6f);
    TapItem(2);
    WaitFind();
    EXPECT_FALSE(manager->GetUIIsOpened("UIGuide"))
        << "the tutorial window goes with the last find";
    EXPECT_TRUE(glintora::DataManager::Instance().playerData.IsFinishGuide);
    harness->advance(3.1f);
    EXPECT_TRUE(Passed());
}

// The same tutorial under the shipped window: the player answers its
// "next" button and taps through its spotlight, which swallows every other
// tap while it shows.
TEST_F(Level1, TheTutorialPlaysThroughTheShippedWindow) {
    realWindows = true;
    Open1(0, false);
    glintora::UIGuide* guide = RealGuide();
    ASSERT_NE(guide, nullptr);
    ASSERT_TRUE(Shown("UIGuide"));
    auto next = [&] { return guide->btnStep2->gameObject().activeSelf(); };
    auto pressNext = [&] {
        ASSERT_TRUE(harness->tap("PopCanvas/UIGuide/btnStep2"));
        harness->step(2);
    };
    // Step one asks for the zoom; step two follows it, on the first entry's icon.
    ASSERT_TRUE(harness->advanceUntil(next, 5.5f));
    EXPECT_EQ(frame->_t->localScale().x, 1) << "the zoom is over";
    EXPECT_EQ(guide->guide->target.get(), frame->itemNeedFounds[0]->imgIcon.get());
    pressNext();
    // Step three: the spotlight on object 0. The clock under the mask takes no tap.
    harness->advance(0.7f);
    EXPECT_EQ(guide->guide->target.get(), Item(0)->imgSelf.get());
    TapObject(Base("Clock"));
    harness->advance(1.6f);
    EXPECT_FALSE(Touchable(1)) << "the clock did not run";
    TapItem(0);
    harness->advance(1.7f);
    EXPECT_EQ(Found(), 1);
    // Step four on object 1's tap area: "next" runs the clock, which
    // unlocks the object.
    ASSERT_TRUE(harness->advanceUntil(next, 1));
    EXPECT_EQ(guide->guide->target.get(), Item(1)->imgSelf.get());
    pressNext();
    harness->advance(1.6f);
    EXPECT_TRUE(Touchable(1));
    TapItem(1);
    harness->advance(1.7f);
    EXPECT_EQ(Found(), 2);
    // Step five: the hand drags the tie; "next" stops it.
    ASSERT_TRUE(next());
    EXPECT_TRUE(guide->trsHand->gameObject().activeSelf());
    pressNext();
    EXPECT_TRUE(guide->end);
    DragObjectTo(Base("Tie"), Pos("Shirt"));
    harness->advance(0.6f);
    TapItem(2);
    WaitFind();
    EXPECT_FALSE(manager->GetUIIsOpened("UIGuide"));
    EXPECT_TRUE(glintora::DataManager::Instance().playerData.IsFinishGuide);
    harness->advance(3.1f);
    EXPECT_TRUE(Passed());
}

// The tutorial's clock ticks on its own: a hint for object 1 afterwards must
// not send the player to a clock that takes no more taps.
TEST_F(Level1, AfterTheTutorialClockAHintForObjectOnePointsAtTheObject) {
    Open1(3, false);
    level->strengThenContent->ClockClick();
    harness->advance(1.6f);
    TapItem(0);
    WaitFind();
    BuyHint();
    harness->advance(0.3f);
    EXPECT_EQ(TipsTarget(), Item(1)->imgSelf.get());
    EXPECT_FALSE(HandShown());
}

TEST_F(Level1, NoTutorialForAPlayerWhoHasDoneIt) {
    Open1();
    EXPECT_FALSE(manager->GetUIIsOpened("UIGuide"));
}

class Level1Random : public Level1, public testing::WithParamInterface<unsigned> {};

TEST_P(Level1Random, ARandomPlayerNeverLocksTheLevel) {
    Open1(50);
    RandomPlayer player(*this, GetParam());
    player.Play(
        {
            player.TapAnywhere(),
            {"tap the clock", [&] { TapObject(Base("Clock")); }},
            player.TapAnItem(3),
            {"drag the tie",
             [&] { DragObjectTo(Base("Tie"), player.Pick(3) ? player.Anywhere() : Pos("Shirt")); }},
            player.DragAnywhere(),
            player.BuyAHint(),
            {"drag the tie onto the clock", [&] { DragObjectTo(Base("Tie"), Pos("Clock")); }},
            player.Wait(60),
        },
        [&] { return Solve(); });
}

INSTANTIATE_TEST_SUITE_P(Seeds, Level1Random, RandomSeeds());

}  // namespace
}  // namespace teasertest
