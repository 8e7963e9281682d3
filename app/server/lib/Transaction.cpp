/*
 * Begins with BEGIN IMMEDIATE, which takes SQLite's write lock at once; open_ records whether that
 * worked and whether the destructor must roll back.
 */
#include "app/server/lib/Transaction.h"

namespace refserver {

Transaction::Transaction(Database& db) : db_(db) {
    open_ = db_.exec("BEGIN IMMEDIATE").ok();
}

Transaction::~Transaction() {
    if (open_)
        (void)db_.exec("ROLLBACK");
}

engine::Status Transaction::commit() {
    if (!open_)
        return engine::makeError("transaction did not begin");
    open_ = false;
    return db_.exec("COMMIT");
}

}  // namespace refserver
