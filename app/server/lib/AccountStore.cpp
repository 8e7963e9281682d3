/*
 * Runs the account queries of the member server against a shared Database. Each method holds the
 * database's mutex until it returns, so a statement and what is read after it belong together.
 * Database failures come back as errors, apart from the ordinary answers "name taken" and "no such
 * account".
 */
#include "app/server/lib/AccountStore.h"

namespace refserver {

engine::Result<bool> AccountStore::create(const std::string& name, const std::string& passwordHash,
                                          std::int64_t now, const std::string& address) {
    std::lock_guard lock(db_.mutex());
    // ?3 fills both created and login_at, so registration counts as the first password login.
    if (auto s = db_.run("INSERT INTO accounts (name, pwhash, created, login_at, login_addr) "
                         "VALUES (?1, ?2, ?3, ?3, ?4) ON CONFLICT (name) DO NOTHING",
                         name, passwordHash, now, address);
        !s)
        return s.error();
    // A name conflict inserts nothing and leaves the count at 0. The lock must still be held here,
    // or another thread's statement could change the count.
    return db_.changes() == 1;
}

engine::Result<std::optional<Account>> AccountStore::find(const std::string& name) {
    std::lock_guard lock(db_.mutex());
    auto st = db_.prepare(
        "SELECT id, name, pwhash, country, continent, last_server, login_at, login_addr "
        "FROM accounts "
        "WHERE name = ?1");
    if (!st)
        return st.error();
    st.value().bind(1, name);
    auto row = st.value().step();
    if (!row)
        return row.error();
    if (!row.value())
        return std::optional<Account>();
    const Statement& r = st.value();
    // Columns are read by position: the SELECT order must match Account's member order.
    return std::optional<Account>(Account{r.integer(0), r.text(1), r.text(2), r.text(3), r.text(4),
                                          r.text(5), r.integer(6), r.text(7)});
}

engine::Status AccountStore::recordPasswordLogin(std::int64_t accountId, std::int64_t now,
                                                 const std::string& address) {
    std::lock_guard lock(db_.mutex());
    return db_.run("UPDATE accounts SET login_at = ?2, login_addr = ?3 WHERE id = ?1", accountId,
                   now, address);
}

engine::Status AccountStore::setLastServer(std::int64_t accountId, const std::string& code) {
    std::lock_guard lock(db_.mutex());
    return db_.run("UPDATE accounts SET last_server = ?2 WHERE id = ?1", accountId, code);
}

}  // namespace refserver
