#pragma once

// The game servers ("s1", "s2", ... served by one process; the code comes from
// the request's path): role login, nicknames and the cloud save.
//
// Login_Server answers 1 with uid, nickname (once set) and a fresh secret;
// -4 when the account does not exist or has not proved its password at the
// member server within the login window (the request itself carries no
// password). SetNickname: 1, -1 (taken on this server), -2 (no role), -3
// (empty or over-long name). Cloud load: 1 with the save, its version and a
// fresh save password; -1 (no save yet) with the save password; -2 (no role,
// or a secret from an earlier login). Cloud save: 1; -2 with "ver" "1" when
// there is no role, when another login or download has happened since this device's download, or
// the version is not above the stored one; -3 for a missing, over-long or
// non-Base64 blob. Rankings (zl.html): uploadpm answers 1, or -1 without a
// nickname or with a non-numeric pmtype, ceng or end; getpm answers 1 with
// the current board of that type ("end" and "list", best first, and "myrank"
// for the caller's nickname, "sum" when asked), getpmhist the same for the
// board whose period ends at "end"; -1 for a non-numeric pmtype or end.
//
// None of nickname, rankings carries the secret, so they are tied to the
// role's last game-server login as far as the protocol allows: they must
// come from its address, and uploadpm names the role by its nickname. A
// score must name one of the server's own periods (the current day's or
// week's end) and every text is bounded. The game-server login itself must
// come from the address of the password login it follows.

#include <cstdint>
#include <string>

#include "app/server/lib/AccountStore.h"
#include "app/server/lib/RankingStore.h"
#include "app/server/lib/RequestVerifier.h"
#include "app/server/lib/RoleStore.h"
#include "app/server/lib/ServiceReply.h"
#include "app/server/lib/SignedRequest.h"

namespace refserver {

class GameService {
public:
    static constexpr std::size_t kMaxSaveLength = 4 * 1024 * 1024;
    static constexpr std::size_t kMaxPlaceLength = 32;   // country, continent
    static constexpr std::size_t kMaxExtraLength = 256;  // ext1, ext2

    GameService(AccountStore& accounts, RoleStore& roles, RankingStore& rankings,
                std::int64_t loginWindow, std::int64_t maxSaveVersionStep, Clock clock);

    // `page` is "server.html", "nickname.html", "data.html" or "zl.html".
    ServiceReply handle(const std::string& page, const SignedRequest& request);

private:
    ServiceReply login(const SignedRequest& request);
    ServiceReply setNickname(const SignedRequest& request);
    ServiceReply load(const SignedRequest& request);
    ServiceReply save(const SignedRequest& request);
    ServiceReply uploadRanking(const SignedRequest& request);
    ServiceReply board(const SignedRequest& request, bool history);

    AccountStore& accounts_;
    RoleStore& roles_;
    RankingStore& rankings_;
    std::int64_t loginWindow_;
    std::int64_t maxSaveVersionStep_;
    Clock clock_;
};

}  // namespace refserver
