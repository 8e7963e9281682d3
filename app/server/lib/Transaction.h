#pragma once

#include "app/server/lib/Database.h"
#include "engine/core/Result.h"

namespace refserver {

// Commits on commit(), rolls back otherwise (an early error return).
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    engine::Status commit();

private:
    Database& db_;
    bool open_ = false;
};

}  // namespace refserver
