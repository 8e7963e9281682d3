// Brain-teaser level 4 (the porch) played through the real input path:
// the door's one tap, the run and its frames, the headset that answers from
// the start, the hints alone, and a random player.

#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "RandomPlayer.h"
#include "TeaserFixture.h"
#include "game/brainteasers/UIStrengThenLevel4.h"

namespace teasertest {
namespace {

using glintora::UIStrengThenLevel4;

// The level's actions are two taps, on the door and on the headset, and both helpers aim from the
// open scene, so Open4 has to come first. The door starts a run of nearly nine seconds that
// unlocks objects 1 and 2; the headset unlocks object 4.
class Level4 : public TeaserTest {
protected:
    void Open4(double tips = 0) {
        Open(4, tips);
        ASSERT_FALSE(HasFatalFailure());
        level = dynamic_cast<UIStrengThenLevel4*>(screen);
        ASSERT_NE(level, nullptr);
    }
    Vector3 Pos(const std::string& base) const { return Base(base)->transform().position(); }
    void TapDoor() { TapWorld(level->doorTargetPos); }
    // The headset's right cup: its own tap, away from object 2's tap area.
    void TapHeadset() {
        const Vector3 h = Pos("Headset");
        TapWorld({h.x + 40, h.y, 0});
    }
    // Turns a picture into its index in list_Sprite, so a test can compare an animation with a
    // list of numbers. The first match wins, and a sprite outside the list gives -1.
    int Frame(const engine::Image& image) const {
        for (std::size_t k = 0; k < level->list_Sprite.size(); ++k)
            if (level->list_Sprite[k] == image.sprite)
                return static_cast<int>(k);
        return -1;
    }

    // Objects 0 and 3 need no action. The door is opened before 1, 2 or 4 and the headset tapped
    // before 4, each only if its flag is still unset. Ten rounds for five objects leave room for
    // waiting.
    bool Solve() {
        for (int round = 0; round < 10 && !Passed(); ++round) {
            harness->advance(1.6f);
            const int next = screen->NextToFind();
            if (next < 0) {
                harness->advance(2);
                continue;
            }
            if ((next == 1 || next == 2 || next == 4) && !level->isDoor) {
                TapDoor();
                // The run gives pinching back by 8.75 s after the tap, so nine seconds see it to
                // its end.
                harness->advance(9);
            }
            if (next == 4 && !level->isHeadset) {
                TapHeadset();
                harness->advance(0.2f);
            }
            TapItem(next);
            WaitFind();
        }
        harness->advance(2);
        return Passed();
    }

    UIStrengThenLevel4* level = nullptr;
};

TEST_F(Level4, TheSolutionOpensTheDoorWatchesTheRunAndTapsTheHeadset) {
    Open4();
    Shot("brainteaser4-start");
    // Two stars come at four finds, so the four objects taken before the headset give 2, and the
    // phone brings the third.
    EXPECT_EQ(manager->curLvStarOneCount, 3);
    EXPECT_EQ(manager->curLvStarTwoCount, 4);
    TapItem(0);
    WaitFind();
    TapItem(3);
    WaitFind();
    EXPECT_EQ(Found(), 2);

    // Times below count from this tap: the door shows frames 1 and 2 at 0.5 and 1.0 s, and by 1.5
    // s the man and the granny are hidden and the moving figure has taken their place.
    TapDoor();
    EXPECT_TRUE(level->isDoor);
    EXPECT_FALSE(frame->isScare);
    harness->advance(0.5f);
    EXPECT_EQ(Frame(*level->door), 1);
    harness->advance(0.5f);
    EXPECT_EQ(Frame(*level->door), 2);
    harness->advance(0.5f);
    EXPECT_EQ(level->man->color.a, 0);
    EXPECT_EQ(level->granny->color.a, 0);
    EXPECT_EQ(level->move->color.a, 1);
    // Eleven run frames, one every half second, each a different picture.
    std::vector<int> run;
    // Samples the figure from 2.0 s to 7.0 s after the tap, one reading for each picture, so a
    // skipped or late frame shows up as a wrong number in the list.
    for (int i = 0; i < 11; ++i) {
        harness->advance(0.5f);
        run.push_back(Frame(*level->move));
    }
    EXPECT_EQ(run, (std::vector<int>{4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
    for (int k = 4; k < 14; ++k)
        EXPECT_NE(level->list_Sprite[static_cast<std::size_t>(k)],
                  level->list_Sprite[static_cast<std::size_t>(k + 1)]);
    EXPECT_NEAR(level->headset->color.a, 1, 1e-3) << "the headset came into view";
    TapDoor();  // the door takes one tap
    EXPECT_FALSE(Touchable(1));
    // The unlocks are staggered: object 1 is free by 7.55 s, object 2 by 7.75 s, and pinching
    // returns only by 8.75 s.
    harness->advance(0.55f);
    EXPECT_TRUE(Touchable(1));
    EXPECT_FALSE(Item(2)->imgSelf->raycastTarget);
    harness->advance(0.2f);
    EXPECT_TRUE(Touchable(2));
    EXPECT_FALSE(frame->isScare);
    harness->advance(1.0f);
    EXPECT_TRUE(frame->isScare);

    TapItem(1);
    WaitFind();
    TapItem(2);
    WaitFind();
    EXPECT_EQ(manager->curStarCount, 2);
    EXPECT_FALSE(Touchable(4));
    // The flag, the figure's new picture and the unlocking of object 4 come with the tap itself.
    // The door takes another 1.5 s to shut, running its frames backwards.
    TapHeadset();
    EXPECT_TRUE(level->isHeadset);
    EXPECT_EQ(Frame(*level->move), 15) << "the figure wears the headset";
    EXPECT_TRUE(Touchable(4));
    std::vector<int> shut;
    for (int i = 0; i < 3; ++i) {
        harness->advance(0.5f);
        shut.push_back(Frame(*level->door));
    }
    EXPECT_EQ(shut, (std::vector<int>{2, 1, 0})) << "the door shuts";
    EXPECT_EQ(level->headset->color.a, 0);
    Shot("brainteaser4-before-finale");

    TapItem(4);
    ASSERT_TRUE(harness->advanceUntil([&] { return level->isPass; }, 2));
    // isPass is set with the last find, while the pass itself follows about half a second later.
    // The music picture is checked later still, so the scene has to go on animating after the
    // pass.
    harness->advance(0.55f);
    EXPECT_TRUE(Passed());
    EXPECT_EQ(manager->curStarCount, 3);
    harness->advance(0.5f);
    EXPECT_NEAR(level->music->color.a, 1, 1e-3);
}

// A copy of the screen whose relay list lacks the headset: one error names
// the level and the missing entry, and the level wires none of its relays
// (a half-wired scene could strand the player).
TEST_F(Level4, AScreenMissingARelayNamesItAndWiresNone) {
    // The changed copy goes into the test's own content tree, and must be there before Open4 loads
    // the screen. The size check makes sure that erase(1) takes out the headset and leaves the
    // door at 0.
    std::ifstream in(shipped() / "Prefabs/StrengthenLevels/UIStrengThenLevel4.json");
    auto json = nlohmann::json::parse(in);
    auto& relays = json["components"][0]["list_ItemDrag"];
    ASSERT_EQ(relays.size(), 2u);
    relays.erase(1);
    Write(content() / "Prefabs/StrengthenLevels/UIStrengThenLevel4.json", json.dump());
    // Collects error messages for as long as it lives. The id comes last so that the lock and the
    // list exist before the listener can be called, and the destructor removes the listener before
    // they go.
    struct Errors {
        std::mutex lock;
        std::vector<std::string> lines;
        engine::Log::ListenerId id = engine::Log::addListener([this](const engine::LogEntry& e) {
            if (e.level != engine::LogLevel::Error)
                return;
            std::lock_guard hold(lock);
            lines.push_back(e.message);
        });
        ~Errors() { engine::Log::removeListener(id); }
    } errors;
    Open4();
    int named = 0;
    {
        // The block ends before the taps below: an error logged by them on this thread would wait
        // for a lock this thread still held.
        std::lock_guard hold(errors.lock);
        for (const std::string& line : errors.lines)
            if (line.find("list_ItemDrag") != std::string::npos) {
                ++named;
                EXPECT_NE(line.find("UIStrengThenLevel4"), std::string::npos) << line;
                EXPECT_NE(line.find("1 (headset)"), std::string::npos) << line;
                EXPECT_EQ(line.find("0 (door)"), std::string::npos) << line;
            }
    }
    EXPECT_EQ(named, 1) << "one error line";
    // The door's own relay is still in the list, yet its tap must do nothing either: the level
    // wires both or neither.
    TapDoor();
    TapHeadset();
    harness->advance(0.5f);
    EXPECT_FALSE(level->isDoor);
    EXPECT_FALSE(level->isHeadset);
}

// The headset does not depend on the door. Solve then has to open the door for objects 1 and 2,
// which shows that taking the two in this order strands nothing.
TEST_F(Level4, TheHeadsetAnswersFromTheStartAndUnlocksThePhoneAtOnce) {
    Open4();
    TapHeadset();
    EXPECT_TRUE(level->isHeadset);
    EXPECT_TRUE(Touchable(4));
    EXPECT_FALSE(level->isDoor);
    EXPECT_TRUE(Solve());
}

TEST_F(Level4, EveryHintLeadsOnAndTheHintsAloneReachTheFinale) {
    realWindows = true;  // the shipped overlay, its spotlight and its pass-through
    Open4(10);
    BuyHint();
    ASSERT_EQ(TipsTarget(), Item(0)->imgSelf.get());
    TapItem(0);
    WaitFind();
    // The cane: the hand points at the door; the run's end brings the overlay.
    BuyHint();
    harness->advance(0.2f);
    ASSERT_TRUE(HandShown());
    EXPECT_NEAR(HandAt().x, level->doorTargetPos.x, 0.5f);
    TapWorld(HandAt());
    EXPECT_TRUE(level->isDoor);
    // 7.6 s is just past the unlocking of object 1, which brings the overlay. The further 1.2 s
    // make 8.8 s and let the run finish before the tap.
    harness->advance(7.6f);
    ASSERT_EQ(TipsTarget(), Item(1)->imgSelf.get());
    harness->advance(1.2f);
    TapItem(1);
    WaitFind();
    // The run has already freed object 2 and object 3 was never locked, so neither hint shows a
    // hand first.
    for (int i : {2, 3}) {
        BuyHint();
        ASSERT_EQ(TipsTarget(), Item(i)->imgSelf.get()) << i;
        TapObject(&TipsTarget()->gameObject());
        WaitFind();
    }
    // The phone: the hand shows the headset; its tap moves the overlay on.
    BuyHint();
    harness->advance(0.2f);
    ASSERT_TRUE(HandShown());
    TapWorld(HandAt());
    EXPECT_TRUE(level->isHeadset) << "where the hand points is the headset's own tap";
    EXPECT_EQ(TipsTarget(), Item(4)->imgSelf.get());
    TapItem(4);
    WaitFind();
    harness->advance(0.6f);
    EXPECT_TRUE(Passed());
}

TEST_F(Level4, AHintDuringTheRunGoesStraightToTheStillLockedObject) {
    Open4(5);
    TapItem(0);
    WaitFind();
    TapDoor();
    // Three seconds fall in the middle of the run. isDoor is set from the tap on, so the hint has
    // no action left to point at, though object 1 stays locked until about 7.5 s.
    harness->advance(3);
    BuyHint();
    EXPECT_EQ(TipsTarget(), Item(1)->imgSelf.get());
    EXPECT_FALSE(screen->isTips) << "no continuation follows at the end of the run";
    EXPECT_FALSE(Touchable(1));
}

class Level4Random : public Level4, public testing::WithParamInterface<unsigned> {};

// Taps on the door and the headset come in any order and at any moment of the run, mixed with
// hints and stray drags. Solve must still be able to finish the level.
TEST_P(Level4Random, ARandomPlayerNeverLocksTheLevel) {
    Open4(50);
    RandomPlayer player(*this, GetParam());
    player.Play(
        {
            player.TapAnywhere(),
            {"tap the door", [&] { TapDoor(); }},
            {"tap the headset", [&] { TapHeadset(); }},
            player.TapAnItem(5),
            player.DragAnywhere(),
            player.BuyAHint(),
            player.Wait(100),
        },
        [&] { return Solve(); });
}

// Each seed becomes a test of its own, so a failing one can be run again alone.
INSTANTIATE_TEST_SUITE_P(Seeds, Level4Random, RandomSeeds());

}  // namespace
}  // namespace teasertest
