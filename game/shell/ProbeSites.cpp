/*
 * Reads the probe settings, checks them and keeps one copy for the whole program. Load builds a
 * fresh value and stops at the first bad entry, while Current and Set share the copy held by Kept.
 * A Set before the first Current means the file is never read.
 */
#include "game/shell/ProbeSites.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace glintora {

namespace {

std::optional<ProbeSites>& Kept() {
    // Empty until the first Current or Set, which is how Current knows that it still has to load.
    static std::optional<ProbeSites> sites;
    return sites;
}

}  // namespace

engine::Result<ProbeSites> ProbeSites::Load() {
    auto json = engine::Resources::loadSettings(kSettings);
    if (!json)
        return json.error();
    const auto& j = json.value();
    ProbeSites sites;
    auto text = [&](const char* key, std::string& out) -> engine::Status {
        auto it = j.find(key);
        if (it == j.end() || !it->is_string() || it->get<std::string>().empty())
            return engine::makeError(std::string(kSettings) + ": '" + key +
                                     "' must be a non-empty text (a web address)");
        out = it->get<std::string>();
        return engine::Status::success();
    };
    // Must come before the first call of `text`, which looks its keys up in an object.
    if (!j.is_object())
        return engine::makeError(std::string(kSettings) + ": not a JSON object");
    if (auto s = text("worldwide", sites.worldwide); !s)
        return s.error();
    if (auto s = text("mainland", sites.mainland); !s)
        return s.error();
    // An absent key keeps the default of 2 seconds, but a present one that is 0 or a string
    // rejects the whole file.
    if (auto it = j.find("timeoutSeconds"); it != j.end()) {
        if (!it->is_number() || it->get<double>() <= 0)
            return engine::makeError(std::string(kSettings) +
                                     ": 'timeoutSeconds' must be a positive number");
        sites.timeoutSeconds = it->get<double>();
    }
    return sites;
}

const ProbeSites& ProbeSites::Current() {
    auto& kept = Kept();
    if (!kept) {
        auto loaded = Load();
        if (!loaded)
            engine::Log::error("reachability probes: " + loaded.error().message);
        // A failed load is kept too, as empty addresses, so the error is logged once and the file
        // is not tried again.
        kept = loaded ? std::move(loaded).value() : ProbeSites{};
    }
    return *kept;
}

void ProbeSites::Set(ProbeSites sites) {
    Kept() = std::move(sites);
}

}  // namespace glintora
