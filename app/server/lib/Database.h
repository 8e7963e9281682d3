#pragma once

// The server's one SQLite connection. Every request handler runs under the
// database's lock (SQLite serialises writers anyway, and a single lock keeps
// read-check-write sequences such as the save version check atomic).

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "app/server/lib/Statement.h"
#include "engine/core/Result.h"

namespace refserver {

class Database {
public:
    // Opens (creating if needed) the database file and its directory, and
    // brings the schema up to date.
    static engine::Result<std::unique_ptr<Database>> open(const std::filesystem::path& file);
    // Adopts an open connection (use open()).
    explicit Database(sqlite3* db) : db_(db) {}
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Prepares one statement; `sql` is a fixed text of this program.
    engine::Result<Statement> prepare(const char* sql);
    // Runs fixed SQL text without parameters (schema, transactions).
    engine::Status exec(const char* sql);
    // Prepares `sql`, binds `values` to ?1, ?2, ... in order and runs the
    // statement to completion: the stores' one-statement writes.
    template <class... Values>
    engine::Status run(const char* sql, const Values&... values) {
        auto st = prepare(sql);
        if (!st)
            return st.error();
        int index = 0;
        (st.value().bind(++index, values), ...);
        return st.value().run();
    }

    std::int64_t lastInsertId() const;
    int changes() const;

    std::mutex& mutex() { return mutex_; }

private:
    engine::Status migrate();

    sqlite3* db_ = nullptr;
    std::mutex mutex_;
};

}  // namespace refserver
