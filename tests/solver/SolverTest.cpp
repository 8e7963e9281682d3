// The solver bot over every shipped screen, one test each, and over the
// first levels in a row through the real menus (SolverBot.h says what it
// plays and checks).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SolverBot.h"
#include "devsdk/DevSdk.h"
#include "engine/core/NumberText.h"
#include "engine/resources/Resources.h"
#include "game/core/DataManager.h"
#include "game/core/DataPath.h"
#include "game/core/SpecialLevelConfig.h"
#include "game/shell/UIManager.h"

namespace {

using glintora::LevelType;
using solverbot::Screen;
using solverbot::SolverBot;

class Solver : public SolverBot, public testing::WithParamInterface<Screen> {
protected:
    void SetUp() override { BuildContent({GetParam().name}); }
};

// The first levels one after the other through the real menus: the home
// window's play button, then each pass screen's "next" (with its
// interstitial advert, and the rating prompt answered where it comes up),
// as long as the levels' pictures are on hand (at most the first 20).
TEST_F(SolverBot, PlaysTheFirstLevelsInARowThroughThePassScreen) {
    Start(1);
    const auto& levels = glintora::DataManager::Instance().levelConfigs;
    auto onHand = [&](double level) {
        const double* picture = levels.Find(level);
        return picture && engine::Resources::findFile(glintora::DataPath::FindItemsLevelPath +
                                                          glintora::DataPath::UIFindItemsLevel +
                                                          engine::toDotNetString(*picture),
                                                      {".json"});
    };
    double first = 0;
    for (double level = 1; level <= 20 && first == 0; ++level)
        if (onHand(level))
            first = level;
    if (first == 0)
        GTEST_SKIP() << "no picture of the first 20 levels on hand";
    Start(first);
    ASSERT_TRUE(harness->tap("UIHome/**/btnEasy"));
    harness->advance(1.5f);
    int played = 0, prompts = 0;
    for (double level = first; level <= 20 && onHand(level); ++level) {
        SCOPED_TRACE("level " + engine::toDotNetString(level));
        ASSERT_EQ(manager->curLevel, level);
        ASSERT_NO_FATAL_FAILURE(Play(manager->GetUILevelName(level)));
        ++played;
        if (level == 20 || !onHand(level + 1))
            break;
        // A player looks at the pass screen's stars before moving on.
        harness->advance(1);
        if (AnswerPrompt())
            ++prompts;
        ASSERT_TRUE(PressNext()) << "no next button on the pass screen";
        // The interstitial (answered at once), then the next level opens.
        ASSERT_TRUE(harness->advanceUntil([&] { return manager->curLevel == level + 1; }, 6));
        harness->advance(1);
    }
    EXPECT_GE(played, 2) << "two levels at least, one reached from the pass screen";
    EXPECT_EQ(glintora::DataManager::Instance().playerData.UnlockHightestFindItemsLevel,
              first + played);
    if (first + played > 10) {
        EXPECT_EQ(prompts, 1) << "the rating prompt comes up once, by level 10";
    }
}

TEST_P(Solver, PlaysTheScreenToTheEnd) {
    const Screen& s = GetParam();
    if (s.folder == "FindItems") {
        const double picture = solverbot::NumberOf(s.name, glintora::DataPath::UIFindItemsLevel);
        // The level that shows this picture, from the level map start-up builds.
        Start(1);
        double level = 0;
        for (const auto& [key, p] : glintora::DataManager::Instance().levelConfigs)
            if (p == picture)
                level = key;
        ASSERT_GT(level, 0) << "no level shows picture " << picture;
        // Again as a player whose newest level it is, entered from the home window.
        Start(level);
        ASSERT_TRUE(harness->tap("UIHome/**/btnEasy"));
        harness->advance(1.5f);
        ASSERT_EQ(manager->curLevel, level);
        ASSERT_NO_FATAL_FAILURE(Play(s.name));
        const int* stars = glintora::DataManager::Instance().levelStarsConfig.Find(level);
        ASSERT_NE(stars, nullptr);
        EXPECT_EQ(*stars, 3);
    } else {
        const double number = solverbot::NumberOf(s.name, glintora::DataPath::UISpecialLevel);
        double row = 0;
        for (const auto& [key, r] : glintora::SpecialLevelConfig::list())
            if (r.Level == number)
                row = key;
        ASSERT_GT(row, 0) << "no special level shows screen " << number;
        Start(1);
        ASSERT_TRUE(manager->OpenLevel(row, LevelType::Special));
        harness->step(2);
        ASSERT_NO_FATAL_FAILURE(Play(s.name));
        const int* stars = glintora::DataManager::Instance().specialLevelStarsConfig.Find(row);
        ASSERT_NE(stars, nullptr);
        EXPECT_EQ(*stars, 3);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, Solver, testing::ValuesIn(solverbot::Screens()),
                         [](const testing::TestParamInfo<Screen>& info) {
                             return info.param.name;
                         });

}  // namespace
