/*
 * Keeps logs, gift codes, mail, notices, versions, settings and orders in SQLite tables through
 * one shared Database. A method takes the database mutex, prepares SQL, binds values to ?1 onward
 * and copies rows into plain structs before it lets go of the lock. The mutex is not recursive, so
 * a caller must not already hold it, nor may one store method call another under it. redeemGift
 * and addOrder learn from changes(), still under that lock, whether their row was new.
 */
#include "app/server/lib/ContentStore.h"

#include <algorithm>
#include <cctype>

#include "app/server/lib/Transaction.h"

namespace refserver {
namespace {

// Page size of mailAfter and noticesAfter. With 120 matching rows the first call gives the 50
// lowest ids; passing the last of them as lastId gives the next 50, then 20.
constexpr int kMaxMessages = 50;

// Expects the columns id, title, body, created in that order. step() gives an error, true for a
// row or false at the end; an error drops the rows read so far.
engine::Result<std::vector<Message>> readMessages(Statement& st) {
    std::vector<Message> out;
    while (true) {
        auto row = st.step();
        if (!row)
            return row.error();
        if (!row.value())
            break;
        out.push_back(Message{st.integer(0), st.text(1), st.text(2), st.integer(3)});
    }
    return out;
}

}  // namespace

// Walks both texts part by part; a text that has run out yields 0, so "1.2" equals "1.2.0". For
// "1.10.2" against "1.9" the first parts tie at 1, then 10 beats 9 and the result is 1.
int compareVersions(const std::string& a, const std::string& b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        // Reads one part at k and moves k past its dot. It consumes at least one character while
        // any is left, which ends the outer loop even on texts such as "..".
        auto number = [](const std::string& s, std::size_t& k) {
            std::int64_t n = 0;
            while (k < s.size() && std::isdigit(static_cast<unsigned char>(s[k]))) {
                // The cap keeps n * 10 within 64 bits for any run of digits; parts above
                // 1,000,000,000 compare equal.
                n = std::min<std::int64_t>(n * 10 + (s[k] - '0'), 1'000'000'000);
                ++k;
            }
            while (k < s.size() && s[k] != '.')
                ++k;  // a suffix such as "-beta" is ignored
            if (k < s.size())
                ++k;
            return n;
        };
        std::int64_t x = number(a, i), y = number(b, j);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

engine::Status ContentStore::addLog(const LogLine& line, std::int64_t now) {
    std::lock_guard lock(db_.mutex());
    return db_.run(
        "INSERT INTO logs (received, pid, sdk, ver, pname, pkgver, line) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
        now, line.pid, line.sdk, line.ver, line.pname, line.pkgver, line.line);
}

engine::Result<std::vector<LogLine>> ContentStore::logs() {
    std::lock_guard lock(db_.mutex());
    auto st = db_.prepare("SELECT pid, sdk, ver, pname, pkgver, line FROM logs ORDER BY id");
    if (!st)
        return st.error();
    std::vector<LogLine> out;
    while (true) {
        auto row = st.value().step();
        if (!row)
            return row.error();
        if (!row.value())
            break;
        const Statement& r = st.value();
        out.push_back(LogLine{r.text(0), r.text(1), r.text(2), r.text(3), r.text(4), r.text(5)});
    }
    return out;
}

// Storing an existing code again resets its reward and count but leaves gift_uses alone, so a
// player who already redeemed it still gets Used.
engine::Status ContentStore::addGiftCode(const std::string& code, const std::string& reward,
                                         int uses) {
    std::lock_guard lock(db_.mutex());
    return db_.run(
        "INSERT INTO gift_codes (code, reward, uses_left) VALUES (?1, ?2, ?3) "
        "ON CONFLICT (code) DO UPDATE SET reward = excluded.reward, uses_left = "
        "excluded.uses_left",
        code, reward, std::int64_t{uses});
}

// Records the player and takes one use off in a single transaction, so the two changes are
// committed together. With uses_left 1 the first player gets Redeemed, the next gets Used at the
// count check.
engine::Result<GiftOutcome> ContentStore::redeemGift(const std::string& code,
                                                     const std::string& userid, std::int64_t now,
                                                     std::string& reward) {
    std::lock_guard lock(db_.mutex());
    Transaction tx(db_);
    auto st = db_.prepare("SELECT reward, uses_left FROM gift_codes WHERE code = ?1");
    if (!st)
        return st.error();
    st.value().bind(1, code);
    auto row = st.value().step();
    if (!row)
        return row.error();
    if (!row.value())
        return GiftOutcome::Unknown;
    // Filled before the remaining checks, so it may hold a reward although the result is Used or
    // an error; only Redeemed makes it valid.
    reward = st.value().text(0);
    if (st.value().integer(1) <= 0 || userid.empty())
        return GiftOutcome::Used;
    if (auto s = db_.run("INSERT INTO gift_uses (code, userid, used) VALUES (?1, ?2, ?3) "
                         "ON CONFLICT (code, userid) DO NOTHING",
                         code, userid, now);
        !s)
        return s.error();
    // 0 means the (code, userid) key already existed and DO NOTHING applied. It must be read
    // before the UPDATE below replaces the count.
    if (db_.changes() == 0)
        return GiftOutcome::Used;  // this player has had it
    if (auto s = db_.run("UPDATE gift_codes SET uses_left = uses_left - 1 WHERE code = ?1", code);
        !s)
        return s.error();
    if (auto s = tx.commit(); !s)
        return s.error();
    return GiftOutcome::Redeemed;
}

engine::Status ContentStore::addMail(const std::string& server, const std::string& userid,
                                     const std::string& title, const std::string& body,
                                     std::int64_t now) {
    std::lock_guard lock(db_.mutex());
    return db_.run(
        "INSERT INTO mail (server, userid, title, body, created) VALUES (?1, ?2, ?3, ?4, ?5)",
        server, userid, title, body, now);
}

engine::Result<std::vector<Message>> ContentStore::mailAfter(std::int64_t lastId,
                                                             const std::string& server,
                                                             const std::string& userid) {
    std::lock_guard lock(db_.mutex());
    auto st = db_.prepare(
        "SELECT id, title, body, created FROM mail WHERE id > ?1 "
        "AND (server = 'all' OR server = ?2) AND (userid = 'all' OR userid = ?3) "
        "ORDER BY id LIMIT ?4");
    if (!st)
        return st.error();
    st.value().bind(1, lastId).bind(2, server).bind(3, userid).bind(4, std::int64_t{kMaxMessages});
    return readMessages(st.value());
}

engine::Status ContentStore::addNotice(const std::string& title, const std::string& body,
                                       std::int64_t now) {
    std::lock_guard lock(db_.mutex());
    return db_.run("INSERT INTO notices (title, body, created) VALUES (?1, ?2, ?3)", title, body,
                   now);
}

engine::Result<std::vector<Message>> ContentStore::noticesAfter(std::int64_t lastId) {
    std::lock_guard lock(db_.mutex());
    auto st = db_.prepare(
        "SELECT id, title, body, created FROM notices WHERE id > ?1 ORDER BY id LIMIT ?2");
    if (!st)
        return st.error();
    st.value().bind(1, lastId).bind(2, std::int64_t{kMaxMessages});
    return readMessages(st.value());
}

engine::Status ContentStore::addVersion(const std::string& pname, const VersionEntry& entry) {
    std::lock_guard lock(db_.mutex());
    return db_.run(
        "INSERT INTO versions (pname, ver, level, url, note) VALUES (?1, ?2, ?3, ?4, ?5)", pname,
        entry.ver, entry.level, entry.url, entry.note);
}

// The version test runs in C++ because SQL would compare ver as text and put "1.10" before "1.9".
// The query therefore loads the full list for pname and the loop filters it.
engine::Result<std::vector<VersionEntry>> ContentStore::versionsNewerThan(
    const std::string& pname, const std::string& installed) {
    std::vector<VersionEntry> out;
    {
        std::lock_guard lock(db_.mutex());
        auto st = db_.prepare("SELECT ver, level, url, note FROM versions WHERE pname = ?1");
        if (!st)
            return st.error();
        st.value().bind(1, pname);
        while (true) {
            auto row = st.value().step();
            if (!row)
                return row.error();
            if (!row.value())
                break;
            const Statement& r = st.value();
            VersionEntry e{r.text(0), r.integer(1), r.text(2), r.text(3)};
            if (compareVersions(e.ver, installed) > 0)
                out.push_back(std::move(e));
        }
    }
    // std::sort is not stable, so equal versions such as "1.2" and "1.2.0" come out in no fixed
    // order.
    std::sort(out.begin(), out.end(), [](const VersionEntry& a, const VersionEntry& b) {
        return compareVersions(a.ver, b.ver) > 0;
    });
    return out;
}

engine::Status ContentStore::setSetting(const std::string& name, const std::string& value) {
    std::lock_guard lock(db_.mutex());
    return db_.run(
        "INSERT INTO settings (name, value) VALUES (?1, ?2) "
        "ON CONFLICT (name) DO UPDATE SET value = excluded.value",
        name, value);
}

engine::Result<std::optional<std::string>> ContentStore::setting(const std::string& name) {
    std::lock_guard lock(db_.mutex());
    auto st = db_.prepare("SELECT value FROM settings WHERE name = ?1");
    if (!st)
        return st.error();
    st.value().bind(1, name);
    auto row = st.value().step();
    if (!row)
        return row.error();
    // A name that was never set is a success with an empty optional, distinct from a database
    // error and from a stored empty text.
    if (!row.value())
        return std::optional<std::string>();
    return std::optional<std::string>(st.value().text(0));
}

engine::Result<bool> ContentStore::addOrder(const Order& order, std::int64_t now) {
    std::lock_guard lock(db_.mutex());
    auto st = db_.prepare(
        "INSERT INTO orders (order_no, sdk, scode, username, setup, channel, version, openid, "
        "libaoid, received) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10) "
        "ON CONFLICT (order_no) DO NOTHING");
    if (!st)
        return st.error();
    st.value()
        .bind(1, order.orderNo)
        .bind(2, order.sdk)
        .bind(3, order.scode)
        .bind(4, order.username)
        .bind(5, order.setup)
        .bind(6, order.channel)
        .bind(7, order.version)
        .bind(8, order.openid)
        .bind(9, order.libaoid)
        .bind(10, now);
    if (auto s = st.value().run(); !s)
        return s.error();
    // For a repeated order_no DO NOTHING applies: changes() is 0, the first record stays as it was
    // and the caller gets false.
    return db_.changes() == 1;
}

}  // namespace refserver
