// The reference server against an attacker and an unlucky player: lockouts
// by version, memory spent before any check, slow and many connections,
// requests that name someone else, guessing, forged rankings and oversized
// fields. Each case is a fault found by trying it against the real server.

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <thread>
#include <vector>

#include "RawHttp.h"
#include "ServerFixture.h"
#include "app/server/lib/ApiService.h"
#include "app/server/lib/RequestVerifier.h"

namespace refserver::test {
namespace {

using namespace std::chrono_literals;

// Runs its tests under the account, redeem and write rates of a default ServerOptions, in place of
// whatever the base fixture sets for them.
class AbuseTest : public ServerFixture {
protected:
    void configure(ServerOptions& o) override {
        const ServerOptions defaults;
        o.accountRate = defaults.accountRate;
        o.redeemRate = defaults.redeemRate;
        o.writeRate = defaults.writeRate;
    }
    Answer setNickname(const std::string& code, const std::string& name, const std::string& nick,
                       const std::string& from = "127.0.0.1") {
        return postFrom(from, "/" + code + "/nickname.html?act=setnickname&sip=127.0.0.1",
                        {{"nickname", nick}, {"uname", name}});
    }
    // A role on `code` with a nickname, logged in from 127.0.0.1.
    std::string player(const std::string& code, const std::string& name, const std::string& nick) {
        std::string secret = enterGameServer(code, name);
        EXPECT_EQ(setNickname(code, name, nick).json.value("code", 0), 1);
        return secret;
    }
    // `end` selects the board by the end of its period. The ceng field has to stay first, because
    // the ranking test changes it through front().
    ZorvelFW::Form rankingForm(const std::string& nick, std::int64_t end,
                               const std::string& ext1 = "") {
        return {
            {"ceng", "42"}, {"continent", "EU"}, {"country", "DE"},  {"end", std::to_string(end)},
            {"ext1", ext1}, {"ext2", ""},        {"nickname", nick}, {"pmtype", "1"},
            {"scode", "s2"}};
    }
};

TEST_F(AbuseTest, ASaveVersionFarAboveTheStoredOneIsRefusedAndLocksNobodyOut) {
    std::string secret = enterGameServer("s2", "owner");
    // The load hands out the gamedata_pwd that the saves below send along.
    std::string pwd = load("s2", "owner", secret, "").json.value("gamedata_pwd", "");
    ASSERT_EQ(save("s2", "owner", secret, pwd, 1, "QUJD").json.value("code", 0), 1);

    // Whoever holds the session (here the owner's own secret) cannot jump the
    // version to the top of the range, nor far above the stored one.
    for (std::int64_t version : {std::numeric_limits<std::int64_t>::max(), std::int64_t{1002},
                                 std::numeric_limits<std::int64_t>::min()}) {
        auto refused = save("s2", "owner", secret, pwd, version, "RUZH");
        EXPECT_EQ(refused.json.value("code", 0), -2) << version;
    }
    auto stored = load("s2", "owner", secret, pwd);
    EXPECT_EQ(stored.json.value("gamedata_savever", std::int64_t{0}), 1) << stored.body;
    EXPECT_EQ(stored.json.value("gamedata_data", ""), "QUJD")
        << "the refused uploads changed nothing";
    // Takes the password from the latest load, as a client would before its next save.
    pwd = stored.json.value("gamedata_pwd", "");
    EXPECT_EQ(save("s2", "owner", secret, pwd, 2, "R0hJ").json.value("code", 0), 1)
        << "the owner's next version is still taken";
    // The same 1002 that was refused above is accepted now, since version 2 is stored and the step
    // is exactly 1000.
    EXPECT_EQ(save("s2", "owner", secret, pwd, 2 + 1000, "SktM").json.value("code", 0), 1)
        << "a step of the allowed size is taken";
}

TEST_F(AbuseTest, TheGameServerLoginMustComeFromTheAddressOfThePasswordLogin) {
    ASSERT_EQ(registerAccount("victim", "pw").json.value("code", 0), 1);
    // The request names the right account and claims the owner's address in sip, but comes from
    // 127.0.0.2.
    auto stranger =
        postFrom("127.0.0.2", "/s2/server.html?act=login&sip=127.0.0.1",
                 {{"apkname", "com.example.glintora"}, {"mname", "victim"}, {"openid", "adid"}});
    EXPECT_EQ(stranger.json.value("code", 0), -4) << "a name alone, from elsewhere";
    // Runs after the refused attempt on purpose: that attempt must not have moved the account to
    // the other address or blocked it.
    EXPECT_EQ(loginServer("s2", "victim").json.value("code", 0), 1) << "the owner's own address";
}

TEST_F(AbuseTest, TooManyFieldsAreRefusedBeforeAnyIsBuilt) {
    // Correctly signed, but with far more fields than any request of the game.
    ZorvelFW::Form form{{"mname", "x"}};
    // Makes 61 fields in all. The form is signed properly, so the refusal is due to their number.
    for (int i = 0; i < 60; ++i)
        form.emplace_back("f" + std::to_string(i), "");
    EXPECT_EQ(post("/member/user.html?act=reg", form).status, 403);
    // A body of a million empty fields costs one scan.
    std::string body(2'000'000, '&');
    // Overwrites each even byte, which turns the run of separators into "a&a&a&...": 2,000,000
    // bytes that hold a million fields.
    for (std::size_t i = 0; i < body.size(); i += 2)
        body[i] = 'a';
    auto flood = postRaw("/member/user.html?act=reg&time=1&sign=x", body, 1);
    EXPECT_EQ(flood.status, 403);
}

// Lowers the memory allowed for request bodies to 64 KiB, so that a single save can go beyond it.
class SmallBudgetTest : public ServerFixture {
protected:
    void configure(ServerOptions& o) override { o.bodyBudget = 64 * 1024; }
};

TEST_F(SmallBudgetTest, BodiesBeyondTheMemoryBudgetAreRefusedAsBusy) {
    std::string secret = enterGameServer("s2", "big");
    std::string pwd = load("s2", "big", secret, "").json.value("gamedata_pwd", "");
    // 80 KiB is more than the whole budget, so this is refused even with no other request running.
    // The 16 KiB save after it would fail too if the refused body were still counted.
    EXPECT_EQ(save("s2", "big", secret, pwd, 1, std::string(80 * 1024, 'A')).status, 503);
    EXPECT_EQ(save("s2", "big", secret, pwd, 1, std::string(16 * 1024, 'A')).json.value("code", 0),
              1)
        << "a body within the budget goes through, and the refused one gave its share back";
}

TEST_F(AbuseTest, ARequestWhoseBodyNeverFullyArrivesIsNotHandled) {
    Signed reg = sign("/member/user.html?act=reg",
                      {{"apkname", "a"},
                       {"gamecode", "quillmoor"},
                       {"macode", "half"},
                       {"mname", "half"},
                       {"openid", "half"},
                       {"sdk", "2"},
                       {"sub", "123"},
                       {"token", ""},
                       {"ver", "1"},
                       {"pass", "pw"}},
                      {"pass"});
    RawConnection connection(server_->port());
    // Announces 100 bytes more than are sent and then ends the sending side, so the server sees
    // the body stop short. What did arrive is a complete, signed registration, which must still
    // not be carried out.
    connection.send(RawConnection::post(reg.target, reg.body, reg.body.size() + 100));
    connection.finishSending();
    auto answer = connection.readUntilClosed(10s);
    ASSERT_TRUE(answer);
    EXPECT_NE(RawConnection::statusOf(*answer), 200) << *answer;
    // Login answers -1 here, unlike the -2 for a wrong password in the guessing test below, so the
    // account does not exist.
    EXPECT_EQ(login("half", "pw").json.value("code", 0), -1) << "no account was created";
}

// A server with six workers, one second for a request head and three connections per address,
// together with client threads that keep such connections busy.
class SlowClientsTest : public ServerFixture {
protected:
    void configure(ServerOptions& o) override {
        o.connections.workers = 6;
        o.connections.headerTimeout = 1s;
        o.connections.perAddress = 3;
    }
    // Connections from `from` that send a byte of a request head every 200 ms
    // until the test ends or the server closes them.
    void trickle(const std::string& from, int count) {
        // One thread per connection, as each spends its time waiting on its own socket.
        for (int i = 0; i < count; ++i) {
            threads_.emplace_back([this, from] {
                RawConnection c(server_->port(), from);
                const std::string head = "POST /member/user.html?act=login HTTP/1.1\r\nX: ";
                // Starts over at the end of the text, which has no blank line in it, so the
                // request head is never finished however long this runs.
                for (std::size_t k = 0; !stop_ && c.send(std::string(1, head[k % head.size()]));
                     ++k) {
                    // Does two jobs: it waits the 200 ms between bytes and notices when the server
                    // closes. As each gap is far below the one second limit, a limit on silence
                    // alone would not cut these clients off; the time for the whole head has to
                    // count.
                    if (c.readUntilClosed(200ms)) {  // closed by the server
                        ++closed_;
                        return;
                    }
                }
            });
        }
    }
    void TearDown() override {
        // The flag has to be set before the joins, or a thread whose connection is still open
        // would go on sending. The joins come before the base TearDown because the threads use the
        // server.
        stop_ = true;
        for (auto& t : threads_)
            t.join();
        ServerFixture::TearDown();
    }
    std::vector<std::thread> threads_;
    // Read by the client threads while the test thread sets it, so it has to be atomic, as does
    // the counter they raise.
    std::atomic<bool> stop_{false};
    std::atomic<int> closed_{0};
};

TEST_F(SlowClientsTest, TricklingClientsAreCutOffAndOthersAreStillAnswered) {
    // More slow clients than workers, from several addresses.
    for (int a = 2; a <= 7; ++a)
        trickle("127.0.0." + std::to_string(a), 3);
    // The registration may have to wait until slow clients are cut off, so the client is given
    // more time than the one second limit.
    client_->set_read_timeout(8, 0);
    auto answered = registerAccount("patient", "pw");
    EXPECT_EQ(answered.json.value("code", 0), 1) << "status " << answered.status;
    auto until = std::chrono::steady_clock::now() + 10s;
    // Gives up after 10 seconds, so a server that leaves connections open fails the check below
    // instead of hanging the test.
    while (closed_ < 18 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(20ms);
    EXPECT_EQ(closed_.load(), 18) << "every trickling connection was closed by the server";
}

class ConnectionCapTest : public SlowClientsTest {
protected:
    void configure(ServerOptions& o) override {
        // Must run first: it sets the workers, the share of three and a one second timeout, and
        // the next line then replaces that timeout.
        SlowClientsTest::configure(o);
        o.connections.headerTimeout = 30s;  // the held connections outlast the test
    }
};

TEST_F(ConnectionCapTest, OneAddressHoldsOnlyItsShareOfConnections) {
    // Holding the connections here keeps them open until the test ends. A connection destroyed
    // earlier would free a place for the fourth.
    std::vector<std::unique_ptr<RawConnection>> idle;
    for (int i = 0; i < 3; ++i) {
        idle.push_back(std::make_unique<RawConnection>(server_->port(), "127.0.0.9"));
        idle.back()->send("P");  // a request has begun
    }
    // Wait until the server serves all three.
    auto until = std::chrono::steady_clock::now() + 10s;
    // Connecting returns before the server has counted the connection. Without this wait the
    // fourth could be taken in while one of the three was still on its way.
    while (server_->openConnections() < 3 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(5ms);
    RawConnection fourth(server_->port(), "127.0.0.9");
    // Sends a complete request, so the server would have something to answer. An empty read then
    // means that it closed the connection without handling it.
    fourth.send(RawConnection::post("/member/user.html?act=login", ""));
    auto refused = fourth.readUntilClosed(5s);
    ASSERT_TRUE(refused) << "the fourth connection is closed at once";
    EXPECT_EQ(*refused, "") << "without an answer";
    EXPECT_EQ(registerAccount("elsewhere", "pw").json.value("code", 0), 1)
        << "other addresses are served";
}

TEST_F(AbuseTest, RequestsWithoutASecretMustComeFromTheRolesLoginAddress) {
    player("s2", "nina", "Nina");
    enterGameServer("s2", "omar");
    // setnickname names the account only: from another address it is not taken.
    EXPECT_EQ(setNickname("s2", "nina", "Stolen", "127.0.0.2").json.value("code", 0), -2);
    // Also shows that the refused rename changed nothing: "Nina" still belongs to the first role,
    // so the second cannot have it.
    EXPECT_EQ(setNickname("s2", "omar", "Nina").json.value("code", 0), -1) << "taken";

    // Mail to one role reaches only a request from that role's address.
    auto uid = loginServer("s2", "nina").json.value("uid", "");
    // A role's id is the server code followed by the account's uid, the form in which the mail
    // check sends it as userid.
    ASSERT_TRUE(server_->content().addMail("s2", "s2" + uid, "Private", "for nina", kStart));
    auto mail = [&](const std::string& from) {
        return postFrom(from, "/api/mail.php?act=check",
                        {{"amount", "0"},
                         {"lasttime", "0"},
                         {"nickname", ""},
                         {"pid", "11"},
                         {"scode", "s2"},
                         {"sdk", "2"},
                         {"userid", "s2" + uid},
                         {"v", "0"}})
            .json["list"];
    };
    // The two calls differ only in the address they come from, so the empty list for the second is
    // due to that alone.
    EXPECT_EQ(mail("127.0.0.1").size(), 1u);
    EXPECT_TRUE(mail("127.0.0.2").empty());
}

TEST_F(AbuseTest, GiftCodesCountOncePerRealRoleAndUnknownLooksLikeUsed) {
    ASSERT_TRUE(server_->content().addGiftCode("WELCOME", "tips:3", 10));
    enterGameServer("s2", "pia");
    auto uid = "s2" + loginServer("s2", "pia").json.value("uid", "");
    int cid = 0;  // the client's request id: every call is a new request
    auto use = [&](const std::string& code, const std::string& user, const std::string& mac) {
        return post("/api/ddl_card.php?act=use3", {{"cid", std::to_string(++cid)},
                                                   {"code", code},
                                                   {"mac", mac},
                                                   {"pid", "11"},
                                                   {"scode", "s2"},
                                                   {"userid", user}})
            .json.value("code", 0);
    };
    // The valid use comes first and shows that the code works, so the refusals after it are due to
    // the role or the account named.
    EXPECT_EQ(use("WELCOME", uid, "pia"), 1);
    EXPECT_EQ(use("WELCOME", uid, "pia"), -2) << "once per role";
    EXPECT_EQ(use("WELCOME", "s2999", "pia"), -2) << "an invented role";
    EXPECT_EQ(use("WELCOME", uid, "someone"), -2) << "another account's role";
    EXPECT_EQ(use("NOPE", uid, "pia"), -2) << "unknown answers like used";
}

TEST_F(AbuseTest, PasswordGuessesFromOneAddressAreThrottledAndTheOwnerStillGetsIn) {
    ASSERT_EQ(registerAccount("target", "right").json.value("code", 0), 1);
    // Raised by many threads at once. Answers of other kinds are counted in neither.
    std::atomic<int> throttled{0}, wrong{0};
    std::vector<std::thread> guessers;
    for (int i = 0; i < 40; ++i) {
        guessers.emplace_back([&, i] {
            auto a = postFrom("127.0.0.3", "/member/user.html?act=login",
                              memberForm("target", "guess" + std::to_string(i), true));
            if (a.status == 429)
                ++throttled;
            if (a.json.value("code", 0) == -2)
                ++wrong;
        });
    }
    for (auto& t : guessers)
        t.join();
    // How many guesses get through depends on timing, so only the presence of both kinds of answer
    // is required, not their numbers.
    EXPECT_GT(throttled.load(), 0) << "40 guesses at once from one address";
    EXPECT_GT(wrong.load(), 0) << "the first guesses are answered";
    auto owner =
        postFrom("127.0.0.4", "/member/user.html?act=login", memberForm("target", "right", true));
    EXPECT_EQ(owner.json.value("code", 0), 1) << "slowed perhaps, never locked out";
}

TEST_F(AbuseTest, RankingsTakeOnlyRealRolesTheServersPeriodsAndBoundedFields) {
    player("s2", "quin", "Quin");
    // Uses the server's own functions for the ends of the day and week, because only these name a
    // board. kStart + 60 below is an ordinary time and matches neither.
    const std::int64_t day = ApiService::dayEnd(kStart), week = ApiService::weekEnd(kStart);
    auto upload = [&](ZorvelFW::Form form, const std::vector<std::string>& body = {}) {
        return post("/s2/zl.html?act=uploadpm&sip=127.0.0.1", std::move(form), body)
            .json.value("code", 0);
    };
    EXPECT_EQ(upload(rankingForm("Quin", day)), 1);
    EXPECT_EQ(upload(rankingForm("Quin", week)), 1);
    EXPECT_EQ(upload(rankingForm("Quin", kStart + 60)), -1) << "a board the server never had";
    EXPECT_EQ(upload(rankingForm("Nobody", day)), -1) << "no such role";
    // The field is 300 KiB long, and the refusal has to be the call's own code -1.
    EXPECT_EQ(upload(rankingForm("Quin", day, std::string(300 * 1024, 'x')), {"ext1"}), -1)
        << "oversized field";
    ZorvelFW::Form forged = rankingForm("Quin", day);
    // Changes ceng, the first field of the form, to a far higher value. The name and the period
    // stay valid, so the address is what gets this refused.
    forged.front().second = "999999";
    auto fromElsewhere =
        postFrom("127.0.0.2", "/s2/zl.html?act=uploadpm&sip=127.0.0.1", std::move(forged));
    EXPECT_EQ(fromElsewhere.json.value("code", 0), -1) << "someone else's name";
}

TEST_F(AbuseTest, LookAlikeNicknamesAreOneName) {
    enterGameServer("s2", "rosa");
    enterGameServer("s2", "sven");
    ASSERT_EQ(setNickname("s2", "rosa", "Anna").json.value("code", 0), 1);
    // Code -1 means that the name is taken, -3 that its text is not allowed, and 1 that it is set.
    struct Case {
        const char* what;
        std::string nick;
        int code;
    };
    // \xC3 opens a two-byte character that never ends. \xC1\xA1 is a two-byte spelling of 0x61,
    // the letter a, so a lenient decoder would read "Anna". The accepted name stands last, so the
    // refused ones are tried while sven has no nickname yet.
    const Case cases[] = {
        {"other case", "anna", -1},
        {"zero-width space", "An\u200Bna", -3},
        {"zero-width joiner", "Anna\u200D", -3},
        {"invalid UTF-8", "Ann\xC3", -3},
        {"overlong encoding", "Ann\xC1\xA1", -3},
        {"leading space", " Anna", -3},
        {"control character", "An\tna", -3},
        {"distinct name", "Änna", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(setNickname("s2", "sven", c.nick).json.value("code", 0), c.code) << c.what;
}

TEST_F(AbuseTest, LogLinesHaveEveryFieldBounded) {
    // Fields of 4000 and 2000 bytes are cut to the limit, not refused: the call still answers 1
    // and the line is stored.
    auto answer = post("/api/zsly.php?act=log", {{"log", "line"},
                                                 {"pid", "11"},
                                                 {"pkgver", std::string(4000, 'v')},
                                                 {"pname", std::string(2000, 'p')},
                                                 {"sdk", "2"},
                                                 {"ver", "1"}});
    ASSERT_EQ(answer.json.value("code", 0), 1) << answer.body;
    auto logs = server_->content().logs();
    ASSERT_TRUE(logs);
    // Has to stop the test when it fails, as the next lines read element 0.
    ASSERT_EQ(logs.value().size(), 1u);
    EXPECT_EQ(logs.value()[0].pname.size(), ApiService::kMaxLogField);
    EXPECT_EQ(logs.value()[0].pkgver.size(), ApiService::kMaxLogField);
}

TEST(RequestVerifierEdgeTest, TimesAtTheEndsOfTheRangeAreRefusedWithoutOverflow) {
    const std::string key = "k";
    // A fixed clock makes the result independent of the day the test runs. Taking the lowest
    // 64-bit value from 1,700,000,000 does not fit into 64 bits, so a plain difference would
    // overflow.
    RequestVerifier verifier(key, 1800, 300, [] { return std::int64_t{1'700'000'000}; });
    for (const char* time : {"-9223372036854775808", "9223372036854775807"}) {
        ZorvelFW::Form form{{"mname", "a"}, {"time", time}};
        // Built with the verifier's own key, so that the time is the reason for the refusal and
        // not the signature.
        auto result = verifier.verify("act=x" + ZorvelFW::Signing::Form_to_Http(form, {}, key), "");
        EXPECT_FALSE(result) << time;
    }
}

}  // namespace
}  // namespace refserver::test
