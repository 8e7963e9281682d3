// Ranking boards over HTTP, and the database schema's upgrade path.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "ServerFixture.h"
#include "app/server/lib/ApiService.h"
#include "app/server/lib/Database.h"

namespace refserver::test {
namespace {

// Checks ranking boards through signed posts to the fixture's server, and schema upgrades by
// editing a database file directly. The ranking test moves the fixture's clock, now_, to fill one
// period, then the next, and reads the boards back. The schema test alternates between
// Database::open and a raw SQLite connection that sets the file's tables and user_version, closing
// each before the other opens the file.
class RankingsTest : public ServerFixture {
protected:
    // A role on `code` whose nickname is its account name.
    void player(const std::string& code, const std::string& name) {
        enterGameServer(code, name);
        auto set = post("/" + code + "/nickname.html?act=setnickname&sip=127.0.0.1",
                        {{"nickname", name}, {"uname", name}});
        EXPECT_EQ(set.json.value("code", 0), 1) << set.body;
    }
    // Gives the reply's code: 1 for a score taken, -1 for one refused, and 0 when the reply holds
    // no code at all.
    int upload(const std::string& code, const std::string& nick, std::int64_t ceng,
               std::int64_t end, const std::string& country = "DE") {
        return post("/" + code + "/zl.html?act=uploadpm&sip=127.0.0.1",
                    {{"ceng", std::to_string(ceng)},
                     {"continent", "EU"},
                     {"country", country},
                     {"end", std::to_string(end)},
                     {"ext1", ""},
                     {"ext2", ""},
                     {"nickname", nick},
                     {"pmtype", "1"},
                     {"scode", code}})
            .json.value("code", 0);
    }
    // Asks for the s2 board as `nick` sees it. An empty country applies no filter, and the reply
    // carries the sum only when `sum` is set.
    nlohmann::json board(const std::string& nick, const std::string& country, bool sum) {
        return post("/s2/zl.html?act=getpm&sip=127.0.0.1", {{"continent", ""},
                                                            {"country", country},
                                                            {"needsum", sum ? "1" : "0"},
                                                            {"nickname", nick},
                                                            {"pmtype", "1"},
                                                            {"scode", "s2"}})
            .json;
    }
};

TEST_F(RankingsTest, BoardsKeepEachPlayersBestScorePerPeriodAndServer) {
    for (const char* name : {"ann", "bea", "cid"})
        player("s2", name);
    // This player exists only on s1, so any trace of the name on an s2 board would mean that
    // servers are mixed.
    player("s1", "dan");
    // Scores name the server's own periods; last week's board was filled
    // while it was current.
    const std::int64_t thisWeek = ApiService::dayEnd(kStart), lastWeek = kStart - 86400;
    // Two days before kStart, the period ending at lastWeek (one day before kStart) still has a
    // day to run, so the server accepts a score for it.
    now_ = kStart - 2 * 86400;
    EXPECT_EQ(upload("s2", "ann", 99, lastWeek), 1);
    now_ = kStart;
    EXPECT_EQ(upload("s2", "ann", 30, thisWeek), 1);
    // The reply is 1 although 30 stays on the board, which the check of ann's ceng further down
    // confirms.
    EXPECT_EQ(upload("s2", "ann", 20, thisWeek), 1) << "a lower score is taken but not kept";
    EXPECT_EQ(upload("s2", "bea", 50, thisWeek, "FR"), 1);
    EXPECT_EQ(upload("s2", "cid", 40, thisWeek), 1);
    // With 70 this would lead the s2 board if scores were not kept apart by server.
    EXPECT_EQ(upload("s1", "dan", 70, thisWeek), 1);
    EXPECT_EQ(upload("s2", "", 10, thisWeek), -1) << "no name, no place on a board";

    auto all = board("ann", "", true);
    ASSERT_EQ(all.value("code", 0), 1) << all.dump();
    EXPECT_EQ(all.value("end", std::int64_t{0}), thisWeek) << "the current period";
    ASSERT_EQ(all["list"].size(), 3u) << "s1's player and last week stay out";
    // Highest score first: bea 50, cid 40, ann 30. Ranks count from 1, so ann's is 3, and her 99
    // from the earlier period plays no part.
    EXPECT_EQ(all["list"][0]["nickname"], "bea");
    EXPECT_EQ(all["list"][1]["nickname"], "cid");
    EXPECT_EQ(all["list"][2]["nickname"], "ann");
    EXPECT_EQ(all["list"][2]["ceng"], 30);
    EXPECT_EQ(all.value("myrank", 0), 3);
    EXPECT_EQ(all.value("sum", 0), 3);

    // Filtering by DE drops bea, who uploaded from FR. That leaves cid 40 and ann 30, so ann's
    // rank is counted within the filtered list and rises to 2.
    auto germany = board("ann", "DE", false);
    EXPECT_EQ(germany["list"].size(), 2u);
    EXPECT_EQ(germany.value("myrank", 0), 2);
    EXPECT_FALSE(germany.contains("sum"));

    // An ended period is picked by its end time, and the 99 uploaded for it is still there after
    // the later uploads.
    auto history =
        post("/s2/zl.html?act=getpmhist&sip=127.0.0.1", {{"continent", ""},
                                                         {"country", ""},
                                                         {"end", std::to_string(lastWeek)},
                                                         {"nickname", "ann"},
                                                         {"pmtype", "1"},
                                                         {"scode", "s2"}})
            .json;
    ASSERT_EQ(history["list"].size(), 1u);
    EXPECT_EQ(history["list"][0]["ceng"], 99);

    now_ += 2 * 86400;  // every period has ended
    // Nobody has uploaded for the period now running, and the board must come back empty instead
    // of falling back on an older one.
    EXPECT_TRUE(board("ann", "", false)["list"].empty());
}

TEST(DatabaseSchemaTest, UpgradesAnOlderFileAndRefusesANewerOne) {
    testsupport::TempDir dir;
    auto file = dir.path() / "s.db";
    {
        // Creates the file with the current schema. The inner scope closes the database before the
        // raw connection changes it.
        auto db = Database::open(file);
        ASSERT_TRUE(db) << db.error().message;
    }
    // Each call opens and closes its own connection, so no handle is left on the file when
    // Database opens it next.
    auto sql = [&](const char* text) {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(raw, text, nullptr, nullptr, nullptr), SQLITE_OK) << text;
        sqlite3_close(raw);
    };
    // A file written by the first schema: no ranking table yet.
    sql("DROP TABLE rankings; ALTER TABLE accounts DROP COLUMN login_addr; "
        "ALTER TABLE roles DROP COLUMN login_addr; PRAGMA user_version = 1;");
    {
        // The file now says version 1 and lacks what later versions added, so opening it has to
        // run the upgrade steps.
        auto db = Database::open(file);
        ASSERT_TRUE(db) << db.error().message;
        // Preparing is enough of a check, as SQLite refuses to compile a statement that names a
        // missing table or column. No rows are needed.
        auto st = db.value()->prepare("SELECT COUNT(*) FROM rankings");
        ASSERT_TRUE(st) << "the upgrade created the table";
        EXPECT_TRUE(
            db.value()->prepare("SELECT a.login_addr, r.login_addr FROM accounts a, roles r"))
            << "and columns";
    }
    // Only the version number changes here. The tables are current, so the refusal can come from
    // nothing but the number.
    sql("PRAGMA user_version = 99;");
    auto newer = Database::open(file);
    ASSERT_FALSE(newer);
    EXPECT_NE(newer.error().message.find("newer"), std::string::npos) << newer.error().message;
}

}  // namespace
}  // namespace refserver::test
