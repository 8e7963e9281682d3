// The heads-up display over a running level, driven through taps on its
// buttons: the star bar, the hint paid with a token or a rewarded advert,
// and the skip button's rules.

#include "LevelScreensFixture.h"
#include "game/core/DataPath.h"
#include "game/core/FindItemsConfig.h"
#include "game/core/Tool.h"
#include "game/shell/UITips.h"

namespace gametest {
namespace {

using devsdk::AdvertKind;
using devsdk::AdvertOutcome;

// The prefix ends in a slash, so a test only appends the part below BG, as in "Bottom/btnTips". It
// is a C string, hence the std::string around it at each use before the plus.
constexpr const char* kHud = "MainCanvas/UIMain/BG/";

class Hud : public LevelScreensTest {};

TEST_F(Hud, TheStarBarPutsTheStarsAtHalfThreeQuartersAndTheEndOfTheBar) {
    Play(1);  // one star at 2 found, two at 3, all 4 for three
    // The table below is worked out for these thresholds: 2 of 4 found fills the bar to 0.5 and 3
    // of 4 to 0.75. A changed level stops the test here instead of failing row by row.
    ASSERT_EQ(manager->curLvStarOneCount, 2);
    ASSERT_EQ(manager->curLvStarTwoCount, 3);
    ASSERT_EQ(manager->curLvTotalCount, 4);
    struct Case {
        float found;
        float value;
        bool stars[3];
    };
    const Case cases[] = {
        {0, 0.0f, {false, false, false}},    {1, 0.25f, {false, false, false}},
        {2, 0.5f, {true, false, false}},     {3, 0.75f, {true, true, false}},
        {3.5f, 0.875f, {true, true, false}},  // past two stars, not all found
        {4, 1.0f, {true, true, true}},
    };
    // The rows run on one level without a restart and rise from 0 to 4 found, so each row starts
    // from the marks the row before left.
    for (const Case& c : cases) {
        SCOPED_TRACE("found " + std::to_string(c.found));
        Found(c.found);
        EXPECT_FLOAT_EQ(hud->sldPrograss->value(), c.value);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(hud->goStars[i]->gameObject().activeSelf(), c.stars[i]) << "star " << i;
    }
    // A new start of the level empties the bar and the marks.
    manager->curLvFoundCount = 0;
    ASSERT_TRUE(glintora::EventManager::DispatchEvent(glintora::EventName::InitStage));
    EXPECT_EQ(hud->sldPrograss->value(), 0);
    EXPECT_FALSE(hud->goStars[0]->gameObject().activeSelf());
}

TEST_F(Hud, TheFirstStarShowsTheNextLevelBubbleForTwoSeconds) {
    Play(1);
    Found(2);
    ASSERT_TRUE(hud->trsBgSkipTips->gameObject().activeSelf());
    EXPECT_EQ(hud->txtSkipTips->text, "Be ready for next level!");
    // 1.9 s and then 0.2 s more, 2.1 s in all, put one check on either side of the two-second
    // limit.
    harness->advance(1.9f);
    EXPECT_TRUE(hud->trsBgSkipTips->gameObject().activeSelf());
    harness->advance(0.2f);
    EXPECT_FALSE(hud->trsBgSkipTips->gameObject().activeSelf());
}

// One way to pay for a hint: the tokens held and the advert's readiness at the tap, the player's
// answer, and what must be left afterwards. The name becomes the end of the test's name, so it has
// to be unique and without spaces.
struct HintCase {
    const char* name;
    double tokens;
    bool ready;
    std::optional<AdvertOutcome> answer;  // none: no advert may open
    double tokensAfter;
    int hints;
    double adsWatched;
};

class HudHint : public LevelScreensTest, public ::testing::WithParamInterface<HintCase> {};

TEST_P(HudHint, AHintIsPaidWithATokenOrByOneWatchedAdvert) {
    const HintCase& c = GetParam();
    sdkSettings.rewardReady = c.ready ? devsdk::Readiness::always() : devsdk::Readiness::never();
    Play(1, c.tokens);
    // A run of 3 is planted so that a reset to 0 after a watched advert can be told from a count
    // nobody touched.
    glintora::DataManager::Instance().playerData.SuccessiveNoAdsStages = 3;
    ASSERT_TRUE(Tap(std::string(kHud) + "Bottom/btnTips"));
    if (!c.ready) {
        ASSERT_TRUE(manager->uiTips);
        EXPECT_TRUE(manager->uiTips->gameObject().activeSelf()) << "the no-advert toast";
    }
    if (c.answer) {
        ASSERT_TRUE(presenter->openAdvert().has_value()) << "the advert is asked for anyway";
        EXPECT_EQ(presenter->openAdvert()->eventKey, "MainTipsSuccess01");
        EXPECT_EQ(hints, 0) << "nothing before the advert's answer";
        Answer(AdvertKind::Rewarded, *c.answer);
    } else {
        EXPECT_FALSE(presenter->openAdvert().has_value());
    }
    const glintora::PlayerData& record = glintora::DataManager::Instance().playerData;
    EXPECT_EQ(hints, c.hints);
    EXPECT_EQ(record.TipsNum, c.tokensAfter);
    EXPECT_EQ(record.ShowAdsTotalTimes, c.adsWatched);
    // Only a watched advert ends the run: paying with a token or closing the advert early leaves
    // it at 3.
    EXPECT_EQ(record.SuccessiveNoAdsStages, c.adsWatched > 0 ? 0 : 3);
    EXPECT_EQ(hud->txtTips->text, engine::toDotNetString(c.tokensAfter));
    // The advert icon and the token count take turns: with 1 token left the count shows, with 0
    // the icon does.
    EXPECT_EQ(hud->imgAd->gameObject().activeSelf(), c.tokensAfter < 1);
    EXPECT_EQ(hud->imgbgNum->gameObject().activeSelf(), c.tokensAfter > 0);
    // The hint count reached the save file at once.
    auto saved = glintora::Tool::UniversalLoadDataByBF<glintora::PlayerData>(
        glintora::DataPath::PlayerDataFilePath());
    ASSERT_TRUE(saved && saved.value());
    EXPECT_EQ(saved.value()->TipsNum, c.tokensAfter);
}

// In the last case readiness is never, yet the advert opens after the toast and is watched, so it
// ends like the second: one hint, one advert counted. Closing early gives no hint and counts no
// advert.
INSTANTIATE_TEST_SUITE_P(
    Payments, HudHint,
    ::testing::Values(HintCase{"Token", 2, true, std::nullopt, 1, 1, 0},
                      HintCase{"AdvertWatched", 0, true, AdvertOutcome::Watched, 0, 1, 1},
                      HintCase{"AdvertClosedEarly", 0, true, AdvertOutcome::Closed, 0, 0, 0},
                      HintCase{"NoAdvertReady", 0, false, AdvertOutcome::Watched, 0, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Hud, SkipOpensThePassScreenOnlyOnceAStarIsEarned) {
    Play(1);
    const std::string skip = std::string(kHud) + "Bottom/btnSkip";
    ASSERT_TRUE(Tap(skip));
    EXPECT_FALSE(Shown("UILevelPass"));
    ASSERT_TRUE(hud->trsBgSkipTips->gameObject().activeSelf());
    EXPECT_EQ(hud->txtSkipTips->text, "Find 2 items to unlock next level!");
    harness->advance(2.1f);
    EXPECT_FALSE(hud->trsBgSkipTips->gameObject().activeSelf());

    Found(2);  // the first star
    ASSERT_TRUE(Tap(skip));
    EXPECT_TRUE(Shown("UILevelPass"));
}

TEST_F(Hud, SkipDoesNothingOnTheLastNormalLevel) {
    // Normal levels are numbered from 1, so the row count is also the number of the last one.
    Play(static_cast<double>(glintora::FindItemsConfig::list().Count()));
    // The star is earned first, so its absence cannot be what keeps the pass screen shut.
    Found(manager->curLvStarOneCount);
    EXPECT_FALSE(hud->btnSkip->interactable());
    hud->OnSkip();  // even when called directly
    harness->step(2);
    EXPECT_FALSE(Shown("UILevelPass"));
}

TEST_F(Hud, TheHintPulseWaitsTenSecondsAndAUsedHintStopsIt) {
    Play(1, 3);
    // The level's age is wall-clock time, which a loaded machine stretches
    // past the test clock: it is held at the test clock's age here.
    for (int half = 0; half < 19; ++half) {
        // half / 2 is whole-number division, so the age set here goes 0, 0, 1, 1 up to 9 on the
        // nineteenth round. The loop ends after 9.5 s of test time, short of the ten.
        manager->levelStartTime = glintora::Tool::GetDateTimeNow() - half / 2;
        harness->advance(0.5f);
    }
    EXPECT_EQ(hud->imgTips->transform().localScale().x, 1) << "no pulse within 10 s";
    // Past 10 s of level time the icon breathes.
    manager->levelStartTime -= 10;
    harness->advance(0.25f);
    EXPECT_GT(hud->imgTips->transform().localScale().x, 1);
    ASSERT_TRUE(Tap(std::string(kHud) + "Bottom/btnTips"));
    harness->advance(1.5f);
    EXPECT_EQ(hud->imgTips->transform().localScale().x, 1);
    // A scale of 1 could also be a passing moment of a pulse, so the animation itself must have
    // ended.
    EXPECT_FALSE(hud->tipAni.isActive());
}

TEST_F(Hud, HomeLeavesTheLevelWithoutAnAdvert) {
    Play(1);
    const std::string level = manager->GetUILevelName(1);
    ASSERT_TRUE(Tap(std::string(kHud) + "Top/btnHome"));
    harness->step(2);
    EXPECT_TRUE(Shown("UIHome"));
    EXPECT_FALSE(Shown("UIMain"));
    EXPECT_EQ(Window(level), nullptr);
    EXPECT_FALSE(presenter->openAdvert().has_value());
}

}  // namespace
}  // namespace gametest
