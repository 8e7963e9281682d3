// The soak: the solver bot plays level after level in one game, every
// find-items level in level order (one to the next through the pass
// screen's "next") and then every special screen (opened as the stage list
// opens them), over and over, drawing a frame of each with the real
// renderer. The long run (1,000 levels) watches the process's memory after
// each level: past the first 100 levels, its peak over the last full turn
// must stay within 5 % of its peak over the first full turn, for the
// resident set and for the heap in use. The short run (6 levels) is for the
// sanitizer build, where LeakSanitizer checks what the levels leave behind.

#include <gtest/gtest.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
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

// Bytes the allocator has handed out and not yet taken back (every arena),
// 0 where unknown: what the game holds, without the allocator's own slack.
long HeapKiB() {
#ifdef __GLIBC__
    return static_cast<long>(mallinfo2().uordblks / 1024);
#else
    return 0;
#endif
}

class SolverSoak : public solverbot::SolverBot {
protected:
    void SetUp() override { BuildContent({"*"}); }

    struct Level {
        double number;
        LevelType type;
    };
    // Resident and heap memory after each level played (KiB).
    struct Sample {
        long resident = 0, heap = 0;
    };

    // Plays `count` levels in one game: every level and special screen in
    // turn, over and over. `round` is set to the number of screens in a turn.
    void Run(int count, std::vector<Sample>& samples, int& round) {
        ASSERT_NO_FATAL_FAILURE(Start(1));
        std::vector<Level> order;
        for (const auto& [key, picture] : glintora::DataManager::Instance().levelConfigs)
            order.push_back({key, LevelType::Normal});
        for (const auto& [key, row] : glintora::SpecialLevelConfig::list())
            order.push_back({key, LevelType::Special});
        ASSERT_GT(order.size(), 100u) << "every picture and special screen on hand";
        round = static_cast<int>(order.size());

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
            samples.push_back({ResidentKiB(), HeapKiB()});
            if ((i + 1) % 100 == 0) {
                std::printf("soak: %d levels, resident %ld KiB, heap %ld KiB\n", i + 1,
                            samples.back().resident, samples.back().heap);
                std::fflush(stdout);
            }
        }
    }
    // The largest resident and heap figures of samples [from, to).
    static Sample Peak(const std::vector<Sample>& samples, int from, int to) {
        Sample peak;
        for (int i = from; i < to; ++i) {
            peak.resident = std::max(peak.resident, samples[static_cast<std::size_t>(i)].resident);
            peak.heap = std::max(peak.heap, samples[static_cast<std::size_t>(i)].heap);
        }
        return peak;
    }
};

// The first levels, the smallest pictures: a level is over a thousand
// frames of pans, taps and flights, seconds in the sanitizer build, and this
// run is part of that build's suite.
TEST_F(SolverSoak, PlaysAShortRunInOneGame) {
    std::vector<Sample> samples;
    int round = 0;
    Run(6, samples, round);
}

// Memory is compared turn against turn: each sample depends on the picture
// that is open, so the first full turn after the first 100 levels is
// compared with the last full turn, by their peaks.
TEST_F(SolverSoak, PlaysAThousandLevelsInOneGameWithinItsMemory) {
    const int count = 1000;
    std::vector<Sample> samples;
    int round = 0;
    ASSERT_NO_FATAL_FAILURE(Run(count, samples, round));
    ASSERT_EQ(static_cast<int>(samples.size()), count);
    ASSERT_GT(samples[99].resident, 0) << "no resident memory figure on this system";
    ASSERT_LE(100 + 2 * round, count) << "two full turns after the first 100 levels";
    const Sample first = Peak(samples, 100, 100 + round);
    const Sample last = Peak(samples, count - round, count);
    std::printf(
        "soak: resident after 100 levels %ld KiB, after %d %ld KiB; peak of levels "
        "101-%d %ld KiB (heap %ld KiB), of levels %d-%d %ld KiB (heap %ld KiB)\n",
        samples[99].resident, count, samples.back().resident, 100 + round, first.resident,
        first.heap, count - round + 1, count, last.resident, last.heap);
    EXPECT_LT(static_cast<double>(last.resident), static_cast<double>(first.resident) * 1.05)
        << "resident memory grew from a peak of " << first.resident << " KiB to " << last.resident
        << " KiB";
    EXPECT_LT(static_cast<double>(last.heap), static_cast<double>(first.heap) * 1.05)
        << "the heap grew from a peak of " << first.heap << " KiB to " << last.heap << " KiB";
}

}  // namespace
