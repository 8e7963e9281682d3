#include <benchmark/benchmark.h>

#include "engine/core/Log.h"

namespace {

// The log stream is on the path of every error line the game forwards; one
// line to one listener should stay far below a microsecond.
void BM_LogWriteToOneListener(benchmark::State& state) {
    engine::Log::setConsoleLevel(std::nullopt);
    std::size_t bytes = 0;
    auto id = engine::Log::addListener([&](const engine::LogEntry& e) { bytes += e.message.size(); });
    for (auto _ : state) engine::Log::info("执行主线程事件：OnPlayerDataChange");
    engine::Log::removeListener(id);
    benchmark::DoNotOptimize(bytes);
}
BENCHMARK(BM_LogWriteToOneListener);

}  // namespace
