/*
 * Measures what the event bus adds to a plain call: three direct calls as the baseline, then
 * dispatch by name, by resolved id and with an argument, and last the main-thread queue.
 * EventManager's listeners are shared by the whole process, so each bus benchmark clears them
 * before adding its own. It clears them again after the loop, while the local counters they point
 * to are still alive. Registration and clean-up stay outside the timed loops.
 */
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "game/core/EventManager.h"
#include "game/core/EventName.h"

namespace {

using glintora::EventManager;
using glintora::EventName;

// The listener used throughout. noinline keeps each call a real one, so the baseline is comparable
// with calls through the bus, and DoNotOptimize keeps the additions from being folded away.
struct Counter {
    [[gnu::noinline]] void OnEvent() { benchmark::DoNotOptimize(++count); }
    [[gnu::noinline]] void OnValue(int v) { benchmark::DoNotOptimize(count += v); }
    long count = 0;
};

// The baseline: the three listeners called directly (out of line, as the
// bus calls them).
void BM_ThreeDirectCalls(benchmark::State& state) {
    Counter a, b, c;
    for (auto _ : state) {
        a.OnEvent();
        b.OnEvent();
        c.OnEvent();
    }
    benchmark::DoNotOptimize(a.count + b.count + c.count);
}
BENCHMARK(BM_ThreeDirectCalls);

// One dispatch of a name with three member-function listeners: name look-up,
// parameter check and three delegate calls.
void BM_DispatchToThreeListeners(benchmark::State& state) {
    EventManager::RemoveAllEvents();
    Counter a, b, c;
    EventManager::AddEvent(EventName::OnPlayerDataChange, &a, &Counter::OnEvent);
    EventManager::AddEvent(EventName::OnPlayerDataChange, &b, &Counter::OnEvent);
    EventManager::AddEvent(EventName::OnPlayerDataChange, &c, &Counter::OnEvent);
    for (auto _ : state) {
        auto status = EventManager::DispatchEvent(EventName::OnPlayerDataChange);
        benchmark::DoNotOptimize(status);
    }
    EventManager::RemoveAllEvents();
    benchmark::DoNotOptimize(a.count + b.count + c.count);
}
BENCHMARK(BM_DispatchToThreeListeners);

// The same dispatch by the name's id, resolved once.
void BM_DispatchIdToThreeListeners(benchmark::State& state) {
    EventManager::RemoveAllEvents();
    Counter a, b, c;
    EventManager::AddEvent(EventName::OnPlayerDataChange, &a, &Counter::OnEvent);
    EventManager::AddEvent(EventName::OnPlayerDataChange, &b, &Counter::OnEvent);
    EventManager::AddEvent(EventName::OnPlayerDataChange, &c, &Counter::OnEvent);
    // Resolved outside the loop, so the difference from the benchmark above is the cost of the
    // name look-up.
    const auto id = EventManager::Resolve(EventName::OnPlayerDataChange);
    for (auto _ : state) {
        auto status = EventManager::DispatchEvent(id);
        benchmark::DoNotOptimize(status);
    }
    EventManager::RemoveAllEvents();
    benchmark::DoNotOptimize(a.count + b.count + c.count);
}
BENCHMARK(BM_DispatchIdToThreeListeners);

// The same with one int argument.
void BM_DispatchIntToThreeListeners(benchmark::State& state) {
    EventManager::RemoveAllEvents();
    Counter a, b, c;
    EventManager::AddEvent("Value", &a, &Counter::OnValue);
    EventManager::AddEvent("Value", &b, &Counter::OnValue);
    EventManager::AddEvent("Value", &c, &Counter::OnValue);
    for (auto _ : state) {
        // The literal is an int, matching the parameter of OnValue that the listeners were added
        // with.
        auto status = EventManager::DispatchEvent("Value", 1);
        benchmark::DoNotOptimize(status);
    }
    EventManager::RemoveAllEvents();
    benchmark::DoNotOptimize(a.count + b.count + c.count);
}
BENCHMARK(BM_DispatchIntToThreeListeners);

// A frame's worth of queued work: five names (each logged) and five actions
// through MainThreadCall, listener logging off.
void BM_MainThreadCallFiveAndFive(benchmark::State& state) {
    // Each queued name is logged, and console output would otherwise be part of the measured time.
    engine::Log::setConsoleLevel(std::nullopt);
    EventManager::RemoveAllEvents();
    Counter a;
    EventManager::AddEvent(EventName::IsOrganic, &a, &Counter::OnEvent);
    // Built once, so the loop times queueing and running the action, not making it.
    const EventManager::Callback action(&a, &Counter::OnEvent);
    for (auto _ : state) {
        // Names and actions are queued alternately and then run by one MainThreadCall. With a
        // single listener on the name, a round raises the count by ten: five dispatches and five
        // actions.
        for (int i = 0; i < 5; ++i) {
            EventManager::MainThreadDispatchEvent(std::string(EventName::IsOrganic));
            EventManager::Dispatch(action);
        }
        EventManager::MainThreadCall();
    }
    EventManager::RemoveAllEvents();
    // The level is process-wide, so it is set back for the benchmarks that run later.
    engine::Log::setConsoleLevel(engine::LogLevel::Info);
    benchmark::DoNotOptimize(a.count);
}
BENCHMARK(BM_MainThreadCallFiveAndFive);

}  // namespace
