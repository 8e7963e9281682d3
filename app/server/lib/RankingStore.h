#pragma once

// Ranking boards of the game servers. A board is one ranking type (pmtype)
// and one period, named by its end time; a player appears once per board,
// under the nickname the client sends, with the best score ("ceng") uploaded.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/server/lib/Database.h"
#include "engine/core/Result.h"

namespace refserver {

struct RankingEntry {
    std::string nickname;
    std::int64_t ceng = 0;
    std::string country;
    std::string continent;
    std::string ext1;
    std::string ext2;
};

struct RankingQuery {
    std::string server;
    std::int64_t pmtype = 0;
    std::string country;    // "" = every country
    std::string continent;  // "" = every continent
};

class RankingStore {
public:
    static constexpr int kBoardSize = 100;

    explicit RankingStore(Database& db) : db_(db) {}

    // Keeps the higher of the stored and the uploaded score.
    engine::Status upload(const RankingQuery& board, std::int64_t period, const RankingEntry& entry,
                          std::int64_t now);
    // The period of the current board: the earliest end not yet passed.
    engine::Result<std::optional<std::int64_t>> currentPeriod(const RankingQuery& board,
                                                              std::int64_t now);
    // The best kBoardSize entries of a period, best first (ties by name).
    engine::Result<std::vector<RankingEntry>> top(const RankingQuery& board, std::int64_t period);
    // The number of entries of a period, and `nickname`'s place (1-based, 0
    // when absent) in `place`.
    engine::Result<std::int64_t> count(const RankingQuery& board, std::int64_t period,
                                       const std::string& nickname, std::int64_t& place);

private:
    Database& db_;
};

}  // namespace refserver
