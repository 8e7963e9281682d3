/*
 * Runs calls of ZorvelApp against whatever is installed in NativeBridge under its class name and
 * checks what crosses that boundary. CallTable pairs each call with the method name, argument
 * texts and return type expected on the native side. One test plays the table against Recorder,
 * which notes the calls for comparison; another plays it against the desktop SDK and asks only for
 * success. The bridge, the TZ variable and the locale override are process-wide, so the tests that
 * change them put them back. The remaining tests cover a bridge with nothing installed, order
 * numbers and the device country.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"
#include "devsdk/DevSdk.h"
#include "devsdk/SkipPresenter.h"
#include "engine/bridge/NativeBridge.h"
#include "engine/bridge/NativeImplementation.h"
#include "engine/bridge/NativeProxy.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/platform/Locale.h"
#include "game/sdk/ZorvelApp.h"

namespace ZorvelSDK {
namespace {

using engine::NativeArgs;
using engine::NativeType;
using engine::NativeValue;

// Records every static call and answers with a plain value of the type asked
// for, so the game's side of the boundary can be read back exactly.
class Recorder : public engine::NativeImplementation {
public:
    // Holds copies, since the string_view and the argument reference given to callStatic need not
    // outlive the call.
    struct Call {
        std::string method;
        NativeArgs args;
        NativeType returnType;
    };
    // The call is noted before an answer is chosen, so one that gets an error back is listed as
    // well.
    engine::Result<NativeValue> callStatic(std::string_view method, const NativeArgs& args,
                                           NativeType returnType) override {
        calls.push_back({std::string(method), args, returnType});
        // An operation that asks for a type other than Bool or Void gets an error, and its row
        // then fails on success as well as on the return type.
        switch (returnType) {
            case NativeType::Bool:
                return NativeValue(true);
            case NativeType::Void:
                return NativeValue{};
            default:
                return engine::nativeCallError("the recorder answers bool or nothing");
        }
    }
    // No lock guards this vector; the test clears and reads it on its own thread between the
    // calls.
    std::vector<Call> calls;
};

// A bridge argument as text: "s:text", "z:true", "i:7", "j:9", "d:2.5",
// "J:[1,2]", "L:<interface>". Lists are compared as these texts.
std::string Describe(const NativeValue& v) {
    // The case is chosen from the type the value holds, so the std::get inside it always names the
    // held alternative; a wrong one would throw.
    switch (engine::nativeTypeOf(v)) {
        case NativeType::String:
            return "s:" + std::get<std::string>(v);
        case NativeType::Bool:
            return std::get<bool>(v) ? "z:true" : "z:false";
        case NativeType::Int:
            return "i:" + std::to_string(std::get<std::int32_t>(v));
        case NativeType::Long:
            return "j:" + std::to_string(std::get<std::int64_t>(v));
        case NativeType::Double:
            // std::to_string would write 1.5 as 1.500000; this form gives d:1.5, the text the
            // table expects.
            return "d:" + engine::toDotNetString(std::get<double>(v));
        case NativeType::LongArray: {
            std::string s = "J:[";
            for (auto x : std::get<engine::NativeLongArray>(v)) {
                // "J:[" is three characters long, so the comma is left out before the first
                // element only: 0 and 100 give "J:[0", then "J:[0,100".
                if (s.size() > 3)
                    s += ",";
                s += std::to_string(x);
            }
            return s + "]";
        }
        case NativeType::Proxy:
            // A listener is compared by its interface name alone, so the text doesn't tell two
            // listeners of one interface apart. The reference is followed unchecked and must not
            // be null.
            return "L:" + std::get<engine::NativeProxyRef>(v)->interfaceName();
        case NativeType::Void:
            break;
    }
    // Matches no argument text in the table, so a Void value among the arguments makes the
    // comparison fail.
    return "?";
}

// One operation and what must arrive for it. The operation field only labels failure messages;
// method is the native name, which can differ from it, as AppReview arrives as GGAppReview.
struct Row {
    const char* operation;
    // Run after CallTable has returned, so a lambda that needs listeners or the tier captures them
    // by value; a reference to those locals would dangle.
    std::function<bool()> call;  // true when the operation reported success
    const char* method;
    std::vector<std::string> args;
    NativeType returnType;
};

// Brings results with and without a value down to one bool. It reads ok() and not the value, so a
// query that is answered with false still counts as a success.
template <class R>
bool Ok(const R& r) {
    return r.ok();
}

// Common start of the listener names; the dollar sign is Java's separator between a class and one
// nested in it.
const std::string kZ = "com.zorvel.sdk.Zorvelink$";

// Builds fresh listeners at each call. They get null callbacks, because the tests look at what is
// sent and whether sending worked, not at what a listener reports later.
std::vector<Row> CallTable() {
    auto attribution = SDKCallbackListener::Create(nullptr);
    auto reward = OnRewardListener::Create(nullptr);
    auto inters = OnIntersListener::Create(nullptr);
    auto pay = OnPayListener::Create(nullptr, nullptr);
    auto login = OnLoginListener::Create(nullptr, nullptr);
    auto cashout = CashoutCallbackListener::Create(nullptr);
    auto tiers = GetGoldCashOutListener::Create(nullptr);
    auto wall = OnOfferwallListener::Create(nullptr);
    auto credits = OnGetOfferwallListener::Create(nullptr);
    // The adjacent literals join into one string without spaces. It is compared as text, so the
    // names, order and quoting of the fields are all part of the check.
    const std::string config =
        R"({"adjust_token":"a","event_adv_token":"b","event_active_token":"c","topon_appid":"d",)"
        R"("topon_appkey":"e","topon_rewordvideo":"f","topon_interstitial":"g","tapjoy_sdkkey":"h",)"
        R"("tapjoy_offerwall":"","ironsource_appkey":"i"})";
    // The five constructor arguments of the Pay row in field order; the order code 42 has to stay
    // a quoted string.
    const std::string order =
        R"({"productId":"p1","devOrderCode":"42","serverName":"s2","user":"u","devParams":"x"})";
    // The tier is written as JSON in the order US, usd, 1.5, 100, 7, 3, while the separate
    // arguments of Cashout reach the native side as 100, 7, 3, 1.5. The four numbers differ, so a
    // swapped pair would show.
    CashOutData tier{"US", "usd", 1.5, 100, 7, 3};
    const auto V = NativeType::Void;
    const auto Z = NativeType::Bool;
    // Several rows share a native name and differ only in arguments: the three Init forms arrive
    // as init, the level and custom events as Event, and the Safe interstitial calls use the plain
    // name with an extra true after the key. Enum arguments arrive as numbers: Tapjoy is 1,
    // Ironsource is 0 and Amazon is 2. Keep these numbers in step with the native side when an
    // enum is reordered.
    return {
        {"Init",
         [=] {
             // Nine different letters show where each argument lands: h becomes tapjoy_sdkkey and
             // i becomes ironsource_appkey. The tapjoy_offerwall field between them takes none of
             // the nine.
             return Ok(ZorvelApp::Init({"a", "b", "c", "d", "e", "f", "g", "h", "i"}, attribution));
         },
         "init",
         {"s:" + config, "L:" + kZ + "ZorvelinkListener"},
         V},
        {"InitByMAX",
         [=] {
             // Here the fourth value, d, is written as appkey, and the reward and interstitial ids
             // follow as e and f. The native method is init as before, so the field names in the
             // JSON set this form apart.
             return Ok(ZorvelApp::InitByMAX({"a", "b", "c", "d", "e", "f", "g", "h"}, attribution));
         },
         "init",
         {"s:"
          R"({"adjust_token":"a","event_adv_token":"b","event_active_token":"c","appkey":"d",)"
          R"("rewordvideo":"e","interstitial":"f","tapjoy_sdkkey":"g","tapjoy_offerwall":"",)"
          R"("ironsource_appkey":"h"})",
          "L:" + kZ + "ZorvelinkListener"},
         V},
        {"InitByIS",
         [=] {
             // Five values are given but the JSON still lists every field. The fifth, e, goes to
             // tapjoy_sdkkey, and isAutoOpenAd must be written as a bare false, not as text.
             return Ok(ZorvelApp::InitByIS({"a", "b", "c", "d", "e"}, attribution));
         },
         "init",
         {"s:"
          R"({"adjust_token":"a","event_adv_token":"b","event_active_token":"c","appkey":"d",)"
          R"("tapjoy_sdkkey":"e","tapjoy_offerwall":"","admob_openadid":"","isAutoOpenAd":false,)"
          R"("rewordvideo":"","interstitial":"","banner":""})",
          "L:" + kZ + "ZorvelinkListener"},
         V},
        {"GetInitState",
         [=] { return Ok(ZorvelApp::GetInitState(attribution)); },
         "GetInitState",
         {"L:" + kZ + "ZorvelinkListener"},
         V},
        {"LevelEvent",
         [] { return Ok(ZorvelApp::LevelEvent("12", EventValue::PASS)); },
         "Event",
         {"s:LEVEL", "s:12", "s:PASS"},
         V},
        {"LevelEvent ENTER",
         [] { return Ok(ZorvelApp::LevelEvent("0", EventValue::ENTER)); },
         "Event",
         {"s:LEVEL", "s:0", "s:ENTER"},
         V},
        {"CustomEvent",
         [] { return Ok(ZorvelApp::CustomEvent("Rate", "5")); },
         "Event",
         {"s:CUSTOM", "s:Rate", "s:5"},
         V},
        {"ShowRewardVideoAd",
         [=] { return Ok(ZorvelApp::ShowRewardVideoAd("k", reward)); },
         "ShowRewardVideoAd",
         {"s:k", "L:" + kZ + "OnRewardRevListener"},
         V},
        {"RewardAdIsReady",
         [] { return Ok(ZorvelApp::RewardAdIsReady("k")); },
         "RewardAdIsReady",
         {"s:k"},
         Z},
        {"ShowInterstitialAd",
         [=] { return Ok(ZorvelApp::ShowInterstitialAd("k", inters)); },
         "ShowInterstitialAd",
         {"s:k", "L:" + kZ + "OnInterstitialListener"},
         V},
        {"ShowInterstitialSafeAd",
         [=] { return Ok(ZorvelApp::ShowInterstitialSafeAd("k", inters)); },
         "ShowInterstitialAd",
         {"s:k", "z:true", "L:" + kZ + "OnInterstitialListener"},
         V},
        {"InterstitialIsReady",
         [] { return Ok(ZorvelApp::InterstitialIsReady("k")); },
         "InterstitialIsReady",
         {"s:k"},
         Z},
        {"InterstitialSafeIsReady",
         [] { return Ok(ZorvelApp::InterstitialSafeIsReady("k")); },
         "InterstitialIsReady",
         {"s:k", "z:true"},
         Z},
        {"ShowOpenAd", [] { return Ok(ZorvelApp::ShowOpenAd()); }, "ShowOpenAd", {}, V},
        {"LoadOpenAd", [] { return Ok(ZorvelApp::LoadOpenAd()); }, "LoadOpenAd", {}, V},
        {"CreateBanner",
         [] { return Ok(ZorvelApp::CreateBanner(320, 50, false, 10, 0)); },
         "CreateBanner",
         {"i:320", "i:50", "z:false", "i:10", "i:0"},
         V},
        {"ClearBanner", [] { return Ok(ZorvelApp::ClearBanner()); }, "ClearBanner", {}, V},
        {"showMediationDebugger",
         [] { return Ok(ZorvelApp::showMediationDebugger()); },
         "showMediationDebugger",
         {},
         V},
        {"ShowOfferwall",
         [=] { return Ok(ZorvelApp::ShowOfferwall(OfferWallType::Tapjoy, wall)); },
         "ShowOfferwall",
         {"i:1", "L:" + kZ + "OnOfferwallListener"},
         V},
        {"GetOfferwall",
         [=] { return Ok(ZorvelApp::GetOfferwall(OfferWallType::Ironsource, credits)); },
         "GetOfferwall",
         {"i:0", "L:" + kZ + "OnGetOfferwallListener"},
         V},
        {"Pay",
         [=] { return Ok(ZorvelApp::Pay(Order("p1", "42", "s2", "u", "x"), pay)); },
         "Pay",
         {"s:" + order, "L:" + kZ + "OnPayListener"},
         V},
        {"CanPay", [] { return Ok(ZorvelApp::CanPay()); }, "CanPay", {}, Z},
        {"Cashout",
         [=] { return Ok(ZorvelApp::Cashout(tier, 100, 7, 3, 1.5, cashout)); },
         "CashOut",
         {"s:"
          R"({"country":"US","abbr":"usd","amount":1.5,"gold":100,"days":7,"watch":3})",
          "i:100", "i:7", "i:3", "d:1.5", "L:" + kZ + "ZorvelCashoutListener"},
         V},
        {"GetGoldCashOut",
         [=] { return Ok(ZorvelApp::GetGoldCashOut(tiers)); },
         "GetGoldCashOut",
         {"L:" + kZ + "OnGetGoldCashOutListener"},
         V},
        {"PostCashOut",
         [] { return Ok(ZorvelApp::PostCashOut("acc", "n", "e@x", CashoutType::Amazon, 2.5)); },
         "PostCashOut",
         {"s:acc", "s:n", "s:e@x", "i:2", "d:2.5"},
         V},
        {"AppReview", [] { return Ok(ZorvelApp::AppReview()); }, "GGAppReview", {}, V},
        {"Vibrator",
         [] {
             // Order and repeats must survive the conversion to a long array: both 100s appear in
             // J:[0,100,50,100].
             return Ok(ZorvelApp::Vibrator({0, 100, 50, 100}));
         },
         "Vibrator",
         {"J:[0,100,50,100]"},
         V},
        {"CheckLogin", [] { return Ok(ZorvelApp::CheckLogin()); }, "CheckLogin", {}, Z},
        {"Logout", [] { return Ok(ZorvelApp::Logout()); }, "Logout", {}, V},
        {"Login",
         [=] { return Ok(ZorvelApp::Login(false, login)); },
         "Login",
         {"z:false", "L:" + kZ + "OnLoginCallback"},
         V},
        {"GuestLogin",
         [=] { return Ok(ZorvelApp::GuestLogin(login)); },
         "GuestLogin",
         {"L:" + kZ + "OnLoginCallback"},
         V},
    };
}

// Takes the native class out of the bridge after every test, so that none inherits the
// implementation installed by another.
class ZorvelAppBridge : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::setConsoleLevel(std::nullopt); }
    // Also runs after tests that installed nothing, so uninstall has to accept a class name that
    // isn't registered.
    void TearDown() override { engine::NativeBridge::uninstall(ZorvelApp::kClassName); }
};

// Every operation sends exactly one static call with its method name and
// argument list.
TEST_F(ZorvelAppBridge, EveryOperationSendsItsMethodAndArguments) {
    // Shared with the bridge, so the test can read the calls while the bridge uses the same
    // object.
    auto recorder = std::make_shared<Recorder>();
    engine::NativeBridge::install(ZorvelApp::kClassName, recorder);
    // The loop keeps the temporary vector alive until its end, so the row references stay valid.
    for (const auto& row : CallTable()) {
        // Without this the size check would count the calls of earlier rows, and calls[0] would be
        // the first row's call.
        recorder->calls.clear();
        EXPECT_TRUE(row.call()) << row.operation;
        // An ASSERT, because the next line indexes the vector; the other checks let the loop go on
        // to the remaining rows.
        ASSERT_EQ(recorder->calls.size(), 1u) << row.operation;
        const auto& call = recorder->calls[0];
        EXPECT_EQ(call.method, row.method) << row.operation;
        std::vector<std::string> args;
        for (const auto& a : call.args)
            args.push_back(Describe(a));
        // Compares the number, order, type prefix and text of the arguments in one step.
        EXPECT_EQ(args, row.args) << row.operation;
        EXPECT_EQ(call.returnType, row.returnType) << row.operation;
    }
}

// The same operations against the desktop SDK: it has every method with the
// same signature (a mismatch would come back as the bridge's error).
TEST_F(ZorvelAppBridge, TheDesktopSdkAnswersEveryOperation) {
    testsupport::TempDir dir;
    devsdk::Settings settings;
    settings.initDelayMs = 0;
    auto sdk = devsdk::DevSdk::install(settings, dir.path(),
                                       std::make_shared<devsdk::SkipPresenter>(true, true));
    ASSERT_TRUE(sdk.ok()) << sdk.error().message;
    // Only success is checked here; the values that come back are not looked at.
    for (const auto& row : CallTable())
        EXPECT_TRUE(row.call()) << row.operation;
    // Gives work started by the calls up to five seconds to finish before TearDown removes the
    // class.
    EXPECT_TRUE(sdk.value()->waitIdle(std::chrono::seconds(5)));
}

// Nothing is installed, so the lookup of the class fails. The bridge's message must reach the
// caller in full, and a yes/no query must return an error rather than a plain false.
TEST_F(ZorvelAppBridge, WithoutAnSdkEveryCallFailsWithTheBridgeError) {
    auto status = ZorvelApp::CustomEvent("OpenGame", "1.0.1");
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().message,
              "native call failed: no native class com.zorvel.sdk.Zorvelink");
    auto ready = ZorvelApp::RewardAdIsReady("k");
    EXPECT_FALSE(ready.ok());
}

// The recorder would note a call to the native side and the counter a call to the listener; both
// must stay at zero when GetPurchased returns.
TEST_F(ZorvelAppBridge, GetPurchasedSendsNothingAndNeverCallsBack) {
    auto recorder = std::make_shared<Recorder>();
    engine::NativeBridge::install(ZorvelApp::kClassName, recorder);
    int called = 0;
    auto listener = OnGetPurchasedListener::Create([&called](bool) { ++called; });
    ZorvelApp::GetPurchased("p1", listener);
    EXPECT_TRUE(recorder->calls.empty());
    EXPECT_EQ(called, 0);
}

// The suffix isn't padded, so the length varies: suffix 7 gives 19 characters and 9998 gives 22.
// Many rounds are run because a single number shows only one random suffix.
TEST(ZorvelAppOrderNo, TicksOfLocalTimeThenARandomSuffix) {
    for (int i = 0; i < 200; ++i) {
        const std::string no = ZorvelApp::GenerateOrderNo();
        // 18 digits of ticks (from the year 318 until 3169), then 1 to 4 digits.
        ASSERT_GE(no.size(), 19u) << no;
        ASSERT_LE(no.size(), 22u) << no;
        ASSERT_EQ(no.find_first_not_of("0123456789"), std::string::npos) << no;
        // Eighteen digits fit into a 64-bit integer; the whole string of up to 22 digits could
        // make stoll throw out_of_range.
        const long long ticks = std::stoll(no.substr(0, 18));
        const std::string suffix = no.substr(18);
        EXPECT_TRUE(suffix == "0" || suffix[0] != '0') << no;  // no leading zeros
        // The largest suffix accepted is 9998, not 9999.
        EXPECT_LE(std::stoi(suffix), 9998) << no;
        // Ticks of now in local time: within a day of UTC now.
        const long long utcTicks =
            621355968000000000LL + std::chrono::duration_cast<std::chrono::microseconds>(
                                       std::chrono::system_clock::now().time_since_epoch())
                                           .count() *
                                       10;
        // There are ten ticks to a microsecond, so a day is 86,400 times 10,000,000 =
        // 864,000,000,000 ticks. Time zone offsets are smaller than that, so the check holds on a
        // machine in any zone.
        EXPECT_LT(std::llabs(ticks - utcTicks), 864000000000LL) << no;
    }
}

TEST(ZorvelAppOrderNo, FollowsTheLocalTimeZone) {
    const char* old = std::getenv("TZ");
    // Copied at once, because setenv may invalidate the pointer from getenv. After that, old is
    // only tested for null.
    const std::string saved = old ? old : "";
    setenv("TZ", "UTC", 1);
    // Makes the C library take over the changed TZ; some conversion functions aren't required to
    // reread it themselves.
    tzset();
    const long long utc = std::stoll(ZorvelApp::GenerateOrderNo().substr(0, 18));
    setenv("TZ", "Asia/Tokyo", 1);  // UTC+9 all year
    tzset();
    const long long tokyo = std::stoll(ZorvelApp::GenerateOrderNo().substr(0, 18));
    // A variable that was not set is removed again, since setting it to an empty text would be a
    // different state.
    if (old) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
    const long long nineHours = 9LL * 3600 * 10'000'000;
    // Both numbers are taken moments apart, so after subtracting nine hours (324,000,000,000
    // ticks) only the time between the two calls is left. An order number in UTC would miss by the
    // full nine hours.
    EXPECT_LT(std::llabs((tokyo - utc) - nineHours), 10'000'000LL);  // within a second
}

TEST(ZorvelAppLocale, TheCountryIsTheRegionOfTheDeviceLocale) {
    // The cases cover a script subtag that must be skipped (Hant, Latn), an underscore with an
    // encoding behind the region, a tag without a region, and a numeric region that is returned as
    // it stands.
    const std::pair<const char*, const char*> cases[] = {
        {"es-MX", "MX"}, {"zh-Hant-TW", "TW"}, {"de_AT.UTF-8", "AT"},
        {"en", ""},      {"es-419", "419"},    {"sr-Latn-RS", "RS"},
    };
    // Only EXPECT is used inside, so a failing case can't leave the test before the override is
    // reset.
    for (const auto& [tag, country] : cases) {
        engine::Locale::setOverride(tag);
        EXPECT_EQ(ZorvelApp::GetLocale(), country) << tag;
    }
    engine::Locale::resetOverride();
}

}  // namespace
}  // namespace ZorvelSDK
