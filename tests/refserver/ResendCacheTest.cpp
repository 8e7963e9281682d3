// The answers kept for resends, on their own: a copy that arrives while the
// first is handled waits for its answer; an abandoned first copy lets the
// waiting one handle the request itself; entries leave once their window
// has passed or the budget is full.

#include <gtest/gtest.h>

#include <future>

#include "app/server/lib/ResendCache.h"

namespace refserver::test {
namespace {

using namespace std::chrono_literals;

TEST(ResendCacheTest, ACopyInFlightWaitsForTheFirstAnswerOrHandlesItAfterAnAbandon) {
    ResendCache cache;
    ASSERT_FALSE(cache.begin("k", 100, 0)) << "the first copy handles the request";
    auto waiting = std::async(std::launch::async, [&] { return cache.begin("k", 100, 0); });
    EXPECT_EQ(waiting.wait_for(50ms), std::future_status::timeout) << "the copy waits";
    cache.finish("k", "answer");
    ASSERT_EQ(waiting.get(), std::optional<std::string>("answer"));
    EXPECT_EQ(cache.begin("k", 100, 50), std::optional<std::string>("answer")) << "kept";

    ASSERT_FALSE(cache.begin("j", 100, 0));
    auto second = std::async(std::launch::async, [&] { return cache.begin("j", 100, 0); });
    EXPECT_EQ(second.wait_for(50ms), std::future_status::timeout);
    cache.abandon("j");
    EXPECT_FALSE(second.get()) << "after an abandon the copy handles the request itself";
    cache.finish("j", "later");
    EXPECT_EQ(cache.begin("j", 100, 0), std::optional<std::string>("later"));
}

TEST(ResendCacheTest, EntriesLeaveWithTheirWindowAndWhenTheBudgetIsFull) {
    ResendCache cache(1000);
    ASSERT_FALSE(cache.begin("old", 10, 0));
    cache.finish("old", "a");
    EXPECT_FALSE(cache.begin("old", 20, 11)) << "past its window: handled afresh";
    cache.abandon("old");

    ASSERT_FALSE(cache.begin("big", 100, 0));
    cache.finish("big", std::string(ResendCache::kMaxAnswer + 1, 'x'));
    EXPECT_FALSE(cache.begin("big", 100, 0)) << "large answers are not kept";
    cache.abandon("big");

    for (int i = 0; i < 20; ++i) {
        const std::string key = "k" + std::to_string(i);
        ASSERT_FALSE(cache.begin(key, 100 + i, 0));
        cache.finish(key, std::string(100, 'y'));
    }
    EXPECT_LT(cache.size(), 20u) << "the budget holds fewer";
    EXPECT_GT(cache.size(), 0u);
    EXPECT_FALSE(cache.begin("k0", 100, 0)) << "the entry nearest to expiry went first";
    cache.abandon("k0");
    EXPECT_TRUE(cache.begin("k19", 119, 0)) << "the latest stays";
}

}  // namespace
}  // namespace refserver::test
