// The pass and fail screens over a finished level, driven through taps: the
// stars and the two layouts, every way out with the interstitial, its 1 s
// notice and its 4 s fallback, VIP players without adverts, the rating
// prompt, the hint bought on the pass screen, and the fail screen's retry
// and return.

#include "LevelScreensFixture.h"
#include "game/core/SpecialLevelConfig.h"
#include "game/core/StrengthenConfig.h"

namespace gametest {
namespace {

using devsdk::AdvertKind;
using devsdk::AdvertOutcome;

// These tests finish a level, or open its pass or fail screen directly, then tap a way out and
// check the windows, the saved progress and the advert counters. Finish brings up the pass screen
// and stores it in `pass`, so a test calls Play first and reads `pass` only afterwards. Adverts
// never finish by themselves here: a test answers the open one, or lets the harness clock run
// until the game's fallback moves on. The parameterised suites run one flow over a table of cases
// whose last fields are the expected results.
constexpr const char* kPass = "PopCanvas/UILevelPass/Panel/";

class PassScreen : public LevelScreensTest {
protected:
    // Level 1 won with `stars` stars: with three the level reports the win,
    // with fewer the player skips once the first star is in.
    void Finish(int stars) {
        // Indexed by star count, with slot 0 as padding: two stars picks curLvStarTwoCount. The
        // thresholds come from the manager, so the helper works for whichever level Play opened.
        const float found[] = {0, manager->curLvStarOneCount, manager->curLvStarTwoCount,
                               manager->curLvTotalCount};
        Found(found[stars]);
        if (stars == 3)
            manager->GetLevelPass();
        else
            ASSERT_TRUE(Tap("MainCanvas/UIMain/BG/Bottom/btnSkip"));
        harness->advance(0.5f);  // the pop-in
        // Looked up again on each call, because one test may finish a level several times.
        pass = manager->FindUI<glintora::UILevelPass>("UILevelPass");
        ASSERT_NE(pass, nullptr);
        ASSERT_TRUE(Shown("UILevelPass"));
    }
    // True while the short notice that precedes the advert fallback is on screen.
    bool Noticed() const { return Shown("UIInterstitialAdsTip"); }

    glintora::UILevelPass* pass = nullptr;
};

TEST_F(PassScreen, ShowsTheStarsWonAndTheLayoutForThem) {
    Play(1);
    // Close returns to the level as it was.
    Finish(1);
    ASSERT_TRUE(Tap(std::string(kPass) + "btnClose"));
    harness->advance(0.5f);
    EXPECT_FALSE(Shown("UILevelPass"));
    EXPECT_TRUE(Shown("UIMain"));
    EXPECT_EQ(manager->curLevel, 1);
    for (int stars : {1, 2, 3}) {
        SCOPED_TRACE(std::to_string(stars) + " stars");
        // The first round finds the screen already closed by btnClose; later rounds close the one
        // the previous round left open. The found count goes back to 0 so that no round starts
        // from the last one's finds.
        manager->CloseUI("UILevelPass", false);
        manager->curLvFoundCount = 0;
        Finish(stars);
        // Star i is lit when i < stars: two stars light 0 and 1 and leave 2 dark.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(pass->goStars[i]->gameObject().activeSelf(), i < stars) << "star " << i;
        EXPECT_EQ(Active(std::string(kPass) + "btnClose"), stars < 3);
        EXPECT_EQ(Active(std::string(kPass) + "goOneOrTwoStars/btnNext"), stars < 3);
        EXPECT_EQ(Active(std::string(kPass) + "goThreeStars/btnNext1"), stars == 3);
        EXPECT_EQ(pass->txtNext->text, "Next Level");
        EXPECT_EQ(pass->txtTips->text, "Hints");
    }
}

// What the interstitial does in a case: the SDK never has one ready, the player closes it, or it
// opens and never reports back, so that only the 4 s fallback can move the flow on.
enum class Advert { NotReady, Closes, NeverReports };

// One way out of the pass screen. In the table level 1 is recorded after a three-star win or when
// Next is tapped, but not when the player skips with fewer stars and leaves by Home or the stage
// list.
struct ExitCase {
    const char* name;
    int stars;
    const char* button;
    bool vip;
    Advert advert;
    const char* opens;  // a window, or "" for level 2
    bool recorded;      // level 1 has its stars and level 2 is unlocked
};

class PassScreenExit : public PassScreen, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(PassScreenExit, LeavesAfterTheInterstitialOrItsFallback) {
    const ExitCase& c = GetParam();
    // Set before Play, so that no interstitial is ready at any point of the case.
    if (c.advert == Advert::NotReady)
        sdkSettings.interstitialReady = devsdk::Readiness::never();
    Play(1, 0, c.vip);
    Finish(c.stars);
    // Read before the tap, since leaving the screen is what changes the count.
    const double before = glintora::DataManager::Instance().playerData.SuccessiveNoAdsStages;
    const std::string level1 = manager->GetUILevelName(1);
    ASSERT_TRUE(Tap(std::string(kPass) + c.button));
    // An advert is expected only for a player without VIP and with one ready. The VIP rows also
    // say Closes, but nothing opens for them and the value goes unused.
    const bool advert = !c.vip && c.advert != Advert::NotReady;
    if (advert) {
        ASSERT_TRUE(presenter->openAdvert().has_value());
        EXPECT_EQ(presenter->openAdvert()->kind, AdvertKind::Interstitial);
        EXPECT_EQ(presenter->openAdvert()->eventKey, "Int-01-10");
        EXPECT_EQ(manager->curLevel, 1) << "the flow waits for the advert";
        if (c.advert == Advert::Closes) {
            Answer(AdvertKind::Interstitial, AdvertOutcome::Closed);
        } else {
            // The clock is checked on both sides of each limit. The steps add up to 0.9 s (no
            // notice), 1.1 s (notice), 3.8 s (still waiting) and 4.1 s, just past the 4 s
            // fallback.
            harness->advance(0.9f);
            EXPECT_FALSE(Noticed());
            harness->advance(0.2f);
            EXPECT_TRUE(Noticed()) << "the notice at 1 s";
            harness->advance(2.7f);
            EXPECT_TRUE(Shown("UILevelPass")) << "still waiting at 3.8 s";
            harness->advance(0.3f);
        }
    } else {
        EXPECT_FALSE(presenter->openAdvert().has_value()) << "no advert";
    }
    harness->step(2);
    EXPECT_FALSE(Noticed());
    EXPECT_FALSE(Shown("UILevelPass"));
    // Converted to std::string so that the text is compared, not the pointer.
    if (std::string(c.opens).empty()) {
        EXPECT_EQ(manager->curLevel, 2);
        EXPECT_TRUE(Shown("UIMain"));
    } else {
        EXPECT_TRUE(Shown(c.opens));
        EXPECT_FALSE(Shown("UIMain"));
        EXPECT_EQ(Window(level1), nullptr) << "the level is gone";
    }
    const glintora::DataManager& data = glintora::DataManager::Instance();
    EXPECT_EQ(data.playerData.UnlockHightestFindItemsLevel, c.recorded ? 2 : 1);
    // Find returns a pointer and is dereferenced unchecked, so level 1 must have an entry even
    // when nothing was recorded; it then holds 0.
    EXPECT_EQ(*data.levelStarsConfig.Find(1), c.recorded ? c.stars : 0);
    // Only an interstitial that reports its close counts as shown. One that opened but never
    // reported leaves the total at 0.
    const double watched = c.advert == Advert::Closes && !c.vip ? 1 : 0;
    EXPECT_EQ(data.playerData.ShowAdsTotalTimes, watched);
    // The run of stages without an advert stays as it was for VIP, drops to 0 after a closed
    // advert and otherwise grows by one. StageListAfterSkipping takes the last branch: its advert
    // opened, but the fallback ended the wait.
    EXPECT_EQ(data.playerData.SuccessiveNoAdsStages, c.vip ? before : watched > 0 ? 0 : before + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Exits, PassScreenExit,
    ::testing::Values(
        ExitCase{"NextAfterTheAdvert", 3, "goThreeStars/btnNext1", false, Advert::Closes, "", true},
        ExitCase{"NextWhenTheAdvertNeverReports", 3, "goThreeStars/btnNext1", false,
                 Advert::NeverReports, "", true},
        ExitCase{"NextWithoutAnAdvertReady", 2, "goOneOrTwoStars/btnNext", false, Advert::NotReady,
                 "", true},
        ExitCase{"NextAsVip", 3, "goThreeStars/btnNext1", true, Advert::Closes, "", true},
        ExitCase{"HomeAsVip", 3, "btnHome", true, Advert::Closes, "UIHome", true},
        ExitCase{"HomeAfterSkipping", 1, "btnHome", false, Advert::Closes, "UIHome", false},
        ExitCase{"StageListAfterSkipping", 2, "btnStageList", false, Advert::NeverReports,
                 "UIStageList", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PassScreen, NextFromTheLastLevelOfAKindGoesOnToTheNextKind) {
    Play(1);
    // The table sizes serve as the last level numbers, so the cases follow the tables as they
    // grow. This relies on levels being numbered from 1 without gaps.
    const double lastNormal = glintora::DataManager::Instance().levelConfigs.Count();
    const double lastSpecial = glintora::SpecialLevelConfig::list().Count();
    struct Case {
        double level;
        glintora::LevelType type;
        glintora::LevelType nextType;  // level 1 of it, or the stage list for Strengthen
    };
    const Case cases[] = {
        {lastNormal, glintora::LevelType::Normal, glintora::LevelType::Special},
        {lastSpecial, glintora::LevelType::Special, glintora::LevelType::Strengthen},
        {1, glintora::LevelType::Strengthen, glintora::LevelType::Strengthen},
    };
    glintora::DataManager::Instance().playerData.isVip = true;  // no advert in the way
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::toDotNetString(c.level));
        ASSERT_TRUE(manager->OpenLevel(c.level, c.type));
        // One star selects the layout that holds goOneOrTwoStars/btnNext, the button tapped below.
        manager->curStarCount = 1;
        // The last level of a kind has no skip; the screen is opened directly.
        ASSERT_TRUE(manager->OpenUI("UILevelPass", true));
        harness->advance(0.5f);
        ASSERT_TRUE(Tap(std::string(kPass) + "goOneOrTwoStars/btnNext"));
        harness->step(2);
        // Strengthen has no kind after it, so Next leads to the stage list and the case's nextType
        // is not read.
        if (c.type == glintora::LevelType::Strengthen) {
            EXPECT_TRUE(Shown("UIStageList"));
            EXPECT_FALSE(Shown("UIMain"));
        } else {
            EXPECT_EQ(manager->curLevelType, c.nextType);
            EXPECT_EQ(manager->curLevel, 1);
        }
    }
}

// The rows sit around the levels that prompt. A non-organic player is asked at 6 and 10 but not at
// 5; an organic one at 10 but not at 6 or 11. An earlier review silences the prompt even at 10.
struct RateCase {
    const char* name;
    double level;
    bool organic;
    bool reviewed;
    bool asks;
};

class PassScreenRating : public PassScreen, public ::testing::WithParamInterface<RateCase> {};

TEST_P(PassScreenRating, AsksForARatingAfterTheRightLevels) {
    const RateCase& c = GetParam();
    Play(c.level, 0, false, c.organic);
    // Changed on the running game's record after Play and before Finish, so the flag is in place
    // when the pass screen opens.
    glintora::DataManager::Instance().playerData.isAppReviewed = c.reviewed;
    Finish(3);  // 0.5 s: past the prompt's 0.3 s
    EXPECT_EQ(Shown("UIRate"), c.asks);
}

INSTANTIATE_TEST_SUITE_P(Levels, PassScreenRating,
                         ::testing::Values(RateCase{"Level5NotOrganic", 5, false, false, false},
                                           RateCase{"Level6NotOrganic", 6, false, false, true},
                                           RateCase{"Level6Organic", 6, true, false, false},
                                           RateCase{"Level10Organic", 10, true, false, true},
                                           RateCase{"Level10NotOrganic", 10, false, false, true},
                                           RateCase{"Level10Reviewed", 10, false, true, false},
                                           RateCase{"Level11Organic", 11, true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PassScreen, TheRatingIsNeverAskedOnOtherKindsOfLevel) {
    // Not organic, not reviewed, level 10 and three stars would bring the prompt on a normal level
    // (Level10NotOrganic), so only the kind of level can be what holds it back here.
    Play(1, 0, false, false);
    ASSERT_TRUE(glintora::StrengthenConfig::list().ContainsKey(10));
    ASSERT_TRUE(manager->OpenLevel(10, glintora::LevelType::Strengthen));
    manager->curStarCount = 3;
    ASSERT_TRUE(manager->OpenUI("UILevelPass", true));
    harness->advance(0.5f);
    EXPECT_FALSE(Shown("UIRate"));
}

TEST_F(PassScreen, AHintBoughtHereReachesTheLevelOnceTheScreenHasClosed) {
    // The second argument gives the player one hint token. The first tap spends it, and the second
    // part of the test then starts with none.
    Play(1, 1);
    Finish(1);
    ASSERT_TRUE(Tap(std::string(kPass) + "goOneOrTwoStars/btnTips"));
    EXPECT_EQ(hints, 0) << "not while the screen closes";
    harness->advance(0.5f);
    EXPECT_FALSE(Shown("UILevelPass"));
    EXPECT_EQ(hints, 1);
    EXPECT_EQ(glintora::DataManager::Instance().playerData.TipsNum, 0);
    // Buying a hint goes back to the same level, unlike Next, which would have moved on to level
    // 2.
    EXPECT_EQ(manager->curLevel, 1);
    // The hint's spotlight now lies over the picture; it goes once followed.
    ASSERT_TRUE(Shown("UILevelTips"));
    manager->CloseUI("UILevelTips", true);
    harness->advance(0.5f);

    // Without a token a watched advert pays; the count stays.
    Finish(1);
    // The same button with TipsNum at 0: it now opens a rewarded advert instead of spending a
    // token.
    ASSERT_TRUE(Tap(std::string(kPass) + "goOneOrTwoStars/btnTips"));
    EXPECT_EQ(presenter->openAdvert()->eventKey, "PassTipsAd01");
    Answer(AdvertKind::Rewarded, AdvertOutcome::Watched);
    harness->advance(0.5f);
    // `hints` is a running total: one from the token and one from the advert.
    EXPECT_EQ(hints, 2);
    EXPECT_EQ(glintora::DataManager::Instance().playerData.TipsNum, 0);
    EXPECT_EQ(glintora::DataManager::Instance().playerData.ShowAdsTotalTimes, 1);
}

TEST_F(PassScreen, TheFailScreenRetriesForAnAdvertAndReturnsToTheStageList) {
    Play(1);
    int restarts = 0;
    // The unary plus turns the lambda into a plain function pointer, which is possible only
    // without captures, so the handler reaches the local count through this static. It is assigned
    // on every run, because `restarts` is a new variable each time.
    static int* counter = nullptr;
    counter = &restarts;
    glintora::EventManager::AddEvent(
        glintora::EventName::InitStage, +[] { ++*counter; });
    ASSERT_TRUE(manager->OpenUI("UILevelFail", true));
    harness->advance(0.5f);
    auto* fail = manager->FindUI<glintora::UILevelFail>("UILevelFail");
    ASSERT_NE(fail, nullptr);
    EXPECT_EQ(fail->txtFailTitle->text, "Fail");
    EXPECT_EQ(fail->txtRetry->text, "retry");
    ASSERT_TRUE(Tap("PopCanvas/UILevelFail/Panel/btnRetry"));
    Answer(AdvertKind::Rewarded, AdvertOutcome::Closed);
    EXPECT_EQ(restarts, 0) << "an advert closed early pays nothing";
    // The early close left the fail screen usable, so the same button can be tapped for a second
    // advert.
    ASSERT_TRUE(Tap("PopCanvas/UILevelFail/Panel/btnRetry"));
    Answer(AdvertKind::Rewarded, AdvertOutcome::Watched);
    EXPECT_EQ(restarts, 1);

    // The window name is taken while level 1 is still the current level, for the check that it is
    // gone.
    const std::string level = manager->GetUILevelName(1);
    ASSERT_TRUE(Tap("PopCanvas/UILevelFail/Panel/btnReturn"));
    Answer(AdvertKind::Interstitial, AdvertOutcome::Closed);
    harness->advance(0.5f);
    EXPECT_TRUE(Shown("UIStageList"));
    EXPECT_FALSE(Shown("UIMain"));
    EXPECT_FALSE(Shown("UILevelFail"));
    EXPECT_EQ(Window(level), nullptr);
    // The rewarded advert watched to its end and the interstitial closed on the way out make 2.
    // The rewarded one closed early is not counted.
    EXPECT_EQ(glintora::DataManager::Instance().playerData.ShowAdsTotalTimes, 2);
}

}  // namespace
}  // namespace gametest
