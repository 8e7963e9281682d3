#pragma once

// One prepared SQLite statement. Values only ever reach SQL through bind():
// no statement text is built from outside input.

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace refserver {

class Statement {
public:
    Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters are numbered from 1, as in the SQL text ("?1", "?2", ...).
    Statement& bind(int index, std::string_view text);
    Statement& bind(int index, std::int64_t number);
    Statement& bindNull(int index);

    // Advances to the next row: true while a row is available, false when the
    // statement is done, an error when SQLite reports one.
    engine::Result<bool> step();
    // Runs a statement that returns no rows.
    engine::Status run();

    std::string text(int column) const;
    std::int64_t integer(int column) const;
    bool isNull(int column) const;

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    int bindError_ = SQLITE_OK;
};

}  // namespace refserver
