/*
 * Checks which log messages the host object forwards, how its clock ticks and how it is attached
 * to a scene. Messages given to the engine log or straight to HandleMessage arrive as signed
 * requests, which logLines reads back from the server. The host outlives a single test, so its
 * repeat filter and lastdelta have to be reset before a test relies on them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "ProtocolServer.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/runtime/Runtime.h"
#include "game/server/ZvlFW.h"

namespace {

using testsupport::freshNetwork;
using testsupport::ProtocolServer;
using testsupport::SeenRequest;
using ZorvelFW::Network;
using ZorvelFW::ZvlFW;

class HostObject : public ::testing::Test {
protected:
    void SetUp() override {
        freshNetwork();
        auto& host = Network::host();
        // The repeat filter compares with the last message; one left over from an earlier test
        // could swallow the first message of the next.
        host.lastLogString.clear();
        host.lastLogStackTrace.clear();
        host.lastLogType = ZvlFW::LogType::Log;
        host.bIsShowStackTrace = true;
        host.lastdelta = 0;
    }
    // Runs before the server member is destroyed, so requests still under way can get their answer
    // while it is listening.
    void TearDown() override { testsupport::drain(); }

    // The forwarded lines, sorted: requests in flight together may arrive in
    // any order.
    std::vector<std::string> logLines() {
        std::vector<std::string> lines;
        for (const auto& r : server.seen()) {
            if (r.path == "/api/zsly.php" && r.param("act") == "log") {
                EXPECT_TRUE(r.signatureValid());
                lines.push_back(r.param("log"));
            }
        }
        std::sort(lines.begin(), lines.end());
        return lines;
    }
    ProtocolServer server;
};

TEST_F(HostObject, ForwardsErrorsOnceUntilAnotherMessageComesBetween) {
    engine::Log::error("boom");
    engine::Log::error("boom");       // identical repeat: dropped
    engine::Log::warning("careful");  // warnings are not sent
    engine::Log::info("hello");       // nor information lines
    engine::Log::error("boom");       // after another message: sent again
    engine::Log::write(engine::LogLevel::Assert, "x > 0", "at f()");
    engine::Log::write(engine::LogLevel::Exception, "bad cast", "at g()");
    // The join makes sure the worker has logged before drain(), so that the absence of its line
    // means something.
    std::thread([] { engine::Log::error("from a worker"); }).join();  // not forwarded
    testsupport::drain();

    const std::string device = "deviceName: " + engine::DeviceInfo::deviceName() +
                               "\ndeviceModel: " + engine::DeviceInfo::deviceModel() +
                               "\noperatingSystem:" + engine::DeviceInfo::operatingSystem() +
                               "\ngraphicsDeviceName: " + engine::DeviceInfo::graphicsDeviceName() +
                               "\n";
    // Eight messages leave four lines. The warning and the info line are not sent but still come
    // between the repeats, so "boom" is expected twice. An assert carries no device block.
    std::vector<std::string> expected{
        device + "\nError: boom\nstack trace: ",
        device + "\nError: boom\nstack trace: ",
        "Assert: x > 0\nstack trace: at f()",
        device + "\nException: bad cast\nstack trace: at g()",
    };
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(logLines(), expected);
}

TEST_F(HostObject, StackTracesCanBeLeftOutAndEmptyMessagesAreIgnored) {
    auto& host = Network::host();
    // Only the trace text is left out; the "stack trace: " label stays in the line.
    host.bIsShowStackTrace = false;
    host.HandleMessage("", "", ZvlFW::LogType::Error);
    host.HandleMessage("a", "trace", ZvlFW::LogType::Assert);
    host.HandleMessage("a", "trace", ZvlFW::LogType::Error);  // another type: not a repeat
    testsupport::drain();
    auto lines = logLines();  // sorted: "Assert" before "deviceName"
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Assert: a\nstack trace: ");
    EXPECT_TRUE(lines[1].ends_with("\nError: a\nstack trace: "));
}

TEST_F(HostObject, AFailingLogRequestDoesNotFeedItself) {
    // Every answer fails its check, which logs an error, which is forwarded,
    // whose answer fails again...: the repeat filter ends the chain.
    server.setHandler([](const SeenRequest&) { return std::string("RAW:bad"); });
    engine::Log::error("first");
    testsupport::drain();
    // The extra frames give a runaway chain time to show. The second failure logs the same text as
    // the first, so it is dropped and the count stays at 2.
    testsupport::pumpFor(std::chrono::milliseconds(200));
    EXPECT_EQ(logLines().size(), 2u);  // "first", then one "Http_to_JObject 错误"
    EXPECT_EQ(engine::WebRequestService::instance().activeCount(), 0u);
}

// A 2.5 s frame adds one second, not two, and leaves 1.5 in lastdelta; the next frame makes that
// 1.516, ticks and leaves 0.516.
TEST(ServerClock, TicksOncePerSecondAtMostOncePerFrameWithCarryOver) {
    auto& net = freshNetwork();
    auto& host = Network::host();
    host.lastdelta = 0;
    net.cursertime = 1000;
    host.Update(2.5f);
    EXPECT_EQ(net.cursertime, 1001);
    host.Update(0.016f);  // the carried 1.5 s ticks again
    EXPECT_EQ(net.cursertime, 1002);
    host.Update(0.016f);  // 0.532 s left: no tick
    EXPECT_EQ(net.cursertime, 1002);
    EXPECT_NEAR(host.lastdelta, 0.532f, 1e-4);
    for (int i = 0; i < 29; ++i)
        host.Update(0.016f);  // 0.996 s
    EXPECT_EQ(net.cursertime, 1002);
    host.Update(0.016f);
    EXPECT_EQ(net.cursertime, 1003);
    EXPECT_NEAR(host.lastdelta, 0.012f, 1e-4);
}

TEST(FrameDriver, TheSceneGetsTheHostObjectAndItsFrames) {
    ProtocolServer server;
    auto& net = freshNetwork();
    auto& host = Network::host();
    host.lastdelta = 0;
    {
        // Must exist before instance() is called, since the object is attached to this runtime's
        // scene. The enclosing braces end it before the last checks.
        engine::Runtime runtime;
        Network::instance();
        ASSERT_NE(runtime.scene().find("ZvlFW"), nullptr);
        Network::instance();  // once per scene
        std::size_t named = 0;
        for (std::size_t i = 0; i < runtime.scene().rootCount(); ++i) {
            named += runtime.scene().root(i).name() == "ZvlFW";
        }
        EXPECT_EQ(named, 1u);

        net.cursertime = 50;
        runtime.step(2.5f, {});
        EXPECT_EQ(net.cursertime, 51);
        runtime.step(0.016f, {});
        EXPECT_EQ(net.cursertime, 52);

        // Request completions come from the frame's poll.
        testsupport::Replies replies;
        net.GetServerTime(replies.callback());
        // Steps the runtime instead of calling pumpUntil, so the reply can only come through its
        // frames. 500 passes of at least 2 ms allow it a second or more.
        for (int i = 0; i < 500 && replies.got.empty(); ++i) {
            runtime.step(0.001f, {});
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_EQ(replies.got.size(), 1u);
    }
    // Without a scene nothing is attached, and nothing dangles.
    Network::instance();
    // The host is used here after the runtime is gone; a zero delta adds no time to its clock.
    host.Update(0.0f);
    testsupport::drain();
}

}  // namespace
