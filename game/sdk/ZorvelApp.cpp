/*
 * Forwards the game's requests to the native SDK class as static bridge calls. Apart from
 * GenerateOrderNo, GetLocale and GetPurchased, each method gets the class handle from Sdk and
 * returns the bridge's status or bool unchanged. Records cross as JSON, and enums as numbers or
 * names. The native method's name and the order of its arguments are the contract with the SDK, so
 * neither can change on this side alone. GenerateOrderNo and GetLocale get their answers from the
 * clock and the platform's language tag instead.
 */
#include "game/sdk/ZorvelApp.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>
#include <mutex>
#include <random>

#include "engine/bridge/NativeClass.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/platform/Locale.h"

namespace ZorvelSDK {

namespace {

engine::NativeClass Sdk() {
    return engine::NativeClass(ZorvelApp::kClassName);
}

// Ticks (100 ns) from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kUnixEpochTicks = 621355968000000000;

// Adds three parts: the ticks up to 1970, the UTC ticks since then, and the zone's offset.
// tm_gmtoff is in seconds east of UTC with daylight saving included, so UTC+2 adds 7200 *
// 10,000,000 = 72,000,000,000 ticks. The value follows the system clock and steps back when the
// clock or the zone does.
std::int64_t LocalTicksNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    // The whole seconds serve only to find the zone offset valid at this moment; the fraction of a
    // second comes from now.
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const std::int64_t sinceEpoch =
        duration_cast<duration<std::int64_t, std::ratio<1, 10'000'000>>>(now.time_since_epoch())
            .count();
    return kUnixEpochTicks + sinceEpoch + static_cast<std::int64_t>(local.tm_gmtoff) * 10'000'000;
}

}  // namespace

// InitByMAX and InitByIS call the same native "init" with the same kinds of argument, so the three
// records differ for the SDK only in their JSON members.
engine::Status ZorvelApp::Init(const ZorvelConfig& config,
                               const std::shared_ptr<SDKCallbackListener>& listener) {
    const std::string json = config.ToJson();
    engine::Log::info("ZorvelApp_Init: " + json);
    return Sdk().callStatic("init", json, listener);
}

engine::Status ZorvelApp::InitByMAX(const ZorvelConfigMAX& config,
                                    const std::shared_ptr<SDKCallbackListener>& listener) {
    const std::string json = config.ToJson();
    engine::Log::info("ZorvelApp_Init: " + json);
    return Sdk().callStatic("init", json, listener);
}

engine::Status ZorvelApp::InitByIS(const ZorvelConfigIS& config,
                                   const std::shared_ptr<SDKCallbackListener>& listener) {
    const std::string json = config.ToJson();
    engine::Log::info("ZorvelApp_Init: " + json);
    return Sdk().callStatic("init", json, listener);
}

engine::Status ZorvelApp::GetInitState(const std::shared_ptr<SDKCallbackListener>& listener) {
    engine::Log::info("ZorvelApp_GetInitState ");
    return Sdk().callStatic("GetInitState", listener);
}

// Shares the native "Event" method with CustomEvent; the first argument, "LEVEL" or "CUSTOM",
// tells the two apart.
engine::Status ZorvelApp::LevelEvent(const std::string& name, EventValue value) {
    return Sdk().callStatic("Event", "LEVEL", name, EventValueName(value));
}

engine::Status ZorvelApp::CustomEvent(const std::string& name, const std::string& value) {
    return Sdk().callStatic("Event", "CUSTOM", name, value);
}

engine::Status ZorvelApp::ShowRewardVideoAd(const std::string& eventKey,
                                            const std::shared_ptr<OnRewardListener>& listener) {
    return Sdk().callStatic("ShowRewardVideoAd", eventKey, listener);
}

// A failed native call comes back as an error, which is different from a ready answer of false, so
// callers have to handle both.
engine::Result<bool> ZorvelApp::RewardAdIsReady(const std::string& eventKey) {
    return Sdk().callStatic<bool>("RewardAdIsReady", eventKey);
}

engine::Status ZorvelApp::ShowInterstitialAd(const std::string& eventKey,
                                             const std::shared_ptr<OnIntersListener>& listener) {
    return Sdk().callStatic("ShowInterstitialAd", eventKey, listener);
}

// Calls the same native method as ShowInterstitialAd; the extra true between key and listener is
// the whole difference.
engine::Status ZorvelApp::ShowInterstitialSafeAd(
    const std::string& eventKey, const std::shared_ptr<OnIntersListener>& listener) {
    return Sdk().callStatic("ShowInterstitialAd", eventKey, true, listener);
}

engine::Result<bool> ZorvelApp::InterstitialIsReady(const std::string& eventKey) {
    return Sdk().callStatic<bool>("InterstitialIsReady", eventKey);
}

// The counterpart of ShowInterstitialSafeAd, marked by the same extra true.
engine::Result<bool> ZorvelApp::InterstitialSafeIsReady(const std::string& eventKey) {
    return Sdk().callStatic<bool>("InterstitialIsReady", eventKey, true);
}

engine::Status ZorvelApp::ShowOpenAd() {
    return Sdk().callStatic("ShowOpenAd");
}

engine::Status ZorvelApp::LoadOpenAd() {
    return Sdk().callStatic("LoadOpenAd");
}

// Four of the five arguments are plain integers, so the compiler will not notice if two of them
// are swapped.
engine::Status ZorvelApp::CreateBanner(std::int32_t width, std::int32_t height, bool isbottom,
                                       std::int32_t margin, std::int32_t left) {
    return Sdk().callStatic("CreateBanner", width, height, isbottom, margin, left);
}

engine::Status ZorvelApp::ClearBanner() {
    return Sdk().callStatic("ClearBanner");
}

engine::Status ZorvelApp::showMediationDebugger() {
    return Sdk().callStatic("showMediationDebugger");
}

// The enum crosses as its number, so renumbering OfferWallType changes what the SDK receives;
// GetOfferwall depends on the same numbers.
engine::Status ZorvelApp::ShowOfferwall(OfferWallType ty,
                                        const std::shared_ptr<OnOfferwallListener>& listener) {
    return Sdk().callStatic("ShowOfferwall", static_cast<std::int32_t>(ty), listener);
}

engine::Status ZorvelApp::GetOfferwall(OfferWallType ty,
                                       const std::shared_ptr<OnGetOfferwallListener>& listener) {
    return Sdk().callStatic("GetOfferwall", static_cast<std::int32_t>(ty), listener);
}

engine::Status ZorvelApp::Pay(const Order& order, const std::shared_ptr<OnPayListener>& listener) {
    return Sdk().callStatic("Pay", order.ToJson(), listener);
}

engine::Result<bool> ZorvelApp::CanPay() {
    return Sdk().callStatic<bool>("CanPay");
}

// Joins the two numbers as text without padding: 638000000000000000 ticks and suffix 42 give
// "63800000000000000042". The length therefore varies with the suffix.
std::string ZorvelApp::GenerateOrderNo() {
    // Seeded from the clock once; the lock keeps concurrent callers apart.
    static std::mutex mutex;
    static std::mt19937 random(static_cast<std::mt19937::result_type>(
        std::chrono::system_clock::now().time_since_epoch().count()));
    int suffix;
    {
        std::lock_guard lock(mutex);
        suffix = std::uniform_int_distribution<int>(0, 9998)(random);
    }
    return std::to_string(LocalTicksNow()) + std::to_string(suffix);
}

void ZorvelApp::GetPurchased(const std::string&, const std::shared_ptr<OnGetPurchasedListener>&) {}

// The amount is turned into text for the log line only; the SDK gets it as a double.
engine::Status ZorvelApp::Cashout(const CashOutData& data, std::int32_t gold, std::int32_t days,
                                  std::int32_t watch, double amount,
                                  const std::shared_ptr<CashoutCallbackListener>& listener) {
    engine::Log::info("ZorvelApp_CashOut: " + engine::toDotNetString(amount));
    return Sdk().callStatic("CashOut", data.ToJson(), gold, days, watch, amount, listener);
}

engine::Status ZorvelApp::GetGoldCashOut(const std::shared_ptr<GetGoldCashOutListener>& listener) {
    return Sdk().callStatic("GetGoldCashOut", listener);
}

// Takes no listener, so the returned status tells only how the native call itself went.
engine::Status ZorvelApp::PostCashOut(const std::string& account, const std::string& name,
                                      const std::string& email, CashoutType cashouttype,
                                      double amount) {
    return Sdk().callStatic("PostCashOut", account, name, email,
                            static_cast<std::int32_t>(cashouttype), amount);
}

engine::Status ZorvelApp::AppReview() {
    return Sdk().callStatic("GGAppReview");
}

engine::Status ZorvelApp::Vibrator(const std::vector<std::int64_t>& longArray) {
    return Sdk().callStatic("Vibrator", longArray);
}

engine::Result<bool> ZorvelApp::CheckLogin() {
    return Sdk().callStatic<bool>("CheckLogin");
}

engine::Status ZorvelApp::Logout() {
    return Sdk().callStatic("Logout");
}

engine::Status ZorvelApp::Login(bool canClose, const std::shared_ptr<OnLoginListener>& listener) {
    return Sdk().callStatic("Login", canClose, listener);
}

engine::Status ZorvelApp::GuestLogin(const std::shared_ptr<OnLoginListener>& listener) {
    return Sdk().callStatic("GuestLogin", listener);
}

std::string ZorvelApp::GetLocale() {
    // The region subtag of the device's language tag: "es-MX" -> "MX",
    // "zh-Hant-TW" -> "TW"; a tag without one ("en") has no country.
    const std::string tag = engine::Locale::languageTag();
    std::size_t start = 0;
    // Runs one step past the last character so that the final subtag is closed too. With
    // "zh-Hant-TW", "zh" is passed over because start is 0, "Hant" fits neither test, and "TW" is
    // closed at i = 10 and returned.
    for (std::size_t i = 0; i <= tag.size(); ++i) {
        if (i < tag.size() && tag[i] != '-')
            continue;
        const std::string subtag = tag.substr(start, i - start);
        const bool alpha2 = subtag.size() == 2 &&
                            std::isalpha(static_cast<unsigned char>(subtag[0])) &&
                            std::isalpha(static_cast<unsigned char>(subtag[1]));
        // Regions can also be three-digit area codes: "es-419" gives "419".
        const bool digits3 =
            subtag.size() == 3 && std::all_of(subtag.begin(), subtag.end(), [](char c) {
                return std::isdigit(static_cast<unsigned char>(c));
            });
        // The test on start keeps the language subtag out; without it "es-MX" would give "ES".
        if (start > 0 && (alpha2 || digits3)) {
            std::string upper = subtag;
            for (char& c : upper)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            return upper;
        }
        start = i + 1;
    }
    return {};
}

}  // namespace ZorvelSDK
