#include "app/server/lib/GameService.h"

#include <charconv>

#include "app/server/lib/Secrets.h"
#include "engine/core/Log.h"

namespace refserver {
namespace {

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

ServiceReply refusedUpload() {
    return ServiceReply::ok({{"code", -2}, {"ver", "1"}});
}

}  // namespace

GameService::GameService(AccountStore& accounts, RoleStore& roles, std::int64_t loginWindow,
                         Clock clock)
    : accounts_(accounts), roles_(roles), loginWindow_(loginWindow), clock_(std::move(clock)) {}

ServiceReply GameService::handle(const std::string& page, const SignedRequest& request) {
    if (page == "server.html" && request.act == "login")
        return login(request);
    if (page == "nickname.html" && request.act == "setnickname")
        return setNickname(request);
    if (page == "data.html" && request.act == "load3")
        return load(request);
    if (page == "data.html" && request.act == "save4")
        return save(request);
    return ServiceReply::notFound();
}

ServiceReply GameService::login(const SignedRequest& request) {
    auto account = accounts_.find(request.field("mname"));
    if (!account)
        return ServiceReply::failure(account.error().message);
    std::int64_t now = clock_();
    if (!account.value() || now - account.value()->passwordLoginAt > loginWindow_) {
        return ServiceReply::code(-4);
    }
    std::string secret = randomHex(16);
    auto role = roles_.login(request.serverCode, account.value()->id, sha256Hex(secret), now);
    if (!role)
        return ServiceReply::failure(role.error().message);
    if (auto s = accounts_.setLastServer(account.value()->id, request.serverCode); !s) {
        return ServiceReply::failure(s.error().message);
    }
    nlohmann::json reply{
        {"code", 1}, {"uid", std::to_string(role.value().uid)}, {"secret", secret}};
    if (role.value().nickname)
        reply["nickname"] = *role.value().nickname;
    return ServiceReply::ok(std::move(reply));
}

ServiceReply GameService::setNickname(const SignedRequest& request) {
    const std::string& nickname = request.field("nickname");
    if (nickname.empty() || nickname.size() > kMaxNicknameLength)
        return ServiceReply::code(-3);
    auto outcome = roles_.setNickname(request.serverCode, request.field("uname"), nickname);
    if (!outcome)
        return ServiceReply::failure(outcome.error().message);
    switch (outcome.value()) {
        case NicknameOutcome::Set:
            return ServiceReply::ok({{"code", 1}, {"nickname", nickname}});
        case NicknameOutcome::Taken:
            return ServiceReply::code(-1);
        case NicknameOutcome::NoRole:
            return ServiceReply::code(-2);
    }
    return ServiceReply::failure("unreachable");
}

ServiceReply GameService::load(const SignedRequest& request) {
    std::string savePassword = randomHex(12);
    std::optional<SaveRecord> record;
    auto outcome = roles_.load(request.serverCode, request.field("mname"),
                               sha256Hex(request.field("secret")), sha256Hex(savePassword), record);
    if (!outcome)
        return ServiceReply::failure(outcome.error().message);
    if (outcome.value() != LoadOutcome::Issued)
        return ServiceReply::code(-2);
    if (!record)
        return ServiceReply::ok({{"code", -1}, {"gamedata_pwd", savePassword}});
    return ServiceReply::ok({{"code", 1},
                             {"gamedata_savever", record->version},
                             {"gamedata_pwd", savePassword},
                             {"gamedata_data", record->data}});
}

ServiceReply GameService::save(const SignedRequest& request) {
    const std::string& blob = request.field("gamedata_data");
    if (blob.size() > kMaxSaveLength || !isBase64(blob))
        return ServiceReply::code(-3);
    const std::string& versionText = request.field("gamedata_savever");
    std::int64_t version = 0;
    auto [end, ec] =
        std::from_chars(versionText.data(), versionText.data() + versionText.size(), version);
    if (ec != std::errc() || end != versionText.data() + versionText.size())
        return refusedUpload();
    auto outcome =
        roles_.save(request.serverCode, request.field("mname"), sha256Hex(request.field("secret")),
                    sha256Hex(request.field("gamedata_pwd")), version, blob, clock_());
    if (!outcome)
        return ServiceReply::failure(outcome.error().message);
    switch (outcome.value()) {
        case SaveOutcome::Saved:
            return ServiceReply::ok({{"code", 1}, {"gamedata_savever", version}});
        case SaveOutcome::NoRole:
        case SaveOutcome::Refused:
            return refusedUpload();
    }
    return ServiceReply::failure("unreachable");
}

}  // namespace refserver
