// The stage list through real taps: which buttons each mode shows, locks
// and stars after passing levels, the interstitial rule of entering a
// normal level, the offline notice, and brain-teaser levels unlocked for
// good by a rewarded advert answered through the SDK's command presenter.

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"
#include "devsdk/CommandPresenter.h"
#include "game/screens/ItemLevel.h"
#include "game/screens/UIStageList.h"

namespace gametest {
namespace {

using glintora::ItemLevel;
using glintora::LevelType;

// Drives the stage list window with simulated taps in a running game, then checks what its buttons
// show and what the window manager and the player record hold afterwards. Tests reach the window
// through OpenList, which writes a record, starts the game and walks there from the home window;
// Button then picks one entry by type and number and Tap presses it. Results are read from
// DataManager's player data and from manager's current level. That state is shared by the whole
// process, so a test that starts the game more than once tears down harness, SDK and game between
// starts.
class StageList : public GameTest {
protected:
    // Starts a returning player and opens the list of `type` from the home
    // window's card for it.
    void OpenList(LevelType type, glintora::PlayerData record,
                  std::shared_ptr<devsdk::Presenter> presenter = nullptr) {
        // The record has to be written before StartGame, because start-up is what loads it.
        WriteReturningPlayer(record);
        StartGame("en-US", std::move(presenter));
        harness->advance(1);
        // The card for special levels is tapped only after btnRight and another second of frames;
        // the other two cards are tapped directly.
        if (type == LevelType::Special) {
            ASSERT_TRUE(harness->tap("**/UIHome/**/btnRight"));
            harness->advance(1);
        }
        // Whatever is neither Normal nor Special falls through to btnHard, so a new LevelType
        // needs its own branch here or it would open the Strengthen list.
        const char* card = type == LevelType::Normal    ? "btnStageList"
                           : type == LevelType::Special ? "btnSpecialMode"
                                                        : "btnHard";
        ASSERT_TRUE(harness->tap(std::string("**/UIHome/**/") + card));
        harness->advance(1.5f);  // the home window's fade-out, then the list
        // ASSERT macros return from the function they stand in, so OpenList has to stay void, and
        // a failure here ends this helper but not the calling test.
        ASSERT_TRUE(Shown("UIStageList"));
    }
    // Searches the window afresh on each call, so no button pointer from an earlier opening is
    // reused after the list is closed and reopened. The order is that of the component search; the
    // caption test relies on the first entry being level 1.
    std::vector<ItemLevel*> Visible() const {
        return Window("UIStageList")->gameObject().getComponentsInChildren<ItemLevel>();
    }
    // Levels are doubles, but they hold small whole numbers, which a double represents exactly, so
    // == is enough. Returns null when the open list has no such level, which is why several tests
    // assert on the result before using it.
    ItemLevel* Button(LevelType type, double level) const {
        for (ItemLevel* item : Visible())
            if (item->levelType == type && item->level == level)
                return item;
        return nullptr;
    }
    // Counts by activeInHierarchy, so a star under a hidden parent is not counted even if its own
    // flag is on.
    int StarsShown(const ItemLevel& item) const {
        int n = 0;
        for (const auto& star : item.stars)
            n += star->activeInHierarchy() ? 1 : 0;
        return n;
    }
    // Runs two frames so that the press is handled before the caller looks. It returns true
    // whatever the button did, so callers judge the tap by the windows shown and by curLevel.
    bool Tap(const ItemLevel& item) {
        // Bring the button into view first: the grid scrolls.
        harness->tapAt(harness->targetPointOf(item.gameObject()));
        harness->step(2);
        return true;
    }
    std::string Caption() const {
        return harness->find("**/UIStageList/Bg/Top/txtLevel")->getComponent<engine::Text>()->text;
    }
};

TEST_F(StageList, EachModeShowsOnlyItsOwnLevelsUnderItsCaption) {
    struct Case {
        LevelType type;
        std::size_t count;
        std::string caption;
        std::string firstText;
    };
    // The Normal and Strengthen counts come from the level tables and follow them when levels are
    // added; the 7 for Special is fixed and has to be edited by hand. Strengthen is expected to
    // leave the caption empty.
    const std::vector<Case> cases{
        {LevelType::Normal, glintora::FindItemsConfig::list().Count(), "Level", "Level 1"},
        {LevelType::Strengthen, glintora::StrengthenConfig::list().Count(), "", "Level 1"},
        {LevelType::Special, 7, "Special level", "Special level 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        OpenList(c.type, Returning());
        const auto shown = Visible();
        ASSERT_EQ(shown.size(), c.count);
        for (ItemLevel* item : shown)
            EXPECT_EQ(item->levelType, c.type);
        EXPECT_EQ(Caption(), c.caption);
        EXPECT_EQ(shown.front()->txtLevel->text, c.firstText);
        // Each case starts a whole new game, so the harness goes first, then the SDK, then the
        // game's own state; otherwise the next OpenList would start on top of the previous case.
        harness.reset();
        devsdk::DevSdk::uninstall();
        ResetGame();
    }
}

TEST_F(StageList, AfterPassingLevelsOneToThreeTheyShowTheirStarsAndLevelFiveIsLocked) {
    OpenList(LevelType::Normal, Returning());
    // Kept from the first opening, to compare with the same button's height after the list has
    // been closed and opened again.
    const float firstRow = harness->targetPointOf(Button(LevelType::Normal, 1)->gameObject()).y;
    // Passing levels 1-3 as level control records it.
    glintora::DataManager& data = glintora::DataManager::Instance();
    // The value is the highest open level, so 4 opens levels 1 to 4 and makes 5 the first locked
    // one. Level 4 is open but not passed, hence its zero stars in the table below.
    data.playerData.UnlockHightestFindItemsLevel = 4;
    data.playerData.PassHighestLevel = 3;
    data.levelStarsConfig.Set(1, 3);
    data.levelStarsConfig.Set(2, 1);
    data.levelStarsConfig.Set(3, 2);
    // The data was changed in memory while the list was open. Going home and back in checks the
    // rows on a freshly opened list.
    ASSERT_TRUE(harness->tap("**/UIStageList/Bg/Top/btnReturn"));
    harness->advance(1);
    ASSERT_TRUE(harness->tap("**/UIHome/**/btnStageList"));
    harness->advance(1.5f);

    // Opened again, it shows its first levels where they were: the window's
    // pop-in from scale zero sets nothing scrolling.
    EXPECT_NEAR(harness->targetPointOf(Button(LevelType::Normal, 1)->gameObject()).y, firstRow, 1);

    struct Row {
        double level;
        bool unlocked;
        int stars;
    };
    // Levels 4 and 5 sit on either side of the lock boundary and both show zero stars. They differ
    // in the star holder, visible for 4 and hidden for 5. Level 20 checks a button far beyond the
    // boundary.
    for (const Row& row : std::vector<Row>{{1, true, 3},
                                           {2, true, 1},
                                           {3, true, 2},
                                           {4, true, 0},
                                           {5, false, 0},
                                           {20, false, 0}}) {
        SCOPED_TRACE(row.level);
        ItemLevel* item = Button(LevelType::Normal, row.level);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->btnSelf->interactable(), row.unlocked);
        EXPECT_EQ(item->imgLock->gameObject().activeSelf(), !row.unlocked);
        EXPECT_EQ(item->trsBgStars->gameObject().activeSelf(), row.unlocked);
        EXPECT_EQ(StarsShown(*item), row.stars);
    }
    // A locked level's picture is drawn in its dimmed look: level 4's tile,
    // unlocked and then locked, compared over a band above where the lock
    // sits.
    auto tileBrightness = [&](const ItemLevel& item) -> double {
        // The lambda returns a number, so it cannot use ASSERT. Each failure is reported through
        // EXPECT and yields 0, which the later check that unlockedLook is above 0 also rejects.
        auto pixels = harness->renderPixels();
        EXPECT_TRUE(pixels) << (pixels ? "" : pixels.error().message);
        if (!pixels)
            return 0;
        const SDL_Surface* p = pixels.value().get();
        const engine::Vector2 centre = harness->targetPointOf(item.gameObject());
        // Keeps the sampled band inside the surface, since the loop below reads raw memory. For a
        // centre of (200, 300) it reads x 140 to 259 and y 170 to 209, which is 120 by 40 or 4800
        // pixels.
        const bool inside =
            centre.x >= 60 && centre.x + 60 <= p->w && centre.y >= 130 && centre.y <= p->h;
        EXPECT_TRUE(inside) << centre.x << "," << centre.y << " in " << p->w << "x" << p->h;
        if (!inside)
            return 0;
        double sum = 0;
        int n = 0;
        for (int y = static_cast<int>(centre.y) - 130; y < static_cast<int>(centre.y) - 90; ++y)
            for (int x = static_cast<int>(centre.x) - 60; x < static_cast<int>(centre.x) + 60;
                 ++x) {
                // pitch is the row length in bytes and can exceed the visible width, so the row
                // step is pitch / 4 pixels of 32 bits, not p->w.
                const auto argb = static_cast<const std::uint32_t*>(
                    p->pixels)[static_cast<std::ptrdiff_t>(y) * (p->pitch / 4) + x];
                sum += ((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF);
                ++n;
            }
        // The mean of red + green + blue per pixel, from 0 to 765; alpha is left out.
        return sum / n;
    };
    ItemLevel* fourth = Button(LevelType::Normal, 4);
    const double unlockedLook = tileBrightness(*fourth);
    // Lowering the limit to 3 locks level 4 in place. Refreshing only that button lets the same
    // tile at the same position be compared with itself, so the picture and its place do not
    // affect the result.
    data.playerData.UnlockHightestFindItemsLevel = 3;
    fourth->RefrenshData();
    harness->advance(0.1f);
    ASSERT_FALSE(fourth->btnSelf->interactable());
    const double lockedLook = tileBrightness(*fourth);
    EXPECT_GT(unlockedLook, 0);
    // With an unlocked mean of 400, for example, the locked tile has to come out below 280.
    EXPECT_LT(lockedLook, 0.7 * unlockedLook);
    data.playerData.UnlockHightestFindItemsLevel = 4;
    fourth->RefrenshData();

    // A locked level does not open.
    Tap(*Button(LevelType::Normal, 5));
    EXPECT_TRUE(Shown("UIStageList"));
    // 0 means that no level has been entered since the game started.
    EXPECT_EQ(manager->curLevel, 0);
}

TEST_F(StageList, TheFirstNormalEntryShowsNoInterstitialAndLaterOnesTryOne) {
    glintora::PlayerData record = Returning();
    record.UnlockHightestFindItemsLevel = 3;
    OpenList(LevelType::Normal, record);
    // Counts every interstitial call since the game started, not since the last tap. That is why
    // the VIP entry at the end still expects 1 and not 0.
    auto shows = [&] {
        int n = 0;
        for (const Call& c : Calls())
            n += c.method == "ShowInterstitialAd" ? 1 : 0;
        return n;
    };
    Tap(*Button(LevelType::Normal, 1));
    EXPECT_EQ(shows(), 0);
    // The first entry clears this flag, and that is what makes the second entry eligible for an
    // advert.
    EXPECT_FALSE(glintora::DataManager::Instance().playerData.IsFirstIntoFindItems);
    // Entering a level closes the list, so it is reopened directly through the manager, without
    // the way over the home window.
    ASSERT_TRUE(manager->OpenUI("UIStageList", true));
    harness->advance(1);
    Tap(*Button(LevelType::Normal, 2));
    EXPECT_EQ(shows(), 1);
    EXPECT_EQ(manager->curLevel, 2);  // opened under the advert
    // A VIP player is never shown one.
    glintora::DataManager::Instance().playerData.isVip = true;
    ASSERT_TRUE(manager->OpenUI("UIStageList", true));
    harness->advance(1);
    Tap(*Button(LevelType::Normal, 3));
    EXPECT_EQ(shows(), 1);
    EXPECT_EQ(manager->curLevel, 3);
}

TEST_F(StageList, OfflineTheNoticeHoldsTheEntryAndItsRetryEntersTheLevel) {
    OpenList(LevelType::Normal, Returning());
    // Set only after the list is open, so that entering the level is the step that meets the
    // missing connection.
    engine::Application::setReachabilityOverride(engine::NetworkReachability::NotReachable);
    Tap(*Button(LevelType::Normal, 1));
    harness->advance(1);
    EXPECT_TRUE(Shown("UINoNetwork"));
    EXPECT_TRUE(Shown("UIStageList"));
    // The connection has to be back before the retry is tapped, or the retry would meet the same
    // offline state.
    engine::Application::setReachabilityOverride(
        engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    ASSERT_TRUE(harness->tap("**/UINoNetwork/BG/btnTryAgain"));
    harness->advance(1);
    EXPECT_FALSE(Shown("UIStageList"));
    EXPECT_EQ(manager->curLevel, 1);
}

TEST_F(StageList, ARewardedAdvertUnlocksABrainTeaserForGoodAndOpensIt) {
    // This presenter keeps an advert open until finishAdvert names its outcome, so the test can
    // look at the game while the advert is pending and choose how it ends.
    auto presenter = std::make_shared<devsdk::CommandPresenter>();
    OpenList(LevelType::Strengthen, Returning(), presenter);
    ItemLevel* first = Button(LevelType::Strengthen, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->imgLock->gameObject().activeSelf());  // the advert mark
    // Unlike a locked normal level, a locked brain teaser stays tappable, because the tap is what
    // asks for the advert.
    EXPECT_TRUE(first->btnSelf->interactable());

    struct Step {
        devsdk::AdvertOutcome outcome;
        bool unlocked;
    };
    // Closing the advert early gives nothing; watching it unlocks the level.
    for (const Step& step :
         {Step{devsdk::AdvertOutcome::Closed, false}, Step{devsdk::AdvertOutcome::Watched, true}}) {
        SCOPED_TRACE(step.unlocked);
        // The same pointer is tapped in both rounds. That works because a closed advert leaves the
        // list open; the watched round has to come last, since it takes the list away.
        Tap(*first);
        // Has to succeed before openAdvert() is dereferenced below; it gives up after five
        // seconds.
        ASSERT_TRUE(presenter->waitForAdvert(std::chrono::seconds(5)));
        EXPECT_EQ(presenter->openAdvert()->kind, devsdk::AdvertKind::Rewarded);
        EXPECT_EQ(presenter->openAdvert()->eventKey, "strengthenlevel01L1AD");
        ASSERT_TRUE(presenter->finishAdvert(step.outcome));
        // A reference into the live record, so the checks after further frames see the level being
        // added; a copy would never change.
        const auto& unlocked =
            glintora::DataManager::Instance().playerData.UnlockHightestStrengthenLevels;
        if (step.unlocked) {
            ASSERT_TRUE(StepUntil([&] { return unlocked.Contains(1); }));
            EXPECT_FALSE(Shown("UIStageList"));
            EXPECT_EQ(manager->curLevelType, LevelType::Strengthen);
            EXPECT_TRUE(Shown("UIStrengThenLevel1"));
        } else {
            // A refusal produces no event to wait for, so half a second of frames stands in for it
            // before checking that nothing changed.
            harness->advance(0.5f);
            EXPECT_FALSE(unlocked.Contains(1));
            EXPECT_TRUE(Shown("UIStageList"));
        }
    }
    // Saved at once: a restart still has it unlocked.
    auto saved = glintora::Tool::UniversalLoadDataByBF<glintora::PlayerData>(
        glintora::DataPath::PlayerDataFilePath());
    // The first test is for a successful load, the second for a non-null record.
    ASSERT_TRUE(saved && saved.value());
    EXPECT_TRUE(saved.value()->UnlockHightestStrengthenLevels.Contains(1));
}

TEST_F(StageList, SpecialLevelsUnlockByAdvertAndShowTheirStars) {
    glintora::PlayerData record = Returning();
    record.UnlockHightestSpecialLevels.Add(1);
    OpenList(LevelType::Special, record);
    ItemLevel* one = Button(LevelType::Special, 1);
    ItemLevel* six = Button(LevelType::Special, 6);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(six, nullptr);
    EXPECT_FALSE(one->imgLock->gameObject().activeSelf());
    EXPECT_TRUE(six->imgLock->gameObject().activeSelf());
    // The picture of special level 6 is screen 7 (there is no screen 6).
    EXPECT_EQ(six->Picture(), 7);
    // Watched at once by the skipping presenter: unlocked and open.
    Tap(*six);
    ASSERT_TRUE(StepUntil([&] {
        return glintora::DataManager::Instance().playerData.UnlockHightestSpecialLevels.Contains(6);
    }));
    EXPECT_EQ(manager->curLevelType, LevelType::Special);
    // Windows are named by picture, not by level, so level 6 opens UISpecialLevel7.
    EXPECT_TRUE(Shown("UISpecialLevel7"));
}

}  // namespace
}  // namespace gametest
