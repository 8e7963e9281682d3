// Save and load of a full player record through the save-file encoding, in
// memory and through the files (atomic replacement with its two fsyncs).

#include <benchmark/benchmark.h>

#include <limits>

#include "TempDir.h"
#include "engine/core/Log.h"
#include "game/core/SaveFormat.h"
#include "game/core/Tool.h"

namespace {

using glintora::PlayerData;
using glintora::SaveFormat;
using glintora::Tool;

// The sample record of the interop tests: every field set, shared and
// non-ASCII strings, two lists with spare capacity.
PlayerData FullRecord() {
    PlayerData p;
    p.UserId = -2000000123;
    p.adid = "3f2a9c1e-\u73a9\u5bb6-ad";
    p.isOrganic = false;
    p.chanel = "Organic \U0001F3AE \u043a\u0430\u043d\u0430\u043b";
    p.UserName = p.adid;
    p.Password = p.adid;
    p.NickName = "\u00dcn\u00efc\u00f8d\u00e9";
    p.setUpTime = 1700000000;
    p.TipsNum = 12.5;
    p.curLanguage = 7;
    p.day_end = std::numeric_limits<std::int64_t>::max();
    p.musicVolum = 0.3f;
    p.UnlockHightestLevel = 101;
    p.Gender = 2;
    p.ver = "7";
    p.UnlockHightestFindItemsLevel = 1e15;
    p.GrandPrizeEndTime = 1767225599;
    p.GuideStep = 4;
    for (int i = 1; i <= 5; ++i)
        p.UnlockHightestSpecialLevels.Add(1000 + i);
    for (int i = 1; i <= 3; ++i)
        p.UnlockHightestStrengthenLevels.Add(2000 + i);
    return p;
}

void BM_SavePlayerDataInMemory(benchmark::State& state) {
    const PlayerData p = FullRecord();
    for (auto _ : state)
        benchmark::DoNotOptimize(SaveFormat<PlayerData>::Encode(p));
}
BENCHMARK(BM_SavePlayerDataInMemory);

void BM_LoadPlayerDataInMemory(benchmark::State& state) {
    const std::string bytes = SaveFormat<PlayerData>::Encode(FullRecord());
    for (auto _ : state) {
        auto p = SaveFormat<PlayerData>::Decode(bytes);
        if (!p)
            state.SkipWithError(p.error().message.c_str());
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_LoadPlayerDataInMemory);

void BM_SavePlayerDataToFile(benchmark::State& state) {
    engine::Log::setConsoleLevel(std::nullopt);  // every save logs its path
    testsupport::TempDir dir;
    const std::string path = dir.str() + "/PlayerData.txt";
    const PlayerData p = FullRecord();
    for (auto _ : state) {
        if (!Tool::UniversalSaveDataByBF(path, p))
            state.SkipWithError("save failed");
    }
    engine::Log::setConsoleLevel(engine::LogLevel::Info);
}
BENCHMARK(BM_SavePlayerDataToFile)->Unit(benchmark::kMicrosecond);

void BM_LoadPlayerDataFromFile(benchmark::State& state) {
    engine::Log::setConsoleLevel(std::nullopt);
    testsupport::TempDir dir;
    const std::string path = dir.str() + "/PlayerData.txt";
    if (!Tool::UniversalSaveDataByBF(path, FullRecord()))
        state.SkipWithError("save failed");
    engine::Log::setConsoleLevel(engine::LogLevel::Info);
    for (auto _ : state) {
        auto p = Tool::UniversalLoadDataByBF<PlayerData>(path);
        if (!p || !p.value())
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_LoadPlayerDataFromFile)->Unit(benchmark::kMicrosecond);

}  // namespace
