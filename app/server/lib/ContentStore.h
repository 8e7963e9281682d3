#pragma once

// What the API and order servers keep: remote log lines, gift codes, mail,
// notices, the version list, the level configuration and purchase orders.
// The add* operations are how an operator (or a test) fills the tables.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/server/lib/Database.h"
#include "engine/core/Result.h"

namespace refserver {

struct LogLine {
    std::string pid, sdk, ver, pname, pkgver, line;
};

struct Message {
    std::int64_t id = 0;
    std::string title;
    std::string body;
    std::int64_t created = 0;
};

struct VersionEntry {
    std::string ver;
    std::int64_t level = 0;
    std::string url;
    std::string note;
};

struct Order {
    std::string sdk, scode, username;
    std::int64_t setup = 0;
    std::string channel, version, orderNo, openid, libaoid;
};

enum class GiftOutcome { Redeemed, Unknown, Used };

class ContentStore {
public:
    explicit ContentStore(Database& db) : db_(db) {}

    engine::Status addLog(const LogLine& line, std::int64_t now);
    engine::Result<std::vector<LogLine>> logs();

    engine::Status addGiftCode(const std::string& code, const std::string& reward, int uses);
    // Redeems `code` once for `userid`; the reward is stored in `reward`.
    engine::Result<GiftOutcome> redeemGift(const std::string& code, const std::string& userid,
                                           std::int64_t now, std::string& reward);

    // `server` and `userid` may be "all".
    engine::Status addMail(const std::string& server, const std::string& userid,
                           const std::string& title, const std::string& body, std::int64_t now);
    engine::Result<std::vector<Message>> mailAfter(std::int64_t lastId, const std::string& server,
                                                   const std::string& userid);
    engine::Status addNotice(const std::string& title, const std::string& body, std::int64_t now);
    engine::Result<std::vector<Message>> noticesAfter(std::int64_t lastId);

    engine::Status addVersion(const std::string& pname, const VersionEntry& entry);
    // Entries for `pname` newer than `installed` (dotted numbers compared
    // numerically), newest first.
    engine::Result<std::vector<VersionEntry>> versionsNewerThan(const std::string& pname,
                                                                const std::string& installed);

    engine::Status setSetting(const std::string& name, const std::string& value);
    engine::Result<std::optional<std::string>> setting(const std::string& name);

    // False when the order number was seen before.
    engine::Result<bool> addOrder(const Order& order, std::int64_t now);

private:
    Database& db_;
};

// Compares dotted version texts ("1.10.2" > "1.9"): negative, zero, positive.
int compareVersions(const std::string& a, const std::string& b);

}  // namespace refserver
