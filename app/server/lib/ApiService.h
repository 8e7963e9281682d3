#pragma once

// The API server: server time (with the ends of the current day and week,
// UTC), level configuration, version list, remote log, gift codes, mail and
// notices.
//
// Gift codes answer 1 with the request's "cid" echoed and the reward, -2 when
// used up or already redeemed by this player, -4 when unknown. Mail and
// notices answer 1 with "list": the entries after "lasttime" (an id).

#include <cstdint>
#include <string>

#include "app/server/lib/ContentStore.h"
#include "app/server/lib/RequestVerifier.h"
#include "app/server/lib/ServiceReply.h"
#include "app/server/lib/SignedRequest.h"

namespace refserver {

class ApiService {
public:
    static constexpr std::size_t kMaxLogLine = 16 * 1024;

    ApiService(ContentStore& content, Clock clock);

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

    ContentStore& content_;
    Clock clock_;
};

}  // namespace refserver
