// Network's account requests: member-server login and registration, the
// server list, the game-server login and the nickname.

#include "game/server/Network.h"

#include "engine/platform/Application.h"
#include "game/server/NetworkReplies.h"

namespace ZorvelFW {

using namespace NetworkReplies;

namespace {

// The account fields a login and a registration both send.
Form AccountForm(const std::string& uname, const std::string& pwd) {
    // The user name goes out under three keys: macode, mname and openid. The entries are in
    // alphabetical order of their keys, and Login inserts by position, so a change to the first
    // two entries must be matched there.
    return {{"apkname", engine::Application::identifier()},
            {"gamecode", "quillmoor"},
            {"macode", uname},
            {"mname", uname},
            {"openid", uname},
            {"pass", pwd},
            {"sdk", "2"},
            {"sub", "123"},
            {"token", ""},
            {"ver", engine::Application::version()}};
}

}  // namespace

void Network::Login(const std::string& uname, const std::string& pwd, Callback callback) {
    if (pwd.empty()) {
        engine::Log::info("密码不能为空");
        return;
    }
    Form form = AccountForm(uname, pwd);
    // Position 2 lies between gamecode and macode, which keeps the keys in alphabetical order.
    form.insert(form.begin() + 2, {"lver", Config::lver});
    Send(Config::loginurl, std::move(form), 5,
         OnReply(std::move(callback),
                 [this, uname, pwd](const std::optional<Json>& ret, const Callback& callback) {
                     // Int gives an optional, and an empty one also differs from -1, so a reply
                     // without a readable code takes this branch too. The handler reads *ret
                     // untested and so depends on OnReply to run it with a reply present.
                     if (Int(*ret, "code") != -1) {
                         token = Text(*ret, "t");
                         userdata.sid = Text(*ret, "sid");
                         userdata.scode = Text(*ret, "scode");
                         userdata.country = Text(*ret, "country");
                         userdata.continent = Text(*ret, "continent");
                         userdata.username = uname;
                         userdata.pwd = pwd;
                         // A reply without this field leaves the earlier kf in place instead of
                         // blanking it.
                         if (Has(*ret, "qq"))
                             userdata.kf = Text(*ret, "qq");
                     }
                     // Runs for a refused login as well: true says that a reply came, and the
                     // caller has to read its code to learn whether the login worked.
                     Call(callback, true, ret);
                 }));
}

void Network::Register(const std::string& uname, const std::string& pwd, Callback callback) {
    Form form = AccountForm(uname, pwd);
    Send(Config::regurl, std::move(form), 5,
         OnReply(std::move(callback),
                 [this, uname, pwd](const std::optional<Json>& ret, const Callback& callback) {
                     auto code = Int(*ret, "code");
                     // Codes -2 and -1 leave token and userdata as they were, yet the callback
                     // below still gets true, so the caller has to look at the code itself.
                     if (code == -2) {
                         engine::Log::info("帐号已存在");
                     } else if (code == -1) {
                         engine::Log::info("数据错误，注册失败");
                     } else {
                         token = Text(*ret, "t");
                         userdata.username = uname;
                         userdata.pwd = pwd;
                         userdata.country = Text(*ret, "country");
                         userdata.continent = Text(*ret, "continent");
                         // These two are set here rather than read from the reply. A Login_Server
                         // call with an empty scode that follows a registration therefore selects
                         // s1.
                         userdata.sid = "1";
                         userdata.scode = "s1";
                     }
                     Call(callback, true, ret);
                 }));
}

void Network::GetServerList(Callback callback) {
    Form form{{"apkname", engine::Application::identifier()},
              {"gamecode", "quillmoor"},
              {"macode", userdata.username},
              {"pid", std::to_string(PlatformCode())},
              {"pkgver", engine::Application::version()},
              {"sdk", "2"},
              {"sub", "123"},
              {"ver", engine::Application::version()}};
    Send(Config::serlisturl, std::move(form), 5,
         OnReply(std::move(callback),
                 [this](const std::optional<Json>& ret, const Callback& callback) {
                     auto list = ret->find("list");
                     // Replaced when the reply holds an array; otherwise the list from an earlier
                     // call stays. Login_Server looks up its entry here, so this request has to
                     // succeed before that one.
                     if (list != ret->end() && list->is_array())
                         server_list = *list;
                     Call(callback, true, ret);
                 }));
}

void Network::Login_Server(std::string scode, Callback callback) {
    if (scode.empty())
        scode = userdata.scode;
    // Starting again from the configured URL brings the "s1" placeholder back. If the previous
    // result were edited instead, a switch from s2 to s3 would find no "s1" to replace. For scode
    // "s3" the first "s1" becomes "s3"; a URL without the placeholder is used as it is. This
    // happens before the list is tested, so the current URL changes even when the call then fails
    // for want of a list.
    ServerConfig::cur_serverurl = Config::serverUrl;
    if (auto at = ServerConfig::cur_serverurl.find("s1"); at != std::string::npos) {
        ServerConfig::cur_serverurl.replace(at, 2, scode);
    }
    if (!server_list) {
        Fail(callback, ErrorCode::Empty, "区服列表为空，请先获取区服列表");
        return;
    }
    // The first entry with a matching code wins. If none matches, serip, paramsip and sid keep
    // their earlier values and the login request is still sent.
    for (const auto& entry : *server_list) {
        if (!entry.is_object() || Text(entry, "code") != scode)
            continue;
        userdata.serip = Text(entry, "ip");
        userdata.paramsip = "&sip=" + userdata.serip;
        userdata.sid = Text(entry, "id");
        break;
    }
    const std::string mname = userdata.username;
    Form form{{"apkname", engine::Application::identifier()}, {"mname", mname}, {"openid", "adid"}};
    Send(GameServerUrl(ServerConfig::serloginurl), std::move(form), 5,
         [this, scode, callback = std::move(callback)](bool ok, const std::optional<Json>& ret) {
             if (!ok) {
                 Call(callback, false, ret);
                 return;
             }
             if (!ret) {
                 engine::Log::info("ret为空");
                 return;
             }
             // A missing code is read as 0, which falls to the default along with any unlisted
             // code.
             switch (Int(*ret, "code").value_or(0)) {
                 case 1:
                     // The chosen server is stored in scode once the login has succeeded, so a
                     // refused one leaves the previous scode and uid in place. The uid gets the
                     // server code in front: "s3" and "1005" give "s31005".
                     userdata.scode = scode;
                     userdata.uid = scode + Text(*ret, "uid");
                     if (Has(*ret, "nickname"))
                         userdata.nickname = Text(*ret, "nickname");
                     userdata.secret = Text(*ret, "secret");
                     Call(callback, true, ret);
                     break;
                 case -1:
                     Fail(callback, ErrorCode::Busy, "主服务器繁忙");
                     break;
                 case -2:
                     Fail(callback, ErrorCode::Fail, "新角色注册错误");
                     break;
                 case -3:
                     Fail(callback, ErrorCode::Ban, "该服帐号遭封禁");
                     break;
                 case -4:
                     Fail(callback, ErrorCode::NotExist, "用户主帐号不存在");
                     break;
                 default:
                     break;
             }
         });
}

void Network::SetNickname(const std::string& nickname, Callback callback) {
    Form form{{"nickname", nickname}, {"uname", userdata.username}};
    Send(GameServerUrl(ServerConfig::setnickname), std::move(form), 5,
         OnReply(std::move(callback),
                 [this, nickname](const std::optional<Json>& ret, const Callback& callback) {
                     switch (Int(*ret, "code").value_or(0)) {
                         case 1:
                             // The local nickname follows the server's answer: it changes on code
                             // 1 and stays the same when the name is taken or the role does not
                             // exist.
                             userdata.nickname = nickname;
                             Call(callback, true, ret);
                             break;
                         case -1:
                             Fail(callback, ErrorCode::Exists, "昵称已存在");
                             break;
                         case -2:
                             Fail(callback, ErrorCode::NotExist, "角色不存在");
                             break;
                         default:
                             break;
                     }
                 }));
}

}  // namespace ZorvelFW
