#pragma once

// The site's order endpoint: records purchase orders. "ext" is the order's
// text form, nine fields joined by "||" (sdk, scode, username, setup,
// channel, version, order number, openid, gift id). Answers 1 (recorded), -1
// (that order number was submitted before), -3 (not nine fields, or setup not
// a number, or "ext" longer than kMaxExt). Orders are rate-limited per address.

#include <string>

#include "app/server/lib/ContentStore.h"
#include "app/server/lib/RateLimiter.h"
#include "app/server/lib/RequestVerifier.h"
#include "app/server/lib/ServiceReply.h"
#include "app/server/lib/SignedRequest.h"

namespace refserver {

class OrderService {
public:
    static constexpr std::size_t kMaxExt = 2048;

    OrderService(ContentStore& content, RatePolicy perAddress, Clock clock);

    // `page` is "order.html".
    ServiceReply handle(const std::string& page, const SignedRequest& request);

private:
    ServiceReply add(const SignedRequest& request);

    ContentStore& content_;
    RateLimiter addresses_;
    Clock clock_;
};

}  // namespace refserver
