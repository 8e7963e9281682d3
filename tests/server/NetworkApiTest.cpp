/*
 * Drives the Network client against a loopback server and checks the query it sends, the account
 * state it leaves and the result its callbacks get. A test sets a reply for one path, starts a
 * call, waits on a Replies list until the callback has landed and then reads the recorded requests
 * back. The client is a singleton with static settings, so constructing the server member points
 * those settings at it before SetUp clears the account. Requests from earlier calls in a test stay
 * in the record.
 */
#include <gtest/gtest.h>

#include "ProtocolServer.h"

namespace {

using nlohmann::json;
using testsupport::freshNetwork;
using testsupport::ProtocolServer;
using testsupport::pumpFor;
using testsupport::Replies;
using testsupport::SeenRequest;
using ZorvelFW::Config;
using ZorvelFW::ErrorCode;
using ZorvelFW::Network;
using ZorvelFW::PMType;
using ZorvelFW::ServerConfig;

class Api : public ::testing::Test {
protected:
    void SetUp() override { net = &freshNetwork(); }
    // TearDown runs before the members are destroyed, so transfers still in flight finish while
    // the server can answer them.
    void TearDown() override { testsupport::drain(); }

    // Answers requests to `path` with `reply`; everything else (forwarded log
    // lines) with code 1.
    void answer(const std::string& path, std::string reply) {
        // The handler outlives this call and runs later, so both strings are captured by value. It
        // replaces any earlier handler, so one path at a time has a custom reply.
        server.setHandler([path, reply](const SeenRequest& r) {
            return r.path == path ? reply : std::string(R"({"code":1})");
        });
    }
    std::vector<SeenRequest> requestsTo(const std::string& path) {
        std::vector<SeenRequest> out;
        for (auto& r : server.seen()) {
            if (r.path == path)
                out.push_back(r);
        }
        return out;
    }
    // Query field names in the order sent.
    static std::vector<std::string> fieldOrder(const SeenRequest& r) {
        std::vector<std::string> names;
        // Parses the raw target because params is a multimap sorted by name and has lost the
        // sending order. For "/api/date.php?&sid=&time=5" q is "&sid=&time=5" and the result is
        // sid, time. Without a '?' find gives npos, npos + 1 wraps to 0 and the whole target is
        // parsed.
        auto q = r.target.substr(r.target.find('?') + 1);
        std::size_t at = 0;
        while (at < q.size()) {
            auto amp = q.find('&', at);
            auto piece = q.substr(at, amp == std::string::npos ? std::string::npos : amp - at);
            if (!piece.empty())
                names.push_back(piece.substr(0, piece.find('=')));
            // The last field has no '&' after it; going on would wrap at back to 0 and loop
            // forever.
            if (amp == std::string::npos)
                break;
            at = amp + 1;
        }
        return names;
    }

    ProtocolServer server;
    Network* net = nullptr;
};

TEST_F(Api, LoginSendsTheSignedFieldsInKeyOrderAndFillsTheAccount) {
    answer(
        "/member/user.html",
        R"({"code":1,"t":"tok","sid":3,"scode":"s3","country":"NL","continent":"EU","qq":"kf1"})");
    Replies replies;
    net->Login("ann", "p&ss word", replies.callback());
    ASSERT_TRUE(replies.wait());
    ASSERT_TRUE(replies.got[0].first);
    auto sent = requestsTo("/member/user.html");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].signatureValid());
    EXPECT_EQ(sent[0].param("act"), "login");
    EXPECT_EQ(sent[0].param("pass"), "p&ss word");
    EXPECT_EQ(sent[0].param("lver"), ZorvelFW::Signing::md5("glintora1"));
    EXPECT_EQ(sent[0].param("gamecode"), "quillmoor");
    // Names go out in alphabetical order, with sign appended last.
    EXPECT_EQ(
        fieldOrder(sent[0]),
        (std::vector<std::string>{"act", "apkname", "gamecode", "lver", "macode", "mname", "openid",
                                  "pass", "sdk", "sub", "time", "token", "ver", "sign"}));
    // param gives decoded values, so the escaping itself has to be checked on the raw target: '&'
    // becomes %26 and a space becomes '+'.
    EXPECT_NE(sent[0].target.find("pass=p%26ss+word"), std::string::npos);
    EXPECT_EQ(net->token, "tok");
    EXPECT_EQ(net->userdata.sid, "3");
    EXPECT_EQ(net->userdata.scode, "s3");
    EXPECT_EQ(net->userdata.username, "ann");
    EXPECT_EQ(net->userdata.pwd, "p&ss word");
    EXPECT_EQ(net->userdata.kf, "kf1");
    EXPECT_EQ(net->userdata.continent, "EU");
}

TEST_F(Api, LoginWithoutPasswordSendsNothingAndCodeMinusOneChangesNothing) {
    Replies replies;
    net->Login("ann", "", replies.callback());
    // That something does not happen can only be checked by giving it time, so frames run for 100
    // ms first.
    pumpFor(std::chrono::milliseconds(100));
    EXPECT_TRUE(replies.got.empty());
    EXPECT_TRUE(requestsTo("/member/user.html").empty());

    answer("/member/user.html", R"({"code":-1,"t":"tok"})");
    net->Login("ann", "pw", replies.callback());
    ASSERT_TRUE(replies.wait());
    // Code -1 still counts as a completed call: ok is true and the caller must read code from the
    // result. The t in the reply must not reach token.
    EXPECT_TRUE(replies.got[0].first);
    EXPECT_EQ(replies.got[0].second->at("code"), -1);
    EXPECT_EQ(net->token, "");
    EXPECT_EQ(net->userdata.username, "");
}

TEST_F(Api, RegisterReportsSuccessForEveryCode) {
    struct Case {
        const char* reply;
        const char* scode;
    };
    const Case cases[] = {{R"({"code":-2})", ""},
                          {R"({"code":-1})", ""},
                          {R"({"code":1,"t":"T","country":"DE"})", "s1"}};
    for (const auto& c : cases) {
        // Clears the account, so an scode seen below comes from this case and not from the one
        // before.
        freshNetwork();
        answer("/member/user.html", c.reply);
        Replies replies;
        net->Register("bob", "pw", replies.callback());
        ASSERT_TRUE(replies.wait()) << c.reply;
        EXPECT_TRUE(replies.got[0].first) << c.reply;
        EXPECT_EQ(net->userdata.scode, c.scode) << c.reply;
    }
    // State here is that of the last case, code 1. Its reply has neither sid nor scode, so the
    // client itself supplies 1 and s1.
    EXPECT_EQ(net->userdata.sid, "1");
    EXPECT_EQ(net->userdata.country, "DE");
    EXPECT_EQ(requestsTo("/member/user.html").back().param("act"), "reg");
    EXPECT_EQ(requestsTo("/member/user.html").back().param("lver"), "");
}

TEST_F(Api, LoginServerChoosesTheServerRootAndEntry) {
    Replies replies;
    // server_list is unset after freshNetwork, which differs from an empty list: the callback
    // fires inside the call, before any frame is pumped.
    net->Login_Server("s2", replies.callback());  // no list yet: at once, no request
    ASSERT_EQ(replies.got.size(), 1u);
    EXPECT_FALSE(replies.got[0].first);
    EXPECT_EQ(replies.errorcode(), ErrorCode::Empty);
    EXPECT_EQ(replies.error(), "区服列表为空，请先获取区服列表");

    // The second entry is in single quotes, so the client has to accept that form too; dropping
    // the entry would fail the size check below.
    answer("/member/servers.html",
           R"([{"code":"s1","ip":"10.0.0.1","id":1},{'code':'s3','ip':'10.0.0.3','id':3}])");
    net->userdata.username = "ann";
    net->GetServerList(replies.callback());
    // The list still holds the earlier error, so the counts go on: 2 for this reply and 3 for the
    // next call.
    ASSERT_TRUE(replies.wait(2));
    ASSERT_TRUE(net->server_list);
    EXPECT_EQ(net->server_list->size(), 2u);

    answer("/s3/server.html", R"({"code":1,"uid":"77","nickname":"Ann","secret":"sek"})");
    net->userdata.scode = "s3";
    // An empty name makes the client fall back on userdata.scode, here s3.
    net->Login_Server("", replies.callback());
    ASSERT_TRUE(replies.wait(3));
    EXPECT_TRUE(replies.got[2].first);
    // The configured game root ends in s1/; that part is swapped for the chosen code, giving base
    // + s3/.
    EXPECT_EQ(ServerConfig::cur_serverurl, server.base() + "s3/");
    // uid is the server code followed by the reply's uid: "s3" + "77" gives "s377".
    EXPECT_EQ(net->userdata.uid, "s377");
    EXPECT_EQ(net->userdata.secret, "sek");
    EXPECT_EQ(net->userdata.nickname, "Ann");
    EXPECT_EQ(net->userdata.sid, "3");
    EXPECT_EQ(net->userdata.paramsip, "&sip=10.0.0.3");
    auto sent = requestsTo("/s3/server.html");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].param("sip"), "10.0.0.3");
    EXPECT_EQ(sent[0].param("mname"), "ann");
    EXPECT_EQ(sent[0].param("openid"), "adid");
    EXPECT_TRUE(sent[0].signatureValid());
}

TEST_F(Api, LoginServerErrorCodesAndOnlyTheFirstS1IsReplaced) {
    // An empty array passes the check for a fetched list, and s2 is still requested though no
    // entry names it.
    net->server_list = json::array();
    const std::pair<int, std::pair<int, const char*>> cases[] = {
        {-1, {ErrorCode::Busy, "主服务器繁忙"}},
        {-2, {ErrorCode::Fail, "新角色注册错误"}},
        {-3, {ErrorCode::Ban, "该服帐号遭封禁"}},
        {-4, {ErrorCode::NotExist, "用户主帐号不存在"}},
    };
    for (const auto& [code, expected] : cases) {
        answer("/s2/server.html", json{{"code", code}}.dump());
        Replies replies;
        net->Login_Server("s2", replies.callback());
        ASSERT_TRUE(replies.wait()) << code;
        EXPECT_FALSE(replies.got[0].first);
        EXPECT_EQ(replies.errorcode(), expected.first);
        EXPECT_EQ(replies.error(), expected.second);
    }
    // Two s1 parts tell a first-match replacement from a replace-all, which would give /s9/s9/.
    Config::serverUrl = "http://127.0.0.1:1/s1/s1/";
    Replies ignored;
    net->Login_Server("s9", ignored.callback());
    EXPECT_EQ(ServerConfig::cur_serverurl, "http://127.0.0.1:1/s9/s1/");
}

TEST_F(Api, ServerTimeReportsResetsOnlyWhenTheEndsMove) {
    answer("/api/date.php", R"({"systime":1000,"dend":86400,"wend":604800})");
    Replies replies;
    // Both calls get the same reply. From a cleared state day_end moves from 0 to 86400 and
    // week_end from 0 to 604800, so the first reports resets; the second sees equal ends and
    // reports none.
    net->GetServerTime(replies.callback());
    net->GetServerTime(replies.callback());
    ASSERT_TRUE(replies.wait(2));
    EXPECT_EQ(replies.got[0].second->at("isDayReset"), true);
    EXPECT_EQ(replies.got[0].second->at("isWeekReset"), true);
    EXPECT_EQ(replies.got[1].second->at("isDayReset"), false);
    EXPECT_EQ(replies.got[1].second->at("isWeekReset"), false);
    EXPECT_EQ(net->cursertime, 1000);
    // The last ends hold what stood before the move, 0, and the second reply leaves them alone
    // since nothing moved.
    EXPECT_EQ(net->day_end_last, 0);
    EXPECT_EQ(net->week_end_last, 0);
    auto sent = requestsTo("/api/date.php");
    EXPECT_EQ(fieldOrder(sent[0]), (std::vector<std::string>{"sid", "time", "uid", "sign"}));
    EXPECT_TRUE(sent[0].target.starts_with("/api/date.php?&sid=&time="));
}

TEST_F(Api, HandlersMapReplyCodesToErrorObjects) {
    net->server_list = json::array();
    net->userdata.username = "ann";
    struct Case {
        std::string name;
        std::string path;
        std::string reply;
        std::function<void(Network&, Network::Callback)> call;
        bool ok;
        int errorcode;
        std::string error;
    };
    auto nick = [](Network& n, Network::Callback cb) { n.SetNickname("Zed", std::move(cb)); };
    auto upload = [](Network& n, Network::Callback cb) {
        n.UploadPM(PMType::Jingji, 5, 6, "e1", std::move(cb));
    };
    auto getpm = [](Network& n, Network::Callback cb) {
        n.GetPM(PMType::Pass, "NL", "EU", std::move(cb), true);
    };
    auto hist = [](Network& n, Network::Callback cb) {
        n.GetPMHist(PMType::PowerValue, 9, "NL", "EU", std::move(cb));
    };
    auto order = [](Network& n, Network::Callback cb) { n.NewPayOrder({}, std::move(cb)); };
    auto level = [](Network& n, Network::Callback cb) { n.GetLevelConfig(std::move(cb)); };
    // The RAW row fails the signature check; the transport reports that as ok without a result,
    // and the handler must turn it into the same Fail as code -1.
    const Case cases[] = {
        {"nickname ok", "/nickname.html", R"({"code":1})", nick, true, 0, ""},
        {"nickname taken", "/nickname.html", R"({"code":-1})", nick, false, ErrorCode::Exists,
         "昵称已存在"},
        {"no role", "/nickname.html", R"({"code":-2})", nick, false, ErrorCode::NotExist,
         "角色不存在"},
        {"upload ok", "/zl.html", R"({"code":1})", upload, true, 0, ""},
        {"upload fail", "/zl.html", R"({"code":-1})", upload, false, ErrorCode::Fail,
         "上传排行榜数据失败"},
        {"upload unsigned", "/zl.html", "RAW:{}|&&|00", upload, false, ErrorCode::Fail,
         "上传排行榜数据失败"},
        {"ranking fail", "/zl.html", R"({"code":-1})", getpm, false, ErrorCode::Fail,
         "获取排行榜数据失败"},
        {"history ok", "/zl.html", R"({"code":1})", hist, true, 0, ""},
        {"order repeat", "/site/order.html", R"({"code":-1})", order, false, ErrorCode::Resubmit,
         "重复提交订单  请重新生成订单号再试"},
        {"order ok", "/site/order.html", R"({"code":1})", order, true, 0, ""},
        {"level config", "/api/zsly.php", R"({"code":1,"cfg":[]})", level, true, 0, ""},
    };
    // Game-server requests go to the chosen root.
    ServerConfig::cur_serverurl = server.base();
    for (const auto& c : cases) {
        answer(c.path, c.reply);
        Replies replies;
        c.call(*net, replies.callback());
        ASSERT_TRUE(replies.wait()) << c.name;
        EXPECT_EQ(replies.got[0].first, c.ok) << c.name;
        // The success replies have no errorcode or error member, so reading them there would
        // throw.
        if (!c.ok) {
            EXPECT_EQ(replies.errorcode(), c.errorcode) << c.name;
            EXPECT_EQ(replies.error(), c.error) << c.name;
        }
    }
    EXPECT_EQ(net->userdata.nickname, "Zed");
    auto pm = requestsTo("/zl.html");
    EXPECT_EQ(pm[0].param("act"), "uploadpm");
    EXPECT_EQ(pm[0].param("pmtype"), "10001");
    EXPECT_EQ(pm[0].param("ext1"), "e1");
    // param cannot tell a blank field from a missing one, so count shows that ext2 is sent.
    EXPECT_EQ(pm[0].params.count("ext2"), 1u);
    auto orders = requestsTo("/site/order.html");
    EXPECT_EQ(orders[0].param("ext"), "2||scode||username||0||channel||1.0.0||订单号||||0");
}

TEST_F(Api, UnknownCodesAndUncheckedRepliesCallNothing) {
    ServerConfig::cur_serverurl = server.base();
    // Code 7 is one SetNickname has no mapping for, and the time reply fails its signature check.
    // Neither reaches the caller, so code using these calls cannot rely on getting a callback.
    server.setHandler([](const SeenRequest& r) {
        if (r.path == "/nickname.html")
            return std::string(R"({"code":7})");
        if (r.path == "/api/date.php")
            return std::string("RAW:{}|&&|bad");
        return std::string(R"({"code":1})");
    });
    Replies replies;
    net->SetNickname("x", replies.callback());
    net->GetServerTime(replies.callback());
    pumpFor(std::chrono::milliseconds(300));
    EXPECT_TRUE(replies.got.empty());
}

TEST_F(Api, GiftCodeAcceptsOnlyItsOwnRequestId) {
    net->userdata.uid = "s21";
    struct Case {
        // A function rather than a fixed text, because an accepted reply must echo the cid of the
        // very request it answers.
        std::function<std::string(const SeenRequest&)> reply;
        bool ok;
        int errorcode;
        std::string error;
    };
    const Case cases[] = {
        {[](const SeenRequest& r) {
             return json{{"code", 1}, {"cid", r.param("cid")}}.dump();
         },
         true, 0, ""},
        {[](const SeenRequest& r) {
             return json{{"code", 1}, {"cid", std::stoll(r.param("cid"))}}.dump();  // a number
         },
         true, 0, ""},
        {[](const SeenRequest&) { return std::string(R"({"code":1,"cid":"12"})"); }, false,
         ErrorCode::Fail, "重复请求"},
        {[](const SeenRequest&) { return std::string(R"({"code":-2})"); }, false, ErrorCode::Ban,
         "礼包码已使用或限制使用"},
        {[](const SeenRequest&) { return std::string(R"({"code":-4})"); }, false,
         ErrorCode::NotExist, "礼包码不存在"},
    };
    for (const auto& c : cases) {
        server.setHandler([&](const SeenRequest& r) {
            return r.path == "/api/ddl_card.php" ? c.reply(r) : std::string(R"({"code":1})");
        });
        Replies replies;
        net->LibaoCard("GIFT", replies.callback());
        ASSERT_TRUE(replies.wait());
        EXPECT_EQ(replies.got[0].first, c.ok);
        if (!c.ok) {
            EXPECT_EQ(replies.errorcode(), c.errorcode);
            EXPECT_EQ(replies.error(), c.error);
        }
    }
    auto sent = requestsTo("/api/ddl_card.php").front();
    // The request id is the device clock, without the request-time offset.
    EXPECT_EQ(std::stoll(sent.param("time")) - std::stoll(sent.param("cid")), Config::TimeOffset);
}

TEST_F(Api, CheckVersionStatesAndMailPassesEverythingOn) {
    std::vector<std::pair<bool, int>> states;
    auto cb = [&](bool ok, int state) { states.emplace_back(ok, state); };
    for (const char* reply : {R"({"list":[{"v":"1.0.2"}]})", R"({"list":[]})", R"({"code":1})"}) {
        answer("/api/zsly.php", reply);
        const std::size_t before = states.size();
        net->CheckVersion(3, cb);
        ASSERT_TRUE(testsupport::pumpUntil([&] { return states.size() > before; })) << reply;
    }
    // A listed 1.0.2 gives state 1; an empty list and a reply without list both give 0.
    EXPECT_EQ(states, (std::vector<std::pair<bool, int>>{{true, 1}, {true, 0}, {true, 0}}));
    EXPECT_TRUE(net->verlist.empty());  // the last list seen was empty

    // A refused connection has to be told apart from an empty list: ok is false and the state is
    // -1, not 0.
    Config::getversion =
        "http://127.0.0.1:" + std::to_string(testsupport::SilentSocket::refusedPort()) + "/v?";
    net->CheckVersion(3, cb);
    ASSERT_TRUE(testsupport::pumpUntil([&] { return states.size() == 4; }));
    EXPECT_EQ(states.back(), (std::pair<bool, int>{false, -1}));

    // The body has no signature part, so it fails the transport's check and reaches the mail
    // callbacks as ok with no result.
    answer("/api/mail.php", "RAW:garbage");
    Replies replies;
    net->GetMail(5, replies.callback());
    net->GetNotice(6, replies.callback());
    ASSERT_TRUE(replies.wait(2));
    EXPECT_TRUE(replies.got[0].first);
    EXPECT_FALSE(replies.got[0].second);
    EXPECT_FALSE(replies.got[1].second);
}

TEST(Order, TextFormJoinsTheNineFields) {
    Network::Order order;
    // The fields are joined by "||"; the blank openid in eighth place leaves two separators side
    // by side, hence "||||".
    EXPECT_EQ(order.ToString(), "2||scode||username||0||channel||1.0.0||订单号||||0");
    order.setup = 1700000000;
    order.openid = "o";
    EXPECT_EQ(order.ToString(), "2||scode||username||1700000000||channel||1.0.0||订单号||o||0");
}

}  // namespace
