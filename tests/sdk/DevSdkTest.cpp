/*
 * Drives the development SDK through the game-facing ZorvelApp calls and checks what the listeners
 * hear, what the presenter holds and what is written to analytics.jsonl. The fixture installs the
 * SDK on a temporary directory with a CommandPresenter, so the test plays the player: a game call
 * opens an advert or a purchase, the test answers it through the presenter, and the answer comes
 * back to the listener on the SDK's worker. Listeners therefore write to a locked inbox, and tests
 * wait for a number of items or for an idle SDK before they assert. Settings and presenter have to
 * be in place before Install() passes them on.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "TempDir.h"
#include "devsdk/CommandPresenter.h"
#include "devsdk/DevSdk.h"
#include "engine/bridge/NativeBridge.h"
#include "engine/bridge/NativeClass.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "game/sdk/ZorvelApp.h"

namespace {

using namespace std::chrono_literals;
using ZorvelSDK::ZorvelApp;

// What the listeners received, and on which thread; waits for the SDK's
// answers, which come from its worker.
class Inbox {
public:
    // Runs on whichever thread calls the listener. Text and thread id are pushed under one lock,
    // so the same index in both vectors belongs to the same call.
    void Put(std::string what) {
        {
            std::lock_guard lock(mutex_);
            items_.push_back(std::move(what));
            threads_.push_back(std::this_thread::get_id());
        }
        // Notified after the lock is released, so the woken waiter does not run straight into a
        // held mutex.
        changed_.notify_all();
    }
    // True once at least `count` items have arrived since the test began, false on timeout. The
    // count is cumulative: after one answer, the next is awaited with WaitFor(2). Extra items
    // satisfy it too, so a test that needs an exact number must also check Items().
    bool WaitFor(std::size_t count, std::chrono::milliseconds timeout = 5s) {
        std::unique_lock lock(mutex_);
        // The predicate is tested under the lock before sleeping, so an item put before this call
        // is not missed and a spurious wake-up does not end the wait.
        return changed_.wait_for(lock, timeout, [&] { return items_.size() >= count; });
    }
    // Returns a copy, so the caller can index it while the worker may still be adding items.
    std::vector<std::string> Items() {
        std::lock_guard lock(mutex_);
        return items_;
    }
    std::vector<std::thread::id> Threads() {
        std::lock_guard lock(mutex_);
        return threads_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> items_;
    std::vector<std::thread::id> threads_;
};

// Listener lambdas in the tests capture the fixture and write to its inbox from the worker. The
// worker must therefore be idle before the fixture is destroyed, which is why TearDown waits first
// and uninstalls second.
class DevSdkTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setConsoleLevel(std::nullopt);
        // Attribution is answered without a start delay unless a test sets its own value before
        // Install().
        settings.initDelayMs = 0;
    }
    void TearDown() override {
        // Null when Install() failed or was not reached; there is then nothing to wait for.
        if (sdk) {
            EXPECT_TRUE(sdk->waitIdle(5s));
        }
        devsdk::DevSdk::uninstall();
    }
    // Reads `settings` and `presenter` as they are now, so later changes to them need another
    // Install(). A failed ASSERT returns from this helper only: the test body carries on with
    // `sdk` unchanged.
    void Install() {
        auto installed = devsdk::DevSdk::install(settings, dir.path(), presenter);
        ASSERT_TRUE(installed.ok()) << installed.error().message;
        sdk = installed.value();
    }
    std::vector<nlohmann::json> AnalyticsLines() {
        // Answers are recorded from the worker, so the file is read only once the SDK is idle.
        EXPECT_TRUE(sdk->waitIdle(5s));
        std::vector<nlohmann::json> lines;
        std::ifstream in(dir.path() / "analytics.jsonl");
        // One JSON document per line. A malformed line makes parse throw, which fails the test.
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    testsupport::TempDir dir;
    devsdk::Settings settings;
    std::shared_ptr<devsdk::CommandPresenter> presenter =
        std::make_shared<devsdk::CommandPresenter>();
    std::shared_ptr<devsdk::Zorvelink> sdk;
    Inbox inbox;
};

TEST_F(DevSdkTest, AttributionIsAnsweredOnceOnTheWorkerWithAStableAdvertisingId) {
    settings.initDelayMs = 50;
    // The delay runs from the SDK's start, so the clock is read before it.
    const auto started = std::chrono::steady_clock::now();
    Install();
    auto listener = ZorvelSDK::SDKCallbackListener::Create(
        [this](const std::string& adid, bool organic, const std::string& network,
               const std::string& adgroup) {
            // The separators keep an empty field visible: with no adgroup the text ends in "|".
            inbox.Put(adid + "|" + (organic ? "organic" : "paid") + "|" + network + "|" + adgroup);
        });
    ASSERT_TRUE(ZorvelApp::GetInitState(listener).ok());
    ASSERT_TRUE(inbox.WaitFor(1));
    // Only a lower bound is checked, since a busy machine may answer later than 50 ms but must not
    // answer sooner.
    EXPECT_GE(std::chrono::steady_clock::now() - started, 50ms);
    // WaitFor(1) would also pass with two answers. Waiting for idle gives a duplicate time to
    // arrive before the size is compared with exactly one.
    ASSERT_TRUE(sdk->waitIdle(5s));
    ASSERT_EQ(inbox.Items().size(), 1u);
    // Copied, because it is compared again after this SDK instance has been given up.
    const std::string adid = sdk->identity().advertisingId;
    EXPECT_EQ(adid.size(), 36u);
    EXPECT_EQ(inbox.Items()[0], adid + "|organic|Organic|");
    EXPECT_NE(inbox.Threads()[0], std::this_thread::get_id());

    // A second start in the same data directory: same id; not organic now.
    devsdk::DevSdk::uninstall();
    sdk.reset();
    settings.organic = false;
    settings.network = "net-a";
    settings.adgroup = "group-b";
    Install();
    ASSERT_TRUE(ZorvelApp::GetInitState(listener).ok());
    // Two, because the inbox still holds the answer from the first start.
    ASSERT_TRUE(inbox.WaitFor(2));
    EXPECT_EQ(inbox.Items()[1], adid + "|paid|net-a|group-b");
}

TEST_F(DevSdkTest, AnalyticsRecordsEveryCallAndAnswer) {
    Install();
    ASSERT_TRUE(ZorvelApp::CustomEvent("OpenGame", "1.0.1").ok());
    ASSERT_TRUE(ZorvelApp::LevelEvent("12", ZorvelSDK::EventValue::PASS).ok());
    ASSERT_TRUE(ZorvelApp::RewardAdIsReady("MainTipsAdClick05").value());
    auto login = ZorvelSDK::OnLoginListener::Create(
        [this](std::int32_t code, const std::string& uid) {
            // The text is not checked here; the item only signals that the login has been
            // answered.
            inbox.Put(std::to_string(code) + uid);
        },
        nullptr);
    ASSERT_TRUE(ZorvelApp::GuestLogin(login).ok());
    ASSERT_TRUE(inbox.WaitFor(1));

    const auto lines = AnalyticsLines();
    // Four calls give six lines: one for each of the two events, two for the readiness question
    // and its returned value, and two for the login and its callback.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0]["kind"], "call");
    EXPECT_EQ(lines[0]["method"], "Event");
    EXPECT_EQ(lines[0]["args"], nlohmann::json({"CUSTOM", "OpenGame", "1.0.1"}));
    EXPECT_EQ(lines[1]["args"], nlohmann::json({"LEVEL", "12", "PASS"}));
    EXPECT_EQ(lines[2]["method"], "RewardAdIsReady");
    EXPECT_EQ(lines[3]["method"], "RewardAdIsReady returned");
    EXPECT_EQ(lines[3]["args"], nlohmann::json({true}));
    EXPECT_EQ(lines[4]["method"], "GuestLogin");
    // A listener argument is recorded as an object naming the interface it implements.
    EXPECT_EQ(lines[4]["args"][0]["listener"], "com.zorvel.sdk.Zorvelink$OnLoginCallback");
    EXPECT_EQ(lines[5]["kind"], "callback");
    EXPECT_EQ(lines[5]["method"], "onSuccess");
    // Argument types survive the recording: the code is the number 1, not the text "1".
    EXPECT_EQ(lines[5]["args"], nlohmann::json({1, sdk->identity().guestUid}));
    // The time differs from run to run, so only its type is checked.
    for (const auto& line : lines)
        EXPECT_TRUE(line["time"].is_string());
}

TEST_F(DevSdkTest, RewardedAdvertsPayOnlyWhenWatchedToTheEnd) {
    // The configured revenue is the value the reward listener is expected to receive.
    settings.rewardRevenue = 0.02;
    Install();
    auto reward = ZorvelSDK::OnRewardListener::Create(
        [this](double revenue) { inbox.Put("reward " + engine::toDotNetString(revenue)); });
    ASSERT_TRUE(ZorvelApp::ShowRewardVideoAd("MainTipsSuccess05", reward).ok());
    ASSERT_TRUE(presenter->waitForAdvert(1s));
    EXPECT_EQ(presenter->openAdvert()->eventKey, "MainTipsSuccess05");
    EXPECT_EQ(presenter->openAdvert()->kind, devsdk::AdvertKind::Rewarded);
    ASSERT_TRUE(presenter->finishAdvert(devsdk::AdvertOutcome::Closed));
    // Nothing is expected here, so there is no item to wait for; the inbox can be called empty
    // only after the worker has finished.
    ASSERT_TRUE(sdk->waitIdle(5s));
    EXPECT_TRUE(inbox.Items().empty());

    ASSERT_TRUE(ZorvelApp::ShowRewardVideoAd("MainTipsSuccess05", reward).ok());
    ASSERT_TRUE(presenter->finishAdvert(devsdk::AdvertOutcome::Watched));
    ASSERT_TRUE(inbox.WaitFor(1));
    EXPECT_EQ(inbox.Items(), std::vector<std::string>{"reward 0.02"});
    EXPECT_FALSE(presenter->finishAdvert(devsdk::AdvertOutcome::Watched));  // none open

    auto inters = ZorvelSDK::OnIntersListener::Create([this] { inbox.Put("closed"); });
    // An interstitial's listener hears about the closing itself, so Closed is enough to call it,
    // while the same outcome paid nothing for the rewarded advert above.
    ASSERT_TRUE(ZorvelApp::ShowInterstitialSafeAd("Int-05-7", inters).ok());
    ASSERT_TRUE(presenter->finishAdvert(devsdk::AdvertOutcome::Closed));
    ASSERT_TRUE(inbox.WaitFor(2));
    EXPECT_EQ(inbox.Items()[1], "closed");
}

TEST_F(DevSdkTest, AdvertReadinessFollowsTheSettings) {
    settings.rewardReady = devsdk::Readiness::never();
    // A ratio makes each question a random draw: at 0.5 about half of the answers are yes.
    settings.interstitialReady = devsdk::Readiness{0.5};
    Install();
    int ready = 0;
    for (int i = 0; i < 400; ++i) {
        EXPECT_FALSE(ZorvelApp::RewardAdIsReady("k").value());
        ready += ZorvelApp::InterstitialIsReady("k").value() ? 1 : 0;
    }
    // Of 400 independent draws at 0.5, 200 are expected with a standard deviation of 10 (the root
    // of 400 * 0.5 * 0.5). The limits 120 and 280 lie eight deviations away, so chance alone will
    // practically not fail the test.
    EXPECT_GT(ready, 120);
    EXPECT_LT(ready, 280);
}

TEST_F(DevSdkTest, PurchasesAreConfirmedDeclinedOrUnavailable) {
    // Prices are looked up by product id. "other" below has no entry and is shown with "?".
    settings.prices["gems.small"] = "$0.99";
    Install();
    auto pay = ZorvelSDK::OnPayListener::Create(
        [this](const std::string& order, const std::string& product) {
            inbox.Put("payed " + order + " " + product);
        },
        [this](std::int32_t code, const std::string& message) {
            inbox.Put("error " + std::to_string(code) + " " + message);
        });
    ZorvelSDK::Order order("gems.small", ZorvelApp::GenerateOrderNo(), "", "", "");
    ASSERT_TRUE(ZorvelApp::CanPay().value());
    ASSERT_TRUE(ZorvelApp::Pay(order, pay).ok());
    ASSERT_TRUE(presenter->waitForPurchase(1s));
    EXPECT_EQ(presenter->openPurchase()->price, "$0.99");
    EXPECT_EQ(presenter->openPurchase()->productId, "gems.small");
    ASSERT_TRUE(presenter->answerPurchase(true));
    ASSERT_TRUE(inbox.WaitFor(1));
    // The order text the listener gets is "devsdk-1-" followed by the order's own devOrderCode, so
    // the game can match it to its request.
    EXPECT_EQ(inbox.Items()[0], "payed devsdk-1-" + order.devOrderCode + " gems.small");

    ASSERT_TRUE(ZorvelApp::Pay(ZorvelSDK::Order("other", "1", "", "", ""), pay).ok());
    EXPECT_EQ(presenter->openPurchase()->price, "?");
    ASSERT_TRUE(presenter->answerPurchase(false));
    ASSERT_TRUE(inbox.WaitFor(2));
    // Declining gives code -2 and switched-off purchases give -3 further down, so the game can
    // tell the two apart.
    EXPECT_EQ(inbox.Items()[1], "error -2 cancelled by the player");

    devsdk::DevSdk::uninstall();
    // `sdk` still refers to the uninstalled instance, which can be waited for. Its work is
    // finished before the second Install() replaces the pointer.
    ASSERT_TRUE(sdk->waitIdle(5s));
    settings.canPay = false;
    Install();
    EXPECT_FALSE(ZorvelApp::CanPay().value());
    ASSERT_TRUE(ZorvelApp::Pay(order, pay).ok());
    ASSERT_TRUE(inbox.WaitFor(3));
    EXPECT_EQ(inbox.Items()[2], "error -3 purchases are not available");
    // The presenter is shared by both installs. With canPay off, the error comes without a
    // purchase having been opened, so nobody has to answer one.
    EXPECT_FALSE(presenter->openPurchase().has_value());
}

TEST_F(DevSdkTest, LoginAnswersWithTheSameGuestUidEveryTime) {
    Install();
    // One listener serves both kinds of login, so the two answers can be compared directly.
    auto login = ZorvelSDK::OnLoginListener::Create(
        [this](std::int32_t code, const std::string& uid) {
            inbox.Put(std::to_string(code) + " " + uid);
        },
        nullptr);
    EXPECT_FALSE(ZorvelApp::CheckLogin().value());
    ASSERT_TRUE(ZorvelApp::GuestLogin(login).ok());
    ASSERT_TRUE(ZorvelApp::Login(false, login).ok());
    ASSERT_TRUE(inbox.WaitFor(2));
    const std::string uid = sdk->identity().guestUid;
    // rfind with position 0 can match only at the start, so a result of 0 means that the uid
    // begins with "guest-".
    EXPECT_EQ(uid.rfind("guest-", 0), 0u);
    EXPECT_EQ(inbox.Items(), (std::vector<std::string>{"1 " + uid, "1 " + uid}));
    EXPECT_TRUE(ZorvelApp::CheckLogin().value());
    ASSERT_TRUE(ZorvelApp::Logout().ok());
    // Logging out clears the login state but not the identity, as the reload below shows.
    EXPECT_FALSE(ZorvelApp::CheckLogin().value());

    // Loads the identity again from the same directory. Getting the same uid shows that it was
    // stored there and that the logout did not replace it.
    auto again = devsdk::Identity::loadOrCreate(dir.path());
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again.value().guestUid, uid);
}

TEST_F(DevSdkTest, BannerReviewAndVibrationReachThePresenter) {
    Install();
    ASSERT_TRUE(ZorvelApp::CreateBanner(320, 50, false, 10, 0).ok());
    // Checked straight after the call without a wait: the test relies on the presenter having been
    // told by the time CreateBanner returns. The same goes for the calls below.
    ASSERT_TRUE(presenter->banner().has_value());
    EXPECT_EQ(presenter->banner()->width, 320);
    EXPECT_EQ(presenter->banner()->margin, 10);
    ASSERT_TRUE(ZorvelApp::ClearBanner().ok());
    EXPECT_FALSE(presenter->banner().has_value());
    ASSERT_TRUE(ZorvelApp::AppReview().ok());
    EXPECT_EQ(presenter->reviewNotices(), 1);
    ASSERT_TRUE(ZorvelApp::Vibrator({0, 80}).ok());
    // Each call is kept as one whole pattern, hence the list of lists.
    EXPECT_EQ(presenter->vibrations(), (std::vector<std::vector<std::int64_t>>{{0, 80}}));
}

// Scripted play holds the attribution and the logins too, and answers each
// kind of request apart from the others.
TEST_F(DevSdkTest, HeldRequestsWaitForTheAnswerTheyAreGiven) {
    settings.initDelayMs = 60'000;  // a held attribution does not wait for the start delay
    settings.organic = true;
    // Has to replace the fixture's presenter before Install(), which passes on whichever one is
    // set.
    presenter = std::make_shared<devsdk::CommandPresenter>(
        devsdk::CommandPresenter::Holds{.attribution = true, .login = true});
    Install();
    auto attribution = ZorvelSDK::SDKCallbackListener::Create(
        [this](const std::string&, bool organic, const std::string& network, const std::string&) {
            inbox.Put(std::string(organic ? "organic " : "paid ") + network);
        });
    auto login = ZorvelSDK::OnLoginListener::Create(
        [this](std::int32_t code, const std::string& uid) {
            inbox.Put("login " + std::to_string(code) + " " + uid);
        },
        [this](std::int32_t code, const std::string& error) {
            inbox.Put("failed " + std::to_string(code) + " " + error);
        });
    auto reward = ZorvelSDK::OnRewardListener::Create([this](double) { inbox.Put("reward"); });
    auto inters = ZorvelSDK::OnIntersListener::Create([this] { inbox.Put("interstitial"); });
    ASSERT_TRUE(ZorvelApp::GetInitState(attribution).ok());
    ASSERT_TRUE(ZorvelApp::Login(true, login).ok());
    ASSERT_TRUE(ZorvelApp::GuestLogin(login).ok());
    ASSERT_TRUE(ZorvelApp::ShowInterstitialAd("i", inters).ok());
    ASSERT_TRUE(ZorvelApp::ShowRewardVideoAd("r", reward).ok());
    ASSERT_TRUE(ZorvelApp::AppReview().ok());
    // Held requests do not count as work in progress: the SDK reports idle although none of them
    // has been answered.
    ASSERT_TRUE(sdk->waitIdle(5s));
    EXPECT_TRUE(inbox.Items().empty());
    EXPECT_FALSE(ZorvelApp::CheckLogin().value());

    // The answer given here decides, not the settings: `organic` is true above, yet the listener
    // hears "paid".
    EXPECT_TRUE(presenter->answerAttribution(false));
    EXPECT_FALSE(presenter->answerAttribution(true)) << "asked once, answered once";
    EXPECT_TRUE(presenter->answerLogin(std::string("u-7")));
    // No uid means a failed login, which reaches the second delegate as code -1. Two logins were
    // held, so a third answer finds nothing and returns false.
    EXPECT_TRUE(presenter->answerLogin(std::nullopt));
    EXPECT_FALSE(presenter->answerLogin(std::string("u-8")));
    // The rewarded advert is answered first though it opened second.
    EXPECT_TRUE(
        presenter->finishAdvert(devsdk::AdvertKind::Rewarded, devsdk::AdvertOutcome::Watched));
    // The kind has to match: an interstitial is still open, but there is no app-open advert to
    // finish.
    EXPECT_FALSE(
        presenter->finishAdvert(devsdk::AdvertKind::AppOpen, devsdk::AdvertOutcome::Watched));
    EXPECT_EQ(presenter->openAdvert()->kind, devsdk::AdvertKind::Interstitial);
    EXPECT_TRUE(
        presenter->finishAdvert(devsdk::AdvertKind::Interstitial, devsdk::AdvertOutcome::Closed));
    EXPECT_EQ(presenter->openReviews(), 1);
    EXPECT_TRUE(presenter->dismissReview());
    EXPECT_FALSE(presenter->dismissReview());
    // openReviews() counts notices still on show, while reviewNotices() counts those ever asked
    // for and stays at 1 after the dismissal.
    EXPECT_EQ(presenter->reviewNotices(), 1);

    ASSERT_TRUE(inbox.WaitFor(5));
    // Items follow the order of the answers, not of the requests: the interstitial was shown
    // before the rewarded advert but is heard last. The review has no listener and adds no item.
    EXPECT_EQ(inbox.Items(),
              (std::vector<std::string>{"paid devsdk-network", "login 1 u-7",
                                        "failed -1 login failed", "reward", "interstitial"}));
    // The failed second login does not undo the successful first one.
    EXPECT_TRUE(ZorvelApp::CheckLogin().value());
}

// A listener of the wrong interface fails the call, like an argument of the
// wrong class on a phone.
TEST_F(DevSdkTest, AListenerOfTheWrongInterfaceFailsTheCall) {
    Install();
    auto wrong = ZorvelSDK::OnIntersListener::Create(nullptr);
    // Calls the bridge directly by class and method name, so the listener's interface is checked
    // when the call is made.
    engine::NativeClass cls("com.zorvel.sdk.Zorvelink");
    auto status = cls.callStatic("ShowRewardVideoAd", "k", wrong);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(
        status.error().message,
        "native call failed: listener implements com.zorvel.sdk.Zorvelink$OnInterstitialListener, "
        "expected com.zorvel.sdk.Zorvelink$OnRewardRevListener");
    EXPECT_FALSE(presenter->openAdvert().has_value());
    const auto lines = AnalyticsLines();
    // A failed call leaves two lines, the call itself and then the error.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["kind"], "error");
}

// Parses settings without installing an SDK. Known words become typed values, and a value of the
// wrong type or range makes the whole parse fail.
TEST(DevSdkSettings, ReadsTheFileAndRejectsBadValues) {
    auto s = devsdk::Settings::fromJson(
        R"({"organic": false, "rewardReady": "never", "interstitialReady": 0.25,
            "overlays": "command", "skipAnswers": {"advert": "closed", "purchase": "decline"},
            "canPay": false, "prices": {"a": "$1"}, "initDelayMs": 10})");
    ASSERT_TRUE(s.ok()) << s.error().message;
    EXPECT_FALSE(s.value().organic);
    EXPECT_EQ(s.value().rewardReady, devsdk::Readiness::never());
    EXPECT_EQ(s.value().interstitialReady.ratio, 0.25);
    EXPECT_EQ(s.value().overlays, devsdk::OverlayMode::Command);
    // The skip answers are kept as flags: "closed" and "decline" both become false.
    EXPECT_FALSE(s.value().skipWatchesAdverts);
    EXPECT_FALSE(s.value().skipAcceptsPurchases);
    EXPECT_EQ(s.value().prices.at("a"), "$1");
    // In order: an unknown word, a ratio above 1, an unknown mode, text in place of a bool, a
    // negative delay, an array in place of an object, and broken JSON.
    for (const char* bad : {R"({"rewardReady": "sometimes"})", R"({"interstitialReady": 1.5})",
                            R"({"overlays": "maybe"})", R"({"organic": "yes"})",
                            R"({"initDelayMs": -1})", "[]", "{"}) {
        EXPECT_FALSE(devsdk::Settings::fromJson(bad).ok()) << bad;
    }
    testsupport::TempDir dir;
    // The directory is new, so the file does not exist. That is not an error: load() returns the
    // defaults, in which `organic` is true.
    auto missing = devsdk::Settings::load(dir.path() / "devsdk.json");
    ASSERT_TRUE(missing.ok());
    EXPECT_TRUE(missing.value().organic);
}

}  // namespace
