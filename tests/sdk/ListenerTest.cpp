/*
 * Checks the listener classes that carry SDK answers to the game's delegates, with no SDK
 * installed. An answer can enter in two ways: through `invoke` on the proxy, by method name, or
 * through the static onIosResult, which goes to the most recently created listener of that class.
 * From there it reaches the delegate, and many listeners also write an info line to the log. The
 * fixture gathers delegate calls and log lines separately, so a test can tell an answer that was
 * only logged from one that was delivered.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/sdk/CashoutCallbackListener.h"
#include "game/sdk/GetGoldCashOutListener.h"
#include "game/sdk/OnGetOfferwallListener.h"
#include "game/sdk/OnGetPurchasedListener.h"
#include "game/sdk/OnIntersListener.h"
#include "game/sdk/OnLoginListener.h"
#include "game/sdk/OnOfferwallListener.h"
#include "game/sdk/OnPayListener.h"
#include "game/sdk/OnRewardListener.h"
#include "game/sdk/SDKCallbackListener.h"

namespace ZorvelSDK {
namespace {

// Collects the calls the game's delegates receive and the info lines written.
class ListenerTest : public ::testing::Test {
public:
    void SetUp() override {
        engine::Log::setConsoleLevel(std::nullopt);
        // The log outlives the fixture and this lambda captures `this`, so TearDown must remove it
        // again.
        logId = engine::Log::addListener([this](const engine::LogEntry& e) {
            // Other levels are left out, so that the exact comparisons of `lines` see info output
            // alone.
            if (e.level == engine::LogLevel::Info)
                lines.push_back(e.message);
        });
    }
    void TearDown() override { engine::Log::removeListener(logId); }

    // The handlers are member functions because an object and method pair can be compared, which
    // lets `-=` find a delegate added earlier.
    void OnPayed(const std::string& order, const std::string& product) {
        calls.push_back("payed " + order + " " + product);
    }
    void OnPayError(std::int32_t code, const std::string& message) {
        calls.push_back("error " + std::to_string(code) + " " + message);
    }
    void OnLoginSuccess(std::int32_t code, const std::string& uid) {
        calls.push_back("success " + std::to_string(code) + " " + uid);
    }
    void OnLoginFail(std::int32_t code, const std::string& error) {
        calls.push_back("fail " + std::to_string(code) + " " + error);
    }
    // std::to_string writes six decimals, so 0.25 is recorded as "0.250000".
    void OnReward(double revenue) { calls.push_back("reward " + std::to_string(revenue)); }

    std::vector<std::string> calls;
    std::vector<std::string> lines;
    engine::Log::ListenerId logId = 0;
};

TEST_F(ListenerTest, IosPurchaseResultsForwardToTheNewestListener) {
    // Has no delegates and stays alive during the test. Were results sent to it, `calls` would
    // remain empty.
    auto older = OnPayListener::Create(nullptr, nullptr);
    auto listener =
        OnPayListener::Create({this, &ListenerTest::OnPayed}, {this, &ListenerTest::OnPayError});
    EXPECT_EQ(OnPayListener::instance(), listener);
    // iOS has one entry for both outcomes. The text "-2" in the order position is taken as an
    // error code and "p" becomes the message; "A-17" is taken as an order and "p" as the product.
    OnPayListener::onIosResult("-2", "p");
    OnPayListener::onIosResult("A-17", "p");
    EXPECT_EQ(calls, (std::vector<std::string>{"error -2 p", "payed A-17 p"}));
    // Each result writes two lines, first from the static entry and then from the listener method
    // it chose. The trailing spaces are part of the text.
    EXPECT_EQ(lines,
              (std::vector<std::string>{"onIosResult_onPayed : -2", "OnPayListener_onError ",
                                        "onIosResult_onPayed : A-17", "OnPayListener_onPayed "}));
}

TEST_F(ListenerTest, IosLoginSucceedsOnlyWithCodeOne) {
    auto listener = OnLoginListener::Create({this, &ListenerTest::OnLoginSuccess},
                                            {this, &ListenerTest::OnLoginFail});
    OnLoginListener::onIosResult(1, "uid-1");
    OnLoginListener::onIosResult(0, "denied");
    // A positive code other than 1 is a failure too, so success is not simply "not zero".
    OnLoginListener::onIosResult(2, "x");
    EXPECT_EQ(calls, (std::vector<std::string>{"success 1 uid-1", "fail 0 denied", "fail 2 x"}));
    // Each result logs a pair of lines: 0 and 1 belong to the success, 2 and 3 to the first
    // failure.
    EXPECT_EQ(lines[0], "onIosResult : 1 uid-1");
    EXPECT_EQ(lines[1], "OnLoginListener_onSuccess ");
    EXPECT_EQ(lines[3], "OnLoginListener_onFail ");
}

TEST_F(ListenerTest, RewardWithoutRevenueOnlyLogs) {
    auto listener = OnRewardListener::Create({this, &ListenerTest::OnReward});
    EXPECT_TRUE(listener->hasRevenue);
    // Create filled only the delegate that takes a revenue. `result`, the one without, stays
    // unset, so an answer without revenue has nobody to call.
    EXPECT_FALSE(listener->result.IsSet());
    // Through the proxy, as the SDK calls it.
    ASSERT_TRUE(listener->invoke("onReward").ok());
    EXPECT_TRUE(calls.empty());
    // The same method name with an argument reaches the delegate: the arguments decide which form
    // runs.
    ASSERT_TRUE(listener->invoke("onReward", 0.25).ok());
    EXPECT_EQ(calls, std::vector<std::string>{"reward 0.250000"});
    // The log writes the revenue in short form, 0.25, while the fixture's own text has six
    // decimals.
    EXPECT_EQ(lines, (std::vector<std::string>{"OnRewardListener_onReward ",
                                               "OnRewardListener_onReward: 0.25"}));
    // The iOS form without revenue goes nowhere while `result` is unset.
    lines.clear();
    OnRewardListener::onIosResult();
    OnRewardListener::onIosResult(1.5);
    EXPECT_EQ(lines, std::vector<std::string>{"OnRewardListener_onReward: 1.5"});
}

TEST_F(ListenerTest, DelegatesCanBeAddedAndRemovedAfterConstruction) {
    auto listener = OnPayListener::Create({this, &ListenerTest::OnPayed}, nullptr);
    // Adding an equal delegate does not replace the first one: the list now holds it twice, and a
    // single onPayed makes two calls.
    listener->callbackOnPayed += {this, &ListenerTest::OnPayed};
    listener->callbackOnError += {this, &ListenerTest::OnPayError};
    listener->onPayed("o", "p");
    EXPECT_EQ(calls.size(), 2u);
    // Each removal takes out one occurrence, so it takes two to empty the list. The size then
    // stays at 2 after the next onPayed.
    listener->callbackOnPayed -= {this, &ListenerTest::OnPayed};
    listener->callbackOnPayed -= {this, &ListenerTest::OnPayed};
    listener->onPayed("o", "p");
    EXPECT_EQ(calls.size(), 2u);
    // No delegate: the log line is written all the same.
    EXPECT_EQ(lines,
              (std::vector<std::string>{"OnPayListener_onPayed ", "OnPayListener_onPayed "}));
    // The error delegate was null at construction and was supplied only by `+=`, which works on an
    // empty list.
    listener->onError(-1, "m");
    EXPECT_EQ(calls.back(), "error -1 m");
}

TEST_F(ListenerTest, LogLinesOfTheRemainingListeners) {
    std::vector<std::string> seen;
    auto attribution = SDKCallbackListener::Create([&seen](const std::string& adid, bool organic,
                                                           const std::string& network,
                                                           const std::string& adgroup) {
        seen.push_back(adid + "|" + (organic ? "1" : "0") + "|" + network + "|" + adgroup);
    });
    // The first answer goes through the proxy and the next through the iOS entry; both reach the
    // same delegate and write the same kind of line.
    ASSERT_TRUE(attribution->invoke("onResult", "ad", false, "net", "grp").ok());
    SDKCallbackListener::onIosResult("ad2", true, "Organic", "");
    auto inters = OnIntersListener::Create([&seen] { seen.push_back("closed"); });
    OnIntersListener::onIosResult();
    auto purchased =
        OnGetPurchasedListener::Create([&seen](bool ok) { seen.push_back(ok ? "t" : "f"); });
    OnGetPurchasedListener::onIosResult(true);
    // With a null delegate the result is still logged, but nothing is added to `seen`.
    auto cashout = CashoutCallbackListener::Create(nullptr);
    CashoutCallbackListener::onIosResult(false);
    auto wall = OnOfferwallListener::Create([&seen] { seen.push_back("wall"); });
    ASSERT_TRUE(wall->invoke("onClosed").ok());
    auto credits = OnGetOfferwallListener::Create(
        [&seen](std::int32_t c) { seen.push_back(std::to_string(c)); });
    // The argument is given explicitly as a 32-bit integer, the type the delegate takes.
    ASSERT_TRUE(credits->invoke("onCredited", std::int32_t{12}).ok());

    EXPECT_EQ(seen, (std::vector<std::string>{"ad|0|net|grp", "ad2|1|Organic|", "closed", "t",
                                              "wall", "12"}));
    // Booleans are logged as "True" and "False", with a capital letter.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "SDKCallbackListener_onResult: is_organic=False",
                         "SDKCallbackListener_onResult: is_organic=True",
                         "OnIntersListener_onClosed ", "GetPurchasedListener_onResult: isok=True",
                         "CashoutCallbackListener_onResult: isok=False",
                         "OnOfferwallListener_onCredited ", "OnGetOfferwallListener_onCredited "}));
}

TEST_F(ListenerTest, CashOutTiersAreReadFromTheArrayText) {
    std::vector<CashOutData> tiers;
    int calls = 0;
    auto listener = GetGoldCashOutListener::Create([&](const std::vector<CashOutData>& list) {
        tiers = list;
        // Counting the calls separates "called with an empty list" from "not called", which
        // `tiers` alone could not show.
        ++calls;
    });
    ASSERT_TRUE(
        listener
            ->invoke("onResult",
                     R"([{"country":"US","abbr":"usd","amount":0.5,"gold":100,"days":1,"watch":2},)"
                     R"({"country":"BR","amount":1}])")
            .ok());
    ASSERT_EQ(tiers.size(), 2u);
    EXPECT_EQ(tiers[0], (CashOutData{"US", "usd", 0.5, 100, 1, 2}));
    EXPECT_EQ(tiers[1].country, "BR");
    // A field missing from the text is not an error: its number stays 0.
    EXPECT_EQ(tiers[1].gold, 0);

    // An empty array is valid and is delivered as an empty list, which raises the count to 2.
    GetGoldCashOutListener::onIosResult("[]");
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(tiers.empty());
    // Not an array of tiers: an error to the native caller, no call.
    for (const char* bad : {"{}", "[1]", "[", R"([{"gold":"many"}])"}) {
        EXPECT_FALSE(listener->invoke("onResult", bad).ok()) << bad;
    }
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(lines.empty());  // this listener writes no info line
}

// Interface names are fixed texts that need not match the class: OnRewardListener, for one,
// answers for OnRewardRevListener. The SDK side compares these names when it is handed a listener.
TEST_F(ListenerTest, ProxiesNameTheirInterfaces) {
    EXPECT_EQ(SDKCallbackListener::Create(nullptr)->interfaceName(),
              "com.zorvel.sdk.Zorvelink$ZorvelinkListener");
    EXPECT_EQ(OnRewardListener::Create(nullptr)->interfaceName(),
              "com.zorvel.sdk.Zorvelink$OnRewardRevListener");
    EXPECT_EQ(OnLoginListener::Create(nullptr, nullptr)->interfaceName(),
              "com.zorvel.sdk.Zorvelink$OnLoginCallback");
    // A method the interface does not have fails the native call.
    EXPECT_FALSE(OnIntersListener::Create(nullptr)->invoke("onReward", 1.0).ok());
}

}  // namespace
}  // namespace ZorvelSDK
