// Member and game servers over HTTP: the login and register codes the
// client's handlers read, the server list, role login, nicknames and the
// cloud-save version protocol.

#include <gtest/gtest.h>

#include "ServerFixture.h"

namespace refserver::test {
namespace {

// Drives the member and game services through signed HTTP requests and checks the reply codes,
// then follows the credentials one step hands to the next. A register or password login opens the
// way to a game-server login, which yields a role uid and a secret. A load takes that secret and
// yields a save password, and an upload needs the secret, the current save password and a version
// above the stored one. The tests share the fixture's clock now_, which they move by hand where
// elapsed time matters.
class AccountsTest : public ServerFixture {};

// json.value("code", 0) falls back to 0 when the field is absent, and no check here expects 0, so
// a missing code fails as surely as a wrong one. The order matters: the same login gives -1 before
// the registration and 1 after it.
TEST_F(AccountsTest, LoginAndRegisterAnswerTheCodesTheClientBranchesOn) {
    EXPECT_EQ(login("carol", "pw").json.value("code", 0), -1) << "unknown account: register";
    auto reg = registerAccount("carol", "pw");
    EXPECT_EQ(reg.json.value("code", 0), 1) << reg.body;
    EXPECT_TRUE(reg.json.contains("t") && reg.json.contains("country") &&
                reg.json.contains("continent"));
    EXPECT_EQ(registerAccount("carol", "other").json.value("code", 0), -2) << "name taken";
    EXPECT_EQ(registerAccount("", "pw").json.value("code", 0), -1);
    EXPECT_EQ(registerAccount("dave", "").json.value("code", 0), -1);
    // Sixty-five characters is already too long for a name, and the refusal shares -1 with an
    // empty name or password. Only a taken name answers -2.
    EXPECT_EQ(registerAccount(std::string(65, 'x'), "pw").json.value("code", 0), -1);

    EXPECT_EQ(login("carol", "other").json.value("code", 0), -2) << "wrong password";
    auto in = login("carol", "pw");
    ASSERT_EQ(in.json.value("code", 0), 1) << in.body;
    EXPECT_EQ(in.json.value("scode", ""), "s1");
    // The id is compared as a string: value() with a string default throws when the field holds a
    // JSON number, so this also pins the type on the wire.
    EXPECT_EQ(in.json.value("sid", ""), "1");
    EXPECT_FALSE(in.json.value("t", "").empty());

    ZorvelFW::Form badClient = memberForm("carol", "pw", false);
    // The name and password are right here, so -3 can only come from the lver digest, which is
    // made from another string. That keeps a client mismatch apart from the -2 of a wrong
    // password.
    badClient.emplace_back("lver", ZorvelFW::Signing::md5("otherclnt"));
    EXPECT_EQ(post("/member/user.html?act=login", badClient).json.value("code", 0), -3);

    // Names and passwords with the protocol's special characters round-trip.
    EXPECT_EQ(registerAccount("e v&e=1", "p%a s+s").json.value("code", 0), 1);
    // Space, '&', '=', '%' and '+' all have a meaning in form encoding, and "%a " is not a
    // complete escape. A login that succeeds after the registration shows both requests decode to
    // the same text.
    EXPECT_EQ(login("e v&e=1", "p%a s+s").json.value("code", 0), 1);
}

TEST_F(AccountsTest, ServerListIsABareArrayWithEveryGameServer) {
    auto list = post("/member/servers.html?act=serlist2", {{"apkname", "a"},
                                                           {"gamecode", "quillmoor"},
                                                           {"macode", "x"},
                                                           {"pid", "11"},
                                                           {"pkgver", "1"},
                                                           {"sdk", "2"},
                                                           {"sub", "123"},
                                                           {"ver", "1"}});
    ASSERT_EQ(list.status, 200);
    EXPECT_EQ(list.body.front(), '[') << "the client wraps a bare array as \"list\"";
    // The raw body starts with '[', yet json has a "list" member, so the fixture has already
    // wrapped the array the way the client does.
    ASSERT_TRUE(list.json["list"].is_array()) << list.body;
    ASSERT_EQ(list.json["list"].size(), 2u);
    EXPECT_EQ(list.json["list"][0]["code"], "s1");
    EXPECT_EQ(list.json["list"][1]["code"], "s2");
    EXPECT_EQ(list.json["list"][1]["id"], "2");
    EXPECT_EQ(list.json["list"][1]["ip"], "127.0.0.1");
}

TEST_F(AccountsTest, GameServerLoginNeedsARecentPasswordLoginAndKeepsRolesPerServer) {
    // An unknown name gets -4, the same answer as a known name whose password login is too old, as
    // checked further down.
    EXPECT_EQ(loginServer("s2", "nobody").json.value("code", 0), -4);
    ASSERT_EQ(registerAccount("frank", "pw").json.value("code", 0), 1);
    // No login call comes between the registration and this one, so registering counts as having
    // shown the password.
    auto s2 = loginServer("s2", "frank");
    ASSERT_EQ(s2.json.value("code", 0), 1) << s2.body;
    EXPECT_FALSE(s2.json.contains("nickname")) << "no nickname set yet";
    EXPECT_EQ(s2.json.value("secret", "").size(), 32u);
    auto s1 = loginServer("s1", "frank");
    EXPECT_NE(s1.json.value("uid", ""), s2.json.value("uid", "")) << "one role per server";
    EXPECT_EQ(login("frank", "pw").json.value("scode", ""), "s1") << "the last server chosen";

    // One second past the window is enough to expire the password login. The role itself is
    // untouched, which is why the uid below is the same as before while the secret is new.
    now_ += ServerOptions::kDefaultLoginWindow + 1;
    EXPECT_EQ(loginServer("s2", "frank").json.value("code", 0), -4)
        << "the game server does not take a name alone long after the password was shown";
    ASSERT_EQ(login("frank", "pw").json.value("code", 0), 1);
    auto again = loginServer("s2", "frank");
    EXPECT_EQ(again.json.value("uid", ""), s2.json.value("uid", ""));
    EXPECT_NE(again.json.value("secret", ""), s2.json.value("secret", "")) << "fresh secret";
}

TEST_F(AccountsTest, NicknamesAreUniquePerServerAndReturnedAtLogin) {
    enterGameServer("s2", "gina");
    enterGameServer("s2", "hank");
    enterGameServer("s1", "ivan");
    // The server code forms the first part of the path, so the same name can be tried against
    // different servers. The result is the bare reply code, or 0 if there is none.
    auto set = [&](const std::string& code, const std::string& name, const std::string& nick) {
        return post("/" + code + "/nickname.html?act=setnickname&sip=127.0.0.1",
                    {{"nickname", nick}, {"uname", name}})
            .json.value("code", 0);
    };
    EXPECT_EQ(set("s2", "gina", "Star|&&|Fox"), 1);
    // The uniqueness check has to leave out the caller's own role. Otherwise a player who submits
    // an unchanged nickname would be told it is taken.
    EXPECT_EQ(set("s2", "gina", "Star|&&|Fox"), 1) << "keeping one's own name";
    EXPECT_EQ(set("s2", "hank", "Star|&&|Fox"), -1) << "taken on s2";
    EXPECT_EQ(set("s1", "ivan", "Star|&&|Fox"), 1) << "free on s1";
    EXPECT_EQ(set("s1", "gina", "Other"), -2) << "gina has no role on s1";
    EXPECT_EQ(set("s2", "hank", ""), -3);

    // A nickname holding the reply separator still gives a well-formed reply.
    now_ += 1;  // a later login, not a resend of the first
    // The reply is JSON followed by "|&&|" and its signature, so a nickname with the same
    // characters could split it too early. Both the signature check and the exact nickname have to
    // hold.
    auto role = loginServer("s2", "gina");
    EXPECT_EQ(role.check, ZorvelFW::Signing::ReplyStatus::Ok) << role.body;
    EXPECT_EQ(role.json.value("nickname", ""), "Star|&&|Fox");
}

class CloudSaveTest : public ServerFixture {};

TEST_F(CloudSaveTest, VersionProtocolAcceptsOnlyTheDeviceThatDownloadedLast) {
    std::string secretA = enterGameServer("s2", "jill");

    // An empty save password is accepted for a download. Even the "no save" answer, -1, carries a
    // fresh gamedata_pwd, without which the first upload could not be made.
    auto none = load("s2", "jill", secretA, "");
    ASSERT_EQ(none.json.value("code", 0), -1) << none.body;
    std::string pwdA = none.json.value("gamedata_pwd", "");
    ASSERT_FALSE(pwdA.empty());

    // Versions have to rise strictly, though not by one: 1 and 2 are stored, a second 2 is refused
    // with -2, and 4 is then accepted over 2.
    EXPECT_EQ(save("s2", "jill", secretA, pwdA, 1, "QUJDRA==").json.value("code", 0), 1);
    EXPECT_EQ(save("s2", "jill", secretA, pwdA, 2, "QUJDRUY=").json.value("code", 0), 1);
    // A replay of an older upload, or the same version again, is refused.
    auto replay = save("s2", "jill", secretA, pwdA, 2, "QUJDRA==");
    EXPECT_EQ(replay.json.value("code", 0), -2);
    EXPECT_EQ(replay.json.value("ver", ""), "1");
    // A version that skipped ahead (an earlier upload lost in transit) is fine.
    EXPECT_EQ(save("s2", "jill", secretA, pwdA, 4, "QUJDRUZH").json.value("code", 0), 1);

    auto back = load("s2", "jill", secretA, pwdA);
    ASSERT_EQ(back.json.value("code", 0), 1) << back.body;
    EXPECT_EQ(back.json.value("gamedata_data", ""), "QUJDRUZH");
    // The stored version is the 4 of the last accepted upload, not a count of uploads, which would
    // be 3.
    EXPECT_EQ(back.json.value("gamedata_savever", 0), 4);
    std::string pwdA2 = back.json.value("gamedata_pwd", "");
    EXPECT_NE(pwdA2, pwdA) << "every download issues a fresh save password";
    // Version 5 is above the stored 4, so the number cannot be the cause of the refusal. Only the
    // replaced save password is.
    EXPECT_EQ(save("s2", "jill", secretA, pwdA, 5, "QUJD").json.value("code", 0), -2)
        << "the previous save password is void";

    // A second device logs in: without a download it cannot upload ...
    now_ += 1;
    ASSERT_EQ(login("jill", "pw").json.value("code", 0), 1);
    std::string secretB = loginServer("s2", "jill").json.value("secret", "");
    auto blind = save("s2", "jill", secretB, "", 1, "QkJC");
    EXPECT_EQ(blind.json.value("code", 0), -2);
    EXPECT_EQ(blind.json.value("ver", ""), "1") << "the client reports Resubmit for ver \"1\"";
    // ... and the first device, whose secret is now void, can neither load nor save.
    EXPECT_EQ(load("s2", "jill", secretA, pwdA2).json.value("code", 0), -2);
    // pwdA2 is still the latest save password issued, since nobody has downloaded since. The
    // refusal therefore rests on secretA alone, which the second login replaced.
    EXPECT_EQ(save("s2", "jill", secretA, pwdA2, 5, "QUJD").json.value("code", 0), -2);
    // Once the second device has downloaded, it owns the save.
    auto loadedB = load("s2", "jill", secretB, "");
    ASSERT_EQ(loadedB.json.value("code", 0), 1);
    // The version sequence belongs to the save and not to the device, so the second device goes on
    // with 5 after the first one's 4.
    EXPECT_EQ(save("s2", "jill", secretB, loadedB.json.value("gamedata_pwd", ""), 5, "QkJC")
                  .json.value("code", 0),
              1);
}

// The game's login chain step by step, as signed requests on the wire.
TEST_F(CloudSaveTest, LoginChainInTheGamesOrderWithRawSignedRequests) {
    ASSERT_EQ(login("nina", "pw").json.value("code", 0), -1);
    ASSERT_EQ(registerAccount("nina", "pw").json.value("code", 0), 1);
    auto list = post("/member/servers.html?act=serlist2", {{"macode", "nina"}});
    ASSERT_EQ(list.json["list"].size(), 2u);
    auto role = loginServer("s2", "nina");
    ASSERT_EQ(role.json.value("code", 0), 1);
    std::string secret = role.json.value("secret", "");
    auto none = load("s2", "nina", secret, "");
    ASSERT_EQ(none.json.value("code", 0), -1);
    // The API server takes the player id as server code plus role uid, so uid "7" on s2 is sent as
    // "s27".
    auto time = post("/api/date.php?", {{"sid", "2"}, {"uid", "s2" + role.json.value("uid", "")}});
    ASSERT_EQ(time.json.value("systime", std::int64_t{0}), kStart);
    // The password comes from the -1 reply to the first download. Skipping that load would leave
    // the client with nothing to upload with.
    std::string pwd = none.json.value("gamedata_pwd", "");
    ASSERT_EQ(save("s2", "nina", secret, pwd, 1, "UkVDT1JE").json.value("code", 0), 1);
    auto back = load("s2", "nina", secret, pwd);
    ASSERT_EQ(back.json.value("code", 0), 1);
    EXPECT_EQ(back.json.value("gamedata_data", ""), "UkVDT1JE");
    EXPECT_EQ(back.json.value("gamedata_savever", 0), 1);
    // A second client: logs in and uploads without a download.
    ASSERT_EQ(login("nina", "pw").json.value("code", 0), 1);
    std::string secret2 = loginServer("s2", "nina").json.value("secret", "");
    // The empty save password marks a client that has not downloaded. It gets -2 with ver "1",
    // although the role and its new secret are valid.
    auto refused = save("s2", "nina", secret2, "", 1, "T1RIRVI=");
    EXPECT_EQ(refused.json.value("code", 0), -2);
    EXPECT_EQ(refused.json.value("ver", ""), "1");
}

TEST_F(CloudSaveTest, RefusesBlobsThatAreNotBase64AndKeepsServersApart) {
    std::string secret = enterGameServer("s2", "kate");
    std::string pwd = load("s2", "kate", secret, "").json.value("gamedata_pwd", "");
    // Each blob breaks one rule: no data at all, a length that is not a multiple of four, data
    // after padding, a space, and a quote. All use version 1, which stays free because a refused
    // upload stores nothing.
    for (const std::string& blob : {std::string(""), std::string("abc"), std::string("ab=c"),
                                    std::string("a b="), std::string("QUJD\"")}) {
        EXPECT_EQ(save("s2", "kate", secret, pwd, 1, blob).json.value("code", 0), -3) << blob;
    }
    // This is the smallest multiple of four above the limit, so a limit of 10 would give (10 / 4 +
    // 1) * 4 = 12. The text is otherwise valid base64, which leaves its length as the only reason
    // to refuse it.
    std::string big((GameService::kMaxSaveLength / 4 + 1) * 4, 'A');
    EXPECT_EQ(save("s2", "kate", secret, pwd, 1, big).json.value("code", 0), -3);
    EXPECT_EQ(save("s2", "kate", secret, pwd, 1, "QUJD").json.value("code", 0), 1);
    // Well above the 8 KB that HTTP libraries often allow a form body.
    std::string large(256 * 1024, 'Q');
    // 256 * 1024 is a multiple of four, so a run of 'Q' is valid base64 without padding.
    EXPECT_EQ(save("s2", "kate", secret, pwd, 2, large).json.value("code", 0), 1);
    auto back = load("s2", "kate", secret, pwd);
    EXPECT_TRUE(back.json.value("gamedata_data", "") == large);

    // s1 holds a separate role without that save.
    ASSERT_EQ(login("kate", "pw").json.value("code", 0), 1);
    std::string secret1 = loginServer("s1", "kate").json.value("secret", "");
    EXPECT_EQ(load("s1", "kate", secret1, "").json.value("code", 0), -1);
    // A secret is bound to one server's role. With the right secret s1 answers -1 for "no save",
    // while a foreign one gets -2 before that question arises.
    EXPECT_EQ(load("s1", "kate", secret, "").json.value("code", 0), -2) << "s2's secret";
}

TEST_F(CloudSaveTest, SavesSurviveARestart) {
    std::string secret = enterGameServer("s2", "liam");
    std::string pwd = load("s2", "liam", secret, "").json.value("gamedata_pwd", "");
    ASSERT_EQ(save("s2", "liam", secret, pwd, 1, "U0FWRQ==").json.value("code", 0), 1);
    // Starting the server again in mid-test means the later load can succeed only if account, role
    // and save were written to storage and not just held in memory.
    startServer();
    ASSERT_EQ(login("liam", "pw").json.value("code", 0), 1);
    std::string secret2 = loginServer("s2", "liam").json.value("secret", "");
    // The new login brings a new secret, and the load needs no earlier save password, so a client
    // that kept nothing can still fetch its save.
    auto back = load("s2", "liam", secret2, "");
    EXPECT_EQ(back.json.value("code", 0), 1);
    EXPECT_EQ(back.json.value("gamedata_data", ""), "U0FWRQ==");
}

}  // namespace
}  // namespace refserver::test
