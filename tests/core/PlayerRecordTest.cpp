// The player record, the data hub and the save-file paths.

#include <gtest/gtest.h>

#include "TempDir.h"
#include "engine/platform/Application.h"
#include "game/core/DataManager.h"
#include "game/core/DataPath.h"
#include "game/core/PlayerData.h"

namespace {

using glintora::DataManager;
using glintora::DataPath;
using glintora::PlayerData;

TEST(PlayerData, FreshRecord) {
    const PlayerData p;
    EXPECT_EQ(p.TipsNum, 0);
    EXPECT_EQ(p.curLanguage, 1);
    EXPECT_EQ(p.musicVolum, 1.0f);
    EXPECT_EQ(p.soundVolum, 0.5f);
    EXPECT_EQ(p.UnlockHightestLevel, 1);
    EXPECT_EQ(p.UnlockHightestFindItemsLevel, 1);
    EXPECT_EQ(p.version, "1.0.1");
    EXPECT_EQ(p.ver, "0");
    // The flags are folded into one condition, so a failure here says that some default changed
    // but not which one.
    EXPECT_TRUE(p.isFirstLogin && p.isFirstLoading && p.isOrganic && p.isVibrate &&
                p.IsFirstIntoFindItems);
    EXPECT_FALSE(p.isVip || p.isAppReviewed || p.UnlockFindItems || p.IsGotGrandPrize ||
                 p.IsFinishGuide);
    EXPECT_EQ(p.UnlockHightestSpecialLevels.Count(), 0);
    EXPECT_EQ(p.UnlockHightestStrengthenLevels.Capacity(), 0);
}

TEST(DataManager, VersionTagAndGender) {
    DataManager& dm = DataManager::Instance();
    EXPECT_EQ(&dm, &DataManager::Instance());
    // Codes 0, 1 and 2 give S, M and F, and the unlisted 7 falls back to S. The "-0" part is ver,
    // which must still hold its fresh value "0" when the loop runs.
    for (const auto& [gender, tag] :
         {std::pair{2, "F-0"}, std::pair{0, "S-0"}, std::pair{1, "M-0"}, std::pair{7, "S-0"}}) {
        dm.playerData.Gender = gender;
        EXPECT_EQ(dm.GetVer(), tag) << gender;
    }
    dm.playerData.Gender = 1;
    dm.playerData.ver = "12";
    EXPECT_EQ(dm.GetVer(), "M-12");
    // The instance is shared by the whole process, so the gender and ver set above would leak into
    // later tests without this reset.
    dm.Reset();
    EXPECT_EQ(dm.GetVer(), "S-0") << "a reset is a fresh start";
    EXPECT_TRUE(dm.GetGender("j"));
    EXPECT_FALSE(dm.GetGender("a"));
    EXPECT_FALSE(dm.GetGender(""));
}

TEST(DataManager, InitialTables) {
    const DataManager& dm = DataManager::Instance();
    // The periods are in seconds and build on one another: 24 * 3600 = 86400, 7 * 86400 = 604800,
    // 30 * 86400 = 2592000.
    EXPECT_EQ(dm.DaysTotalSecond, 86400);
    EXPECT_EQ(dm.WeeksTotalSecond, 604800);
    EXPECT_EQ(dm.MonthlyCardTotalSecond, 2592000);
    EXPECT_EQ(dm.GrandPrizeStage, 30.0f);
    EXPECT_EQ(dm.CurPhoneCanvasPos, engine::Vector2(0, 0));
    EXPECT_EQ(dm.womenMoraIndex.Count(), 8);
    // The assertion ends the test on a null result, before the next line dereferences it.
    ASSERT_NE(dm.womenMoraIndex.Find("g"), nullptr);
    EXPECT_EQ(*dm.womenMoraIndex.Find("g"), 5);
    EXPECT_EQ(*dm.womenMoraIndex.Find("e"), 1);
    EXPECT_EQ(dm.CommonName.Count(), 9);
    EXPECT_EQ(dm.CommonName[8], "_dress3");
    EXPECT_EQ(*dm.moraStreakReward.Find(20), 125);
    EXPECT_EQ(dm.unlockModeLevels.Count(), 8);
    EXPECT_EQ(dm.unlockModeLevels[7], 85);
    EXPECT_EQ(dm.levelConfigs.HashSize(), 0);
}

TEST(DataPath, SaveFilesLieInTheDataDirectory) {
    testsupport::TempDir dir;
    engine::Application::setDataDirectory(dir.path());
    EXPECT_EQ(DataPath::PlayerDataFilePath(), dir.str() + "/PlayerData.txt");
    EXPECT_EQ(DataPath::StrengthenLevelStarsConfigFilePath(),
              dir.str() + "/StrengthenLevelStarsConfig.txt");
    // The directory is process-wide state and must not go on pointing at this test's temporary
    // one. The checks above are EXPECTs, so a mismatch there still reaches this call.
    engine::Application::resetDataDirectory();
    // The prefix carries its own trailing slash, so callers append a bare name.
    EXPECT_EQ(DataPath::AtlasPath + "StageList", "Atlas/StageList");
    EXPECT_EQ(DataPath::TailingPath, "Prefabs/Prop/FireSpray");
}

}  // namespace
