// Start-up of the real game scene: new players by device locale, returning
// players with and without their files, the grand-prize expiry, a version
// change bringing pictures, the back key, and the canvas fit.

#include <gtest/gtest.h>

#include "GameFixture.h"
#include "engine/ui/Text.h"
#include "game/core/Language.h"
#include "game/screens/UIHome.h"
#include "game/shell/SetCameraAndCanvas.h"

namespace gametest {
namespace {

using glintora::DataManager;
using glintora::DataPath;
using glintora::PlayerData;
using glintora::Tool;

// Starts the real game scene with chosen files and a chosen locale, then checks which windows
// show, what DataManager loaded or rebuilt and what was written back. The files present when
// StartGame runs decide the route: none leads a new player into level 1, a full set stops at the
// home window, and a missing level map leads straight into the player's level. So each test
// prepares its files first, and those that loop over cases reset the game between them. The
// remaining tests step frames to check the back key, the time accumulator, the main-thread queue
// and the canvas fit.
class StartUp : public GameTest {};

TEST_F(StartUp, ANewPlayerStartsInTheLocalesLanguageStraightInLevelOneWithTheHud) {
    struct Case {
        const char* locale;
        int language;
        const char* reported;
    };
    const Case cases[] = {
        {"es-MX", 4, "ES"},
        {"zh-SG", 0, "CN"},   // not in the table, but Chinese
        {"fr-FR", 1, "EN"},   // no locale selects French
        {"ru-RU", 12, "RU"},  // the Russian column, outside the settings list
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        ResetGame();
        // Start-up writes files as it goes, so without this the second locale would find those of
        // the first and be treated as a returning player.
        fs::remove_all(data());
        StartGame(c.locale);
        const PlayerData& record = DataManager::Instance().playerData;
        EXPECT_EQ(record.curLanguage, c.language);
        EXPECT_EQ(engine::Text::defaultLanguage(), c.language) << "fonts follow the language";
        EXPECT_EQ(manager->curLevel, 1);
        EXPECT_TRUE(Shown("UIFindItemsLevel10")) << "level 1's picture is 10";
        EXPECT_TRUE(Shown("UIMain"));
        EXPECT_GT(Window("UIMain")->gameObject().siblingIndex(),
                  Window("UIFindItemsLevel10")->gameObject().siblingIndex())
            << "the HUD is drawn above the level";
        EXPECT_TRUE(manager->GetUIIsOpened("UIHome")) << "registered by itself";
        EXPECT_FALSE(Shown("UIHome")) << "hidden, not destroyed";
        EXPECT_EQ(EventValue("CUSTOM", "AutoLanguage"), c.reported);
        EXPECT_EQ(EventValue("CUSTOM", "OpenGame"), engine::Application::version());
        // Start-up reports a level 0 as entered and passed, once each, although the player lands
        // in level 1.
        EXPECT_EQ(Events("LEVEL", "0", "ENTER"), 1);
        EXPECT_EQ(Events("LEVEL", "0", "PASS"), 1);
        EXPECT_FALSE(record.isFirstLogin);
        // The maps were rebuilt from the tables and written; the hint list was not.
        EXPECT_EQ(DataManager::Instance().levelConfigs.Count(),
                  static_cast<int>(glintora::FindItemsConfig::list().Count()));
        EXPECT_TRUE(fs::exists(DataPath::LevelConfigFilePath()));
        EXPECT_TRUE(fs::exists(DataPath::LevelStarConfigFilePath()));
        EXPECT_TRUE(fs::exists(DataPath::SpecialLevelStarsConfigFilePath()));
        EXPECT_TRUE(fs::exists(DataPath::StrengthenLevelStarsConfigFilePath()));
        EXPECT_FALSE(fs::exists(DataPath::TipsLevelFilePath()));
        // Gives null both when the window is missing and when it is of another class, so the
        // assert below covers both.
        auto* home = dynamic_cast<glintora::UIHome*>(Window("UIHome"));
        ASSERT_NE(home, nullptr);
        EXPECT_EQ(home->txtEasy->text, Tool::GetLanguageStr(51, c.language).value())
            << "the interface reads the language's column";
        harness.reset();
        devsdk::DevSdk::uninstall();
    }
}

TEST_F(StartUp, AReturningPlayerWithAllFilesSeesTheHomeWindowAndNothingElse) {
    PlayerData record = Returning();
    // The locale es-MX would give language 4, as in the new-player cases, so a 7 after start-up
    // can only have come from the saved record.
    record.curLanguage = 7;
    record.UnlockHightestFindItemsLevel = 4;
    record.musicVolum = 0;
    WriteReturningPlayer(record);
    StartGame("es-MX");
    const DataManager& data = DataManager::Instance();
    EXPECT_EQ(data.playerData.curLanguage, 7) << "the locale only matters for a new player";
    EXPECT_EQ(data.playerData.UnlockHightestFindItemsLevel, 4);
    EXPECT_TRUE(Shown("UIHome"));
    EXPECT_EQ(manager->uis.size(), 1u) << "no window opened by start-up";
    // 0 means no level was entered, unlike the two routes that go straight into one.
    EXPECT_EQ(manager->curLevel, 0);
    EXPECT_EQ(data.useTipLevel.Count(), 1);
    EXPECT_EQ(Events("CUSTOM", "AutoLanguage"), 0);
    EXPECT_EQ(Events("LEVEL", "0", "ENTER"), 1) << "EnterHightestFindItemsLevel is still 0";
    auto* home = dynamic_cast<glintora::UIHome*>(Window("UIHome"));
    // The two sevens differ in meaning: the first is the text's row, the second the language
    // column. The label is that text, a space and the highest unlocked level, 4.
    EXPECT_EQ(home->txtLevel->text, Tool::GetLanguageStr(7, 7).value() + " 4");
}

TEST_F(StartUp, AReturningPlayerWithoutTheLevelMapGoesStraightIntoTheirLevel) {
    PlayerData record = Returning();
    // This route is checked through UnlockHightestLevel, a different field from the
    // UnlockHightestFindItemsLevel that the home window tests set.
    record.UnlockHightestLevel = 3;  // level 3 is picture 9
    WriteReturningPlayer(record);
    // Removed after the full set is written, so the player record is still there and the level map
    // alone is missing.
    fs::remove(DataPath::LevelConfigFilePath());
    StartGame();
    EXPECT_EQ(manager->curLevel, 3);
    EXPECT_TRUE(Shown("UIFindItemsLevel9"));
    EXPECT_TRUE(Shown("UIMain"));
    EXPECT_FALSE(Shown("UIHome"));
    auto saved = Tool::UniversalLoadDataByBF<glintora::Dictionary<double, double>>(
        DataPath::LevelConfigFilePath());
    // Read back from disk, to show that the rebuilt map was also saved and not just held in
    // memory.
    ASSERT_TRUE(saved && saved.value());
    EXPECT_EQ(saved.value()->Count(), static_cast<int>(glintora::FindItemsConfig::list().Count()));
}

TEST_F(StartUp, AGrandPrizeNotWonInTimeStartsOver) {
    // Taken once, in seconds, and shared by the cases. The margins of a minute past and an hour
    // ahead are wide enough that the time the test itself takes does not change a result.
    const std::int64_t now = Tool::GetDateTimeNow();
    struct Case {
        const char* what;
        bool won;
        std::int64_t end;
        int stage;
        bool reset;
    };
    // A reset needs three things at once: the end time has passed, the prize is not won, and the
    // stage is short of the last one, 30. The first case meets them all and each of the others
    // breaks exactly one.
    const Case cases[] = {
        {"ran out", false, now - 60, 12, true},
        {"still running", false, now + 3600, 12, false},
        {"won", true, now - 60, 12, false},
        {"every stage passed", false, now - 60, 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetGame();
        PlayerData record = Returning();
        record.IsGotGrandPrize = c.won;
        record.GrandPrizeEndTime = c.end;
        record.GrandPrizePassStage = c.stage;
        WriteReturningPlayer(record);
        StartGame();
        const PlayerData& loaded = DataManager::Instance().playerData;
        // Both fields go together: the first case must come out as 0 and 0, while "won" keeps its
        // past end time and its stage 12.
        EXPECT_EQ(loaded.GrandPrizeEndTime, c.reset ? 0 : c.end);
        EXPECT_EQ(loaded.GrandPrizePassStage, c.reset ? 0 : c.stage);
        harness.reset();
        devsdk::DevSdk::uninstall();
    }
}

TEST_F(StartUp, ANewVersionAppendsThePicturesFoundAmongTheResourcesAndRewritesTheRecord) {
    // Two pictures the table does not know, shipped with the new version.
    WriteLevel("FindItems", DataPath::UIFindItemsLevel, 901, 3);
    WriteLevel("FindItems", DataPath::UIFindItemsLevel, 902, 3);
    PlayerData record = Returning();
    // Any value that differs from the running version will do; the mismatch is what makes start-up
    // look for pictures outside the table.
    record.version = "0.9.0";
    WriteReturningPlayer(record);
    StartGame();
    const DataManager& data = DataManager::Instance();
    const int table = static_cast<int>(glintora::FindItemsConfig::list().Count());
    // An assert, because the lookups below dereference what Find returns.
    ASSERT_EQ(data.levelConfigs.Count(), table + 2);
    // In the folder's order: the new levels are numbered after the table's.
    EXPECT_EQ(*data.levelConfigs.Find(table + 1), 901);
    // With a table of 100 rows, for example, picture 901 would become level 101 and picture 902
    // level 102.
    EXPECT_EQ(*data.levelConfigs.Find(table + 2), 902);
    auto saved = Tool::UniversalLoadDataByBF<PlayerData>(DataPath::PlayerDataFilePath());
    ASSERT_TRUE(saved && saved.value());
    // The new version has to reach the disk, or the next start would see a version change again.
    EXPECT_EQ(saved.value()->version, engine::Application::version());
    auto map = Tool::UniversalLoadDataByBF<glintora::Dictionary<double, double>>(
        DataPath::LevelConfigFilePath());
    ASSERT_TRUE(map && map.value());
    EXPECT_EQ(map.value()->Count(), table + 2);

    // A new level without a table row plays a ten-object picture: 6 / 9 / 10.
    ASSERT_TRUE(manager->OpenLevel(table + 1, glintora::LevelType::Normal));
    // The window's name carries the picture number, 901, not the level number, table + 1.
    EXPECT_TRUE(Shown("UIFindItemsLevel901"));
    EXPECT_EQ(manager->curLvStarOneCount, 6);
    EXPECT_EQ(manager->curLvStarTwoCount, 9);
    EXPECT_EQ(manager->curLvTotalCount, 10);
}

TEST_F(StartUp, TheBackKeyQuitsOnlyWhenPressedTwiceWithinTwoSeconds) {
    WriteReturningPlayer(Returning());
    StartGame();
    harness->pressBack();
    harness->advance(1.5f);
    EXPECT_FALSE(engine::Application::isQuitRequested()) << "one press only waits";
    harness->pressBack();
    // The frame after the press is what handles it, so a step is needed before the flag is read.
    harness->step();
    EXPECT_TRUE(engine::Application::isQuitRequested()) << "1.5 s apart";

    // The flag stays set once raised, so without clearing it the next check would read the quit
    // from the first part.
    engine::Application::clearQuitRequest();
    harness->advance(3);  // the earlier wait is long over
    harness->pressBack();
    harness->advance(2.5f);
    harness->pressBack();
    harness->step();
    EXPECT_FALSE(engine::Application::isQuitRequested()) << "2.5 s apart: a new wait";
    // The second press came too late to quit but opened a wait of its own. The press about one
    // second later falls inside that wait, so it quits.
    EXPECT_TRUE(manager->IsTiming);
    harness->advance(1);
    harness->pressBack();
    harness->step();
    EXPECT_TRUE(engine::Application::isQuitRequested()) << "the new wait counts";
}

TEST_F(StartUp, TheFrameWrapsItsTimeAccumulatorAndDrainsTheMainThreadQueue) {
    WriteReturningPlayer(Returning());
    StartGame();
    int ran = 0;
    // The callable holds ran by reference, so it has to run before the test returns; the step
    // below sees to that.
    glintora::EventManager::Dispatch([&] { ++ran; });
    harness->step();
    EXPECT_EQ(ran, 1);
    harness->advance(2.5f);
    EXPECT_GE(manager->timeCD, 0);
    EXPECT_LT(manager->timeCD, 1);
    // 2.5 s plus two single frames of 1/60 s is about 2.533, which wraps to 0.533. The tolerance
    // of 0.05 is three frames.
    EXPECT_NEAR(manager->timeCD, std::fmod(2.5f + 2.0f / 60, 1.0f), 0.05f);
}

TEST_F(StartUp, TheCanvasesMatchWidthOnPhonesAndHeightOnWiderScreens) {
    // The deciding figure is width divided by height: 0.5625 gives 0, while 0.6 and 0.75 (1536 by
    // 2048) give 1. So the switch lies above 0.5625 and no higher than 0.6.
    EXPECT_EQ(glintora::SetCameraAndCanvas::MatchFor(1080, 1920), 0) << "0.5625";
    EXPECT_EQ(glintora::SetCameraAndCanvas::MatchFor(1080, 1800), 1) << "0.6";
    EXPECT_EQ(glintora::SetCameraAndCanvas::MatchFor(1536, 2048), 1);
    // Has to be set before StartGame, which creates the screen the canvases are fitted to.
    screenHeight = 1800;
    WriteReturningPlayer(Returning());
    StartGame();
    auto* main = harness->scene().findObjectOfType<glintora::SetCameraAndCanvas>();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->canvas->matchWidthOrHeight, 1);
    EXPECT_EQ(main->popCanvas->matchWidthOrHeight, 1);
}

// The button carries no level of its own: the level opened is the record's
// UnlockHightestFindItemsLevel, here 2.
TEST_F(StartUp, PlayOnTheHomeWindowOpensTheHighestUnlockedLevelWithTheHud) {
    PlayerData record = Returning();
    record.UnlockHightestFindItemsLevel = 2;  // picture 11
    WriteReturningPlayer(record);
    StartGame();
    harness->advance(1);  // the home window's fade-in
    ASSERT_TRUE(harness->tap("MainCanvas/UIHome/**/btnEasy"));
    harness->advance(1.5f);  // the home window's fade-out
    EXPECT_EQ(manager->curLevel, 2);
    EXPECT_TRUE(Shown("UIFindItemsLevel11"));
    EXPECT_TRUE(Shown("UIMain"));
}

}  // namespace
}  // namespace gametest
