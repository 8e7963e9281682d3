#pragma once

// The API server: server time (with the ends of the current day and week,
// UTC), level configuration, version list, remote log, gift codes, mail and
// notices.
//
// Gift codes answer 1 with the request's "cid" echoed and the reward; -2 when
// the code is unknown, used up or already redeemed by this role, or when
// "userid" is not a real role of "scode" held by account "mac" and logged in
// from the request's address (one answer for all, so codes cannot be told
// apart by guessing). Redemptions are rate-limited per address and per role.
// Mail and notices answer 1 with "list": the entries after "lasttime" (an
// id); mail addressed to one role only reaches a request from the address of
// that role's last login. Log lines: every field is bounded, and log lines and
// orders are rate-limited per address.

#include <cstdint>
#include <string>

#include "app/server/lib/ContentStore.h"
#include "app/server/lib/RateLimiter.h"
#include "app/server/lib/RequestVerifier.h"
#include "app/server/lib/RoleStore.h"
#include "app/server/lib/ServiceReply.h"
#include "app/server/lib/SignedRequest.h"

namespace refserver {

class ApiService {
public:
    static constexpr std::size_t kMaxLogLine = 16 * 1024;
    static constexpr std::size_t kMaxLogField = 128;  // pid, sdk, ver, pname, pkgver

    ApiService(ContentStore& content, RoleStore& roles, RatePolicy redeemRate, RatePolicy writeRate,
               RatePolicy perRole, Clock clock);

    // `page` is the path below the API root: "api/date.php", "api/zsly.php",
    // "api/ddl_card.php" or "api/mail.php".
    ServiceReply handle(const std::string& page, const SignedRequest& request);

    // End of the UTC day and of the UTC week (weeks start on Monday) that
    // contain `now`.
    static std::int64_t dayEnd(std::int64_t now);
    static std::int64_t weekEnd(std::int64_t now);

private:
    ServiceReply serverTime() const;
    ServiceReply levelConfig();
    ServiceReply versionList(const SignedRequest& request);
    ServiceReply log(const SignedRequest& request);
    ServiceReply useGiftCode(const SignedRequest& request);
    ServiceReply mail(const SignedRequest& request);
    ServiceReply notices(const SignedRequest& request);
    // The role "userid" names ("s2" + uid) when it exists on server "scode"
    // and its last login came from the request's address.
    engine::Result<std::optional<RoleSession>> callerRole(const SignedRequest& request);

    ContentStore& content_;
    RoleStore& roles_;
    RateLimiter redeemsPerAddress_;
    RateLimiter redeemsPerRole_;
    RateLimiter writes_;
    Clock clock_;
};

}  // namespace refserver
