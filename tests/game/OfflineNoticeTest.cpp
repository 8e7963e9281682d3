// The offline notice on the engine's reachability state, through taps on
// its retry button.

#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/shell/UINoNetwork.h"

namespace gametest {
namespace {

using engine::NetworkReachability;

// These tests force the engine's reachability state and check whether the manager's network check
// and the offline notice follow it. SetUp writes a returning player's save and starts the game; a
// test then calls Network to choose the state, opens the notice through the manager and taps its
// button with Retry. The override belongs to engine::Application rather than to the fixture, so
// each test sets the state it needs before its first check.
class OfflineNotice : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        WriteReturningPlayer(Returning());
        StartGame();
    }
    static void Network(bool on) {
        engine::Application::setReachabilityOverride(
            on ? NetworkReachability::ReachableViaCarrierDataNetwork
               : NetworkReachability::NotReachable);
    }
    glintora::UINoNetwork* Notice() {
        // Null when the window is not there or is of another class, so a test first establishes
        // that the notice is open and then reads its texts.
        return dynamic_cast<glintora::UINoNetwork*>(Window("UINoNetwork"));
    }
    bool Retry() {
        harness->advance(0.5f);  // the pop-in has settled
        return harness->tap("PopCanvas/UINoNetwork/BG/btnTryAgain");
    }
};

TEST_F(OfflineNotice, TheEngineStateDecidesWithoutARequest) {
    Network(false);
    EXPECT_FALSE(manager->CheckNetWork());
    Network(true);
    EXPECT_TRUE(manager->CheckNetWork());
    engine::Application::setReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_TRUE(manager->CheckNetWork()) << "a local network counts, internet or not";
    manager->GetNoNetwork();
    EXPECT_FALSE(manager->GetUIIsOpened("UINoNetwork")) << "online: nothing to show";
}

TEST_F(OfflineNotice, RetryRunsTheHeldActionOnlyOnceTheNetworkIsBack) {
    Network(false);
    // Both counters are captured by reference. Only the latest action is held: after the online
    // retry the pair must read 0 and 1, not 1 and 1.
    int first = 0, second = 0;
    manager->OpenUINoNetwork([&] { ++first; });
    manager->OpenUINoNetwork([&] { ++second; });
    ASSERT_NE(Notice(), nullptr);
    EXPECT_EQ(Notice()->gameObject().parent(), harness->find("PopCanvas"));
    EXPECT_EQ(Notice()->txtTitle->text, "Hints");
    EXPECT_EQ(Notice()->txtTips->text, "The network link is abnormal. Please link to the network!");
    EXPECT_EQ(Notice()->txtTryAgain->text, "retry");

    ASSERT_TRUE(Retry());
    EXPECT_EQ(first + second, 0) << "still offline: nothing runs";
    EXPECT_TRUE(Shown("UINoNetwork")) << "hidden and shown again";

    Network(true);
    ASSERT_TRUE(Retry());
    EXPECT_EQ(first, 0) << "the second action replaced the first";
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(Shown("UINoNetwork"));
}

TEST_F(OfflineNotice, GetNoNetworkRetriesItselfUntilOnline) {
    Network(false);
    // No action is passed here. What the button holds is the check itself, so an offline retry
    // brings the notice back and an online one leaves it closed.
    manager->GetNoNetwork();
    ASSERT_TRUE(Shown("UINoNetwork"));
    ASSERT_TRUE(Retry());
    EXPECT_TRUE(Shown("UINoNetwork"));
    Network(true);
    ASSERT_TRUE(Retry());
    EXPECT_FALSE(Shown("UINoNetwork")) << "the held check finds the network and stops";
}

TEST_F(OfflineNotice, TheTextsFollowThePlayersLanguage) {
    // Set before the notice opens, so that its texts are filled in language 4.
    glintora::DataManager::Instance().playerData.curLanguage = 4;
    Network(false);
    manager->GetNoNetwork();
    EXPECT_EQ(Notice()->txtTryAgain->text, glintora::Tool::GetLanguageStr(20, 4).value());
    // Guards the line above: if the table gave the English word for language 4 too, that
    // comparison would still pass.
    EXPECT_NE(Notice()->txtTryAgain->text, "retry");
}

}  // namespace
}  // namespace gametest
