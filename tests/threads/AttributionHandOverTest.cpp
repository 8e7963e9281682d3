#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "TempDir.h"
#include "devsdk/DevSdk.h"
#include "devsdk/SkipPresenter.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "game/core/DataManager.h"
#include "game/core/EventManager.h"
#include "game/sdk/SDKCallbackListener.h"
#include "game/sdk/ZorvelApp.h"
#include "game/shell/UIManager.h"

namespace glintora {
namespace {

// The SDK answers the attribution on its own worker thread while the main
// thread keeps reading and writing the player record without locks, as
// every screen does. The controller's answer must only queue its work:
// under ThreadSanitizer (the tsan preset runs this suite) a write to the
// record from the worker is reported as a race.
TEST(AttributionHandOver, TheSdkThreadOnlyQueuesAndTheRecordChangesOnTheMainThread) {
    engine::Log::setConsoleLevel(std::nullopt);
    testsupport::TempDir dir;
    engine::Application::setDataDirectory(dir.path());
    devsdk::Settings settings;
    // Later than the main loop below starts, so that the answers arrive
    // while the main thread is busy with the record.
    settings.initDelayMs = 60;
    settings.organic = false;
    settings.network = "hand-over";
    auto sdk = devsdk::DevSdk::install(settings, dir.path(),
                                       std::make_shared<devsdk::SkipPresenter>(true, true));
    ASSERT_TRUE(sdk.ok()) << sdk.error().message;
    EventManager::RemoveAllEvents();
    for (int i = 0; i < 100; ++i)
        EventManager::MainThreadCall();

    DataManager& data = DataManager::Instance();
    data.playerData = {};
    data.playerData.isFirstLoading = false;
    data.isFinshCallBack = false;
    auto listener = ZorvelSDK::SDKCallbackListener::Create(
        ZorvelSDK::SDKCallbackListener::ResultDelegate(&UIManager::Result));
    constexpr int kAnswers = 20;
    for (int i = 0; i < kAnswers; ++i)
        ASSERT_TRUE(ZorvelSDK::ZorvelApp::GetInitState(listener));

    // The main thread's frame: its own writes to the record, then the queue.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int frames = 0;
    while (std::chrono::steady_clock::now() < until) {
        data.playerData.chanel = "main " + std::to_string(frames);
        data.playerData.isOrganic = true;
        EventManager::MainThreadCall();
        ++frames;
        if (data.isFinshCallBack && data.playerData.chanel == "hand-over")
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(data.isFinshCallBack);
    EXPECT_EQ(data.playerData.chanel, "hand-over");
    EXPECT_FALSE(data.playerData.isOrganic);
    EXPECT_FALSE(data.playerData.adid.empty());
    // Let the remaining answers land before the SDK goes.
    for (int i = 0; i < 200; ++i) {
        EventManager::MainThreadCall();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    devsdk::DevSdk::uninstall();
    for (int i = 0; i < 100; ++i)
        EventManager::MainThreadCall();
    EventManager::RemoveAllEvents();
    data.playerData = {};
    data.isFinshCallBack = false;
    engine::Application::resetDataDirectory();
}

}  // namespace
}  // namespace glintora
