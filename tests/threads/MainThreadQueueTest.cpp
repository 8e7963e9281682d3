#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "game/core/EventManager.h"

namespace glintora {
namespace {

// Several producer threads queue names and actions while the main thread
// drains with MainThreadCall, as SDK callbacks do: nothing is lost, nothing
// runs twice, each producer's entries arrive in the order it queued them, and
// no call takes more than five of each.
TEST(MainThreadQueueTest, ProducersOnOtherThreadsWhileTheMainThreadDrains) {
    constexpr int kProducers = 4;
    constexpr int kItems = 1500;
    const std::string prefix = "执行主线程事件：";

    EventManager::RemoveAllEvents();
    for (int i = 0; i < 100; ++i)
        EventManager::MainThreadCall();

    // Every queued name logs one line on the main thread; the lines carry
    // the producer and the item.
    std::vector<std::vector<int>> namesSeen(kProducers);
    int linesThisCall = 0;
    engine::Log::setConsoleLevel(std::nullopt);
    const auto logId = engine::Log::addListener([&](const engine::LogEntry& e) {
        if (e.message.rfind(prefix, 0) != 0)
            return;
        const std::string name = e.message.substr(prefix.size());  // "P<p>/<i>"
        const auto slash = name.find('/');
        namesSeen[std::stoi(name.substr(1, slash - 1))].push_back(
            std::stoi(name.substr(slash + 1)));
        ++linesThisCall;
    });
    // Some names have a listener, so that draining dispatches for real.
    int dispatched = 0;
    EventManager::AddEvent("P0/0", EventManager::Callback([&dispatched] { ++dispatched; }));

    std::vector<std::vector<int>> actionsSeen(kProducers);  // main thread only
    int actionsThisCall = 0;
    std::atomic<int> producersDone{0};
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
        producers.emplace_back([&, p] {
            for (int i = 0; i < kItems; ++i) {
                EventManager::MainThreadDispatchEvent("P" + std::to_string(p) + "/" +
                                                      std::to_string(i));
                EventManager::Dispatch([&actionsSeen, &actionsThisCall, p, i] {
                    actionsSeen[p].push_back(i);
                    ++actionsThisCall;
                });
                if (i % 64 == 0)
                    std::this_thread::yield();
            }
            producersDone.fetch_add(1);
        });
    }

    auto total = [](const std::vector<std::vector<int>>& seen) {
        std::size_t n = 0;
        for (const auto& s : seen)
            n += s.size();
        return n;
    };
    const std::size_t expected = std::size_t{kProducers} * kItems;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    int maxLines = 0;
    int maxActions = 0;
    while (producersDone.load() < kProducers || total(namesSeen) < expected ||
           total(actionsSeen) < expected) {
        ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "entries were lost";
        linesThisCall = 0;
        actionsThisCall = 0;
        EventManager::MainThreadCall();
        maxLines = std::max(maxLines, linesThisCall);
        maxActions = std::max(maxActions, actionsThisCall);
    }
    for (auto& t : producers)
        t.join();
    // Nothing more arrives once everything was seen.
    EventManager::MainThreadCall();
    engine::Log::removeListener(logId);
    engine::Log::setConsoleLevel(engine::LogLevel::Info);
    EventManager::RemoveAllEvents();

    EXPECT_EQ(total(namesSeen), expected);
    EXPECT_EQ(total(actionsSeen), expected);
    EXPECT_LE(maxLines, 5);
    EXPECT_LE(maxActions, 5);
    EXPECT_EQ(dispatched, 1);
    std::vector<int> inOrder(kItems);
    for (int i = 0; i < kItems; ++i)
        inOrder[i] = i;
    for (int p = 0; p < kProducers; ++p) {
        EXPECT_EQ(namesSeen[p], inOrder) << "names of producer " << p;
        EXPECT_EQ(actionsSeen[p], inOrder) << "actions of producer " << p;
    }
}

}  // namespace
}  // namespace glintora
