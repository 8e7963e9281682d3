/*
 * Turns JSON settings text into a checked Settings. load reads the file and hands its text to
 * fromJson, which starts from the defaults and overwrites a field only when its key is present;
 * keys it doesn't look up are ignored. The first bad value ends the parse with an error, so no
 * half-filled Settings comes out.
 */
#include "devsdk/Settings.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace devsdk {

namespace {

using Json = nlohmann::json;

// Takes the two words or a ratio with both ends included: 0, 0.25 and 1 pass, while 1.5 and the
// string "0.5" fall through to the error, which names the key.
engine::Result<Readiness> readiness(const Json& value, const char* key) {
    if (value.is_string()) {
        if (value == "always")
            return Readiness::always();
        if (value == "never")
            return Readiness::never();
    } else if (value.is_number()) {
        double ratio = value.get<double>();
        if (ratio >= 0 && ratio <= 1)
            return Readiness{ratio};
    }
    return engine::makeError(std::string("devsdk settings: ") + key +
                             " must be \"always\", \"never\" or a number from 0 to 1");
}

}  // namespace

engine::Result<Settings> Settings::fromJson(const std::string& text) {
    // With exceptions turned off, bad text yields a discarded value instead of a throw.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        return engine::makeError("devsdk settings: not a JSON object");
    }
    Settings s;
    // value() and get() throw when a key holds the wrong JSON type, for example text for
    // initDelayMs; the catch below turns that into an error result.
    try {
        s.organic = j.value("organic", s.organic);
        s.network = j.value("network", s.network);
        s.adgroup = j.value("adgroup", s.adgroup);
        s.initDelayMs = j.value("initDelayMs", s.initDelayMs);
        if (s.initDelayMs < 0)
            return engine::makeError("devsdk settings: initDelayMs below 0");
        for (auto [key, field] : {std::pair{"rewardReady", &s.rewardReady},
                                  std::pair{"interstitialReady", &s.interstitialReady}}) {
            if (auto it = j.find(key); it != j.end()) {
                auto r = readiness(*it, key);
                if (!r.ok())
                    return r.error();
                *field = r.value();
            }
        }
        s.rewardRevenue = j.value("rewardRevenue", s.rewardRevenue);
        s.canPay = j.value("canPay", s.canPay);
        if (auto it = j.find("overlays"); it != j.end()) {
            if (*it == "show") {
                s.overlays = OverlayMode::Show;
            } else if (*it == "skip") {
                s.overlays = OverlayMode::Skip;
            } else if (*it == "command") {
                s.overlays = OverlayMode::Command;
            } else {
                return engine::makeError(
                    "devsdk settings: overlays must be \"show\", \"skip\" or \"command\"");
            }
        }
        if (auto it = j.find("skipAnswers"); it != j.end()) {
            // A part left out of skipAnswers counts as watched or accept, whatever Settings has as
            // its default: with only "advert" set to "closed", skipWatchesAdverts becomes false
            // and skipAcceptsPurchases true.
            std::string advert = it->value("advert", std::string("watched"));
            std::string purchase = it->value("purchase", std::string("accept"));
            if ((advert != "watched" && advert != "closed") ||
                (purchase != "accept" && purchase != "decline")) {
                return engine::makeError(
                    "devsdk settings: skipAnswers.advert is \"watched\" or \"closed\", "
                    "skipAnswers.purchase \"accept\" or \"decline\"");
            }
            s.skipWatchesAdverts = advert == "watched";
            s.skipAcceptsPurchases = purchase == "accept";
        }
        if (auto it = j.find("prices"); it != j.end()) {
            // Each price must be a JSON string; a number throws and fails the whole parse.
            s.prices = it->get<std::map<std::string, std::string>>();
        }
        s.seed = j.value("seed", s.seed);
    } catch (const Json::exception& e) {
        return engine::makeError(std::string("devsdk settings: ") + e.what());
    }
    return s;
}

engine::Result<Settings> Settings::load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::error_code ec;
        // A file that doesn't exist means plain defaults; one that exists but can't be opened is
        // an error, so its settings are not silently ignored.
        if (!std::filesystem::exists(file, ec))
            return Settings{};
        return engine::makeError("devsdk settings: cannot read " + file.string());
    }
    std::ostringstream text;
    text << in.rdbuf();
    auto s = fromJson(text.str());
    // The path is put in front because fromJson sees only the text and can't name the file.
    if (!s.ok())
        return engine::makeError(file.string() + ": " + s.error().message);
    return s;
}

}  // namespace devsdk
