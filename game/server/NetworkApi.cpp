// Network's API-server and order requests: server time, level configuration,
// gift codes, mail, notices, the version check, orders and the store page.

#include "game/server/Network.h"

#include "engine/platform/Application.h"
#include "game/server/NetworkReplies.h"

namespace ZorvelFW {

using namespace NetworkReplies;

void Network::GetServerTime(Callback callback) {
    Form form{{"sid", userdata.sid}, {"uid", userdata.uid}};
    Send(Config::getdate, std::move(form), 5,
         OnReply(std::move(callback), kDisconnected,
                 [this](const std::optional<Json>& ret, const Callback& callback) {
                     // The reply is handed over as const, so the two reset flags are added to a
                     // copy, and that copy is what the caller receives.
                     Json reply = *ret;
                     cursertime = Int(reply, "systime").value_or(0);
                     const std::int64_t dend = Int(reply, "dend").value_or(0);
                     const std::int64_t wend = Int(reply, "wend").value_or(0);
                     bool dayReset = false;
                     // A reset is seen as a change in the end-of-day time since the last call. For
                     // dend 1000000 the previous end becomes 913600, one day of 86400 seconds
                     // earlier, and a repeat of the same reply gives isDayReset false. Since
                     // day_end starts at 0, the first nonzero dend counts as a reset too.
                     if (dend != day_end) {
                         day_end = dend;
                         day_end_last = dend - 86400;
                         dayReset = true;
                     }
                     reply["isDayReset"] = dayReset;
                     bool weekReset = false;
                     // Works like the day above, with 604800 seconds being seven days of 86400.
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
    // Needs no account data, so the form is empty, and it allows three retries where the other
    // requests here allow five. A reply is passed on when its code is 1.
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

namespace {

// Mail and notices: every reply, checked or not, goes to the caller.
Network::Callback PassOnHandler(Network::Callback callback) {
    // The reply can be absent even though ok is true, namely when it did not pass its check, so
    // the caller has to test the optional before reading it.
    return [callback = std::move(callback)](bool ok, const std::optional<Json>& ret) {
        if (!ok) {
            Fail(callback, ErrorCode::NoNetwork, kUnstable);
            return;
        }
        Call(callback, true, ret);
    };
}

}  // namespace

void Network::LibaoCard(const std::string& card_code, Callback callback) {
    // The current time in seconds serves as the request's id. The lambda keeps a copy and compares
    // it with the cid in the reply: if "1000" was sent, a success that carries "1000" is accepted,
    // and one with another cid is reported as a repeated request. Two calls within the same second
    // share an id.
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
    // Nothing is taken from userdata: "all" stands in both account fields, so the request does not
    // depend on a login having been made.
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
             // The state given to the callback is -1 with ok false for a failed request, 0 when
             // the reply has no list or an empty one, and 1 when the list has entries.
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
                 // Kept in the member so that the entries can be read after the callback, which
                 // itself carries just the state. A reply without an array leaves the earlier
                 // verlist in place while the state is 0.
                 verlist = *list;
                 state = verlist.empty() ? 0 : 1;
             }
             if (callback)
                 callback(true, state);
         });
}

void Network::NewPayOrder(const Order& order, Callback callback) {
    // The whole order travels as one field, its parts joined by "||" in the fixed order of
    // ToString. Nothing escapes that separator, so no part may contain it.
    Form form{{"ext", order.ToString()}};
    Send(Config::addorder, std::move(form), 5,
         OnReply(std::move(callback), kUnstable,
                 [](const std::optional<Json>& ret, const Callback& callback) {
                     auto code = Int(*ret, "code");
                     // The optional is compared directly, so a reply without a code matches
                     // neither branch. Code -1 means that the order was already submitted, and the
                     // caller needs a new order number before trying again.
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
    // Goes through RateToOther with this app's own identifier, so the platform test there applies
    // here as well.
    RateToOther(engine::Application::identifier(), "com.android.vending");
}

}  // namespace ZorvelFW
