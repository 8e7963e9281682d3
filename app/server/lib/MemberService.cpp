/*
 * Answers the member pages by matching page and act together and running one handler, with
 * anything else not found. Login and registration both pass the per-address limiter before other
 * work, then go through the account store, with passwords handled only as hashes. A login also
 * leaves a record of its time and address in the store, and its reply names the server the client
 * should go to. Server ids are not stored: they are positions in the configured list, counted from
 * 1.
 */
#include "app/server/lib/MemberService.h"

#include "app/server/lib/Secrets.h"
#include "engine/core/Log.h"
#include "game/server/Signing.h"

namespace refserver {

// The expected "lver" is the MD5 of the configured client text, computed once here, so requests
// are compared with the digest and not the text.
MemberService::MemberService(AccountStore& accounts, PasswordHasher hasher, std::string lverClient,
                             std::vector<std::string> servers, std::string serverIp,
                             RatePolicy perAddress, RatePolicy failures, Clock clock)
    : accounts_(accounts),
      hasher_(hasher),
      expectedLver_(ZorvelFW::Signing::md5(lverClient)),
      servers_(std::move(servers)),
      serverIp_(std::move(serverIp)),
      addresses_(perAddress),
      failures_(failures),
      clock_(std::move(clock)) {}

ServiceReply MemberService::handle(const std::string& page, const SignedRequest& request) {
    if (page == "user.html" && request.act == "login")
        return login(request);
    if (page == "user.html" && request.act == "reg")
        return registerAccount(request);
    if (page == "servers.html" && request.act == "serlist2")
        return serverList();
    return ServiceReply::notFound();
}

// With servers {"s1", "s2"}, "s2" gives "2"; a code that is not in the list falls back to "1". The
// numbering must stay the same as in serverList.
std::string MemberService::serverId(const std::string& code) const {
    for (std::size_t i = 0; i < servers_.size(); ++i) {
        if (servers_[i] == code)
            return std::to_string(i + 1);
    }
    return "1";
}

ServiceReply MemberService::login(const SignedRequest& request) {
    // Login and registration draw on the same limiter, so an address cannot get a second allowance
    // by switching between them.
    if (!addresses_.acquire(request.remoteAddress))
        return ServiceReply::tooMany();
    if (!constantTimeEquals(request.field("lver"), expectedLver_))
        return ServiceReply::code(-3);
    auto account = accounts_.find(request.field("mname"));
    if (!account)
        return ServiceReply::failure(account.error().message);
    if (!account.value())
        return ServiceReply::code(-1);
    const Account& a = *account.value();
    // Runs before the password check, so delay earned by earlier failures also applies to a
    // correct password. It is keyed by account, so changing address does not avoid it.
    failures_.slowDown(a.name);
    if (!PasswordHasher::verify(request.field("pass"), a.passwordHash)) {
        failures_.charge(a.name);
        engine::Log::info("member: wrong password for an existing account");
        return ServiceReply::code(-2);
    }
    // The game-server login depends on this record, so a failed write fails the login instead of
    // reporting a success that the next step could not use.
    if (auto s = accounts_.recordPasswordLogin(a.id, clock_(), request.remoteAddress); !s) {
        return ServiceReply::failure(s.error().message);
    }
    // An account with no last server gets the first in the list, so the list must hold at least
    // one code.
    std::string scode = a.lastServer.empty() ? servers_.front() : a.lastServer;
    return ServiceReply::changed({{"code", 1},
                                  {"t", randomHex(16)},
                                  {"sid", serverId(scode)},
                                  {"scode", scode},
                                  {"country", a.country},
                                  {"continent", a.continent}});
}

ServiceReply MemberService::registerAccount(const SignedRequest& request) {
    if (!addresses_.acquire(request.remoteAddress))
        return ServiceReply::tooMany();
    const std::string& name = request.field("mname");
    const std::string& pass = request.field("pass");
    // The lengths are in bytes, and they are checked before hashing so that an over-long password
    // never reaches the slow hash.
    if (name.empty() || pass.empty() || name.size() > kMaxNameLength ||
        pass.size() > kMaxPasswordLength) {
        return ServiceReply::code(-1);
    }
    // The slow hash runs before the store's lock is taken.
    auto created = accounts_.create(name, hasher_.hash(pass), clock_(), request.remoteAddress);
    if (!created)
        return ServiceReply::failure(created.error().message);
    // An empty success means the name is taken; the hash has been computed by then either way.
    if (!created.value())
        return ServiceReply::code(-2);
    return ServiceReply::changed(
        {{"code", 1}, {"t", randomHex(16)}, {"country", ""}, {"continent", ""}});
}

ServiceReply MemberService::serverList() const {
    nlohmann::json list = nlohmann::json::array();
    for (std::size_t i = 0; i < servers_.size(); ++i) {
        list.push_back({{"id", std::to_string(i + 1)},
                        {"code", servers_[i]},
                        {"name", "Server " + std::to_string(i + 1)},
                        {"ip", serverIp_},
                        {"state", 1}});
    }
    return ServiceReply::ok(std::move(list));
}

}  // namespace refserver
