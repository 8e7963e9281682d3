#pragma once

// The member server: accounts (login, register) and the game-server list.
//
// Login answers code 1 (signed in), -1 (no such account: the client then
// registers), -2 (wrong password), -3 (client check value "lver" not
// accepted). Register answers 1 (created), -2 (name taken), -1 (empty or
// over-long name or password).
//
// Password logins and registrations are rate-limited per address (over the
// rate: delayed, then HTTP 429); wrong passwords slow down every later login
// of that account for a while, but never refuse it, so a guesser cannot lock
// the owner out. The peer address of a password login is recorded: the
// game-server login that follows must come from it.

#include <string>
#include <vector>

#include "app/server/lib/AccountStore.h"
#include "app/server/lib/PasswordHasher.h"
#include "app/server/lib/RateLimiter.h"
#include "app/server/lib/RequestVerifier.h"
#include "app/server/lib/ServiceReply.h"
#include "app/server/lib/SignedRequest.h"

namespace refserver {

class MemberService {
public:
    static constexpr std::size_t kMaxNameLength = 64;
    static constexpr std::size_t kMaxPasswordLength = 128;

    MemberService(AccountStore& accounts, PasswordHasher hasher, std::string lverClient,
                  std::vector<std::string> servers, std::string serverIp, RatePolicy perAddress,
                  RatePolicy failures, Clock clock);

    // `page` is "user.html" or "servers.html".
    ServiceReply handle(const std::string& page, const SignedRequest& request);

private:
    ServiceReply login(const SignedRequest& request);
    ServiceReply registerAccount(const SignedRequest& request);
    ServiceReply serverList() const;
    std::string serverId(const std::string& code) const;

    AccountStore& accounts_;
    PasswordHasher hasher_;
    std::string expectedLver_;
    std::vector<std::string> servers_;
    std::string serverIp_;
    RateLimiter addresses_;
    RateLimiter failures_;
    Clock clock_;
};

}  // namespace refserver
