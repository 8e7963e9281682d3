/*
 * Reads and writes the roles table for logins, nicknames, cloud saves and session look-ups. Each
 * public method holds the database mutex from its first query to its return, so what it checks
 * still holds when it writes. Digests link the calls: login() stores the secret that load() and
 * save() compare, and load() stores the save password that save() compares. Refusals come back as
 * outcome values, database failures as errors.
 */
#include "app/server/lib/RoleStore.h"

#include "app/server/lib/Secrets.h"
#include "app/server/lib/Transaction.h"

namespace refserver {
namespace {

struct RoleRow {
    std::int64_t uid = 0;
    std::string secretHash;
    std::string savePasswordHash;
    std::int64_t version = 0;
    std::optional<std::string> data;
    std::string loginAddress;
};

// Gives an error, an empty optional when no role fits, or the row. Callers hold the database
// mutex, so the row stays current until they write.
engine::Result<std::optional<RoleRow>> findRole(Database& db, const std::string& server,
                                                const std::string& accountName) {
    auto st = db.prepare(
        "SELECT r.uid, r.secret_hash, r.savepwd_hash, r.savever, r.savedata, r.login_addr "
        "FROM roles r "
        "JOIN accounts a ON a.id = r.account_id WHERE r.server = ?1 AND a.name = ?2");
    if (!st)
        return st.error();
    st.value().bind(1, server).bind(2, accountName);
    auto row = st.value().step();
    if (!row)
        return row.error();
    if (!row.value())
        return std::optional<RoleRow>();
    const Statement& r = st.value();
    // text() turns NULL into "", so a digest that was never set arrives empty and matches()
    // refuses it.
    RoleRow out{r.integer(0), r.text(1), r.text(2), r.integer(3), std::nullopt, r.text(5)};
    // NULL means no save yet, which differs from a stored save of zero length.
    if (!r.isNull(4))
        out.data = r.text(4);
    return std::optional<RoleRow>(std::move(out));
}

// An empty stored digest never matches: nothing was issued yet.
bool matches(const std::string& stored, const std::string& offered) {
    return !stored.empty() && constantTimeEquals(stored, offered);
}

}  // namespace

engine::Result<Role> RoleStore::login(const std::string& server, std::int64_t accountId,
                                      const std::string& secretHash, std::int64_t now,
                                      const std::string& address) {
    std::lock_guard lock(db_.mutex());
    Transaction tx(db_);
    // On a repeated login only the secret and the address change; uid, nickname, save, save
    // password and creation time stay as they are.
    if (auto s =
            db_.run("INSERT INTO roles (server, account_id, secret_hash, created, login_addr) "
                    "VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (server, account_id) DO UPDATE SET "
                    "secret_hash = excluded.secret_hash, login_addr = excluded.login_addr",
                    server, accountId, secretHash, now, address);
        !s) {
        return s.error();
    }
    auto st = db_.prepare("SELECT uid, nickname FROM roles WHERE server = ?1 AND account_id = ?2");
    if (!st)
        return st.error();
    st.value().bind(1, server).bind(2, accountId);
    auto row = st.value().step();
    if (!row)
        return row.error();
    if (!row.value())
        return engine::makeError("role vanished after insert");
    Role role;
    role.uid = st.value().integer(0);
    if (!st.value().isNull(1))
        role.nickname = st.value().text(1);
    if (auto s = tx.commit(); !s)
        return s.error();
    return role;
}

// The search for the name and the update share one lock, so two requests through this mutex cannot
// both find a name free.
engine::Result<NicknameOutcome> RoleStore::setNickname(const std::string& server,
                                                       const std::string& accountName,
                                                       const std::string& nickname,
                                                       const std::string& address) {
    std::lock_guard lock(db_.mutex());
    Transaction tx(db_);
    auto role = findRole(db_, server, accountName);
    if (!role)
        return role.error();
    // An empty stored address is refused first, or an empty offered address would equal it.
    if (!role.value() || role.value()->loginAddress.empty() ||
        role.value()->loginAddress != address)
        return NicknameOutcome::NoRole;
    // lower() on both sides makes "Anna" find "anna"; the server filter lets another server use
    // the same name.
    auto taken = db_.prepare(
        "SELECT uid FROM roles WHERE server = ?1 AND lower(nickname) = lower(?2) LIMIT 1");
    if (!taken)
        return taken.error();
    taken.value().bind(1, server).bind(2, nickname);
    auto row = taken.value().step();
    if (!row)
        return row.error();
    if (row.value()) {
        // Setting the name one already has is a success, not a clash.
        return taken.value().integer(0) == role.value()->uid ? NicknameOutcome::Set
                                                             : NicknameOutcome::Taken;
    }
    if (auto s =
            db_.run("UPDATE roles SET nickname = ?2 WHERE uid = ?1", role.value()->uid, nickname);
        !s)
        return s.error();
    if (auto s = tx.commit(); !s)
        return s.error();
    return NicknameOutcome::Set;
}

// Checks the secret, writes the new digest, commits, and only then fills `save`, so the data goes
// out once the new password is stored.
engine::Result<LoadOutcome> RoleStore::load(const std::string& server,
                                            const std::string& accountName,
                                            const std::string& secretHash,
                                            const std::string& newSavePasswordHash,
                                            std::optional<SaveRecord>& save) {
    // Cleared first, so each early return leaves no old save with the caller.
    save.reset();
    std::lock_guard lock(db_.mutex());
    Transaction tx(db_);
    auto role = findRole(db_, server, accountName);
    if (!role)
        return role.error();
    if (!role.value())
        return LoadOutcome::NoRole;
    if (!matches(role.value()->secretHash, secretHash))
        return LoadOutcome::BadSecret;
    if (auto s = db_.run("UPDATE roles SET savepwd_hash = ?2 WHERE uid = ?1", role.value()->uid,
                         newSavePasswordHash);
        !s) {
        return s.error();
    }
    if (auto s = tx.commit(); !s)
        return s.error();
    // The row was read before the update, but that changed only the digest, so version and data
    // are still current. Without data the outcome is still Issued.
    if (role.value()->data)
        save = SaveRecord{role.value()->version, *role.value()->data};
    return LoadOutcome::Issued;
}

// Judges digests and version on the row read under the same lock. Of two uploads with the same
// version, the second is refused once the first is saved.
engine::Result<SaveOutcome> RoleStore::save(const std::string& server,
                                            const std::string& accountName,
                                            const std::string& secretHash,
                                            const std::string& savePasswordHash,
                                            std::int64_t version, std::int64_t maxStep,
                                            const std::string& data, std::int64_t now) {
    std::lock_guard lock(db_.mutex());
    Transaction tx(db_);
    auto role = findRole(db_, server, accountName);
    if (!role)
        return role.error();
    if (!role.value())
        return SaveOutcome::NoRole;
    const RoleRow& r = *role.value();
    // Written so that no subtraction can overflow, whatever the stored value.
    const bool above = version > r.version;
    // With 5 stored and maxStep 1000, versions 6 to 1005 pass. With -3 stored, the step is counted
    // from 0, so -2 to 1000 pass.
    const bool tooFar =
        above && (r.version >= 0 ? version - r.version > maxStep : version > maxStep);
    if (!matches(r.secretHash, secretHash) || !matches(r.savePasswordHash, savePasswordHash) ||
        !above || tooFar) {
        return SaveOutcome::Refused;
    }
    // The save password digest is left alone, so one download allows several uploads until the
    // next load() replaces it.
    if (auto s =
            db_.run("UPDATE roles SET savever = ?2, savedata = ?3, saved_at = ?4 WHERE uid = ?1",
                    r.uid, version, data, now);
        !s) {
        return s.error();
    }
    if (auto s = tx.commit(); !s)
        return s.error();
    return SaveOutcome::Saved;
}

namespace {

// Reads by position: uid, account name, nickname, login address. Both queries below must keep that
// order. The statement must be bound already, and only its first row is used.
engine::Result<std::optional<RoleSession>> readSession(Statement& st) {
    auto row = st.step();
    if (!row)
        return row.error();
    if (!row.value())
        return std::optional<RoleSession>();
    RoleSession session{st.integer(0), st.text(1), std::nullopt, st.text(3)};
    if (!st.isNull(2))
        session.nickname = st.text(2);
    return std::optional<RoleSession>(std::move(session));
}

}  // namespace

engine::Result<std::optional<RoleSession>> RoleStore::sessionByUid(const std::string& server,
                                                                   std::int64_t uid) {
    std::lock_guard lock(db_.mutex());
    auto st = db_.prepare(
        "SELECT r.uid, a.name, r.nickname, r.login_addr FROM roles r "
        "JOIN accounts a ON a.id = r.account_id WHERE r.server = ?1 AND r.uid = ?2");
    if (!st)
        return st.error();
    st.value().bind(1, server).bind(2, uid);
    return readSession(st.value());
}

// A role whose nickname is NULL matches no name, as SQL equality with NULL is never true.
engine::Result<std::optional<RoleSession>> RoleStore::sessionByNickname(
    const std::string& server, const std::string& nickname) {
    std::lock_guard lock(db_.mutex());
    auto st = db_.prepare(
        "SELECT r.uid, a.name, r.nickname, r.login_addr FROM roles r "
        "JOIN accounts a ON a.id = r.account_id WHERE r.server = ?1 AND r.nickname = ?2");
    if (!st)
        return st.error();
    st.value().bind(1, server).bind(2, nickname);
    return readSession(st.value());
}

}  // namespace refserver
