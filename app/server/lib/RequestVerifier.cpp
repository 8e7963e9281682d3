#include "app/server/lib/RequestVerifier.h"

#include <charconv>
#include <chrono>
#include <optional>

#include "app/server/lib/FormCodec.h"
#include "app/server/lib/Secrets.h"
#include "game/server/Signing.h"

namespace refserver {

std::int64_t systemClock() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

RequestVerifier::RequestVerifier(std::string key, std::int64_t timeOffset, std::int64_t window,
                                 Clock clock)
    : key_(std::move(key)), timeOffset_(timeOffset), window_(window), clock_(std::move(clock)) {}

engine::Result<SignedRequest> RequestVerifier::verify(std::string_view query,
                                                      std::string_view formBody) const {
    auto fromQuery = parseUrlEncoded(query);
    if (!fromQuery)
        return engine::makeError("query: " + fromQuery.error().message);
    auto fromBody = parseUrlEncoded(formBody);
    if (!fromBody)
        return engine::makeError("body: " + fromBody.error().message);

    SignedRequest request;
    std::optional<std::string> sign;
    std::optional<std::string> act;
    std::optional<std::string> sip;
    ZorvelFW::Form form;
    for (Fields* fields : {&fromQuery.value(), &fromBody.value()}) {
        for (auto& [name, value] : *fields) {
            // Each name may appear once, so that the value checked is the value used.
            std::optional<std::string>* selector = name == "sign"  ? &sign
                                                   : name == "act" ? &act
                                                   : name == "sip" ? &sip
                                                                   : nullptr;
            bool duplicate = selector != nullptr ? selector->has_value()
                                                 : !request.fields.emplace(name, value).second;
            if (duplicate)
                return engine::makeError("field \"" + name + "\" appears twice");
            if (selector != nullptr) {
                *selector = value;
            } else {
                form.emplace_back(name, value);
            }
        }
    }
    if (!sign)
        return engine::makeError("unsigned request");
    auto timeIt = request.fields.find("time");
    if (timeIt == request.fields.end())
        return engine::makeError("request without time");
    const std::string& timeText = timeIt->second;
    std::int64_t time = 0;
    auto [end, ec] = std::from_chars(timeText.data(), timeText.data() + timeText.size(), time);
    if (ec != std::errc() || end != timeText.data() + timeText.size() ||
        std::to_string(time) != timeText) {
        return engine::makeError("time is not a decimal integer");
    }
    std::string expected = ZorvelFW::Signing::RequestSignature(std::move(form), key_);
    if (!constantTimeEquals(expected, *sign))
        return engine::makeError("bad signature");
    std::int64_t reference = clock_() + timeOffset_;
    if (time < reference - window_ || time > reference + window_) {
        return engine::makeError("request time outside the accepted window (" +
                                 std::to_string(time - reference) + " s off)");
    }
    request.act = act.value_or("");
    request.time = time;
    return request;
}

}  // namespace refserver
