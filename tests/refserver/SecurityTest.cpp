// Password hashing and request verification: what keeps accounts and the
// protocol safe at the server.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "ServerFixture.h"
#include "app/server/lib/PasswordHasher.h"
#include "app/server/lib/RequestVerifier.h"
#include "game/server/Signing.h"

namespace refserver::test {
namespace {

// Tests password hashing and request signing, first on the bare classes and then through the
// running server. The verifier tests build queries with the client's own signing code and a fixed
// clock, then change one thing at a time to see it refused. The HTTP tests repeat the time checks
// by moving the fixture's now_, and finally search the stored files for secrets in clear text.
TEST(PasswordHasherTest, VerifiesOnlyTheRightPasswordAndSaltsEachHash) {
    // The count of 1000 is written into each stored text, which is why the prefix checked below
    // contains it.
    PasswordHasher hasher(1000);
    std::string a = hasher.hash("correct horse");
    std::string b = hasher.hash("correct horse");
    EXPECT_NE(a, b) << "equal passwords must not give equal hashes";
    EXPECT_EQ(a.rfind("pbkdf2-sha256$1000$", 0), 0u) << a;
    EXPECT_EQ(a.find("correct horse"), std::string::npos);
    // Verifying is static and takes no hasher, so the count and the salt have to come from the
    // stored text itself.
    EXPECT_TRUE(PasswordHasher::verify("correct horse", a));
    EXPECT_TRUE(PasswordHasher::verify("correct horse", b));
    // One trailing space makes it a different password: nothing is trimmed.
    EXPECT_FALSE(PasswordHasher::verify("correct horse ", a));
    EXPECT_FALSE(PasswordHasher::verify("", a));
}

TEST(PasswordHasherTest, RejectsTamperedOrForeignStoredTexts) {
    std::string good = PasswordHasher(1000).hash("pw");
    std::string otherCount = good;
    // Only the count changes, and the salt and hash stay. Deriving with 1001 rounds gives another
    // result than the stored one made with 1000.
    otherCount.replace(otherCount.find("$1000$"), 6, "$1001$");
    std::string flipped = good;
    // A last '0' becomes '1' and anything else becomes '0', so the text always differs from the
    // good one in exactly one character.
    flipped.back() = flipped.back() == '0' ? '1' : '0';
    // The malformed texts must give false as well, even with empty parts or a count of 0. The last
    // one cuts the 19 characters of "pbkdf2-sha256$1000$" and puts another scheme name before the
    // same count, salt and hash.
    for (const std::string& stored :
         {otherCount, flipped, std::string("pw"), std::string(""), std::string("pbkdf2-sha256$$$"),
          std::string("pbkdf2-sha256$0$00$00"), std::string("md5$1000$") + good.substr(19)}) {
        EXPECT_FALSE(PasswordHasher::verify("pw", stored)) << stored;
    }
}

class RequestVerifierTest : public ::testing::Test {
protected:
    static constexpr std::int64_t kNow = 1'700'000'000;
    static constexpr std::int64_t kOffset = 1800;
    const std::string key_ = "test-key%!";
    // The clock always returns kNow, so the limits are exact: times from 1,700,001,500 to
    // 1,700,002,100 are accepted, 300 seconds either side of kNow plus kOffset.
    RequestVerifier verifier_{key_, kOffset, 300, [] { return kNow; }};

    // The query the client builds for `form` at request time `time`.
    std::string query(ZorvelFW::Form form, std::int64_t time) {
        // Added before signing, so that the signature covers the time. The form is a copy, and the
        // caller's stays as it was.
        form.emplace_back("time", std::to_string(time));
        return "act=login" + ZorvelFW::Signing::Form_to_Http(form, {}, key_);
    }
};

TEST_F(RequestVerifierTest, AcceptsTheClientsSignedQueryAndBody) {
    // The values hold characters that mean something in a query, such as a space, &, +, / and =,
    // and must come back from the verifier unchanged.
    ZorvelFW::Form form{{"mname", "a b&c"}, {"pass", "p+w/=?"}, {"gamedata_data", "QUJD+/=="}};
    form.emplace_back("time", std::to_string(kNow + kOffset));
    // Naming gamedata_data here keeps it out of the query, since it travels in the body. The
    // signature still has to match once the verifier has joined both.
    std::string q = ZorvelFW::Signing::Form_to_Http(form, {"gamedata_data"}, key_);
    auto ok = verifier_.verify("act=save4&sip=127.0.0.1" + q,
                               "gamedata_data=" + ZorvelFW::Signing::EscapeValue("QUJD+/=="));
    ASSERT_TRUE(ok) << ok.error().message;
    EXPECT_EQ(ok.value().act, "save4");
    EXPECT_EQ(ok.value().field("mname"), "a b&c");
    EXPECT_EQ(ok.value().field("pass"), "p+w/=?");
    EXPECT_EQ(ok.value().field("gamedata_data"), "QUJD+/==");
    EXPECT_EQ(ok.value().time, kNow + kOffset);
    EXPECT_EQ(ok.value().fields.count("sip"), 0u) << "selectors are not fields";
}

TEST_F(RequestVerifierTest, RefusesTamperedOrMalformedRequests) {
    // The middle of the window, so no case below is refused for its time unless the time is what
    // it changes.
    std::int64_t t = kNow + kOffset;
    std::string good = query({{"mname", "alice"}}, t);
    // The signature is the last parameter, so everything after "sign=" belongs to it.
    std::string sign = good.substr(good.find("sign=") + 5);
    // The same signature with its letters raised. It must be refused, so the comparison minds the
    // case.
    std::string upper = sign;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    struct Case {
        const char* what;
        std::string query;
        std::string body;
    };
    const Case cases[] = {
        {"value changed after signing",
         "act=login&mname=mallory&time=" + std::to_string(t) + "&sign=" + sign, ""},
        {"field added after signing", good + "&pass=x", ""},
        {"field added in the body", good, "pass=x"},
        {"signature in upper case",
         "act=login&mname=alice&time=" + std::to_string(t) + "&sign=" + upper, ""},
        {"no signature", "act=login&mname=alice&time=" + std::to_string(t), ""},
        {"signature twice", good + "&sign=" + sign, ""},
        {"field twice", good + "&mname=alice", ""},
        {"act twice", good + "&act=reg", ""},
        {"no time",
         "act=login" +
             [&] {
                 // Signed correctly but without a time, so the missing time is the only reason to
                 // refuse it.
                 ZorvelFW::Form f{{"mname", "alice"}};
                 return ZorvelFW::Signing::Form_to_Http(f, {}, key_);
             }(),
         ""},
        {"time with a leading zero",
         "act=login" +
             [&] {
                 // The number equals t and the signature fits this very text. Only the spelling
                 // with a leading zero is wrong.
                 ZorvelFW::Form f{{"mname", "alice"}, {"time", "0" + std::to_string(t)}};
                 return ZorvelFW::Signing::Form_to_Http(f, {}, key_);
             }(),
         ""},
        {"bad escape", good + "&x=%zz", ""},
        {"signed with another key",
         "act=login" +
             [&] {
                 // The same fields as the good query, differing only in the key used to sign them.
                 ZorvelFW::Form f{{"mname", "alice"}, {"time", std::to_string(t)}};
                 return ZorvelFW::Signing::Form_to_Http(f, {}, "other");
             }(),
         ""},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(verifier_.verify(c.query, c.body)) << c.what << ": " << c.query;
    }
    // Without this check, a mistake in building `good` could make the cases above fail for the
    // wrong reason.
    EXPECT_TRUE(verifier_.verify(good, "")) << "the untouched request passes";
}

TEST_F(RequestVerifierTest, AcceptsTimesOnlyWithinTheWindowAroundClockPlusOffset) {
    struct Case {
        std::int64_t time;
        bool accepted;
    };
    // Both limits are still inside the window, and one second further is outside. Plain kNow is
    // 1800 seconds from the middle, far more than the 300 allowed.
    const Case cases[] = {
        {kNow + kOffset, true},
        {kNow + kOffset - 300, true},
        {kNow + kOffset + 300, true},
        {kNow + kOffset - 301, false},  // a replay from six minutes ago
        {kNow + kOffset + 301, false},
        {kNow, false},  // a client that forgot the offset
        {0, false},
        {-1, false},
    };
    for (const Case& c : cases) {
        // Each time is signed afresh, so the signature is valid throughout and the window alone
        // decides.
        EXPECT_EQ(verifier_.verify(query({{"mname", "alice"}}, c.time), "").ok(), c.accepted)
            << c.time - kNow - kOffset;
    }
}

// Adds nothing to the fixture, and only gives the tests over HTTP a suite name of their own.
class ServerSecurityTest : public ServerFixture {};

TEST_F(ServerSecurityTest, RefusesUnsignedStaleAndReplayedRequestsOverHttp) {
    auto fresh = registerAccount("alice", "pw");
    ASSERT_EQ(fresh.status, 200) << fresh.body;
    EXPECT_EQ(fresh.check, ZorvelFW::Signing::ReplyStatus::Ok);

    // The same request, signed for a time outside the window.
    auto stale = post("/member/user.html?act=login", memberForm("alice", "pw", true), {},
                      requestTime() - 301);
    // The account exists and the password is right, so the time is what gets this refused.
    EXPECT_EQ(stale.status, 403);

    // A captured request replayed once the window has passed.
    ZorvelFW::Form form = memberForm("alice", "pw", true);
    // The target is built by hand here so that exactly the same bytes can be sent twice.
    form.emplace_back("time", std::to_string(requestTime()));
    std::string target =
        "/member/user.html?act=login" + ZorvelFW::Signing::Form_to_Http(form, {}, settings_.key);
    EXPECT_EQ(postRaw(target, "", requestTime()).status, 200);
    now_ += 301;
    // Taking the 301 seconds off again gives the time the target was signed with, which is what
    // the replayed query still carries.
    EXPECT_EQ(postRaw(target, "", requestTime() - 301).status, 403);

    // Tampered: the password swapped in the signed query.
    std::string tampered = target;
    tampered.replace(tampered.find("pass=pw"), 7, "pass=px");
    EXPECT_EQ(postRaw(tampered, "", requestTime()).status, 403);

    // Unknown actions and game servers are not answered.
    EXPECT_EQ(post("/member/user.html?act=drop", {}).status, 404);
    EXPECT_EQ(loginServer("s9", "alice").status, 404);
}

TEST_F(ServerSecurityTest, DatabaseHoldsNoClearPasswordSecretOrSavePassword) {
    // Long and unusual, so that finding it among the stored bytes could not be a coincidence.
    const std::string password = "Zebra-Quartz-9931";
    std::string secret = enterGameServer("s2", "bob", password);
    // An empty string is found in any text, so the searches below mean something only if the
    // secret and the save password are not empty.
    ASSERT_FALSE(secret.empty());
    auto loaded = load("s2", "bob", secret, "");
    std::string savePassword = loaded.json.value("gamedata_pwd", "");
    ASSERT_FALSE(savePassword.empty()) << loaded.body;
    server_.reset();  // closes the database, folding the write-ahead log into the file

    std::string bytes;
    // Reads every file in the data directory as raw bytes, so that files beside the main database
    // are searched too.
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path() / "data")) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        bytes += s.str();
    }
    // Shows that the search reads the right files and can find plain text in them. Otherwise the
    // absences below would prove nothing.
    ASSERT_NE(bytes.find("bob"), std::string::npos) << "the account was stored";
    EXPECT_EQ(bytes.find(password), std::string::npos);
    EXPECT_EQ(bytes.find(secret), std::string::npos);
    EXPECT_EQ(bytes.find(savePassword), std::string::npos);
    // The password's hash is there, so the password is missing because it was hashed and not
    // because nothing was stored for it.
    EXPECT_NE(bytes.find("pbkdf2-sha256$"), std::string::npos);
}

}  // namespace
}  // namespace refserver::test
