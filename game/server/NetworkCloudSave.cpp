// Network's cloud save: upload and download of the record's blob.

#include "game/server/Network.h"

#include <limits>

#include "engine/platform/Application.h"
#include "game/server/NetworkReplies.h"

namespace ZorvelFW {

using namespace NetworkReplies;

// The counter goes up before the upload is sent and is not taken back on failure, so a later call
// sends a higher number (7, then 8). The transport's retries reuse the form built here, and with
// it the same number.
void Network::SaveBlob(const std::string& blob, Callback callback) {
    // At the top of the range the counter stays: the server refuses the
    // upload, and the next download brings the counter back to its value.
    if (userdata.savever < std::numeric_limits<std::int64_t>::max())
        userdata.savever += 1;
    Form form{{"gamedata_bag", ""},
              {"gamedata_bag2", ""},
              {"gamedata_data", blob},
              {"gamedata_mer", ""},
              {"gamedata_pid", std::to_string(PlatformCode())},
              {"gamedata_pwd", userdata.savepwd},
              {"gamedata_savever", std::to_string(userdata.savever)},
              {"gamedata_skill", ""},
              {"mname", userdata.username},
              {"secret", userdata.secret}};
    // Five retries mean up to six posts. The blob travels as the POST body, and the filter names
    // it to the step that builds the query.
    Send(GameServerUrl(ServerConfig::savedataurl), std::move(form), 5,
         OnReply(std::move(callback),
                 [](const std::optional<Json>& ret, const Callback& callback) {
                     auto code = Int(*ret, "code");
                     if (code == 1) {
                         Call(callback, true, ret);
                     } else if (code == -2) {
                         // Text turns a JSON number 1 into "1", so both spellings match below, and
                         // a missing member reads as empty.
                         const std::string ver = Text(*ret, "ver");
                         if (ver.empty() || ver == "1") {
                             Fail(callback, ErrorCode::Resubmit, "此帐号已在其它设备登陆");
                         }
                     }
                 }),
         {"gamedata_data"}, Form{{"gamedata_data", blob}});
}

// The callback is called without a check for an empty one, unlike in SaveBlob, so callers must
// pass one. The reply handler writes userdata through this, so the Network must outlive the
// request.
void Network::LoadBlob(RecordCallback callback) {
    Form form{{"mname", userdata.username}, {"pwd", userdata.savepwd}, {"secret", userdata.secret}};
    Send(GameServerUrl(ServerConfig::loaddataurl), std::move(form), 5,
         [this, callback = std::move(callback)](bool ok, const std::optional<Json>& ret) {
             if (!ok) {
                 callback(false, ret, std::nullopt);
                 return;
             }
             if (!ret)
                 return;
             // A missing or unreadable code becomes 0 and falls to the default case, which makes
             // no callback.
             switch (Int(*ret, "code").value_or(0)) {
                 case 1: {
                     // The server's counter replaces the local one: a reply with 7 makes the next
                     // SaveBlob send 8, a missing member makes it send 1. Counter and password are
                     // taken before the blob is decoded and stay even if that fails.
                     userdata.savever = Int(*ret, "gamedata_savever").value_or(0);
                     userdata.savepwd = Text(*ret, "gamedata_pwd");
                     auto record = SaveDocument::Read(Text(*ret, "gamedata_data"));
                     if (!record) {
                         engine::Log::error("LoadData: " + record.error().message);
                         return;
                     }
                     callback(true, ret, std::move(record.value()));
                     break;
                 }
                 case -1:
                     // A success without a record: the counter keeps its value, and the caller
                     // gets neither reply nor record.
                     userdata.savepwd = Text(*ret, "gamedata_pwd");
                     callback(true, std::nullopt, std::nullopt);
                     break;
                 case -2:
                     callback(
                         false,
                         error_msg(ErrorCode::NoNetwork, "您的网络不稳定,与服务器断开连接 1003"),
                         std::nullopt);
                     break;
                 default:
                     break;
             }
         });
}

}  // namespace ZorvelFW
