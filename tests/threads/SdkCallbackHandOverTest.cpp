#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "TempDir.h"
#include "devsdk/DevSdk.h"
#include "devsdk/SkipPresenter.h"
#include "engine/core/Log.h"
#include "game/core/EventManager.h"
#include "game/core/EventName.h"
#include "game/sdk/ZorvelApp.h"

namespace glintora {
namespace {

using namespace std::chrono_literals;
using ZorvelSDK::ZorvelApp;

// The desktop SDK answers on its own worker thread, as a phone SDK does. The
// game's delegates only record what they got and hand it to the main thread
// through the event bus; the game's state (here `rewards`, `adid`) is touched
// on the main thread alone, inside MainThreadCall. Run under ThreadSanitizer
// by the tsan preset, any access from the worker would be reported.
TEST(SdkCallbackHandOver, ListenerCallsFromTheSdkWorkerReachTheGameOnlyThroughTheMainThreadQueues) {
    engine::Log::setConsoleLevel(std::nullopt);
    testsupport::TempDir dir;
    devsdk::Settings settings;
    settings.initDelayMs = 5;
    settings.rewardRevenue = 0.5;
    auto installed = devsdk::DevSdk::install(settings, dir.path(),
                                             std::make_shared<devsdk::SkipPresenter>(true, true));
    ASSERT_TRUE(installed.ok()) << installed.error().message;
    auto sdk = installed.value();

    EventManager::RemoveAllEvents();
    for (int i = 0; i < 100; ++i)
        EventManager::MainThreadCall();  // leftovers of other tests

    const auto mainThread = std::this_thread::get_id();
    std::atomic<int> delegatesOffMain{0};
    std::atomic<int> delegatesOnMain{0};
    auto noteThread = [&] {
        (std::this_thread::get_id() == mainThread ? delegatesOnMain : delegatesOffMain)++;
    };

    // Main-thread state, deliberately without locks.
    std::vector<double> rewards;
    std::string adid;
    int organicEvents = 0;
    bool everyActionOnMain = true;
    EventManager::AddEvent(EventName::IsOrganic, EventManager::Callback([&] {
                               everyActionOnMain &= std::this_thread::get_id() == mainThread;
                               ++organicEvents;
                           }));

    auto attribution = ZorvelSDK::SDKCallbackListener::Create(
        [&](const std::string& id, bool, const std::string&, const std::string&) {
            noteThread();
            EventManager::MainThreadDispatchEvent(std::string(EventName::IsOrganic));
            EventManager::Dispatch([&, id] {
                everyActionOnMain &= std::this_thread::get_id() == mainThread;
                adid = id;
            });
        });
    auto reward = ZorvelSDK::OnRewardListener::Create([&](double revenue) {
        noteThread();
        EventManager::Dispatch([&, revenue] {
            everyActionOnMain &= std::this_thread::get_id() == mainThread;
            rewards.push_back(revenue);
        });
    });
    // A second delegate that the main thread adds and removes while the
    // worker calls the listener.
    std::atomic<int> extraCalls{0};
    ZorvelSDK::OnRewardListener::ResultRewardDelegate extra(
        [&extraCalls](double) { ++extraCalls; });

    constexpr int kAdverts = 60;
    ASSERT_TRUE(ZorvelApp::GetInitState(attribution).ok());
    for (int i = 0; i < kAdverts; ++i) {
        ASSERT_TRUE(ZorvelApp::ShowRewardVideoAd("MainTipsSuccess05", reward).ok());
        if (i % 2 == 0) {
            reward->resultReward += extra;
        } else {
            reward->resultReward -= extra;
        }
        EventManager::MainThreadCall();
    }
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while ((rewards.size() < kAdverts || adid.empty() || organicEvents == 0) &&
           std::chrono::steady_clock::now() < deadline) {
        EventManager::MainThreadCall();
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(sdk->waitIdle(5s));
    for (int i = 0; i < 20; ++i)
        EventManager::MainThreadCall();

    EXPECT_EQ(rewards, std::vector<double>(kAdverts, 0.5));
    EXPECT_EQ(adid, sdk->identity().advertisingId);
    EXPECT_EQ(organicEvents, 1);
    EXPECT_TRUE(everyActionOnMain);
    EXPECT_EQ(delegatesOffMain.load(), kAdverts + 1);
    EXPECT_EQ(delegatesOnMain.load(), 0);
    EXPECT_LE(extraCalls.load(), kAdverts);

    devsdk::DevSdk::uninstall();
    EventManager::RemoveAllEvents();
}

}  // namespace
}  // namespace glintora
