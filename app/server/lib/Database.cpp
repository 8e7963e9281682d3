#include "app/server/lib/Database.h"

#include <iterator>
#include <string>
#include <system_error>

namespace refserver {
namespace {

// Version 1 of the schema. Secrets and save passwords are kept as SHA-256
// digests, account passwords as salted PBKDF2 strings: the file holds nothing
// that can be replayed against the server.
constexpr const char* kSchemaV1 = R"sql(
CREATE TABLE accounts (
    id          INTEGER PRIMARY KEY,
    name        TEXT NOT NULL UNIQUE,
    pwhash      TEXT NOT NULL,
    country     TEXT NOT NULL DEFAULT '',
    continent   TEXT NOT NULL DEFAULT '',
    last_server TEXT NOT NULL DEFAULT 's1',
    created     INTEGER NOT NULL,
    login_at    INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE roles (
    uid         INTEGER PRIMARY KEY,
    server      TEXT NOT NULL,
    account_id  INTEGER NOT NULL REFERENCES accounts(id),
    nickname    TEXT,
    secret_hash TEXT NOT NULL DEFAULT '',
    savepwd_hash TEXT NOT NULL DEFAULT '',
    savever     INTEGER NOT NULL DEFAULT 0,
    savedata    TEXT,
    saved_at    INTEGER NOT NULL DEFAULT 0,
    created     INTEGER NOT NULL,
    UNIQUE (server, account_id),
    UNIQUE (server, nickname)
);
CREATE TABLE logs (
    id       INTEGER PRIMARY KEY,
    received INTEGER NOT NULL,
    pid      TEXT NOT NULL,
    sdk      TEXT NOT NULL,
    ver      TEXT NOT NULL,
    pname    TEXT NOT NULL,
    pkgver   TEXT NOT NULL,
    line     TEXT NOT NULL
);
CREATE TABLE gift_codes (
    code      TEXT PRIMARY KEY,
    reward    TEXT NOT NULL,
    uses_left INTEGER NOT NULL
);
CREATE TABLE gift_uses (
    code   TEXT NOT NULL,
    userid TEXT NOT NULL,
    used   INTEGER NOT NULL,
    PRIMARY KEY (code, userid)
);
CREATE TABLE mail (
    id      INTEGER PRIMARY KEY,
    server  TEXT NOT NULL,
    userid  TEXT NOT NULL,
    title   TEXT NOT NULL,
    body    TEXT NOT NULL,
    created INTEGER NOT NULL
);
CREATE TABLE notices (
    id      INTEGER PRIMARY KEY,
    title   TEXT NOT NULL,
    body    TEXT NOT NULL,
    created INTEGER NOT NULL
);
CREATE TABLE versions (
    id     INTEGER PRIMARY KEY,
    pname  TEXT NOT NULL,
    ver    TEXT NOT NULL,
    level  INTEGER NOT NULL DEFAULT 0,
    url    TEXT NOT NULL DEFAULT '',
    note   TEXT NOT NULL DEFAULT ''
);
CREATE TABLE settings (
    name  TEXT PRIMARY KEY,
    value TEXT NOT NULL
);
CREATE TABLE orders (
    id       INTEGER PRIMARY KEY,
    order_no TEXT NOT NULL UNIQUE,
    sdk      TEXT NOT NULL,
    scode    TEXT NOT NULL,
    username TEXT NOT NULL,
    setup    INTEGER NOT NULL,
    channel  TEXT NOT NULL,
    version  TEXT NOT NULL,
    openid   TEXT NOT NULL,
    libaoid  TEXT NOT NULL,
    received INTEGER NOT NULL
);
)sql";

// Version 2: ranking boards of the game servers, one row per player name and
// period ("end") of a ranking type.
constexpr const char* kSchemaV2 = R"sql(
CREATE TABLE rankings (
    server    TEXT NOT NULL,
    pmtype    INTEGER NOT NULL,
    period    INTEGER NOT NULL,
    nickname  TEXT NOT NULL,
    ceng      INTEGER NOT NULL,
    country   TEXT NOT NULL,
    continent TEXT NOT NULL,
    ext1      TEXT NOT NULL,
    ext2      TEXT NOT NULL,
    updated   INTEGER NOT NULL,
    PRIMARY KEY (server, pmtype, period, nickname)
);
)sql";

// Version 3: the peer address of an account's last password login and of a
// role's last game-server login, which the requests that follow them (and
// carry no password or secret) must come from.
constexpr const char* kSchemaV3 = R"sql(
ALTER TABLE accounts ADD COLUMN login_addr TEXT NOT NULL DEFAULT '';
ALTER TABLE roles ADD COLUMN login_addr TEXT NOT NULL DEFAULT '';
)sql";

}  // namespace

engine::Result<std::unique_ptr<Database>> Database::open(const std::filesystem::path& file) {
    std::error_code ec;
    // A bare file name has no parent to create. A directory that already exists leaves ec clear.
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
        return engine::makeError("cannot create " + file.parent_path().string() + ": " +
                                 ec.message());
    }
    sqlite3* raw = nullptr;
    int rc =
        sqlite3_open_v2(file.c_str(), &raw,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // SQLite usually hands back a connection even when opening fails, so its message is read first
    // and the connection closed after. sqlite3_close accepts null for the case without one.
    if (rc != SQLITE_OK) {
        std::string message = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        sqlite3_close(raw);
        return engine::makeError("cannot open database " + file.string() + ": " + message);
    }
    // From here the unique_ptr owns the connection, so the error returns below also run the
    // destructor.
    auto db = std::make_unique<Database>(raw);
    sqlite3_busy_timeout(raw, 2000);
    // SQLite ignores a foreign_keys change inside a transaction and does not store it in the file,
    // so it has to run on each open and before migrate() issues BEGIN.
    if (auto s = db->exec("PRAGMA journal_mode=WAL; PRAGMA foreign_keys=ON;"); !s)
        return s.error();
    if (auto s = db->migrate(); !s) {
        return engine::makeError(file.string() + ": " + s.error().message);
    }
    return db;
}

Database::~Database() {
    sqlite3_close(db_);
}

engine::Result<Statement> Database::prepare(const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        return engine::makeError(std::string("sqlite prepare: ") + sqlite3_errmsg(db_));
    }
    return Statement(db_, stmt);
}

engine::Status Database::exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        // SQLite allocates message, so the text is copied before sqlite3_free releases it.
        std::string text = message ? message : sqlite3_errmsg(db_);
        sqlite3_free(message);
        return engine::makeError("sqlite: " + text);
    }
    return engine::Status::success();
}

std::int64_t Database::lastInsertId() const {
    return sqlite3_last_insert_rowid(db_);
}

int Database::changes() const {
    // Counts the rows of the latest completed INSERT, UPDATE or DELETE. An INSERT that ends in DO
    // NOTHING gives 0, which redeemGift and addOrder rely on.
    return sqlite3_changes(db_);
}

// user_version is the number of steps already applied, 0 in a new file. At 1 the loop runs
// steps[1] and steps[2], setting it to 2 and then 3. New schema changes therefore go at the end of
// steps: an edit to an applied step would not reach databases that have passed it.
engine::Status Database::migrate() {
    auto version = prepare("PRAGMA user_version");
    if (!version)
        return version.error();
    auto row = version.value().step();
    if (!row)
        return row.error();
    std::int64_t current = row.value() ? version.value().integer(0) : 0;
    const char* steps[] = {kSchemaV1, kSchemaV2, kSchemaV3};
    const std::int64_t latest = std::size(steps);
    // Without this test a file with a newer schema would skip the loop and be used as if it
    // matched.
    if (current > latest) {
        return engine::makeError("schema version " + std::to_string(current) +
                                 " is newer than this server");
    }
    // Each step runs in its own transaction together with its version bump.
    for (; current < latest; ++current) {
        if (auto s = exec("BEGIN"); !s)
            return s;
        std::string bump = "PRAGMA user_version = " + std::to_string(current + 1);
        if (auto s = exec(steps[current]); !s) {
            (void)exec("ROLLBACK");
            return s;
        }
        if (auto s = exec(bump.c_str()); !s) {
            (void)exec("ROLLBACK");
            return s;
        }
        if (auto s = exec("COMMIT"); !s)
            return s;
    }
    return engine::Status::success();
}

}  // namespace refserver
