// The game's own client (ZorvelFW::Network over libcurl) against the
// reference server on loopback: the server login chain the game runs, the
// second-device refusal, and a paused and resumed download from the static
// root.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "ServerFixture.h"
#include "engine/net/WebRequestService.h"
#include "game/server/Config.h"
#include "game/server/ErrorCode.h"
#include "game/server/Network.h"
#include "game/server/PlayerDataJson.h"
#include "game/server/ZvlFW.h"

namespace refserver::test {
namespace {

using glintora::PlayerData;
using ZorvelFW::Network;
using Json = nlohmann::json;

// Runs the game's real network client against the test's server and checks both the callbacks and
// the state the client keeps between calls. The client is a process-wide singleton, so each test
// points it at the current server and clears its user data, server list and pause flag. Requests
// progress only while the pump helper runs frames, so a test starts a request and then pumps until
// its callback fires, its download routine ends or its effect shows on the server. The login
// helper brings the client to the point where cloud saves are possible.
class ClientChainTest : public ServerFixture {
protected:
    // Puts the server on the system clock instead of the hand-moved now_, so times below are
    // compared with a tolerance or with each other.
    bool realClock() const override { return true; }

    void SetUp() override {
        // The base set-up has to run first, because it starts the server whose address is needed
        // below.
        ServerFixture::SetUp();
        Network& net = Network::instance();  // loads the default settings first ...
        // Works on a copy, so settings_ keeps its own roots while the client gets those of this
        // server.
        ZorvelFW::ServerSettings pointed = settings_;
        pointed.rootsFromBase(server_->baseUrl());
        ZorvelFW::Config::Apply(pointed);  // ... which this then points at the test's server
        net.userdata = {};                 // a fresh start of the game
        net.server_list.reset();
        net.Pause = false;
    }

    // Runs frames until `done` or ten seconds have passed.
    template <class Pred>
    bool pump(Pred done) {
        // The condition is tested before the first frame, so one that already holds returns at
        // once. A steady clock keeps the limit correct if the system time is changed.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until)
                return false;
            engine::WebRequestService::instance().poll();  // the frame driver's step
            // Reports 16 ms per frame while really sleeping about 1 ms, so the client's frame time
            // runs faster than real time.
            Network::host().Update(0.016f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // called is kept apart from ok, so a request that failed can be told from one that was never
    // answered.
    struct Outcome {
        bool called = false;
        bool ok = false;
        std::optional<Json> ret;
    };
    Network::Callback into(Outcome& out) {
        // Holds out by reference, so the Outcome has to outlive the request. A second call is
        // reported as a failure before it overwrites the first result.
        return [&out](bool ok, const std::optional<Json>& ret) {
            EXPECT_FALSE(out.called) << "one callback per request";
            out = {true, ok, ret};
        };
    }
    Outcome run(const std::function<void(Network::Callback)>& request) {
        Outcome out;
        request(into(out));
        EXPECT_TRUE(pump([&] { return out.called; })) << "no callback";
        return out;
    }
    // Gives 0 both when there is no reply and when the reply has no code.
    static int code(const Outcome& o) { return o.ret ? o.ret->value("code", 0) : 0; }

    // Login, register when the member server does not know the name, server
    // list, game-server login on "s2": the game's chain up to the cloud save.
    void enterS2(const std::string& name, const std::string& pass) {
        // The ASSERT macros return from this helper only, not from the test that calls it, and
        // they require it to return void.
        Network& net = Network::instance();
        auto login = run([&](auto cb) { net.Login(name, pass, cb); });
        ASSERT_TRUE(login.ok);
        // The client reports an unknown account as a successful request with code -1, so ok alone
        // does not mean logged in.
        if (code(login) == -1) {
            auto reg = run([&](auto cb) { net.Register(name, pass, cb); });
            ASSERT_TRUE(reg.ok);
            ASSERT_EQ(code(reg), 1);
        } else {
            ASSERT_EQ(code(login), 1);
        }
        auto list = run([&](auto cb) { net.GetServerList(cb); });
        ASSERT_TRUE(list.ok);
        ASSERT_TRUE(net.server_list && net.server_list->size() >= 2);
        auto role = run([&](auto cb) { net.Login_Server("s2", cb); });
        ASSERT_TRUE(role.ok) << (role.ret ? role.ret->dump() : "");
        EXPECT_EQ(net.userdata.scode, "s2");
        // rfind with position 0 can match only at the start, which makes this a prefix test.
        EXPECT_EQ(net.userdata.uid.rfind("s2", 0), 0u) << net.userdata.uid;
        EXPECT_EQ(net.userdata.secret.size(), 32u);
    }
};

TEST_F(ClientChainTest, LoginChainCloudSaveAndSecondDeviceThroughTheRealClient) {
    Network& net = Network::instance();
    enterS2("chain-player", "s3cret pass&word");

    // No cloud save yet: success with neither reply nor record.
    struct Loaded {
        bool called = false, ok = false;
        std::optional<Json> ret;
        std::optional<PlayerData> record;
    } none;
    net.LoadData<PlayerData>(
        [&](bool ok, const std::optional<Json>& ret, const std::optional<PlayerData>& record) {
            none = {true, ok, ret, record};
        });
    ASSERT_TRUE(pump([&] { return none.called; }));
    EXPECT_TRUE(none.ok);
    EXPECT_FALSE(none.ret);
    EXPECT_FALSE(none.record);
    EXPECT_FALSE(net.userdata.savepwd.empty()) << "the download issued a save password";

    auto time = run([&](auto cb) { net.GetServerTime(cb); });
    ASSERT_TRUE(time.ok);
    std::int64_t systime = time.ret->value("systime", std::int64_t{0});
    // The server stamped the reply a little earlier than this line reads the clock, so up to five
    // seconds of difference are allowed.
    EXPECT_NEAR(static_cast<double>(systime), static_cast<double>(systemClock()), 5.0);
    EXPECT_EQ(net.cursertime, systime);
    EXPECT_GT(net.day_end, systime);
    EXPECT_GT(net.week_end, systime);

    // Most fields get distinct values, and the list mixes a whole number with 5.5, so a field
    // dropped or rounded on the way would break the comparison with the downloaded record.
    PlayerData local;
    local.UserName = local.Password = "chain-player";
    local.NickName = "星|&&|Fox";  // the reply separator inside a value
    local.setUpTime = systime;
    local.isVip = true;
    local.TipsNum = 7;
    local.musicVolum = 0.25f;
    local.UnlockHightestLevel = 42;
    local.UnlockHightestSpecialLevels.Add(3);
    local.UnlockHightestSpecialLevels.Add(5.5);
    auto saved = run([&](auto cb) { net.SaveData(local, cb); });
    ASSERT_TRUE(saved.ok) << (saved.ret ? saved.ret->dump() : "");
    EXPECT_EQ(code(saved), 1);
    // The client numbers its uploads itself, and the first accepted one leaves it at 1. The
    // download below reports that same version and does not advance it.
    EXPECT_EQ(net.userdata.savever, 1);

    Loaded back;
    net.LoadData<PlayerData>(
        [&](bool ok, const std::optional<Json>& ret, const std::optional<PlayerData>& record) {
            back = {true, ok, ret, record};
        });
    ASSERT_TRUE(pump([&] { return back.called; }));
    ASSERT_TRUE(back.ok);
    ASSERT_TRUE(back.ret);
    EXPECT_EQ(back.ret->value("code", 0), 1);
    ASSERT_TRUE(back.record);
    EXPECT_EQ(*back.record, local);
    EXPECT_EQ(net.userdata.savever, 1);

    // A second device: a fresh client logs in and uploads without downloading.
    net.userdata = {};
    net.server_list.reset();
    enterS2("chain-player", "s3cret pass&word");
    auto blind = run([&](auto cb) { net.SaveData(PlayerData{}, cb); });
    EXPECT_FALSE(blind.ok);
    ASSERT_TRUE(blind.ret);
    // The server's refusal reaches the caller as ok == false, with the client's own errorcode in
    // the reply.
    EXPECT_EQ(blind.ret->value("errorcode", 0), ZorvelFW::ErrorCode::Resubmit);
}

TEST_F(ClientChainTest, DownloadPausesAndResumesFromTheStaticRoot) {
    const std::size_t size = 24 * 1024 * 1024;
    std::string content(size, '\0');
    // The bytes vary with their position, so a chunk that was repeated, lost or written at the
    // wrong offset would show in the final comparison.
    for (std::size_t i = 0; i < size; ++i)
        content[i] = static_cast<char>((i * 2654435761u) >> 13);
    std::ofstream(dir_.path() / "static" / "pack.bin", std::ios::binary) << content;
    std::string target = (dir_.path() / "downloads" / "pack.bin").string();
    std::string url = ZorvelFW::Config::staticUrl + "pack.bin";

    Network& net = Network::instance();
    std::int64_t firstDone = -1, total = -1;
    // Only the first progress report sets the pause, and firstDone keeps how far the file had come
    // by then.
    net.DownloadFile(url, target, [&](std::int64_t done, std::int64_t all) {
        if (firstDone < 0) {
            firstDone = done;
            net.Pause = true;  // stop after the chunk in hand
        }
        total = all;
    });
    // The download has no completion callback here, so its end is seen when the host has no
    // routine left. That holds for a paused download as well as a finished one.
    ASSERT_TRUE(pump([&] { return Network::host().RoutineCount() == 0; }));
    ASSERT_GT(firstDone, 0);
    ASSERT_LT(firstDone, static_cast<std::int64_t>(size)) << "the first chunk was the whole file";
    EXPECT_EQ(total, static_cast<std::int64_t>(size));
    std::uintmax_t partial = std::filesystem::file_size(target);
    // The bytes on disk match the progress reported, so nothing was written after the pause took
    // hold.
    EXPECT_EQ(partial, static_cast<std::uintmax_t>(firstDone));

    // The flag stays set until it is cleared, so this has to come before the second call.
    net.Pause = false;
    std::int64_t lastDone = 0;
    net.DownloadFile(url, target, [&](std::int64_t done, std::int64_t) { lastDone = done; });
    ASSERT_TRUE(pump([&] { return Network::host().RoutineCount() == 0; }));
    // Progress on the resumed run counts the part already on disk: it ends at the full size, not
    // at size - firstDone.
    EXPECT_EQ(lastDone, static_cast<std::int64_t>(size));
    std::ifstream in(target, std::ios::binary);
    std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(got.size(), size);
    EXPECT_TRUE(got == content) << "the resumed file equals the original";
}

TEST_F(ClientChainTest, ALongLogLineIsCutToWhatTheServerTakesOnACharacterBoundary) {
    // 12 000 bytes of two-byte characters: 36 000 bytes once escaped, far
    // over what a server takes in a request target.
    std::string line;
    for (int i = 0; i < 6000; ++i)
        line += "\u00e9";
    // Log takes no callback, so the loop below watches the server's own table until the line
    // appears.
    Network::instance().Log(line);
    std::vector<LogLine> stored;
    ASSERT_TRUE(pump([&] {
        auto logs = server_->content().logs();
        // A failed read counts as "not there yet" and is tried again on the next frame.
        if (logs)
            stored = logs.value();
        return !stored.empty();
    })) << "the line reached the server";
    const std::string& got = stored.front().line;
    EXPECT_GT(got.size(), 1000u);
    EXPECT_LT(got.size(), line.size());
    // Each character takes two bytes in UTF-8, so an even length ends on a whole one, while 2001
    // bytes, for example, would end in half a character.
    EXPECT_EQ(got.size() % 2, 0u) << "cut between characters";
    EXPECT_EQ(line.compare(0, got.size(), got), 0) << "a prefix of the line";
}

}  // namespace
}  // namespace refserver::test
