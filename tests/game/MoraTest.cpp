// The rock-paper-scissors opponents and the match mode: the opponents'
// contract (layers, the one-second delay, the relay's event, the pictures
// of each skin), rounds decided against the planned gesture, streak
// rewards paid once, the lost match with and without its second chance,
// and the next opponent unlocking.

#include "MetaFixture.h"
#include "engine/platform/Preferences.h"
#include "game/opponents/MoraRoster.h"
#include "game/opponents/UIChooseMoraGender.h"
#include "game/opponents/UIMora.h"
#include "game/opponents/UIMoraFaild.h"
#include "game/opponents/UIMoraModelUnlock.h"
#include "game/opponents/UIMoraReward.h"

namespace gametest {
namespace {

using glintora::MoraBase;

// The gesture that beats, draws with or loses to `g`.
int Beating(int g) {
    // Gestures run 1 rock, 2 paper, 3 scissors, and each is beaten by the next one round the ring:
    // 1 gives 2, 2 gives 3, and 3 gives 3 % 3 + 1 = 1.
    return g % 3 + 1;
}
int Losing(int g) {
    // Two steps round the ring, which is the gesture that g beats: 1 gives 3, 2 gives 1, and 3
    // gives 4 % 3 + 1 = 2.
    return (g + 1) % 3 + 1;
}

// Plays matches whose outcome the test chooses: Round asks the match for the opponent's planned
// gesture and taps the button that wins, draws or loses against it, so no result hangs on chance.
// StartMatch must come first, since it starts the game and sets the pointer Round uses.
class Mora : public MetaTest {
protected:
    void SetUp() override {
        MetaTest::SetUp();
        engine::Preferences::reload();
        engine::Preferences::deleteAll();
        // The seed goes in after the old preferences are cleared and before a test starts the
        // game. TearDown clears it again so that it does not reach other tests.
        engine::Preferences::setInt("moraSeed", 7);
    }
    void TearDown() override {
        engine::Preferences::deleteAll();
        MetaTest::TearDown();
    }

    // Goes straight to the match window, past the home card and the choice of opponent. Each call
    // starts a whole game, so a test that calls it twice must take the first game down in between.
    void StartMatch(const std::string& key, double tips = 0) {
        glintora::PlayerData record = Returning();
        record.TipsNum = tips;
        Start(record);
        auto made = manager->GetUIComponent<glintora::UIMora>("UIMora", false);
        ASSERT_TRUE(made) << made.error().message;
        mora = made.value();
        mora->StartMatch(key);
        harness->advance(0.5f);
    }
    // One round: the player's gesture against the planned one, to its end.
    void Round(int (*against)(int)) {
        ASSERT_FALSE(mora->busy);
        // Read before the tap, while the plan still belongs to the round about to be played.
        const int gesture = against(mora->PlannedGesture());
        // Gestures start at 1, so the empty entry at 0 only keeps the index equal to the gesture.
        const char* buttons[] = {"", "btnRock", "btnPaper", "btnScissors"};
        ASSERT_TRUE(Tap(std::string("MainCanvas/UIMora/BG/Bottom/") + buttons[gesture]));
        EXPECT_TRUE(mora->busy);
        harness->advance(2.2f);  // swing, end of the guess, the one-second wait
    }
    bool Visible(const std::string& part) const {
        return Active("MainCanvas/UIMora/BG/Stage/" + part);
    }

    glintora::UIMora* mora = nullptr;
};

TEST_F(Mora, EachGestureBeatsTheOneBeforeIt) {
    // Judge takes the player's gesture first and the opponent's second; swapping them would turn
    // every win into a loss.
    EXPECT_EQ(MoraBase::Judge(MoraBase::kPaper, MoraBase::kRock), MoraBase::kOpponentLost);
    EXPECT_EQ(MoraBase::Judge(MoraBase::kScissors, MoraBase::kPaper), MoraBase::kOpponentLost);
    EXPECT_EQ(MoraBase::Judge(MoraBase::kRock, MoraBase::kScissors), MoraBase::kOpponentLost);
    // Also holds Beating and Losing to the game's own rule, which the rounds in the later tests
    // rely on.
    for (int g = 1; g <= 3; ++g) {
        EXPECT_EQ(MoraBase::Judge(g, g), MoraBase::kDraw);
        EXPECT_EQ(MoraBase::Judge(Beating(g), g), MoraBase::kOpponentLost) << g;
        EXPECT_EQ(MoraBase::Judge(Losing(g), g), MoraBase::kOpponentWon) << g;
    }
}

TEST_F(Mora, ThreeLostRoundsLeaveTheCoverAndAFourthChangesNothing) {
    for (const char* key : {"i", "a"}) {
        SCOPED_TRACE(key);
        StartMatch(key);
        MoraBase* o = mora->Opponent();
        ASSERT_NE(o, nullptr);
        const std::string who = std::string(key) == "i" ? "MoraMan/" : "MoraWomen/";
        const std::string shoulder =
            who + (std::string(key) == "i" ? "Man" : "Women") + "ShoulderJoint/imgArm1";
        // Declared outside the lambda because the callbacks write to it later, while frames run,
        // and the order of all the reports is compared below.
        std::vector<int> reports;
        const auto lose = [&] {
            const std::size_t before = reports.size();
            // The second argument is the outcome, and 2 is the one that costs the opponent a
            // layer. Calling the opponent directly leaves the match's streak, lives and unlocking
            // out of this test.
            o->SetResult(2, 2, [&](int left) { reports.push_back(left); });
            harness->advance(0.25f);
            EXPECT_EQ(reports.size(), before) << "not before the second";
            // The event comes about 0.2 s in and the report one second after it, so nothing may
            // have come at 0.25 s and one report must be there by 1.45 s.
            harness->advance(1.2f);
            EXPECT_EQ(reports.size(), before + 1);
        };
        const bool man = std::string(key) == "i";
        const std::string second = who + (man ? "imgPants" : "imgKnickers");
        const std::string last = who + (man ? "imgBriefs" : "imgUndies");
        lose();
        EXPECT_FALSE(Visible(who + "imgJerkin"));
        EXPECT_FALSE(Visible(shoulder + "/imgSleeve"));
        EXPECT_TRUE(Visible(second));
        lose();
        EXPECT_FALSE(Visible(second));
        EXPECT_TRUE(Visible(last));
        EXPECT_FALSE(Visible(who + "imgBlanket"));
        lose();
        EXPECT_FALSE(Visible(last));
        EXPECT_EQ(reports, (std::vector<int>{2, 1, 0}));
        // The path without its trailing slash names the whole figure, which must stay visible
        // along with its head.
        EXPECT_TRUE(Visible(who.substr(0, who.size() - 1)));  // the body
        EXPECT_TRUE(Visible(who + "imgHead"));
        EXPECT_TRUE(Visible(who + "imgBlanket"));
        EXPECT_FALSE(Visible(shoulder));
        lose();
        // The third loss reported 0 and a further one reports -1, so a caller can tell "just lost
        // the last layer" from "had none left".
        EXPECT_EQ(reports.back(), -1);
        EXPECT_TRUE(Visible(who + "imgBlanket"));
        // Init puts everything back.
        o->Init();
        EXPECT_EQ(o->clotherNum, 3);
        EXPECT_TRUE(Visible(who + "imgJerkin"));
        EXPECT_TRUE(Visible(shoulder + "/imgSleeve"));
        EXPECT_FALSE(Visible(who + "imgBlanket"));
        // Takes the whole game down so that the next key starts from a fresh one. The pointers o
        // and mora belong to the old game and must not be used until StartMatch sets them again.
        harness.reset();
        devsdk::DevSdk::uninstall();
        ResetGame();
    }
}

TEST_F(Mora, AWonOrDrawnRoundReportsTheSameLayersOnlyAfterOneSecond) {
    StartMatch("j");
    MoraBase* o = mora->Opponent();
    for (int isWin : {0, 1}) {
        SCOPED_TRACE(isWin);
        // No report has this value, so 99 still standing means the callback has not run.
        int report = 99;
        o->SetResult(3, isWin, [&](int left) { report = left; });
        harness->advance(0.9f);  // past the event (0.2 s), within the second after it
        EXPECT_EQ(report, 99);
        // Now 1.5 s in all, past the 0.2 s event and the second after it. The count stays 3
        // because neither outcome takes a layer.
        harness->advance(0.6f);
        EXPECT_EQ(report, 3);
        EXPECT_TRUE(Visible("MoraMan/imgJerkin"));
    }
    // A round without a callback ends all the same.
    o->SetResult(1, 2, nullptr);
    harness->advance(1.5f);
    EXPECT_EQ(o->clotherNum, 2);
}

TEST_F(Mora, SkinsTakeTheirPicturesByKeyAndByPictureNumber) {
    StartMatch("i");
    // The cast is not checked at run time and holds only because "i" is played by the man's
    // figure.
    auto* man = static_cast<glintora::MoraMan*>(mora->Opponent());
    EXPECT_EQ(man->imgBody->sprite.name, "i_body");
    EXPECT_EQ(man->imgPants->sprite.name, "i_dress2");
    EXPECT_EQ(man->imgArm1->sprite.name, "i_arm");
    man->RoundStart();
    EXPECT_EQ(man->imgHands1->sprite.name, "i_1");
    EXPECT_EQ(man->aniShoulderJoint->currentState(), "ShoulderJoint");
    // SetResult starts the closing animation at once, but the hand keeps the picture from
    // RoundStart until the animation's event, so the gesture 3 is looked for only after 0.3 s.
    man->SetResult(3, 1, nullptr);
    EXPECT_EQ(man->aniShoulderJoint->currentState(), "EndOfGuessing");
    harness->advance(0.3f);  // the relay's event
    EXPECT_EQ(man->imgHands1->sprite.name, "i_3");

    // Women "a" and "e" share picture 1's arm, hand and gestures.
    auto* women = mora->moraWomen.get();
    ASSERT_NE(women, nullptr);
    women->gameObject().setActive(true);  // it finds its parts when first active
    auto atlas = engine::Resources::loadAtlas(glintora::UIMora::kAtlas);
    ASSERT_TRUE(atlas);
    women->SetData("a", atlas.value());
    // Copies, because the same images get new sprites when skin "e" is put on below.
    const std::string aBody = women->imgBody->sprite.name, aHead = women->imgHead->sprite.name;
    EXPECT_EQ(women->imgArm1->sprite.name, "1_arm");
    EXPECT_EQ(women->imgHand->sprite.name, "1_hand");
    women->SetData("e", atlas.value());
    // The picture number picks the arm, hand and gestures, while body, head and clothes go by the
    // key. That is why "e" has "1_arm" but "e_body".
    EXPECT_EQ(women->skinIndex, 1);
    EXPECT_EQ(women->imgArm1->sprite.name, "1_arm");
    EXPECT_EQ(women->imgArm->sprite.name, "1_arm2");
    EXPECT_EQ(women->imgBody->sprite.name, "e_body");
    EXPECT_NE(women->imgBody->sprite.name, aBody);
    EXPECT_NE(women->imgHead->sprite.name, aHead);
    EXPECT_EQ(women->imgJerkin->sprite.name, "e_dress1");
    women->Init();
    EXPECT_EQ(women->imgHands1->sprite.name, "1_1");
    // Skin "b" wears no sleeve until Init.
    women->SetData("b", atlas.value());
    EXPECT_FALSE(women->imgSleeve->gameObject().activeSelf());
    EXPECT_EQ(women->imgArm1->sprite.name, "2_arm");
    women->Init();
    EXPECT_TRUE(women->imgSleeve->gameObject().activeSelf());
}

// The streak is built across two matches: win, win, draw and win finish the first opponent at 3,
// and two wins against the next one make 5.
TEST_F(Mora, FiveRoundsWonInARowPayFiftyHintsOnceAndTheMatchWinUnlocksTheNextOpponent) {
    StartMatch("i", 3);
    Round(Beating);
    EXPECT_EQ(mora->streak, 1);
    EXPECT_EQ(mora->Opponent()->clotherNum, 2);
    Round(Beating);
    // A draw neither ends nor adds to the streak.
    Round([](int g) { return g; });
    EXPECT_EQ(mora->streak, 2);
    EXPECT_EQ(mora->Opponent()->clotherNum, 1);
    Round(Beating);
    EXPECT_EQ(mora->Opponent()->clotherNum, 0);
    EXPECT_TRUE(Visible("MoraMan/imgBlanket"));
    // Round ends soon after the last layer is reported; the unlock window needs this further time
    // to appear.
    harness->advance(1.5f);
    // The third opponent ("j") opens and the unlock window offers it.
    ASSERT_TRUE(Shown("UIMoraModelUnlock"));
    EXPECT_TRUE(glintora::MoraRoster::IsUnlocked("j"));
    // One won match opens one opponent, so "b" must still be locked.
    EXPECT_FALSE(glintora::MoraRoster::IsUnlocked("b"));
    auto* unlock = manager->FindUI<glintora::UIMoraModelUnlock>("UIMoraModelUnlock");
    EXPECT_EQ(unlock->key, "j");
    EXPECT_EQ(unlock->imgHead->sprite.name, "j_head");
    ASSERT_TRUE(Tap("PopCanvas/UIMoraModelUnlock/BG/btnPlay"));
    harness->advance(0.5f);
    EXPECT_EQ(mora->key, "j");
    EXPECT_EQ(mora->Opponent()->clotherNum, 3);
    EXPECT_EQ(mora->streak, 3) << "the streak goes on into the next match";

    Round(Beating);
    // The fourth win in a row pays nothing; the reward window belongs to the fifth.
    EXPECT_FALSE(Shown("UIMoraReward"));
    Round(Beating);
    ASSERT_TRUE(Shown("UIMoraReward"));
    auto* reward = manager->FindUI<glintora::UIMoraReward>("UIMoraReward");
    EXPECT_EQ(reward->txtAmount->text, "X50");
    EXPECT_EQ(reward->txtStreak->text, "Win streak: 5");
    EXPECT_EQ(Record().TipsNum, 3) << "paid when collected";
    ASSERT_TRUE(Tap("PopCanvas/UIMoraReward/BG/btnCollect"));
    // Calls the handler itself, so it runs whether or not the button still takes taps. Paying
    // twice would give 3 + 50 + 50 = 103 instead of 53.
    reward->OnCollect();  // a second tap while it closes
    harness->advance(0.5f);
    EXPECT_EQ(Record().TipsNum, 53);
    // Read back from the player's file, which shows that collecting also saves the hints and does
    // not only change them in memory.
    EXPECT_EQ(Saved().TipsNum, 53);
    EXPECT_FALSE(Shown("UIMoraReward"));
    // A lost round ends the streak.
    Round(Losing);
    EXPECT_EQ(mora->streak, 0);
    EXPECT_EQ(mora->lives, 2);
}

TEST_F(Mora, ALostMatchOffersOneSecondChanceForARewardedAdvert) {
    StartMatch("a");
    // A match has three lives and each lost round takes one, so the third loss brings up the fail
    // window.
    for (int i = 0; i < 3; ++i)
        Round(Losing);
    ASSERT_TRUE(Shown("UIMoraFaild"));
    EXPECT_TRUE(Active("PopCanvas/UIMoraFaild/BG/btnSecondChance"));
    EXPECT_EQ(TextAt("PopCanvas/UIMoraFaild/BG/txtTitle")->text, "Fail");
    // An advert closed early pays nothing.
    ASSERT_TRUE(Tap("PopCanvas/UIMoraFaild/BG/btnSecondChance"));
    AnswerAdvert(devsdk::AdvertOutcome::Closed);
    // The window and its offer stay after an advert closed early, which lets the same button be
    // tapped again below.
    EXPECT_TRUE(Shown("UIMoraFaild"));
    EXPECT_EQ(mora->lives, 0);
    ASSERT_TRUE(Tap("PopCanvas/UIMoraFaild/BG/btnSecondChance"));
    AnswerAdvert(devsdk::AdvertOutcome::Watched);
    harness->advance(0.5f);
    EXPECT_FALSE(Shown("UIMoraFaild"));
    EXPECT_EQ(mora->lives, 3);
    EXPECT_TRUE(mora->secondChanceUsed);
    EXPECT_FALSE(mora->busy);
    // The opponent won all three rounds and so lost no layer; the second chance gives back lives
    // without starting the match anew.
    EXPECT_EQ(mora->Opponent()->clotherNum, 3) << "the match goes on where it was";
    EXPECT_EQ(Events("CUSTOM", "MoraResurrection"), 0);

    // Lost again: no second chance this time; return goes to the choice.
    for (int i = 0; i < 3; ++i)
        Round(Losing);
    ASSERT_TRUE(Shown("UIMoraFaild"));
    // The second chance is spent for the rest of the match, so the button is hidden although the
    // lives are at 0 again.
    EXPECT_FALSE(Active("PopCanvas/UIMoraFaild/BG/btnSecondChance"));
    ASSERT_TRUE(Tap("PopCanvas/UIMoraFaild/BG/btnReturn"));
    harness->advance(0.5f);
    EXPECT_FALSE(Shown("UIMora"));
    EXPECT_TRUE(Shown("UIChooseMoraGender"));
}

TEST_F(Mora, TheFifthHomeCardLeadsNonOrganicPlayersToTheOpenOpponents) {
    glintora::PlayerData record = Returning();
    record.isOrganic = false;
    Start(record);
    ASSERT_TRUE(Active("MainCanvas/UIHome/**/btnMora"));
    EXPECT_EQ(TextAt("MainCanvas/UIHome/**/btnMora/txtMora")->text, "Rock, Paper, Scissors");
    ASSERT_TRUE(Tap("MainCanvas/UIHome/**/btnMora"));
    harness->advance(1.5f);
    ASSERT_TRUE(Shown("UIChooseMoraGender"));
    EXPECT_FALSE(Shown("UIHome"));
    const std::string grid = "PopCanvas/UIChooseMoraGender/BG/trsGrid/";
    // With the preferences cleared in SetUp, only "i" and "a" are open; each other card must be
    // both locked in looks and dead to taps.
    for (std::string_view key : glintora::MoraRoster::kOrder) {
        const bool open = key == "i" || key == "a";
        EXPECT_EQ(Interactable(grid + std::string(key)), open) << key;
        EXPECT_EQ(Active(grid + std::string(key) + "/imgLock"), !open) << key;
    }
    // The tap still returns true on a locked card, so only the choice window staying open shows
    // that nothing happened.
    ASSERT_TRUE(Tap(grid + "j"));  // locked: nothing
    EXPECT_TRUE(Shown("UIChooseMoraGender"));
    ASSERT_TRUE(Tap(grid + "a"));
    harness->advance(0.5f);
    ASSERT_TRUE(Shown("UIMora"));
    EXPECT_FALSE(Shown("UIChooseMoraGender"));
    // FindUI looks up the window the card's tap has opened; the fixture's own mora pointer stays
    // null in this test.
    auto* game = manager->FindUI<glintora::UIMora>("UIMora");
    EXPECT_EQ(game->key, "a");
    EXPECT_TRUE(Active("MainCanvas/UIMora/BG/Stage/MoraWomen"));
    EXPECT_FALSE(Active("MainCanvas/UIMora/BG/Stage/MoraMan"));
    ASSERT_TRUE(Tap("MainCanvas/UIMora/BG/Top/btnReturn"));
    // Leaving a running match goes home, unlike the fail window's return button, which leads back
    // to the choice of opponent.
    harness->advance(1);
    EXPECT_TRUE(Shown("UIHome"));
    EXPECT_FALSE(Shown("UIMora"));
}

}  // namespace
}  // namespace gametest
