// Brain-teaser level 2 (the bathroom) played through the real input path:
// the solution, the hints alone, the cabinet that locks its object again,
// the toothpaste that always comes back, and a random player.

#include "RandomPlayer.h"
#include "TeaserFixture.h"
#include "game/brainteasers/UIStrengThenLevel2.h"

namespace teasertest {
namespace {

using glintora::UIStrengThenLevel2;

class Level2 : public TeaserTest {
protected:
    void Open2(double tips = 0) {
        Open(2, tips);
        ASSERT_FALSE(HasFatalFailure());
        level = dynamic_cast<UIStrengThenLevel2*>(screen);
        ASSERT_NE(level, nullptr);
    }
    Vector3 Pos(const std::string& base) const { return Base(base)->transform().position(); }
    float Alpha(const std::string& base) const {
        return Base(base)->getComponent<engine::Image>()->color.a;
    }
    // The lower shelf of the cabinet, away from the cleanser on the upper one.
    void TapCabinet() {
        const Vector3 c = Pos("Cabinet1");
        TapWorld({c.x, c.y - 120, 0});
    }

    bool Solve() {
        for (int round = 0; round < 8 && !Passed(); ++round) {
            harness->advance(1.6f);
            const int next = screen->NextToFind();
            if (next < 0) {
                harness->advance(3.5f);
                continue;
            }
            if (next == 1 && !level->isCabinetDoor) {
                TapCabinet();
                harness->advance(0.6f);
            }
            if (next == 2 && !level->isPaste) {
                DragObjectTo(Base("Toothpaste"), Pos("strTarget1"));
            }
            TapItem(next);
            WaitFind();
        }
        harness->advance(3.5f);
        return Passed();
    }

    UIStrengThenLevel2* level = nullptr;
};

TEST_F(Level2, TheSolutionOpensTheCabinetAppliesTheToothpasteAndPasses) {
    Open2();
    Shot("brainteaser2-start");
    EXPECT_TRUE(Touchable(0));
    EXPECT_FALSE(Item(1)->imgSelf->raycastTarget) << "the cleanser is in the shut cabinet";
    EXPECT_FALSE(Item(2)->btnSelf->interactable());
    EXPECT_EQ(Alpha("Cabinet2"), 0);

    TapItem(0);
    WaitFind();
    EXPECT_EQ(Found(), 1);

    // Opening: the open picture fades in over 0.5 s; taps meanwhile do nothing.
    TapCabinet();
    EXPECT_TRUE(level->isCabinetDoor);
    EXPECT_TRUE(level->isCabinetOpen);
    TapCabinet();
    EXPECT_TRUE(level->isCabinetDoor) << "a tap during the fade is ignored";
    harness->advance(0.5f);
    EXPECT_FALSE(level->isCabinetOpen);
    EXPECT_NEAR(Alpha("Cabinet2"), 1, 1e-3);
    EXPECT_NEAR(Alpha("Cabinet1"), 0, 1e-3);
    EXPECT_TRUE(Touchable(1));

    // Closing locks the cleanser again, opening frees it.
    TapCabinet();
    harness->advance(0.6f);
    EXPECT_FALSE(level->isCabinetDoor);
    EXPECT_FALSE(Item(1)->imgSelf->raycastTarget);
    // A tap where the cleanser stands reaches the shut cabinet, which opens.
    TapItem(1);
    WaitFind();
    EXPECT_EQ(Found(), 1);
    EXPECT_TRUE(level->isCabinetDoor);
    TapItem(1);
    WaitFind();
    EXPECT_EQ(Found(), 2);
    EXPECT_EQ(manager->curStarCount, 2);

    // The toothpaste: a miss and a hit both bring it back; the hit changes the man.
    const Vector3 home = Pos("Toothpaste");
    const Vector3 target = Pos("strTarget1");
    DragObjectTo(Base("Toothpaste"), {target.x + 101, target.y, 0});
    EXPECT_FALSE(level->isPaste);
    EXPECT_NEAR(Pos("Toothpaste").x, home.x, 0.01f);
    DragObjectTo(Base("Toothpaste"), {target.x - 100, target.y + 100, 0});
    EXPECT_TRUE(level->isPaste);
    EXPECT_NEAR(Pos("Toothpaste").x, home.x, 0.01f) << "back where its drag began";
    EXPECT_NEAR(Pos("Toothpaste").y, home.y, 0.01f);
    EXPECT_EQ(level->man->sprite, level->list_Sprite[0]);
    EXPECT_TRUE(Item(2)->btnSelf->interactable());
    DragObjectTo(Base("Toothpaste"), target);
    EXPECT_TRUE(level->isPaste) << "it can be used again";
    Shot("brainteaser2-before-finale");

    TapItem(2);
    ASSERT_TRUE(harness->advanceUntil([&] { return frame->needFoundIds.empty(); }, 2));
    EXPECT_FALSE(screen->canvasGroup->blocksRaycasts) << "the finale takes no touches";
    // The man flips 2, 1, 2, 1, 2 every half second; the pass at 3 s.
    std::vector<std::size_t> shown;
    const engine::Sprite* last = &level->man->sprite;
    engine::Sprite before = *last;
    for (int i = 0; i < 12 && !Passed(); ++i) {
        harness->advance(0.25f);
        if (!(level->man->sprite == before)) {
            before = level->man->sprite;
            for (std::size_t k = 0; k < level->list_Sprite.size(); ++k)
                if (level->list_Sprite[k] == before)
                    shown.push_back(k);
        }
    }
    EXPECT_EQ(shown, (std::vector<std::size_t>{2, 1, 2, 1, 2}));
    EXPECT_TRUE(Passed());
    EXPECT_EQ(manager->curStarCount, 3);
}

TEST_F(Level2, EveryHintLeadsOnAndTheHintsAloneReachTheFinale) {
    realWindows = true;  // the shipped overlay, its spotlight and its pass-through
    Open2(10);
    BuyHint();
    ASSERT_EQ(TipsTarget(), Item(0)->imgSelf.get());
    TapItem(0);
    WaitFind();

    // The cleanser: the hand points at the shut cabinet; opening it moves the
    // overlay onto the cleanser at once.
    BuyHint();
    harness->advance(0.2f);
    ASSERT_TRUE(HandShown());
    EXPECT_NEAR(HandAt().x, level->cabinetPos.x, 0.5f);
    EXPECT_NEAR(HandAt().y, level->cabinetPos.y, 0.5f);
    TapWorld(HandAt());
    EXPECT_FALSE(HandShown());
    EXPECT_EQ(TipsTarget(), Item(1)->imgSelf.get());
    harness->advance(0.6f);
    TapItem(1);
    WaitFind();

    // The toothbrush: the hand drags from the toothpaste to the target. The
    // drag steps of this level keep the hand going; the drop moves the
    // overlay on.
    BuyHint();
    ASSERT_TRUE(harness->advanceUntil([&] { return HandShown(); }, 0.7f));
    const Vector3 from = HandAt();
    EXPECT_NEAR(from.x, Pos("Toothpaste").x, 1);
    harness->advance(1.2f);
    DragWorld(Pos("Toothpaste"), Pos("strTarget1"));
    EXPECT_EQ(TipsTarget(), Item(2)->imgSelf.get());
    TapItem(2);
    WaitFind();
    harness->advance(3.1f);
    EXPECT_TRUE(Passed());
}

// A hint for the cleanser bought while the cabinet stands open points at
// the cabinet: the next tap shuts it, the one after opens it and the
// overlay moves onto the cleanser.
TEST_F(Level2, AHintWhileTheCabinetStandsOpenPointsAtTheCabinetAgain) {
    Open2(5);
    TapItem(0);
    WaitFind();
    TapCabinet();
    harness->advance(0.6f);
    BuyHint();
    harness->advance(0.2f);
    EXPECT_TRUE(HandShown());
    EXPECT_EQ(TipsTarget(), nullptr);
    TapCabinet();
    harness->advance(0.6f);
    EXPECT_FALSE(level->isCabinetDoor);
    EXPECT_EQ(TipsTarget(), nullptr);
    TapCabinet();
    EXPECT_EQ(TipsTarget(), Item(1)->imgSelf.get());
}

class Level2Random : public Level2, public testing::WithParamInterface<unsigned> {};

TEST_P(Level2Random, ARandomPlayerNeverLocksTheLevel) {
    Open2(50);
    RandomPlayer player(*this, GetParam());
    player.Play(
        {
            player.TapAnywhere(),
            {"tap the cabinet", [&] { TapCabinet(); }},
            player.TapAnItem(3),
            {"drag the toothpaste",
             [&] {
                 DragObjectTo(Base("Toothpaste"),
                              player.Pick(3) ? player.Anywhere() : Pos("strTarget1"));
             }},
            player.DragAnywhere(),
            player.BuyAHint(),
            player.Wait(60),
        },
        [&] { return Solve(); });
}

INSTANTIATE_TEST_SUITE_P(Seeds, Level2Random, RandomSeeds());

}  // namespace
}  // namespace teasertest
