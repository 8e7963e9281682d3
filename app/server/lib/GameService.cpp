/*
 * Answers the game client's page and act pairs: role login, nickname, loading and storing a save,
 * ranking upload and ranking boards. login() ties a role to a recent password login and gives out
 * a secret; load() takes that secret and gives out a save password; save() takes both back, so a
 * client runs them in that order. The role store receives only SHA-256 digests of the two values.
 * Ranking uploads are matched by nickname and login address instead. Refusals become negative
 * codes, store errors a failure reply.
 */
#include "app/server/lib/GameService.h"

#include <charconv>

#include "app/server/lib/ApiService.h"
#include "app/server/lib/Nickname.h"
#include "app/server/lib/Secrets.h"
#include "engine/core/Log.h"

namespace refserver {
namespace {

// Checks length, alphabet and padding without decoding. "QUI=" passes with one '=' set aside;
// "A===" fails because at most two are set aside and the third is no symbol.
bool isBase64(const std::string& text) {
    if (text.empty() || text.size() % 4 != 0)
        return false;
    std::size_t padding = 0;
    while (padding < 2 && text[text.size() - 1 - padding] == '=')
        ++padding;
    for (std::size_t i = 0; i + padding < text.size(); ++i) {
        char c = text[i];
        bool symbol = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '+' || c == '/';
        if (!symbol)
            return false;
    }
    return true;
}

// The whole text must be one decimal number: "12a" stops at the 'a', and an empty text, a leading
// '+' or space, or a value beyond 64 bits fails too. Negative numbers pass.
std::optional<std::int64_t> number(const SignedRequest& request, const std::string& name) {
    const std::string& text = request.field(name);
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// save() answers alike for an unreadable version, a missing role and a store refusal, so the
// client cannot tell them apart.
ServiceReply refusedUpload() {
    return ServiceReply::ok({{"code", -2}, {"ver", "1"}});
}

}  // namespace

GameService::GameService(AccountStore& accounts, RoleStore& roles, RankingStore& rankings,
                         std::int64_t loginWindow, std::int64_t maxSaveVersionStep, Clock clock)
    : accounts_(accounts),
      roles_(roles),
      rankings_(rankings),
      loginWindow_(loginWindow),
      maxSaveVersionStep_(maxSaveVersionStep),
      clock_(std::move(clock)) {}

ServiceReply GameService::handle(const std::string& page, const SignedRequest& request) {
    if (page == "server.html" && request.act == "login")
        return login(request);
    if (page == "nickname.html" && request.act == "setnickname")
        return setNickname(request);
    if (page == "data.html" && request.act == "load3")
        return load(request);
    if (page == "data.html" && request.act == "save4")
        return save(request);
    if (page == "zl.html" && request.act == "uploadpm")
        return uploadRanking(request);
    if (page == "zl.html" && request.act == "getpm")
        return board(request, false);
    if (page == "zl.html" && request.act == "getpmhist")
        return board(request, true);
    return ServiceReply::notFound();
}

// An unknown account and one without a fitting password login get the same -4. A password login
// exactly loginWindow_ ago still counts. The stored address is tested for empty first, so an unset
// one cannot match an empty remoteAddress.
ServiceReply GameService::login(const SignedRequest& request) {
    auto account = accounts_.find(request.field("mname"));
    if (!account)
        return ServiceReply::failure(account.error().message);
    std::int64_t now = clock_();
    // The request carries no password: it is taken as the password login's
    // own continuation only shortly after it and from the same address.
    if (!account.value() || now - account.value()->passwordLoginAt > loginWindow_ ||
        account.value()->passwordLoginAddress.empty() ||
        account.value()->passwordLoginAddress != request.remoteAddress) {
        return ServiceReply::code(-4);
    }
    // The plain secret goes out in this reply while the store gets its digest; load() and save()
    // hash the client's copy the same way.
    std::string secret = randomHex(16);
    auto role = roles_.login(request.serverCode, account.value()->id, sha256Hex(secret), now,
                             request.remoteAddress);
    if (!role)
        return ServiceReply::failure(role.error().message);
    if (auto s = accounts_.setLastServer(account.value()->id, request.serverCode); !s) {
        return ServiceReply::failure(s.error().message);
    }
    nlohmann::json reply{
        {"code", 1}, {"uid", std::to_string(role.value().uid)}, {"secret", secret}};
    if (role.value().nickname)
        reply["nickname"] = *role.value().nickname;
    return ServiceReply::changed(std::move(reply));
}

ServiceReply GameService::setNickname(const SignedRequest& request) {
    const std::string& nickname = request.field("nickname");
    if (!Nickname::acceptable(nickname))
        return ServiceReply::code(-3);
    // No secret is read here; the store gets the remote address instead. The role is named by
    // "uname", where load() and save() use "mname".
    auto outcome = roles_.setNickname(request.serverCode, request.field("uname"), nickname,
                                      request.remoteAddress);
    if (!outcome)
        return ServiceReply::failure(outcome.error().message);
    switch (outcome.value()) {
        case NicknameOutcome::Set:
            return ServiceReply::changed({{"code", 1}, {"nickname", nickname}});
        case NicknameOutcome::Taken:
            return ServiceReply::code(-1);
        case NicknameOutcome::NoRole:
            return ServiceReply::code(-2);
    }
    return ServiceReply::failure("unreachable");
}

ServiceReply GameService::load(const SignedRequest& request) {
    // The password's digest goes into the same store call as the secret's, so it is made first;
    // the client receives it only when that call answers Issued.
    std::string savePassword = randomHex(12);
    std::optional<SaveRecord> record;
    auto outcome = roles_.load(request.serverCode, request.field("mname"),
                               sha256Hex(request.field("secret")), sha256Hex(savePassword), record);
    if (!outcome)
        return ServiceReply::failure(outcome.error().message);
    if (outcome.value() != LoadOutcome::Issued)
        return ServiceReply::code(-2);
    // Issued without a record means there is no stored save to send. The client still gets the
    // password it has to present to save().
    if (!record)
        return ServiceReply::ok({{"code", -1}, {"gamedata_pwd", savePassword}});
    return ServiceReply::ok({{"code", 1},
                             {"gamedata_savever", record->version},
                             {"gamedata_pwd", savePassword},
                             {"gamedata_data", record->data}});
}

ServiceReply GameService::save(const SignedRequest& request) {
    const std::string& blob = request.field("gamedata_data");
    // The length is compared first, so an oversized blob is not scanned.
    if (blob.size() > kMaxSaveLength || !isBase64(blob))
        return ServiceReply::code(-3);
    const std::string& versionText = request.field("gamedata_savever");
    std::int64_t version = 0;
    auto [end, ec] =
        std::from_chars(versionText.data(), versionText.data() + versionText.size(), version);
    if (ec != std::errc() || end != versionText.data() + versionText.size())
        return refusedUpload();
    // Both digests, the version and the step limit go into one call, which lets the store check
    // and write under a single hold of the database lock.
    auto outcome = roles_.save(
        request.serverCode, request.field("mname"), sha256Hex(request.field("secret")),
        sha256Hex(request.field("gamedata_pwd")), version, maxSaveVersionStep_, blob, clock_());
    if (!outcome)
        return ServiceReply::failure(outcome.error().message);
    switch (outcome.value()) {
        case SaveOutcome::Saved:
            return ServiceReply::changed({{"code", 1}, {"gamedata_savever", version}});
        case SaveOutcome::NoRole:
        case SaveOutcome::Refused:
            return refusedUpload();
    }
    return ServiceReply::failure("unreachable");
}

ServiceReply GameService::uploadRanking(const SignedRequest& request) {
    auto pmtype = number(request, "pmtype");
    auto ceng = number(request, "ceng");
    auto end = number(request, "end");
    const std::string& nickname = request.field("nickname");
    // These checks need no database, so they come before the session lookup. A bad number, an
    // unfit nickname or an overlong text gives -1, the same code as the later refusals.
    if (!pmtype || !ceng || !end || nickname.empty() || nickname.size() > Nickname::kMaxBytes ||
        request.field("country").size() > kMaxPlaceLength ||
        request.field("continent").size() > kMaxPlaceLength ||
        request.field("ext1").size() > kMaxExtraLength ||
        request.field("ext2").size() > kMaxExtraLength)
        return ServiceReply::code(-1);
    // Only the server's own periods: a board cannot be invented by its end.
    const std::int64_t now = clock_();
    // One clock reading serves both period ends and the upload time, so they agree even if a day
    // ends meanwhile.
    if (*end != ApiService::dayEnd(now) && *end != ApiService::weekEnd(now))
        return ServiceReply::code(-1);
    auto session = roles_.sessionByNickname(request.serverCode, nickname);
    if (!session)
        return ServiceReply::failure(session.error().message);
    if (!session.value() || session.value()->loginAddress.empty() ||
        session.value()->loginAddress != request.remoteAddress)
        return ServiceReply::code(-1);
    // Country and continent stay empty in the query because the player's own go into entry;
    // board() fills them from the request.
    RankingQuery where{request.serverCode, *pmtype, "", ""};
    RankingEntry entry{nickname,
                       *ceng,
                       request.field("country"),
                       request.field("continent"),
                       request.field("ext1"),
                       request.field("ext2")};
    if (auto s = rankings_.upload(where, *end, entry, now); !s) {
        return ServiceReply::failure(s.error().message);
    }
    return ServiceReply::changed({{"code", 1}});
}

// With history the client must name the period in "end"; otherwise the store is asked for the
// current one and "end" is not read.
ServiceReply GameService::board(const SignedRequest& request, bool history) {
    auto pmtype = number(request, "pmtype");
    if (!pmtype)
        return ServiceReply::code(-1);
    RankingQuery where{request.serverCode, *pmtype, request.field("country"),
                       request.field("continent")};
    std::optional<std::int64_t> period;
    if (history) {
        period = number(request, "end");
        if (!period)
            return ServiceReply::code(-1);
    } else {
        auto current = rankings_.currentPeriod(where, clock_());
        if (!current)
            return ServiceReply::failure(current.error().message);
        period = current.value();
    }
    nlohmann::json reply{{"code", 1}, {"list", nlohmann::json::array()}, {"myrank", 0}};
    // Having no current period is an ordinary answer: an empty list, myrank 0 and neither "end"
    // nor "sum".
    if (!period)
        return ServiceReply::ok(std::move(reply));
    auto top = rankings_.top(where, *period);
    if (!top)
        return ServiceReply::failure(top.error().message);
    std::int64_t place = 0;
    // count() returns the total and writes the player's place into its last argument, so myrank
    // does not depend on the list built below.
    auto total = rankings_.count(where, *period, request.field("nickname"), place);
    if (!total)
        return ServiceReply::failure(total.error().message);
    for (std::size_t i = 0; i < top.value().size(); ++i) {
        const RankingEntry& e = top.value()[i];
        // The rank is the row's position in the order top() returned, starting at 1, so rows with
        // equal ceng get different ranks.
        reply["list"].push_back({{"rank", i + 1},
                                 {"nickname", e.nickname},
                                 {"ceng", e.ceng},
                                 {"country", e.country},
                                 {"continent", e.continent},
                                 {"ext1", e.ext1},
                                 {"ext2", e.ext2}});
    }
    reply["end"] = *period;
    reply["myrank"] = place;
    if (!history && request.field("needsum") == "1")
        reply["sum"] = total.value();
    return ServiceReply::ok(std::move(reply));
}

}  // namespace refserver
