/*
 * Owns one sqlite3_stmt and moves values in and out of it. The order is bind(), then step() or
 * run(), then the column readers, which have a row to read only after step() returned true. A
 * failed bind is stored in bindError_ and surfaces at the next step(), so binds can be chained
 * without checks.
 */
#include "app/server/lib/Statement.h"

#include <utility>

namespace refserver {

Statement::~Statement() {
    if (stmt_ != nullptr)
        sqlite3_finalize(stmt_);
}

// The source is left with null, so only one of the two destructors finalizes the handle.
Statement::Statement(Statement&& other) noexcept
    : db_(other.db_), stmt_(std::exchange(other.stmt_, nullptr)), bindError_(other.bindError_) {}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        if (stmt_ != nullptr)
            sqlite3_finalize(stmt_);
        db_ = other.db_;
        stmt_ = std::exchange(other.stmt_, nullptr);
        bindError_ = other.bindError_;
    }
    return *this;
}

Statement& Statement::bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's view may end after this call.
    int rc = sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                               SQLITE_TRANSIENT);
    if (rc != SQLITE_OK)
        bindError_ = rc;
    return *this;
}

Statement& Statement::bind(int index, std::int64_t number) {
    int rc = sqlite3_bind_int64(stmt_, index, number);
    if (rc != SQLITE_OK)
        bindError_ = rc;
    return *this;
}

Statement& Statement::bindNull(int index) {
    int rc = sqlite3_bind_null(stmt_, index);
    if (rc != SQLITE_OK)
        bindError_ = rc;
    return *this;
}

engine::Result<bool> Statement::step() {
    // A parameter whose bind failed does not hold the caller's value, so the statement is not run.
    if (bindError_ != SQLITE_OK) {
        return engine::makeError(std::string("sqlite bind: ") + sqlite3_errstr(bindError_));
    }
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    return engine::makeError(std::string("sqlite step: ") + sqlite3_errmsg(db_));
}

engine::Status Statement::run() {
    auto r = step();
    if (!r)
        return r.error();
    return engine::Status::success();
}

std::string Statement::text(int column) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    if (p == nullptr)
        return {};
    // Sized by byte count, so text containing a zero byte stays whole.
    return std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
}

std::int64_t Statement::integer(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

bool Statement::isNull(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

}  // namespace refserver
