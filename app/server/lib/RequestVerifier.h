#pragma once

// Checks a request before any handler sees it: every field except the path
// selectors ("act", "sip") must be covered by "sign" (md5 of the values in key
// order plus the shared key), and "time" (device clock plus the shared
// request-time offset) must lie within a window around this server's own
// clock plus that offset. A request replayed later than the window is
// refused.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "app/server/lib/SignedRequest.h"
#include "engine/core/Result.h"

namespace refserver {

using Clock = std::function<std::int64_t()>;  // Unix seconds

// The system clock in Unix seconds.
std::int64_t systemClock();

class RequestVerifier {
public:
    static constexpr std::int64_t kDefaultWindow = 300;
    // The most fields (query and body together) a request may carry; the
    // game's largest request has a dozen.
    static constexpr std::size_t kMaxFields = 40;

    RequestVerifier(std::string key, std::int64_t timeOffset, std::int64_t window, Clock clock);

    // `query` is the raw query text of the URL (after '?'), `formBody` the raw
    // body when it is form-encoded ("" otherwise). Fails with a message for
    // the server's log (never echoed with the key or the signature text).
    engine::Result<SignedRequest> verify(std::string_view query, std::string_view formBody) const;

    std::int64_t now() const { return clock_(); }

private:
    std::string key_;
    std::int64_t timeOffset_;
    std::int64_t window_;
    Clock clock_;
};

}  // namespace refserver
