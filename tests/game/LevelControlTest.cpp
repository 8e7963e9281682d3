// Level control on the real scene: opening each kind of level, wrong taps,
// passing (progress, stars, analytics), and pausing.

#include <gtest/gtest.h>

#include <cmath>

#include "GameFixture.h"
#include "engine/platform/Device.h"
#include "engine/scene/Handle.h"
#include "game/core/EventName.h"

namespace gametest {
namespace {

using glintora::DataManager;
using glintora::DataPath;
using glintora::LevelType;
using glintora::PlayerData;
using glintora::Tool;

class LevelControl : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The save file has to be in place before StartGame, so that the game comes up with this
        // player's record.
        WriteReturningPlayer(Returning());
        StartGame();
    }
    // The live record in memory, by reference: a test changes it in place after the game has
    // started, without writing the save file itself.
    PlayerData& Record() { return DataManager::Instance().playerData; }
    // Reads the star map back from disk, so it proves that a result was saved and not just held in
    // memory. An unreadable file, an empty result and a level without an entry all give -1, which
    // no real star count can be.
    int StarsSaved(const std::string& path, double level) {
        auto saved = Tool::UniversalLoadDataByBF<glintora::Dictionary<double, int>>(path);
        if (!saved || !saved.value() || !saved.value()->Find(level))
            return -1;
        return *saved.value()->Find(level);
    }
};

TEST_F(LevelControl, OpeningLevelOneNamesItsPictureSetsItsThresholdsAndReportsTheEntry) {
    int initStage = 0, dataChanges = 0;
    // Both listeners go in before OpenLevel, because the events are sent while the level opens.
    // Each adds to a local counter, so an event sent twice would show as 2.
    glintora::EventManager::AddEvent(glintora::EventName::InitStage,
                                     glintora::EventManager::Callback([&] { ++initStage; }));
    glintora::EventManager::AddEvent(glintora::EventName::OnPlayerDataChange,
                                     glintora::EventManager::Callback([&] { ++dataChanges; }));
    ASSERT_TRUE(manager->OpenLevel(1, LevelType::Normal));
    // Level number and picture number differ: level 1 shows picture 10. The events below carry
    // both, "1" and "L10" apart and "Enter-01-10" together, with the level padded to two digits.
    EXPECT_EQ(manager->GetUILevelName(1), "UIFindItemsLevel10");
    EXPECT_TRUE(Shown("UIFindItemsLevel10"));
    EXPECT_EQ(Window("UIFindItemsLevel10")->gameObject().parent(), &manager->gameObject())
        << "level screens hang under the main canvas";
    EXPECT_EQ(manager->curLvStarOneCount, 2);
    EXPECT_EQ(manager->curLvStarTwoCount, 3);
    EXPECT_EQ(manager->curLvTotalCount, 4);
    EXPECT_EQ(manager->curLvFoundCount, 0);
    EXPECT_EQ(manager->curStarCount, 0);
    EXPECT_NEAR(static_cast<double>(manager->levelStartTime),
                static_cast<double>(Tool::GetDateTimeNow()), 2);
    EXPECT_EQ(Events("LEVEL", "1", "ENTER"), 1);
    EXPECT_EQ(Events("LEVEL", "L10", "ENTER"), 1);
    EXPECT_EQ(Events("CUSTOM", "Enter-01-10", engine::Application::version()), 1);
    EXPECT_EQ(Record().EnterHightestFindItemsLevel, 1);
    EXPECT_EQ(initStage, 1);
    EXPECT_EQ(dataChanges, 1);
    EXPECT_TRUE(Shown("UIMain")) << "the HUD opens with the level";

    // Again: the screen is rebuilt, the entry is not reported twice.
    engine::Handle<glintora::UIBase> first = Window("UIFindItemsLevel10");
    // Three faults are planted so that the 0 expected after reopening can only come from a reset.
    manager->curLevelFaultsTimes = 3;
    ASSERT_TRUE(manager->OpenLevel(1, LevelType::Normal));
    // A frame is run before the handle is tested, so that a destruction put off until the frame
    // ends has happened too. The handle then reads as false instead of dangling.
    harness->step();
    EXPECT_FALSE(first) << "the first screen was destroyed";
    EXPECT_TRUE(Shown("UIFindItemsLevel10"));
    EXPECT_EQ(manager->curLevelFaultsTimes, 0);
    EXPECT_EQ(Events("CUSTOM", "Enter-01-10"), 1);
    // The two reports follow different rules: the custom entry event stays at one after the second
    // opening, while the LEVEL event is sent again and reaches two.
    EXPECT_EQ(Events("LEVEL", "1", "ENTER"), 2) << "level 1 is still the highest unlocked";
}

TEST_F(LevelControl, AnotherLevelReplacesTheOpenOneAndTheHudStaysOnTop) {
    ASSERT_TRUE(manager->OpenLevel(1, LevelType::Normal));
    ASSERT_TRUE(manager->OpenLevel(7, LevelType::Strengthen));
    EXPECT_FALSE(manager->GetUIIsOpened("UIFindItemsLevel10")) << "at most one level screen";
    EXPECT_EQ(manager->GetUILevelName(7), "UIStrengThenLevel7");
    EXPECT_TRUE(Shown("UIStrengThenLevel7"));
    EXPECT_EQ(Events("CUSTOM", "strengthenlevel07enter", engine::Application::version()), 1);
    // The expected thresholds are read from the level's own table row, so retuning that row does
    // not break this test.
    const auto& row = *glintora::StrengthenConfig::list().Find(7);
    EXPECT_EQ(manager->curLvStarOneCount, row.start1);
    EXPECT_EQ(manager->curLvTotalCount, row.TotalCount);
    EXPECT_EQ(manager->GetCurLevelConfigCount(), 10);
    const auto& main = manager->gameObject();
    // Later siblings are drawn over earlier ones, so being the last child puts the HUD above the
    // level screen, even though that screen was created after it.
    EXPECT_EQ(&main.child(main.childCount() - 1), &Window("UIMain")->gameObject());
}

TEST_F(LevelControl, ASpecialLevelStartsFromNothingWithThresholdsFromItsScreen) {
    ASSERT_TRUE(manager->OpenLevel(1, LevelType::Normal));
    // Leftovers from a half-played level are planted here; the zeros checked further down show
    // that opening the special level clears them.
    manager->curLvFoundCount = 3;
    manager->curStarCount = 2;
    ASSERT_TRUE(manager->OpenLevel(6, LevelType::Special));
    EXPECT_EQ(manager->GetUILevelName(6), "UISpecialLevel7") << "row 6 shows screen 7";
    EXPECT_TRUE(Shown("UISpecialLevel7"));
    EXPECT_EQ(Events("CUSTOM", "speciallevel06enter", engine::Application::version()), 1);
    EXPECT_EQ(manager->curLvFoundCount, 0);
    EXPECT_EQ(manager->curStarCount, 0);
    // n objects to find: half (rounded up), three quarters (rounded up) and
    // all of them for the stars.
    const auto n = static_cast<double>(Window("UISpecialLevel7")
                                           ->gameObject()
                                           .getComponentsInChildren<glintora::IFindableItem>(true)
                                           .size());
    // From 5 objects up the three thresholds differ: 5 gives 3 (2.5 rounded up), 4 (3.75 rounded
    // up) and 5. n is a double, so the divisions below keep their fraction for ceil to round.
    ASSERT_GE(n, 5);
    EXPECT_EQ(manager->curLvStarOneCount, std::ceil(n / 2));
    EXPECT_EQ(manager->curLvStarTwoCount, std::ceil(n * 3 / 4));
    EXPECT_EQ(manager->curLvTotalCount, n);
    EXPECT_EQ(manager->GetCurLevelConfigCount(), 7);
}

TEST_F(LevelControl, LevelsMissingFromTheirTableOpenNothingAndHaveNoName) {
    ASSERT_TRUE(manager->OpenLevel(2, LevelType::Normal));
    const auto before = manager->uis.size();
    for (auto [level, type] : {std::pair{0.0, LevelType::Normal},
                               {999.0, LevelType::Normal},
                               {6.5, LevelType::Special},
                               {11.0, LevelType::Strengthen}}) {
        // The rows try a number below the first level, one far past the last, a fraction between
        // two rows, which is possible because levels are doubles, and 11 where the brain teasers
        // end at 10.
        SCOPED_TRACE(level);
        // A level that is not in its table is not an error: the call still reports success, so the
        // caller has to look at curLevel to see that nothing opened.
        EXPECT_TRUE(manager->OpenLevel(level, type));
        EXPECT_EQ(manager->curLevel, 2) << "nothing changed";
        EXPECT_EQ(manager->curLevelType, LevelType::Normal);
    }
    EXPECT_EQ(manager->uis.size(), before);
    EXPECT_EQ(manager->GetUILevelName(999), "");
    manager->DestroyLevelUI(999);  // nothing to destroy
    EXPECT_TRUE(Shown("UIFindItemsLevel11"));
}

TEST_F(LevelControl, AWrongTapMarksTheSpotAndPausesInputForOneSecond) {
    ASSERT_TRUE(manager->OpenLevel(1, LevelType::Normal));
    int wrong = 0, addBrainTips = 0;
    glintora::EventManager::AddEvent(glintora::EventName::WrongOperation,
                                     glintora::EventManager::Callback([&] { ++wrong; }));
    glintora::EventManager::AddEvent(glintora::EventName::ShowAddBrainTips,
                                     glintora::EventManager::Callback([&] { ++addBrainTips; }));
    // The count is compared with this starting value, so vibrations from earlier on do not matter.
    const int vibrations = engine::Device::vibrationCount();
    glintora::UIBase* level = Window("UIFindItemsLevel10");
    glintora::UIBase* hud = Window("UIMain");

    manager->GetImgWrong({120, -300, 0});
    ASSERT_TRUE(manager->imgWrong);
    engine::GameObject& marker = manager->imgWrong->gameObject();
    EXPECT_EQ(marker.parent(), harness->find("PopCanvas")) << "above every window";
    EXPECT_TRUE(marker.activeInHierarchy());
    EXPECT_NEAR(marker.transform().position().x, 120, 0.01);
    EXPECT_NEAR(marker.transform().position().y, -300, 0.01);
    EXPECT_EQ(manager->curLevelFaultsTimes, 1);
    EXPECT_EQ(engine::Device::vibrationCount(), vibrations + 1);
    EXPECT_FALSE(level->canvasGroup->blocksRaycasts) << "the level is paused";
    EXPECT_FALSE(hud->canvasGroup->blocksRaycasts) << "so is the HUD";
    // The fill is looked at halfway, where it must lie strictly between 0 and 1. The next step
    // brings the total to 1.05 s, just past the second for which input is paused.
    harness->advance(0.5f);
    EXPECT_GT(manager->imgWrong->fillAmount, 0);
    EXPECT_LT(manager->imgWrong->fillAmount, 1);
    harness->advance(0.55f);
    EXPECT_FALSE(marker.activeSelf()) << "hidden after its second";
    EXPECT_EQ(manager->imgWrong->fillAmount, 1) << "ready for the next tap";
    EXPECT_TRUE(level->canvasGroup->blocksRaycasts);
    EXPECT_TRUE(hud->canvasGroup->blocksRaycasts);

    Record().isVibrate = false;
    // Two taps with no time between them bring the faults from 1 to 3. The second one comes while
    // the first one's marker is still running, so the marker has to be reused.
    manager->GetImgWrong({0, 0, 0});
    manager->GetImgWrong({0, 0, 0});
    EXPECT_EQ(&manager->imgWrong->gameObject(), &marker) << "one marker, made once";
    EXPECT_EQ(wrong, 3);
    // The count goes 1, 2, 3 over the whole test and the event belongs to 2, so the third tap must
    // not send it again.
    EXPECT_EQ(addBrainTips, 1) << "at the second wrong tap only";
    EXPECT_EQ(engine::Device::vibrationCount(), vibrations + 1) << "vibration off";
    // Both pauses overlap; after 1.1 s the level has to take input again, with no pause left over
    // from the doubled tap.
    harness->advance(1.1f);
    EXPECT_TRUE(level->canvasGroup->blocksRaycasts);
}

TEST_F(LevelControl, PassingTheNewestLevelUnlocksTheNextAndRecordsBetterStars) {
    // Raising the unlocked level to 5 makes level 5 the newest one, which is the condition for the
    // pass event and the unlock.
    Record().UnlockHightestFindItemsLevel = 5;
    ASSERT_TRUE(manager->OpenLevel(5, LevelType::Normal));
    // Moving the start back by 42 s stands in for play time without waiting. The clock may tick
    // over before the pass, hence 42 or 43 below.
    manager->levelStartTime -= 42;
    manager->curStarCount = 3;
    manager->GetLevelPass();
    // This has to stop the test when the event is missing, as the next line takes its value
    // without asking whether there is one.
    ASSERT_EQ(Events("CUSTOM", "Pass-05-2"), 1);
    const int seconds = std::stoi(EventValue("CUSTOM", "Pass-05-2").value());
    EXPECT_GE(seconds, 42) << "the play time in whole seconds";
    EXPECT_LE(seconds, 43);
    EXPECT_EQ(Record().UnlockHightestFindItemsLevel, 6);
    EXPECT_EQ(Record().PassHighestLevel, 5);
    EXPECT_EQ(Events("LEVEL", "5", "PASS"), 1);
    EXPECT_EQ(Events("LEVEL", "L2", "PASS"), 1);
    // The map in memory and the file on disk are checked separately, since either could be updated
    // without the other.
    EXPECT_EQ(*DataManager::Instance().levelStarsConfig.Find(5), 3);
    EXPECT_EQ(StarsSaved(DataPath::LevelStarConfigFilePath(), 5), 3);
    EXPECT_TRUE(Shown("UILevelPass"));
    EXPECT_EQ(Window("UILevelPass")->gameObject().parent(), harness->find("PopCanvas"));
    EXPECT_FALSE(Window("UIFindItemsLevel2")->canvasGroup->blocksRaycasts) << "left paused";
    EXPECT_FALSE(Window("UIMain")->canvasGroup->blocksRaycasts);

    // An older level again: no pass event, no unlock; only a better star count counts.
    ASSERT_TRUE(manager->OpenLevel(3, LevelType::Normal));
    manager->curStarCount = 2;
    // Called directly, this does the bookkeeping of a pass without opening the pass screen, so it
    // can be repeated on the same level with another star count.
    manager->LevelPassDataChange();
    EXPECT_EQ(Events("CUSTOM", "Pass-03-9"), 0);
    EXPECT_EQ(Record().UnlockHightestFindItemsLevel, 6);
    EXPECT_EQ(StarsSaved(DataPath::LevelStarConfigFilePath(), 3), 2);
    // One star after two: the saved 2 must survive, since a result only replaces a lower one.
    manager->curStarCount = 1;
    manager->LevelPassDataChange();
    EXPECT_EQ(StarsSaved(DataPath::LevelStarConfigFilePath(), 3), 2) << "worse: kept";
}

TEST_F(LevelControl, PassingTheLastLevelOfItsKindOpensTheStageListAndUnlocksNothing) {
    const double last = DataManager::Instance().levelConfigs.Count();
    Record().UnlockHightestFindItemsLevel = last;
    ASSERT_TRUE(manager->OpenLevel(last, LevelType::Normal));
    manager->curStarCount = 3;
    manager->GetLevelPass();
    // Going on to last + 1 would unlock a level that has no row in the table.
    EXPECT_EQ(Record().UnlockHightestFindItemsLevel, last);
    EXPECT_TRUE(Shown("UIStageList"));
    EXPECT_FALSE(manager->GetUIIsOpened("UILevelPass"));

    // The other kinds keep their own star maps and files.
    ASSERT_TRUE(manager->OpenLevel(3, LevelType::Special));
    manager->curStarCount = 2;
    manager->LevelPassDataChange();
    EXPECT_EQ(Events("CUSTOM", "speciallevel03pass", "1"), 1);
    EXPECT_EQ(StarsSaved(DataPath::SpecialLevelStarsConfigFilePath(), 3), 2);
    // Level 10 is opened after a special level was passed, so the table and the star file must
    // follow the kind of the open level and not the one before.
    ASSERT_TRUE(manager->OpenLevel(10, LevelType::Strengthen));
    manager->curStarCount = 3;
    manager->GetLevelPass();
    EXPECT_EQ(Events("CUSTOM", "strengthenlevel10pass", "1"), 1);
    EXPECT_EQ(StarsSaved(DataPath::StrengthenLevelStarsConfigFilePath(), 10), 3);
    EXPECT_TRUE(Shown("UIStageList")) << "10 is the last brain teaser";
}

TEST_F(LevelControl, PauseAndResumeReachOnlyAnOpenLevel) {
    // No level has been opened yet, so there is no screen to look up and the call has to return
    // quietly.
    manager->PauseCurLevel();  // curLevel 0: nothing, no crash
    ASSERT_TRUE(manager->OpenLevel(4, LevelType::Normal));
    glintora::UIBase* level = Window("UIFindItemsLevel7");
    manager->PauseCurLevel();
    EXPECT_FALSE(level->canvasGroup->blocksRaycasts);
    manager->ResumeCurLevel();
    EXPECT_TRUE(level->canvasGroup->blocksRaycasts);
    manager->DestroyLevelUI(4);
    EXPECT_FALSE(manager->GetUIIsOpened("UIFindItemsLevel7"));
    manager->PauseCurLevel();  // the screen is gone: nothing
    // curLevel stays 4 although its screen is destroyed, so a level number alone does not prove
    // that a screen is open; pausing has to cope with both.
    EXPECT_EQ(manager->curLevel, 4) << "the last level is remembered";
}

}  // namespace
}  // namespace gametest
