#pragma once

// Member-server accounts. Passwords arrive here already hashed.

#include <cstdint>
#include <optional>
#include <string>

#include "app/server/lib/Database.h"
#include "engine/core/Result.h"

namespace refserver {

struct Account {
    std::int64_t id = 0;
    std::string name;
    std::string passwordHash;
    std::string country;
    std::string continent;
    std::string lastServer;            // code of the game server chosen last
    std::int64_t passwordLoginAt = 0;  // last login or registration that proved the password
    std::string passwordLoginAddress;  // the peer address it came from
};

class AccountStore {
public:
    explicit AccountStore(Database& db) : db_(db) {}

    // False when the name is taken.
    engine::Result<bool> create(const std::string& name, const std::string& passwordHash,
                                std::int64_t now, const std::string& address);
    engine::Result<std::optional<Account>> find(const std::string& name);
    engine::Status recordPasswordLogin(std::int64_t accountId, std::int64_t now,
                                       const std::string& address);
    engine::Status setLastServer(std::int64_t accountId, const std::string& code);

private:
    Database& db_;
};

}  // namespace refserver
