// The soak: the solver bot plays level after level in one game, every
// find-items level in level order (one to the next through the pass
// screen's "next") and then every special screen (opened as the stage list
// opens them), over and over, drawing a frame of each with the real
// renderer. The long run watches the process's resident memory: after the
// first 100 levels it must stay within 5 % to the end. The short run is for
// the sanitizer build, where LeakSanitizer checks what the levels leave
// behind.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "SolverBot.h"
#include "engine/core/NumberText.h"
#include "game/core/DataManager.h"
#include "game/core/SpecialLevelConfig.h"
#include "game/shell/UIManager.h"

namespace {

using glintora::LevelType;

// Resident memory of this process in KiB (Linux), 0 where unknown.
long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

class SolverSoak : public solverbot::SolverBot {
protected:
    void SetUp() override { BuildContent({"*"}); }

    struct Level {
        double number;
        LevelType type;
    };

    // Plays `count` levels in one game; the resident memory after the
    // first 100 (if reached) and at the end.
    void Run(int count, long& rssAt100, long& rssAtEnd) {
        rssAt100 = rssAtEnd = 0;
        ASSERT_NO_FATAL_FAILURE(Start(1));
        std::vector<Level> order;
        for (const auto& [key, picture] : glintora::DataManager::Instance().levelConfigs)
            order.push_back({key, LevelType::Normal});
        for (const auto& [key, row] : glintora::SpecialLevelConfig::list())
            order.push_back({key, LevelType::Special});
        ASSERT_GT(order.size(), 100u) << "every picture and special screen on hand";

        ASSERT_TRUE(harness->tap("UIHome/**/btnEasy"));
        harness->advance(1.5f);
        for (int i = 0; i < count; ++i) {
            const Level& level = order[static_cast<std::size_t>(i) % order.size()];
            SCOPED_TRACE("level " + std::to_string(i + 1) + " of the soak");
            if (i > 0) {
                // A player looks at the pass screen, answers a prompt that comes up.
                harness->advance(1);
                AnswerPrompt();
                const Level& previous = order[static_cast<std::size_t>(i - 1) % order.size()];
                const bool next = level.type == LevelType::Normal &&
                                  previous.type == LevelType::Normal &&
                                  level.number == previous.number + 1;
                if (next) {
                    ASSERT_TRUE(PressNext()) << "no next button on the pass screen";
                } else {
                    // Leave the pass screen or the stage list and open the
                    // level as the stage list's buttons do.
                    manager->CloseUI("UILevelPass", false);
                    manager->CloseUI("UIStageList", false);
                    ASSERT_TRUE(manager->OpenLevel(level.number, level.type));
                }
                ASSERT_TRUE(harness->advanceUntil(
                    [&] {
                        return manager->curLevel == level.number &&
                               manager->curLevelType == level.type;
                    },
                    6))
                    << "level " << engine::toDotNetString(level.number) << " never opened";
                harness->advance(1);
            }
            ASSERT_NO_FATAL_FAILURE(Play(manager->GetUILevelName(level.number)));
            // One frame drawn with the real renderer: the sprites, their
            // textures and the rasteriser's queue live through the soak too.
            ASSERT_TRUE(harness->renderPixels());
            if (i + 1 == 100)
                rssAt100 = ResidentKiB();
            if ((i + 1) % 100 == 0) {
                std::printf("soak: %d levels, resident %ld KiB\n", i + 1, ResidentKiB());
                std::fflush(stdout);
            }
        }
        rssAtEnd = ResidentKiB();
        std::printf("soak: %d levels, resident at 100 %ld KiB, at the end %ld KiB\n", count,
                    rssAt100, rssAtEnd);
    }
};

TEST_F(SolverSoak, PlaysTwentyLevelsInOneGame) {
    long at100 = 0, atEnd = 0;
    Run(20, at100, atEnd);
}

TEST_F(SolverSoak, PlaysAThousandLevelsInOneGameWithinItsMemory) {
    long at100 = 0, atEnd = 0;
    ASSERT_NO_FATAL_FAILURE(Run(1000, at100, atEnd));
    ASSERT_GT(at100, 0) << "no resident memory figure on this system";
    EXPECT_LT(static_cast<double>(atEnd), static_cast<double>(at100) * 1.05)
        << "resident memory grew from " << at100 << " KiB after 100 levels to " << atEnd
        << " KiB after 1000";
}

}  // namespace
