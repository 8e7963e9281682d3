/*
 * Plays through the overlays that the development SDK draws, in a headless scene. A game call
 * queues a request, stepping frames puts it on the screen, a tap or the passing of time answers
 * it, and the listener hears the answer on the SDK's worker. Tests call Settle() after each game
 * call or tap, since both the frames and the worker have to catch up before anything is checked.
 * Some tests also render the scene to an image.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "TempDir.h"
#include "devsdk/DevSdk.h"
#include "devsdk/OverlayPresenter.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/SceneHarness.h"
#include "engine/ui/Text.h"
#include "game/sdk/ZorvelApp.h"

namespace {

using namespace std::chrono_literals;
using ZorvelSDK::ZorvelApp;

// The drawn overlays against the real SDK stand-in: the test taps them as a
// player would, and the listeners hear the answers from the SDK's worker.
class OverlayPresenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setConsoleLevel(std::nullopt);
        // The presenter is given its scene before the SDK is installed, so it has somewhere to
        // draw from the first request on.
        presenter->attach(h.scene());
        devsdk::Settings settings;
        settings.initDelayMs = 0;
        settings.prices["gems.small"] = "$0.99";
        auto installed = devsdk::DevSdk::install(settings, dir.path(), presenter);
        ASSERT_TRUE(installed.ok()) << installed.error().message;
        sdk = installed.value();
        h.step();
    }
    void TearDown() override {
        EXPECT_TRUE(sdk->waitIdle(5s));
        devsdk::DevSdk::uninstall();
    }
    // Lets queued requests reach the screen and answers reach the listeners.
    void Settle() {
        // Frames come first: they show queued requests and process taps, which may give the worker
        // something to do. Waiting before stepping would miss those answers.
        h.step(2);
        ASSERT_TRUE(sdk->waitIdle(5s));
    }
    // Returns a marker text in place of failing, so a failed comparison shows whether the object
    // or only its Text component is absent.
    std::string TextAt(const char* path) {
        engine::GameObject* o = h.find(path);
        if (!o)
            return "<missing>";
        auto* t = o->getComponent<engine::Text>();
        return t ? t->text : "<no text>";
    }
    // Called by listeners on the worker; the overload without arguments returns a copy under the
    // same lock for the test thread.
    void Heard(std::string what) {
        std::lock_guard lock(mutex);
        heard.push_back(std::move(what));
    }
    std::vector<std::string> Heard() {
        std::lock_guard lock(mutex);
        return heard;
    }
    // Writes the frame as a PNG into $GLINTORA_TEST_OUTPUT when set (the
    // pictures in docs/ were made so) and returns the pixel halfway down the
    // lower half, where no overlay puts text.
    std::uint32_t Render(const char* name) {
        engine::BackendOptions o;
        o.width = 540;
        o.height = 960;
        auto backend = engine::HeadlessBackend::create(o);
        EXPECT_TRUE(backend.ok());
        if (!backend.ok())
            return 0;
        // The background is light so that a dark overlay can be recognised from a single pixel.
        backend.value()->renderFrame(h.drawList(), engine::Color{0.85f, 0.8f, 0.7f, 1});
        if (const char* out = std::getenv("GLINTORA_TEST_OUTPUT")) {
            EXPECT_TRUE(backend.value()->screenshot(std::string(out) + "/" + name + ".png").ok());
        }
        SDL_Surface* s = backend.value()->surface();
        // The pitch is in bytes, so the row offset is added to a byte pointer before the cast to
        // 32-bit pixels. For 540 x 960 this reads row 720, column 270.
        return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                      (s->h * 3 / 4) * s->pitch)[s->w / 2];
    }

    engine::SceneHarness h{540, 960};
    // Short times keep the tests brief: the reward countdown is over after 1.1 s, and the app-open
    // advert and the review notice are gone after 0.6 s.
    std::shared_ptr<devsdk::OverlayPresenter> presenter =
        std::make_shared<devsdk::OverlayPresenter>(
            devsdk::OverlayPresenter::Timing{1, 1, 0.5f, 0.5f});
    testsupport::TempDir dir;
    std::shared_ptr<devsdk::Zorvelink> sdk;
    std::mutex mutex;
    std::vector<std::string> heard;
};

TEST_F(OverlayPresenterTest, ARewardedAdvertPaysOnlyWhenClosedAfterTheCountdown) {
    auto reward = ZorvelSDK::OnRewardListener::Create([this](double) { Heard("reward"); });
    ASSERT_TRUE(ZorvelApp::ShowRewardVideoAd("MainTipsSuccess05", reward).ok());
    Settle();
    EXPECT_EQ(TextAt("DevSdkOverlay/Advert/txtTitle"), "Rewarded advert");
    EXPECT_EQ(TextAt("DevSdkOverlay/Advert/txtKey"), "MainTipsSuccess05");
    EXPECT_EQ(TextAt("DevSdkOverlay/Advert/txtCountdown"), "Reward in 1");
    const std::uint32_t pixel = Render("devsdk-rewarded-advert");
    // Takes one 8-bit channel out of the pixel. The background has at least 0.7 in each colour
    // channel, about 178 of 255, so a value below 40 must come from the overlay.
    EXPECT_LT((pixel >> 16) & 0xFF, 40u);  // the dark advert covers the light background

    ASSERT_TRUE(h.tap("DevSdkOverlay/Advert/btnClose"));  // too early
    Settle();
    // Closing early removes the advert just as a finished one, but no reward is heard.
    EXPECT_EQ(h.find("DevSdkOverlay/Advert"), nullptr);
    EXPECT_TRUE(Heard().empty());

    ASSERT_TRUE(ZorvelApp::ShowRewardVideoAd("MainTipsSuccess05", reward).ok());
    Settle();
    // Slightly more than the one second of the countdown, after which closing pays.
    h.advance(1.1f);
    EXPECT_EQ(TextAt("DevSdkOverlay/Advert/txtCountdown"), "Reward earned");
    ASSERT_TRUE(h.tap("DevSdkOverlay/Advert/btnClose"));
    Settle();
    EXPECT_EQ(Heard(), std::vector<std::string>{"reward"});
}

TEST_F(OverlayPresenterTest, InterstitialClosesAndTheAppOpenAdvertClosesByItself) {
    auto inters = ZorvelSDK::OnIntersListener::Create([this] { Heard("closed"); });
    ASSERT_TRUE(ZorvelApp::ShowInterstitialAd("Int-05-7", inters).ok());
    Settle();
    EXPECT_EQ(TextAt("DevSdkOverlay/Advert/txtTitle"), "Interstitial advert");
    ASSERT_TRUE(h.tap("DevSdkOverlay/Advert/btnClose"));
    Settle();
    EXPECT_EQ(Heard(), std::vector<std::string>{"closed"});

    // Takes no listener, so its end can be seen only from the overlay disappearing, here without a
    // tap.
    ASSERT_TRUE(ZorvelApp::ShowOpenAd().ok());
    Settle();
    EXPECT_EQ(TextAt("DevSdkOverlay/Advert/txtTitle"), "App-open advert");
    h.advance(0.6f);
    EXPECT_EQ(h.find("DevSdkOverlay/Advert"), nullptr);
}

TEST_F(OverlayPresenterTest, ThePurchaseDialogShowsProductAndPriceAndAnswers) {
    // The order text is left out of what is recorded; product and error code are enough to tell
    // the outcomes apart.
    auto pay = ZorvelSDK::OnPayListener::Create(
        [this](const std::string&, const std::string& product) { Heard("payed " + product); },
        [this](std::int32_t code, const std::string&) { Heard("error " + std::to_string(code)); });
    ASSERT_TRUE(ZorvelApp::Pay(ZorvelSDK::Order("gems.small", "7", "", "", ""), pay).ok());
    Settle();
    EXPECT_EQ(TextAt("DevSdkOverlay/Purchase/Panel/txtProduct"), "gems.small");
    EXPECT_EQ(TextAt("DevSdkOverlay/Purchase/Panel/txtPrice"), "$0.99");
    Render("devsdk-purchase-dialog");
    ASSERT_TRUE(h.tap("DevSdkOverlay/Purchase/Panel/btnBuy"));
    Settle();
    ASSERT_TRUE(ZorvelApp::Pay(ZorvelSDK::Order("gems.small", "8", "", "", ""), pay).ok());
    Settle();
    // Cancelling in the dialog gives the listener code -2, and the dialog goes away as it does
    // after buying.
    ASSERT_TRUE(h.tap("DevSdkOverlay/Purchase/Panel/btnCancel"));
    Settle();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"payed gems.small", "error -2"}));
    EXPECT_EQ(h.find("DevSdkOverlay/Purchase"), nullptr);
}

TEST_F(OverlayPresenterTest, BannerReviewNoticeAndVibration) {
    ASSERT_TRUE(ZorvelApp::CreateBanner(320, 50, false, 10, 0).ok());
    Settle();
    engine::GameObject* banner = h.find("DevSdkOverlay/Banner");
    ASSERT_NE(banner, nullptr);
    // The requested 320 x 50 is drawn three times as large in canvas units: 320 * 3 = 960 and 50 *
    // 3 = 150.
    EXPECT_EQ(banner->transform().size(), (engine::Vector2{960, 150}));
    Render("devsdk-banner");
    ASSERT_TRUE(ZorvelApp::ClearBanner().ok());
    Settle();
    EXPECT_EQ(h.find("DevSdkOverlay/Banner"), nullptr);

    ASSERT_TRUE(ZorvelApp::AppReview().ok());
    Settle();
    EXPECT_NE(h.find("DevSdkOverlay/ReviewNotice"), nullptr);
    // Nobody taps the notice; it leaves by itself once its time has run out.
    h.advance(0.6f);
    EXPECT_EQ(h.find("DevSdkOverlay/ReviewNotice"), nullptr);

    // The counter is not reset for each test, so the difference is checked and not the total. The
    // pattern {0, 60} counts as one vibration.
    const int before = engine::Device::vibrationCount();
    ASSERT_TRUE(ZorvelApp::Vibrator({0, 60}).ok());
    Settle();
    EXPECT_EQ(engine::Device::vibrationCount(), before + 1);
}

}  // namespace
