// Save and load of a full player record through the save-file encoding, in
// memory and through the files (atomic replacement with its two fsyncs).

#include <benchmark/benchmark.h>

#include "SampleSaves.h"
#include "TempDir.h"
#include "engine/core/Log.h"
#include "game/core/SaveFormat.h"
#include "game/core/Tool.h"

namespace {

using glintora::PlayerData;
using glintora::SaveFormat;
using glintora::Tool;

// The interop tests' sample record, the one the BinaryFormatter baseline
// (the C# peer's bench) saves and loads: every field set, shared and
// non-ASCII strings, lists with spare capacity.
PlayerData FullRecord() {
    return interop::SamplePlayer();
}

void BM_SavePlayerDataInMemory(benchmark::State& state) {
    const PlayerData p = FullRecord();
    for (auto _ : state)
        benchmark::DoNotOptimize(SaveFormat<PlayerData>::Encode(p));
    state.counters["bytes"] = static_cast<double>(SaveFormat<PlayerData>::Encode(p).size());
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
