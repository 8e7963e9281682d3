// The API server's answers (time, level config, versions, log, gift codes,
// mail, notices) and the order endpoint, over HTTP.

#include <gtest/gtest.h>

#include <fstream>
#include "ServerFixture.h"

#include "app/server/lib/ApiService.h"
#include "app/server/lib/ContentSeed.h"

namespace refserver::test {
namespace {

// Checks the day and week arithmetic directly, then the API and order endpoints through signed
// HTTP posts. Most of those tests put rows straight into the server's content store and read them
// back through a request, or send a request and inspect the store. Gift codes and personal mail
// also need players who have entered a game server, because the fixture records their user ids at
// that point. The last test fills the same store from a seed file, which is applied as a whole or
// not at all.
TEST(ServerTimeTest, DayAndWeekEndsAreTheNextUtcMidnightAndMonday) {
    struct Case {
        std::int64_t now, dayEnd, weekEnd;
    };
    // An end is always strictly later than now, so an instant exactly on midnight belongs to the
    // new day. At 1'766'966'400, a Monday midnight, the day ends 86400 seconds later and the week
    // seven days later.
    const Case cases[] = {
        // 2025-12-23 00:00:00 UTC, a Tuesday
        {1'766'448'000, 1'766'448'000 + 86400, 1'766'966'400},
        // the last second of Sunday 2025-12-28
        {1'766'966'399, 1'766'966'400, 1'766'966'400},
        // Monday 2025-12-29 00:00:00: a new day and a new week begin
        {1'766'966'400, 1'767'052'800, 1'766'966'400 + 7 * 86400},
        // 1970-01-01 (a Thursday)
        {0, 86400, 4 * 86400},
        // before 1970 (Wednesday 1969-12-31 23:59:59)
        {-1, 0, 4 * 86400},
    };
    // The case of -1 needs division that rounds down. Truncating -1 / 86400 to 0 would put the
    // day's end at 86400 instead of 0.
    for (const Case& c : cases) {
        EXPECT_EQ(ApiService::dayEnd(c.now), c.dayEnd) << c.now;
        EXPECT_EQ(ApiService::weekEnd(c.now), c.weekEnd) << c.now;
    }
}

class ApiTest : public ServerFixture {};

TEST_F(ApiTest, ServerTimeAndLevelConfig) {
    auto time = post("/api/date.php?", {{"sid", "2"}, {"uid", "s27"}});
    ASSERT_EQ(time.check, ZorvelFW::Signing::ReplyStatus::Ok) << time.body;
    EXPECT_EQ(time.json.value("systime", std::int64_t{0}), kStart);
    // This holds only while kStart is itself a UTC midnight, and the fixed week end below also
    // ties it to the week before 1'766'966'400. Moving kStart means changing both.
    EXPECT_EQ(time.json.value("dend", std::int64_t{0}), kStart + 86400);
    EXPECT_EQ(time.json.value("wend", std::int64_t{0}), 1'766'966'400);

    // With no setting stored, config is still an object and the code is 1, so a client can read
    // keys from it without a special case.
    auto empty = post("/api/zsly.php?act=levelconfig", {});
    EXPECT_EQ(empty.json.value("code", 0), 1);
    EXPECT_TRUE(empty.json["config"].is_object());
    // The setting goes straight into the store while the server runs, and the next request has to
    // show it without a restart.
    ASSERT_TRUE(server_->content().setSetting("levelconfig", R"({"maxLevel": 120})"));
    EXPECT_EQ(post("/api/zsly.php?act=levelconfig", {}).json["config"]["maxLevel"], 120);
}

TEST_F(ApiTest, VersionListHoldsOnlyNewerVersionsOfThisApp) {
    auto check = [&] {
        return post("/api/zsly.php?act=verlist", {{"level", "3"},
                                                  {"pid", "11"},
                                                  {"pkgver", "1.9.0"},
                                                  {"pname", "com.example.glintora"},
                                                  {"sdk", "2"},
                                                  {"ver", "1.9.0"}});
    };
    auto none = check();
    EXPECT_EQ(none.json.value("code", 0), 1);
    EXPECT_TRUE(none.json["list"].empty());
    // Versions compare number by number: 1.10.0 is newer than 1.9.0 because 10 > 9, though as text
    // it would sort lower. The client reports 1.9.0, so 1.8.5 and the equal 1.9.0 are left out.
    for (const char* v : {"1.8.5", "1.9.0", "1.10.0", "2.0"}) {
        ASSERT_TRUE(server_->content().addVersion("com.example.glintora", {v, 0, "", ""}));
    }
    // Version 9.0 would head the list if the package name were not part of the lookup.
    ASSERT_TRUE(server_->content().addVersion("com.other.app", {"9.0", 0, "", ""}));
    auto list = check().json["list"];
    ASSERT_EQ(list.size(), 2u) << list.dump();
    // The newest version comes first, although 1.10.0 was added before 2.0.
    EXPECT_EQ(list[0]["ver"], "2.0");
    EXPECT_EQ(list[1]["ver"], "1.10.0");
}

TEST_F(ApiTest, LogLinesAreStoredWithTheirSender) {
    // The line holds both the reply separator and a newline, and has to be stored exactly as sent,
    // without being cut or split at either.
    auto sent = post("/api/zsly.php?act=log", {{"log", "NullReference at Foo|&&|bar\nline 2"},
                                               {"pid", "11"},
                                               {"pkgver", "1.0.1"},
                                               {"pname", "com.example.glintora"},
                                               {"sdk", "2"},
                                               {"ver", "1.0.1"}});
    EXPECT_EQ(sent.json.value("code", 0), 1);
    auto logs = server_->content().logs();
    ASSERT_TRUE(logs);
    ASSERT_EQ(logs.value().size(), 1u);
    EXPECT_EQ(logs.value()[0].line, "NullReference at Foo|&&|bar\nline 2");
    EXPECT_EQ(logs.value()[0].pname, "com.example.glintora");
    EXPECT_EQ(logs.value()[0].pid, "11");
}

TEST_F(ApiTest, GiftCodesRedeemOncePerPlayerWhileUsesLast) {
    ASSERT_TRUE(server_->content().addGiftCode("WELCOME", "tips:3", 2));
    // Entering the server fills userids_, which the redeem calls below read, so it has to come
    // first.
    for (const char* name : {"ann", "bea", "cat"})
        enterGameServer("s2", name);
    std::int64_t cid = kStart;  // the client's request id: the time of each call
    // cid++ gives each call its own request id, so ann's second attempt is a new request and not a
    // repeat of the first. The first call sends kStart itself, which the reply then echoes.
    auto use = [&](const std::string& code, const std::string& name) {
        return post("/api/ddl_card.php?act=use3", {{"cid", std::to_string(cid++)},
                                                   {"code", code},
                                                   {"mac", name},
                                                   {"pid", "11"},
                                                   {"scode", "s2"},
                                                   {"userid", userids_[name]}});
    };
    auto first = use("WELCOME", "ann");
    EXPECT_EQ(first.json.value("code", 0), 1) << first.body;
    EXPECT_EQ(first.json.value("cid", ""), std::to_string(kStart)) << "the client matches the cid";
    EXPECT_EQ(first.json.value("reward", ""), "tips:3");
    // Of the two uses, ann takes the first and bea the second. Ann's refused repeat costs nothing,
    // or bea would be turned away too.
    EXPECT_EQ(use("WELCOME", "ann").json.value("code", 0), -2) << "same player";
    EXPECT_EQ(use("WELCOME", "bea").json.value("code", 0), 1);
    EXPECT_EQ(use("WELCOME", "cat").json.value("code", 0), -2) << "used up";
    EXPECT_EQ(use("NOPE", "ann").json.value("code", 0), -2) << "unknown looks like used";
}

TEST_F(ApiTest, MailAndNoticesAfterTheLastIdSeen) {
    auto& content = server_->content();
    enterGameServer("s2", "dora");
    enterGameServer("s2", "emil");
    const std::string dora = userids_["dora"], emil = userids_["emil"];
    // The first two arguments choose the server and the user, with "all" matching everyone. Dora
    // on s2 gets the first two mails, emil only the first, and the s1 mail reaches neither.
    ASSERT_TRUE(content.addMail("all", "all", "Hello", "to everyone", kStart));
    ASSERT_TRUE(content.addMail("s2", dora, "Yours", "to dora only", kStart));
    ASSERT_TRUE(content.addMail("s1", "all", "s1 news", "to s1", kStart));
    ASSERT_TRUE(content.addNotice("Maintenance", "Tonight & tomorrow", kStart));
    // Despite its name, the lasttime field carries the id of the last mail seen. "0" comes before
    // every id and so fetches everything addressed to the user.
    auto mail = [&](const std::string& user, const std::string& last) {
        return post("/api/mail.php?act=check", {{"amount", "0"},
                                                {"lasttime", last},
                                                {"nickname", ""},
                                                {"pid", "11"},
                                                {"scode", "s2"},
                                                {"sdk", "2"},
                                                {"userid", user},
                                                {"v", "0"}})
            .json["list"];
    };
    auto forDora = mail(dora, "0");
    ASSERT_EQ(forDora.size(), 2u) << forDora.dump();
    EXPECT_EQ(forDora[0]["title"], "Hello");
    EXPECT_EQ(forDora[1]["title"], "Yours");
    EXPECT_EQ(mail(emil, "0").size(), 1u);
    // Passing the id of "Hello" leaves only "Yours", so the given id itself is excluded.
    EXPECT_EQ(mail(dora, forDora[0]["id"].dump()).size(), 1u) << "only mail after the id";

    auto notices = post("/api/mail.php?act=gonggao",
                        {{"lasttime", "0"}, {"pid", "11"}, {"scode", "all"}, {"userid", "all"}});
    ASSERT_EQ(notices.check, ZorvelFW::Signing::ReplyStatus::Ok) << notices.body;
    ASSERT_EQ(notices.json["list"].size(), 1u);
    EXPECT_EQ(notices.json["list"][0]["body"], "Tonight & tomorrow");
    // Cuts the body at the separator to look at the JSON alone, since the separator contains '&'
    // itself.
    std::string json = notices.body.substr(0, notices.body.find("|&&|"));
    EXPECT_EQ(json.find('&'), std::string::npos) << "'&' travels escaped: " << json;
}

TEST_F(ApiTest, OrdersAreRecordedOnceByOrderNumber) {
    // An order travels as one ext field of nine parts joined by "||". The order number is the
    // seventh, and the empty eighth part shows as "||||".
    auto add = [&](const std::string& ext) {
        return post("/site/order.html?act=add", {{"ext", ext}}).json.value("code", 0);
    };
    EXPECT_EQ(add("2||s2||mia||1766448000||google||1.0.1||ORD-1||||0"), 1);
    EXPECT_EQ(add("2||s2||mia||1766448000||google||1.0.1||ORD-1||||0"), 1)
        << "an identical resend gets the first answer";
    // One second later the same order is handled as a new request, and the stored ORD-1 now makes
    // it a duplicate. Without this step the first answer, 1, would come back again.
    now_ += 1;
    EXPECT_EQ(add("2||s2||mia||1766448000||google||1.0.1||ORD-1||||0"), -1) << "resubmitted";
    EXPECT_EQ(add("2||s2||mia||1766448000||google||1.0.1||ORD-2||||0"), 1);
    EXPECT_EQ(add("2||scode||username||0||channel||1.0.0||订单号||||0"), 1)
        << "a default order from the client";
    // Three parts instead of nine are malformed. The next line has all nine, but its fourth, the
    // time, is not a number. Both get -3, apart from the -1 of a duplicate.
    EXPECT_EQ(add("2||s2||mia"), -3);
    EXPECT_EQ(add("2||s2||mia||soon||google||1.0.1||ORD-3||||0"), -3);
}

TEST_F(ApiTest, SeedFileFillsTheTablesOrNothingWhenAnyEntryIsWrong) {
    auto write = [&](const std::string& name, const std::string& text) {
        auto path = dir_.path() / name;
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before its path is handed on.
        std::ofstream(path) << text;
        return path;
    };
    // The gift code is valid and comes before the faulty notice, so code "B" would be left behind
    // if entries were stored as they were read.
    auto broken = write("broken.json", R"({"giftCodes": [{"code": "B", "reward": "x", "uses": 1}],
                                          "notices": [{"title": "no body"}]})");
    auto refused = seedContent(server_->content(), broken, kStart);
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().message.find("notices[0]"), std::string::npos)
        << refused.error().message;
    // An unknown key is an error even when its list is empty, so a misspelt section cannot pass
    // unnoticed.
    EXPECT_FALSE(seedContent(server_->content(), write("typo.json", R"({"gifts": []})"), kStart));

    // Mail without a server or user, and a version with only pname and ver, are accepted, so the
    // other fields are optional in a seed file.
    auto good = write("seed.json", R"({
        "giftCodes": [{"code": "A", "reward": "tips:1", "uses": 5}],
        "mail": [{"title": "Welcome", "body": "to all"}],
        "notices": [{"title": "Hello", "body": "world"}],
        "versions": [{"pname": "com.example.glintora", "ver": "9.0"}],
        "levelConfig": {"levels": 60}})");
    ASSERT_TRUE(seedContent(server_->content(), good, kStart));
    std::string reward;
    auto a = server_->content().redeemGift("A", "s21", kStart, reward);
    ASSERT_TRUE(a);
    EXPECT_EQ(a.value(), GiftOutcome::Redeemed);
    EXPECT_EQ(reward, "tips:1");
    // The store tells Unknown apart from a used code, whereas the HTTP endpoint answers -2 for
    // both.
    auto b = server_->content().redeemGift("B", "s21", kStart, reward);
    ASSERT_TRUE(b);
    EXPECT_EQ(b.value(), GiftOutcome::Unknown) << "the broken file added nothing";
    auto notices = post("/api/mail.php?act=gonggao",
                        {{"lasttime", "0"}, {"pid", "11"}, {"scode", "all"}, {"userid", "all"}});
    EXPECT_EQ(notices.json["list"].size(), 1u);
    EXPECT_EQ(post("/api/zsly.php?act=levelconfig", {}).json["config"]["levels"], 60);
}

}  // namespace
}  // namespace refserver::test
