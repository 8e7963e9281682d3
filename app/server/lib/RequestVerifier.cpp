/*
 * Decides whether a request is accepted and turns its raw query and body into a SignedRequest.
 * verify() counts and parses the fields, sorts them into path selectors and signed form fields,
 * then checks the signature and last the time. The values move into the result only after both
 * checks have passed. It keeps no state between calls, so spotting a repeat inside the time window
 * is left to the caller.
 */
#include "app/server/lib/RequestVerifier.h"

#include <algorithm>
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
    // Counted before anything is built: a body of a million empty fields
    // costs a scan, not a million strings.
    if (countFields(query) + countFields(formBody) > kMaxFields)
        return engine::makeError("too many fields");
    auto fromQuery = parseUrlEncoded(query, kMaxFields);
    if (!fromQuery)
        return engine::makeError("query: " + fromQuery.error().message);
    auto fromBody = parseUrlEncoded(formBody, kMaxFields);
    if (!fromBody)
        return engine::makeError("body: " + fromBody.error().message);

    SignedRequest request;
    std::optional<std::string> sign;
    std::optional<std::string> act;
    std::optional<std::string> sip;
    ZorvelFW::Form form;
    for (Fields* fields : {&fromQuery.value(), &fromBody.value()}) {
        for (auto& [name, value] : *fields) {
            // The value goes into the form checked against the signature and
            // is moved into the request's fields afterwards: one copy each.
            // Each name may appear once, so that the value checked is the value used.
            std::optional<std::string>* selector = name == "sign"  ? &sign
                                                   : name == "act" ? &act
                                                   : name == "sip" ? &sip
                                                                   : nullptr;
            // Query and body share these containers, so a name given once in each is refused as
            // well. For an ordinary field, emplace() both tests the name and leaves an empty slot,
            // filled once the checks have passed.
            bool duplicate = selector != nullptr ? selector->has_value()
                                                 : !request.fields.emplace(name, "").second;
            if (duplicate)
                return engine::makeError("field \"" + name + "\" appears twice");
            if (selector != nullptr) {
                *selector = std::move(value);
            } else {
                form.emplace_back(name, std::move(value));
            }
        }
    }
    if (!sign)
        return engine::makeError("unsigned request");
    // Searched for in the signed form, so the time checked below is covered by the signature.
    auto timeIt = std::find_if(form.begin(), form.end(),
                               [](const auto& field) { return field.first == "time"; });
    if (timeIt == form.end())
        return engine::makeError("request without time");
    const std::string& timeText = timeIt->second;
    std::int64_t time = 0;
    auto [end, ec] = std::from_chars(timeText.data(), timeText.data() + timeText.size(), time);
    // Converting back to text leaves one spelling per number: from_chars accepts "007" and "-0",
    // but they come back as "7" and "0" and are refused.
    if (ec != std::errc() || end != timeText.data() + timeText.size() ||
        std::to_string(time) != timeText) {
        return engine::makeError("time is not a decimal integer");
    }
    std::string expected = ZorvelFW::Signing::RequestSignature(form, key_);
    if (!constantTimeEquals(expected, *sign))
        return engine::makeError("bad signature");
    // In 128 bits: a "time" near either end of the 64-bit range must not overflow.
    const __int128 off =
        static_cast<__int128>(time) - (static_cast<__int128>(clock_()) + timeOffset_);
    // Both edges are accepted. With window 300, offset 60 and clock 1000, times from 760 to 1360
    // pass, while 759 gives off = -301 and is refused.
    if (off < -window_ || off > window_) {
        return engine::makeError("request time outside the accepted window (" +
                                 (off < 0 ? std::string("early") : std::string("late")) +
                                 " by more than " + std::to_string(window_) + " s)");
    }
    // Empties the form, so it must follow the signature check; timeText refers into the form and
    // must not be read after this.
    for (auto& [name, value] : form)
        request.fields[name] = std::move(value);
    // A missing "act" and an empty one look the same to the handlers.
    request.act = act.value_or("");
    request.time = time;
    return request;
}

}  // namespace refserver
