#pragma once

// Per-game-server roles of an account: uid, nickname, the session secret
// issued at each game-server login, and the cloud save with its version and
// save password. Secrets and save passwords are stored as SHA-256 digests.
//
// The save protocol: every download issues a fresh save password (and
// replaces the previous one), so only the device that downloaded last can
// upload; an upload must carry the current secret, the current save password
// and a version above the stored one.

#include <cstdint>
#include <optional>
#include <string>

#include "app/server/lib/Database.h"
#include "engine/core/Result.h"

namespace refserver {

struct Role {
    std::int64_t uid = 0;
    std::optional<std::string> nickname;
};

enum class NicknameOutcome { Set, Taken, NoRole };

// Who holds a role and where its last game-server login came from: the
// requests that carry neither password nor secret (nickname, rankings, mail,
// gift codes) are accepted only from that address.
struct RoleSession {
    std::int64_t uid = 0;
    std::string accountName;
    std::optional<std::string> nickname;
    std::string loginAddress;
};

struct SaveRecord {
    std::int64_t version = 0;
    std::string data;
};

enum class LoadOutcome { Issued, NoRole, BadSecret };
enum class SaveOutcome { Saved, NoRole, Refused };

// Nicknames compare without regard to ASCII case, so "Anna" and "anna" are one name.

class RoleStore {
public:
    explicit RoleStore(Database& db) : db_(db) {}

    // Creates the role on first login and replaces its secret and login address.
    engine::Result<Role> login(const std::string& server, std::int64_t accountId,
                               const std::string& secretHash, std::int64_t now,
                               const std::string& address);

    // NoRole also when `address` is not the one of the role's last login.
    engine::Result<NicknameOutcome> setNickname(const std::string& server,
                                                const std::string& accountName,
                                                const std::string& nickname,
                                                const std::string& address);

    engine::Result<std::optional<RoleSession>> sessionByUid(const std::string& server,
                                                            std::int64_t uid);
    engine::Result<std::optional<RoleSession>> sessionByNickname(const std::string& server,
                                                                 const std::string& nickname);

    // Checks the secret, stores the new save password and hands back the save
    // (absent when the role has none yet) in `save`.
    engine::Result<LoadOutcome> load(const std::string& server, const std::string& accountName,
                                     const std::string& secretHash,
                                     const std::string& newSavePasswordHash,
                                     std::optional<SaveRecord>& save);

    // Refused (nothing changes) unless the secret and save password match and
    // `version` lies above the stored one by at most `maxStep`.
    engine::Result<SaveOutcome> save(const std::string& server, const std::string& accountName,
                                     const std::string& secretHash,
                                     const std::string& savePasswordHash, std::int64_t version,
                                     std::int64_t maxStep, const std::string& data,
                                     std::int64_t now);

private:
    Database& db_;
};

}  // namespace refserver
