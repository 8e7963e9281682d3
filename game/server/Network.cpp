#include "game/server/Network.h"

#include <charconv>
#include <chrono>

#include "engine/net/WebRequestService.h"
#include "engine/platform/Application.h"
#include "game/server/FileDownload.h"
#include "game/server/ZvlFW.h"

namespace ZorvelFW {
namespace {

using Json = nlohmann::json;

// A reply member as text: strings as they are, numbers and booleans in their
// JSON form, anything else (or a missing member) as "".
std::string Text(const Json& ret, const char* name) {
    auto it = ret.find(name);
    if (it == ret.end() || it->is_null())
        return {};
    if (it->is_string())
        return it->get<std::string>();
    if (it->is_number() || it->is_boolean())
        return it->dump();
    return {};
}

// A reply member as an integer: a JSON integer, or a string holding one.
std::optional<std::int64_t> Int(const Json& ret, const char* name) {
    auto it = ret.find(name);
    if (it == ret.end())
        return std::nullopt;
    if (it->is_number_integer())
        return it->get<std::int64_t>();
    if (it->is_number_float())
        return static_cast<std::int64_t>(it->get<double>());
    if (it->is_string()) {
        const auto& s = it->get_ref<const std::string&>();
        std::int64_t v = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        if (ec == std::errc{} && end == s.data() + s.size())
            return v;
    }
    return std::nullopt;
}

bool Has(const Json& ret, const char* name) {
    auto it = ret.find(name);
    return it != ret.end() && !it->is_null();
}

void Call(const Network::Callback& cb, bool ok, const std::optional<Json>& ret) {
    if (cb)
        cb(ok, ret);
}

void Fail(const Network::Callback& cb, int code, const std::string& msg) {
    Call(cb, false, Network::error_msg(code, msg));
}

const std::string kUnstable = "您的网络不稳定";
const std::string kDisconnected = "您的网络不稳定，与服务器断开连接";

// The reply handling most requests share: a failed request reaches the caller
// with the transport's own result, an empty reply ends the request without a
// callback, and a present reply goes to `handle(ret, callback)`.
template <class Handle>
Network::Callback OnReply(Network::Callback callback, Handle handle) {
    return [callback = std::move(callback), handle = std::move(handle)](
               bool ok, const std::optional<Json>& ret) {
        if (!ok) {
            Call(callback, false, ret);
            return;
        }
        if (!ret)
            return;
        handle(ret, callback);
    };
}

// As above, but a failed request reaches the caller as a NoNetwork error with `lost`.
template <class Handle>
Network::Callback OnReply(Network::Callback callback, const std::string& lost, Handle handle) {
    return [callback = std::move(callback), lost, handle = std::move(handle)](
               bool ok, const std::optional<Json>& ret) {
        if (!ok) {
            Fail(callback, ErrorCode::NoNetwork, lost);
            return;
        }
        if (!ret)
            return;
        handle(ret, callback);
    };
}

// The account fields a login and a registration both send.
Form AccountForm(const std::string& uname, const std::string& pwd) {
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

std::string Network::Order::ToString() const {
    return sdk + "||" + scode + "||" + username + "||" + std::to_string(setup) + "||" + channel +
           "||" + version + "||" + order + "||" + openid + "||" + libaoid;
}

Network& Network::instance() {
    static Network network;
    host().AttachToScene();
    return network;
}

ZvlFW& Network::host() {
    static ZvlFW zvl;
    return zvl;
}

Network::Network() {
    Config::EnsureLoaded();
    if (!Config::CaFile.empty())
        engine::WebRequestService::instance().setCaFile(Config::CaFile);
    host();
}

int Network::PlatformCode() {
    const std::string platform = engine::Application::platform();
    if (platform == "Android")
        return 11;
    if (platform == "IPhonePlayer")
        return 8;
    return 13;
}

std::int64_t Network::GetCurTime() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t Network::RequestTime() {
    return GetCurTime() + Config::TimeOffset;
}

Json Network::error_msg(int code, const std::string& msg) {
    return Json{{"errorcode", code}, {"error", msg}};
}

std::optional<Json> Network::Http_to_JObject(std::string_view result, std::int64_t time) {
    auto reply = Signing::CheckReply(result, time, Config::Key);
    switch (reply.status) {
        case Signing::ReplyStatus::Ok:
            return std::move(reply.json);
        case Signing::ReplyStatus::Empty:
            engine::Log::error("Http_to_JObject 结果为空");
            break;
        case Signing::ReplyStatus::Malformed:
            engine::Log::error("Http_to_JObject 错误");
            break;
        case Signing::ReplyStatus::BadSignature:
            engine::Log::error("Http_to_JObject 校验失败");
            break;
        case Signing::ReplyStatus::BadJson:
            engine::Log::error("Http_to_JObject: the reply's JSON does not parse");
            break;
    }
    return std::nullopt;
}

// --- transport ---

void Network::Post(const std::string& url, const std::optional<Form>& form, TextCallback callback) {
    engine::HttpRequest request;
    request.method = engine::HttpMethod::Post;
    request.url = url;
    if (form)
        request.form = *form;
    request.timeout = std::chrono::seconds(Timeout);
    request.connectTimeout = std::chrono::seconds(Timeout);
    engine::WebRequestService::instance().send(
        std::move(request), [callback = std::move(callback)](engine::WebRequest& done) {
            if (!callback)
                return;
            if (!done.succeeded()) {
                callback(false, done.error());
                return;
            }
            callback(true, done.body());
        });
}

void Network::Post(const std::string& url, std::int64_t time, const std::optional<Form>& form,
                   Callback callback) {
    Post(url, form, [time, callback = std::move(callback)](bool ok, const std::string& text) {
        if (!ok) {
            Call(callback, false, error_msg(ErrorCode::NoNetwork));
            return;
        }
        auto reply = Signing::CheckReply(text, time, Config::Key);
        if (reply.status == Signing::ReplyStatus::BadJson) {
            // A signed reply that does not parse ends the request without a callback.
            engine::Log::error("Http_to_JObject: the reply's JSON does not parse");
            return;
        }
        Call(callback, true, Http_to_JObject(text, time));
    });
}

namespace {

struct RetryState {
    std::string url;
    std::int64_t time = 0;
    std::optional<Form> form;
    int retry = 0;
    bool isComplete = false;
    Network::Callback callback;
};

void Attempt(Network& network, const std::shared_ptr<RetryState>& state) {
    network.Post(state->url, state->time, state->form,
                 [&network, state](bool ok, const std::optional<Json>& result) {
                     if (state->isComplete)
                         return;
                     if (ok) {
                         state->isComplete = true;
                         Call(state->callback, true, result);
                         return;
                     }
                     if (state->retry > 0) {
                         --state->retry;
                         Attempt(network, state);
                         return;
                     }
                     state->isComplete = true;
                     Call(state->callback, false, result);
                 });
}

}  // namespace

void Network::Post(const std::string& url, std::int64_t time, int retry,
                   const std::optional<Form>& form, Callback callback) {
    auto state = std::make_shared<RetryState>();
    state->url = url;
    state->time = time;
    state->form = form;
    state->retry = retry;
    state->callback = std::move(callback);
    Attempt(*this, state);
}

void Network::DownloadFile(const std::string& url, const std::string& filePath,
                           ProgressCallback callBack) {
    host().StartRoutine(FileDownload::Start(url, filePath, std::move(callBack)));
}

void Network::Send(const std::string& url, Form form, int retry, Callback callback,
                   const std::vector<std::string>& filter, std::optional<Form> body) {
    const std::int64_t time = RequestTime();
    form.emplace_back("time", std::to_string(time));
    std::string query = Form_to_Http(form, filter);
    Post(url + query, time, retry, body, std::move(callback));
}

std::string Network::GameServerUrl(const char* path) const {
    return ServerConfig::cur_serverurl + path + userdata.paramsip;
}

void Network::Log(const std::string& log) {
    Form form{
        {"pid", std::to_string(PlatformCode())},    {"sdk", "2"},
        {"ver", engine::Application::version()},    {"pname", engine::Application::identifier()},
        {"pkgver", engine::Application::version()}, {"log", log}};
    Send(Config::log, std::move(form), 5, nullptr);
}

// --- server API ---

void Network::Login(const std::string& uname, const std::string& pwd, Callback callback) {
    if (pwd.empty()) {
        engine::Log::info("密码不能为空");
        return;
    }
    Form form = AccountForm(uname, pwd);
    form.insert(form.begin() + 2, {"lver", Config::lver});
    Send(Config::loginurl, std::move(form), 5,
         OnReply(std::move(callback),
                 [this, uname, pwd](const std::optional<Json>& ret, const Callback& callback) {
                     if (Int(*ret, "code") != -1) {
                         token = Text(*ret, "t");
                         userdata.sid = Text(*ret, "sid");
                         userdata.scode = Text(*ret, "scode");
                         userdata.country = Text(*ret, "country");
                         userdata.continent = Text(*ret, "continent");
                         userdata.username = uname;
                         userdata.pwd = pwd;
                         if (Has(*ret, "qq"))
                             userdata.kf = Text(*ret, "qq");
                     }
                     Call(callback, true, ret);
                 }));
}

void Network::Register(const std::string& uname, const std::string& pwd, Callback callback) {
    Form form = AccountForm(uname, pwd);
    Send(Config::regurl, std::move(form), 5,
         OnReply(std::move(callback),
                 [this, uname, pwd](const std::optional<Json>& ret, const Callback& callback) {
                     auto code = Int(*ret, "code");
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
                     if (list != ret->end() && list->is_array())
                         server_list = *list;
                     Call(callback, true, ret);
                 }));
}

void Network::Login_Server(std::string scode, Callback callback) {
    if (scode.empty())
        scode = userdata.scode;
    ServerConfig::cur_serverurl = Config::serverUrl;
    if (auto at = ServerConfig::cur_serverurl.find("s1"); at != std::string::npos) {
        ServerConfig::cur_serverurl.replace(at, 2, scode);
    }
    if (!server_list) {
        Fail(callback, ErrorCode::Empty, "区服列表为空，请先获取区服列表");
        return;
    }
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
             switch (Int(*ret, "code").value_or(0)) {
                 case 1:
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

void Network::GetServerTime(Callback callback) {
    Form form{{"sid", userdata.sid}, {"uid", userdata.uid}};
    Send(Config::getdate, std::move(form), 5,
         OnReply(std::move(callback), kDisconnected,
                 [this](const std::optional<Json>& ret, const Callback& callback) {
                     Json reply = *ret;
                     cursertime = Int(reply, "systime").value_or(0);
                     const std::int64_t dend = Int(reply, "dend").value_or(0);
                     const std::int64_t wend = Int(reply, "wend").value_or(0);
                     bool dayReset = false;
                     if (dend != day_end) {
                         day_end = dend;
                         day_end_last = dend - 86400;
                         dayReset = true;
                     }
                     reply["isDayReset"] = dayReset;
                     bool weekReset = false;
                     if (wend != week_end) {
                         week_end = wend;
                         week_end_last = wend - 604800;
                         weekReset = true;
                     }
                     reply["isWeekReset"] = weekReset;
                     Call(callback, true, reply);
                 }));
}

void Network::GetLevelConfig(Callback callback) {
    Send(Config::getlevelconfig, {}, 3,
         [callback = std::move(callback)](bool ok, const std::optional<Json>& ret) {
             if (!ok) {
                 Fail(callback, ErrorCode::NoNetwork, kDisconnected);
                 return;
             }
             if (ret && Int(*ret, "code") == 1)
                 Call(callback, true, ret);
         });
}

void Network::UploadPM(PMType pmtype, std::int64_t ceng, std::int64_t endtime, Callback callback) {
    UploadPM(pmtype, ceng, endtime, "", "", std::move(callback));
}

void Network::UploadPM(PMType pmtype, std::int64_t ceng, std::int64_t endtime,
                       const std::string& ext1, Callback callback) {
    UploadPM(pmtype, ceng, endtime, ext1, "", std::move(callback));
}

void Network::UploadPM(PMType pmtype, std::int64_t ceng, std::int64_t endtime,
                       const std::string& ext1, const std::string& ext2, Callback callback) {
    Form form{{"ceng", std::to_string(ceng)},
              {"continent", userdata.continent},
              {"country", userdata.country},
              {"end", std::to_string(endtime)},
              {"ext1", ext1},
              {"ext2", ext2},
              {"nickname", userdata.nickname},
              {"pmtype", std::to_string(static_cast<int>(pmtype))},
              {"scode", userdata.scode}};
    Send(GameServerUrl(ServerConfig::uploadpm), std::move(form), 5,
         [callback = std::move(callback)](bool ok, const std::optional<Json>& ret) {
             if (!ok) {
                 Fail(callback, ErrorCode::NoNetwork, kUnstable);
                 return;
             }
             if (!ret) {
                 Fail(callback, ErrorCode::Fail, "上传排行榜数据失败");
                 return;
             }
             auto code = Int(*ret, "code");
             if (code == 1) {
                 Call(callback, true, ret);
             } else if (code == -1) {
                 Fail(callback, ErrorCode::Fail, "上传排行榜数据失败");
             }
         });
}

namespace {

Network::Callback RankingHandler(Network::Callback callback) {
    return OnReply(std::move(callback), kUnstable,
                   [](const std::optional<Json>& ret, const Network::Callback& callback) {
                       auto code = Int(*ret, "code");
                       if (code == 1) {
                           Call(callback, true, ret);
                       } else if (code == -1) {
                           Fail(callback, ErrorCode::Fail, "获取排行榜数据失败");
                       }
                   });
}

// Mail and notices: every reply, checked or not, goes to the caller.
Network::Callback PassOnHandler(Network::Callback callback) {
    return [callback = std::move(callback)](bool ok, const std::optional<Json>& ret) {
        if (!ok) {
            Fail(callback, ErrorCode::NoNetwork, kUnstable);
            return;
        }
        Call(callback, true, ret);
    };
}

}  // namespace

void Network::GetPM(PMType pmtype, const std::string& country, const std::string& continent,
                    Callback callback, bool needsum) {
    Form form{{"continent", continent},
              {"country", country},
              {"needsum", needsum ? "1" : "0"},
              {"nickname", userdata.nickname},
              {"pmtype", std::to_string(static_cast<int>(pmtype))},
              {"scode", userdata.scode}};
    Send(GameServerUrl(ServerConfig::getpm), std::move(form), 5,
         RankingHandler(std::move(callback)));
}

void Network::GetPMHist(PMType pmtype, std::int64_t endtime, const std::string& country,
                        const std::string& continent, Callback callback) {
    Form form{{"continent", continent},
              {"country", country},
              {"end", std::to_string(endtime)},
              {"nickname", userdata.nickname},
              {"pmtype", std::to_string(static_cast<int>(pmtype))},
              {"scode", userdata.scode}};
    Send(GameServerUrl(ServerConfig::getpmhist), std::move(form), 5,
         RankingHandler(std::move(callback)));
}

void Network::LibaoCard(const std::string& card_code, Callback callback) {
    const std::string cid = std::to_string(GetCurTime());
    Form form{{"cid", cid},
              {"code", card_code},
              {"mac", userdata.username},
              {"pid", std::to_string(PlatformCode())},
              {"scode", userdata.scode},
              {"userid", userdata.uid}};
    Send(Config::card_use, std::move(form), 5,
         OnReply(std::move(callback), kUnstable,
                 [cid](const std::optional<Json>& ret, const Callback& callback) {
                     switch (Int(*ret, "code").value_or(0)) {
                         case 1:
                             if (Text(*ret, "cid") == cid) {
                                 Call(callback, true, ret);
                             } else {
                                 Fail(callback, ErrorCode::Fail, "重复请求");
                             }
                             break;
                         case -2:
                             Fail(callback, ErrorCode::Ban, "礼包码已使用或限制使用");
                             break;
                         case -4:
                             Fail(callback, ErrorCode::NotExist, "礼包码不存在");
                             break;
                         default:
                             break;
                     }
                 }));
}

void Network::GetMail(std::int64_t lastid, Callback callback) {
    Form form{{"amount", "0"},
              {"lasttime", std::to_string(lastid)},
              {"nickname", userdata.nickname},
              {"pid", std::to_string(PlatformCode())},
              {"scode", userdata.scode},
              {"sdk", "2"},
              {"userid", userdata.uid},
              {"v", "0"}};
    Send(Config::mail, std::move(form), 5, PassOnHandler(std::move(callback)));
}

void Network::GetNotice(std::int64_t lastid, Callback callback) {
    Form form{{"lasttime", std::to_string(lastid)},
              {"pid", std::to_string(PlatformCode())},
              {"scode", "all"},
              {"userid", "all"}};
    Send(Config::gonggao, std::move(form), 5, PassOnHandler(std::move(callback)));
}

void Network::CheckVersion(int level, StateCallback callback) {
    Form form{{"level", std::to_string(level)},
              {"pid", std::to_string(PlatformCode())},
              {"pkgver", engine::Application::version()},
              {"pname", engine::Application::identifier()},
              {"sdk", "2"},
              {"ver", engine::Application::version()}};
    Send(Config::getversion, std::move(form), 5,
         [this, callback = std::move(callback)](bool ok, const std::optional<Json>& ret) {
             if (!ok) {
                 if (callback)
                     callback(false, -1);
                 return;
             }
             if (!ret)
                 return;
             int state = 0;
             auto list = ret->find("list");
             if (list != ret->end() && list->is_array()) {
                 verlist = *list;
                 state = verlist.empty() ? 0 : 1;
             }
             if (callback)
                 callback(true, state);
         });
}

void Network::NewPayOrder(const Order& order, Callback callback) {
    Form form{{"ext", order.ToString()}};
    Send(Config::addorder, std::move(form), 5,
         OnReply(std::move(callback), kUnstable,
                 [](const std::optional<Json>& ret, const Callback& callback) {
                     auto code = Int(*ret, "code");
                     if (code == 1) {
                         Call(callback, true, ret);
                     } else if (code == -1) {
                         Fail(callback, ErrorCode::Resubmit, "重复提交订单  请重新生成订单号再试");
                     }
                 }));
}

void Network::RateToOther(const std::string& appPkg, const std::string& marketPkg) {
    // A store page exists only on the phone; the desktop build has no store
    // app to hand the page to.
    if (PlatformCode() != 11) {
        engine::Log::info("store page market://details?id=" + appPkg + " (" + marketPkg +
                          ") is only available on the phone");
        return;
    }
    engine::Log::warning("store page: no runtime bridge to open market://details?id=" + appPkg);
}

void Network::JumpToAppStore() {
    RateToOther(engine::Application::identifier(), "com.android.vending");
}

// --- cloud save ---

void Network::SaveBlob(const std::string& blob, Callback callback) {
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
    Send(GameServerUrl(ServerConfig::savedataurl), std::move(form), 5,
         OnReply(std::move(callback),
                 [](const std::optional<Json>& ret, const Callback& callback) {
                     auto code = Int(*ret, "code");
                     if (code == 1) {
                         Call(callback, true, ret);
                     } else if (code == -2) {
                         const std::string ver = Text(*ret, "ver");
                         if (ver.empty() || ver == "1") {
                             Fail(callback, ErrorCode::Resubmit, "此帐号已在其它设备登陆");
                         }
                     }
                 }),
         {"gamedata_data"}, Form{{"gamedata_data", blob}});
}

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
             switch (Int(*ret, "code").value_or(0)) {
                 case 1: {
                     userdata.savever = static_cast<int>(Int(*ret, "gamedata_savever").value_or(0));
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
