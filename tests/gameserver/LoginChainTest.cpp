// The scene controller's server login chain against the reference server
// on loopback: a first login that registers, the cloud copy uploaded, found
// and (for a fresh record) taken, and a server that is not there.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ServerFixture.h"
#include "devsdk/DevSdk.h"
#include "devsdk/SkipPresenter.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/SceneHarness.h"
#include "game/core/DataManager.h"
#include "game/core/DataPath.h"
#include "game/core/EventManager.h"
#include "game/core/EventName.h"
#include "game/core/Tool.h"
#include "game/screens/ScreenComponents.h"
#include "game/screens/UIHome.h"
#include "game/server/Config.h"
#include "game/server/Network.h"
#include "game/server/PlayerDataJson.h"
#include "game/shell/ShellComponents.h"
#include "game/shell/UIManager.h"

namespace refserver::test {
namespace {

using glintora::DataManager;
using glintora::PlayerData;
using glintora::UIManager;
using ZorvelFW::Network;

// Logs in through UIManager against a server on loopback and checks the local record, the server's
// copy and the analytics file. SetUp points the Network singleton at that server and builds a bare
// scene holding only a UIManager. Chain puts credentials into the shared DataManager record and
// steps frames until the callback comes; Cloud then reads the server's copy back through the same
// Network. DataManager, Network and EventManager outlive a test, so SetUp and TearDown reset what
// a login leaves in them.
class LoginChain : public ServerFixture {
protected:
    bool realClock() const override { return true; }

    void SetUp() override {
        // The base goes first: server_ and settings_, used below, belong to it.
        ServerFixture::SetUp();
        engine::Log::setConsoleLevel(std::nullopt);
        glintora::RegisterShellComponents();
        engine::Application::setDataDirectory(data.path());
        auto sdk = devsdk::DevSdk::install(devsdk::Settings{}, data.path(),
                                           std::make_shared<devsdk::SkipPresenter>(true, true));
        ASSERT_TRUE(sdk.ok()) << sdk.error().message;
        Network& net = Network::instance();
        ZorvelFW::ServerSettings pointed = settings_;
        pointed.rootsFromBase(server_->baseUrl());
        ZorvelFW::Config::Apply(pointed);
        // Network is a singleton. Without this reset the "s2" checks could pass on the userdata of
        // an earlier test's login.
        net.userdata = {};
        net.server_list.reset();
        harness = std::make_unique<engine::SceneHarness>();
        manager = &harness->scene().createObject("MainCanvas").addComponent<UIManager>();
        DataManager::Instance().playerData = {};
        // Cleared so that the wait at the end of SetUp ends on this install's callback and not on
        // a flag left true by an earlier test.
        DataManager::Instance().isFinshCallBack = false;
        harness->step();
        // The SDK's attribution lands first, so that it writes no field
        // while a test runs.
        ASSERT_TRUE(StepUntil([] { return DataManager::Instance().isFinshCallBack; }));
    }
    void TearDown() override {
        // The scene goes while the SDK, the data directory and the server that it uses still
        // exist. From here on manager points to nothing.
        harness.reset();
        devsdk::DevSdk::uninstall();
        // The reinstall test registers a callback that holds a reference to its local counter.
        // Left registered, it would write to a dead variable at the next change event.
        glintora::EventManager::RemoveAllEvents();
        DataManager::Instance().playerData = {};
        engine::Application::resetDataDirectory();
        ServerFixture::TearDown();
    }

    // Runs the chain for `name` and frames until its callback, which must
    // come exactly once.
    std::optional<bool> Chain(const std::string& name) {
        PlayerData& record = DataManager::Instance().playerData;
        record.UserName = record.Password = name;
        int calls = 0;
        bool result = false;
        manager->Login([&](bool ok) {
            ++calls;
            result = ok;
        });
        // On a timeout the result is empty, which equals neither true nor false, so the caller's
        // comparison fails whichever answer it expects.
        if (!StepUntil([&] { return calls > 0; }))
            return std::nullopt;
        harness->advance(0.5f);  // nothing more may come
        EXPECT_EQ(calls, 1) << "the completion runs exactly once";
        return result;
    }
    // Looks at `done` before the first frame, so a condition that already holds costs no step. The
    // limit of 15 seconds is real time, and the 1 ms sleep leaves other threads room to work
    // between frames.
    template <class Pred>
    bool StepUntil(Pred done) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until)
                return false;
            harness->step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // The cloud copy as the server now holds it.
    std::optional<PlayerData> Cloud() {
        std::optional<PlayerData> cloud;
        bool called = false;
        // The callback's success flag is not looked at: a failed load and an account without a
        // copy both leave the result empty, and the callers assert that it is not.
        Network::instance().LoadData<PlayerData>(
            [&](bool, const std::optional<nlohmann::json>&, const std::optional<PlayerData>& r) {
                called = true;
                cloud = r;
            });
        EXPECT_TRUE(StepUntil([&] { return called; }));
        return cloud;
    }
    // Counts the lines that hold the name in double quotes. The quotes keep a longer name from
    // matching, and a line counts once however often it holds the name. If the file cannot be
    // opened, the loop ends at once and the result is 0.
    int Events(const std::string& name) {
        std::ifstream in(data.path() / "analytics.jsonl");
        int n = 0;
        for (std::string line; std::getline(in, line);)
            n += line.find("\"" + name + "\"") != std::string::npos;
        return n;
    }

    testsupport::TempDir data;
    std::unique_ptr<engine::SceneHarness> harness;
    UIManager* manager = nullptr;
};

TEST_F(LoginChain, AFirstLoginRegistersEntersS2AndUploadsTheRecord) {
    // A reference into DataManager, so the checks after the login see what the chain wrote to the
    // record.
    PlayerData& record = DataManager::Instance().playerData;
    record.UnlockHightestFindItemsLevel = 5;
    record.isFirstLogin = true;  // a player's first server login
    EXPECT_EQ(Chain("first-player"), true);
    EXPECT_EQ(Network::instance().userdata.scode, "s2");
    EXPECT_GT(record.setUpTime, 0) << "the server's time";
    EXPECT_FALSE(record.isFirstLogin);
    EXPECT_FALSE(manager->isCanShowFirstCharge);
    EXPECT_EQ(Events("LoginTime"), 1);
    EXPECT_EQ(Events("Newbie-1-OpenGame"), 1);
    auto cloud = Cloud();
    ASSERT_TRUE(cloud);
    EXPECT_EQ(cloud->UnlockHightestFindItemsLevel, 5);
    EXPECT_EQ(cloud->UserName, "first-player");
}

TEST_F(LoginChain, AnExistingCloudCopyIsKeptBesideALocalRecordWithProgress) {
    PlayerData& record = DataManager::Instance().playerData;
    record.UnlockHightestFindItemsLevel = 5;
    record.PassHighestLevel = 4;
    // This first login registers the account and uploads level 5. The last check relies on that
    // copy still being there after the local record has gone to 8.
    ASSERT_EQ(Chain("two-devices"), true);
    // Later the local record moves on; logging in again finds the copy and
    // changes neither side.
    record.UnlockHightestFindItemsLevel = 8;
    ASSERT_EQ(Chain("two-devices"), true);
    EXPECT_EQ(record.UnlockHightestFindItemsLevel, 8);
    auto cloud = Cloud();
    ASSERT_TRUE(cloud);
    EXPECT_EQ(cloud->UnlockHightestFindItemsLevel, 5) << "nothing uploaded";
}

TEST_F(LoginChain, AFreshRecordTakesTheCloudCopySoAReinstallKeepsItsProgress) {
    {
        PlayerData& record = DataManager::Instance().playerData;
        record.UnlockHightestFindItemsLevel = 12;
        record.PassHighestLevel = 11;
        record.isVip = true;
        // Leaves level 12 on the server for the second login to find. The block ends here so that
        // its reference is not mistaken for the fresh record below.
        ASSERT_EQ(Chain("reinstalled"), true);
    }
    // A new install: a fresh record with only the account and this
    // install's attribution.
    DataManager::Instance().playerData = {};
    PlayerData& fresh = DataManager::Instance().playerData;
    fresh.adid = "new-install-adid";
    int changes = 0;
    // Registered after the first login, so only the change made by the second one is counted.
    glintora::EventManager::AddEvent(glintora::EventName::OnPlayerDataChange,
                                     glintora::EventManager::Callback([&] { ++changes; }));
    ASSERT_EQ(Chain("reinstalled"), true);
    const PlayerData& now = DataManager::Instance().playerData;
    EXPECT_EQ(now.UnlockHightestFindItemsLevel, 12);
    EXPECT_EQ(now.PassHighestLevel, 11);
    EXPECT_TRUE(now.isVip);
    EXPECT_EQ(now.adid, "new-install-adid") << "the install's own attribution stays";
    EXPECT_EQ(now.UserName, "reinstalled");
    EXPECT_EQ(changes, 1) << "the screens are told";
    auto saved =
        glintora::Tool::UniversalLoadDataByBF<PlayerData>(glintora::DataPath::PlayerDataFilePath());
    // The load has two layers, a result that may be an error and a value that may be absent. Both
    // are ruled out before the value is read.
    ASSERT_TRUE(saved && saved.value());
    EXPECT_EQ(saved.value()->UnlockHightestFindItemsLevel, 12) << "and saved locally";
}

TEST_F(LoginChain, NoServerOrNoAccountEndsTheChainWithFalseOnce) {
    // Runs while the server is still up, so this false cannot come from a missing server. Chain
    // itself checks, for both logins, that the callback came once.
    EXPECT_EQ(Chain(""), false) << "no credentials: no request";
    server_.reset();  // nothing listens any more
    EXPECT_EQ(Chain("nobody-home"), false);
}

// The whole road from the home window: its log-in control, the SDK's guest
// log-in answered on the SDK's thread, then the chain, on the real scene.
TEST_F(LoginChain, TheHomeWindowsLogInControlLogsTheGuestIntoTheServer) {
    // Replaces the fixture's bare scene with the real one. The manager member still points into
    // the old scene and must not be used in this test; StepUntil and Cloud need only the harness
    // and Network.
    harness.reset();
    harness = std::make_unique<engine::SceneHarness>();
    glintora::RegisterScreenComponents();
    auto loaded = engine::Resources::loadScene("Scenes/Game", harness->scene());
    ASSERT_TRUE(loaded) << loaded.error().message;
    harness->step();
    harness->advance(1);  // the home window's fade-in
    auto* home = harness->scene().findObjectOfType<glintora::UIHome>();
    ASSERT_NE(home, nullptr);
    // Switched off by hand so that its coming back on marks the login's success. If it were
    // already on, the wait below would end before any answer.
    home->btnEasy->setInteractable(false);
    ASSERT_TRUE(harness->tap("MainCanvas/UIHome/btnLogin"));
    ASSERT_TRUE(StepUntil([&] { return home->btnEasy->interactable(); }))
        << "the server login reported success";
    EXPECT_TRUE(home->isLogined);
    const PlayerData& record = DataManager::Instance().playerData;
    // rfind from position 0 can match only at the start, so 0 means that the name begins with
    // "guest-".
    EXPECT_EQ(record.UserName.rfind("guest-", 0), 0u) << record.UserName;
    EXPECT_EQ(record.Password, record.UserName);
    EXPECT_EQ(Network::instance().userdata.scode, "s2");
    auto cloud = Cloud();
    ASSERT_TRUE(cloud) << "the record was uploaded";
    EXPECT_EQ(cloud->UserName, record.UserName);

    // A second log-in answer is not taken again.
    const auto uploads = Events("LoginTime");
    ASSERT_TRUE(harness->tap("MainCanvas/UIHome/btnLogin"));
    harness->advance(1);
    EXPECT_EQ(Events("LoginTime"), uploads);
}

}  // namespace
}  // namespace refserver::test
