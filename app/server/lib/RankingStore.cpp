/*
 * Keeps one row per server, board type, period and nickname, holding that player's best score, and
 * reads boards back from those rows. Queries share one filter whose parameters ?1 to ?4 are bound
 * by bindBoard, so their own parameters start at ?5. Each method holds the database mutex from
 * prepare to its last read, and the lock is declared before the statement so that the statement is
 * destroyed first. Separate calls are separate steps: an upload may land between currentPeriod and
 * top.
 */
#include "app/server/lib/RankingStore.h"

namespace refserver {
namespace {

// Binds the board's filter as ?1 server, ?2 pmtype, ?3 country, ?4 continent.
void bindBoard(Statement& st, const RankingQuery& board) {
    st.bind(1, board.server).bind(2, board.pmtype).bind(3, board.country).bind(4, board.continent);
}

// An empty country or continent switches that condition off, which widens the board to every
// place.
constexpr const char* kFilter =
    "server = ?1 AND pmtype = ?2 AND (?3 = '' OR country = ?3) AND (?4 = '' OR continent = ?4)";

}  // namespace

engine::Status RankingStore::upload(const RankingQuery& board, std::int64_t period,
                                    const RankingEntry& entry, std::int64_t now) {
    std::lock_guard lock(db_.mutex());
    // A repeated upload replaces the row only when its score is higher. With 50 stored, 60
    // overwrites the score, place and texts, while 40 or 50 changes nothing and still succeeds.
    // The conflict clause needs a unique index over the same four columns.
    auto st = db_.prepare(
        "INSERT INTO rankings (server, pmtype, period, nickname, ceng, country, continent, ext1, "
        "ext2, updated) VALUES (?1, ?2, ?5, ?6, ?7, ?3, ?4, ?8, ?9, ?10) "
        "ON CONFLICT (server, pmtype, period, nickname) DO UPDATE SET "
        "ceng = excluded.ceng, country = excluded.country, continent = excluded.continent, "
        "ext1 = excluded.ext1, ext2 = excluded.ext2, updated = excluded.updated "
        "WHERE excluded.ceng > rankings.ceng");
    if (!st)
        return st.error();
    // In the insert, ?3 and ?4 are the row's own columns and not a filter, so the entry's place
    // replaces the board's before binding.
    RankingQuery where = board;
    where.country = entry.country;
    where.continent = entry.continent;
    bindBoard(st.value(), where);
    return st.value()
        .bind(5, period)
        .bind(6, entry.nickname)
        .bind(7, entry.ceng)
        .bind(8, entry.ext1)
        .bind(9, entry.ext2)
        .bind(10, now)
        .run();
}

engine::Result<std::optional<std::int64_t>> RankingStore::currentPeriod(const RankingQuery& board,
                                                                        std::int64_t now) {
    std::lock_guard lock(db_.mutex());
    // Periods are identified by their end, so the smallest one after `now` is the current one:
    // with 100, 200 and 300 stored, 150 gives 200, and 200 gives 300.
    auto st = db_.prepare(
        (std::string("SELECT MIN(period) FROM rankings WHERE ") + kFilter + " AND period > ?5")
            .c_str());
    if (!st)
        return st.error();
    bindBoard(st.value(), board);
    st.value().bind(5, now);
    auto row = st.value().step();
    if (!row)
        return row.error();
    // MIN over no rows still returns one row holding NULL, so the null check is what detects a
    // board without a current period.
    if (!row.value() || st.value().isNull(0))
        return std::optional<std::int64_t>();
    return std::optional<std::int64_t>(st.value().integer(0));
}

engine::Result<std::vector<RankingEntry>> RankingStore::top(const RankingQuery& board,
                                                            std::int64_t period) {
    std::lock_guard lock(db_.mutex());
    // Ordering ties by nickname keeps the list stable between calls and decides who makes the cut
    // at the limit.
    auto st = db_.prepare((std::string("SELECT nickname, ceng, country, continent, ext1, ext2 "
                                       "FROM rankings WHERE ") +
                           kFilter + " AND period = ?5 ORDER BY ceng DESC, nickname LIMIT ?6")
                              .c_str());
    if (!st)
        return st.error();
    bindBoard(st.value(), board);
    st.value().bind(5, period).bind(6, std::int64_t{kBoardSize});
    std::vector<RankingEntry> out;
    while (true) {
        auto row = st.value().step();
        // An error part way through discards the rows read so far, so a short list is never passed
        // off as the full board.
        if (!row)
            return row.error();
        if (!row.value())
            break;
        const Statement& r = st.value();
        out.push_back(
            RankingEntry{r.text(0), r.integer(1), r.text(2), r.text(3), r.text(4), r.text(5)});
    }
    return out;
}

engine::Result<std::int64_t> RankingStore::count(const RankingQuery& board, std::int64_t period,
                                                 const std::string& nickname, std::int64_t& place) {
    std::lock_guard lock(db_.mutex());
    // Set first, so that `place` is 0 on errors and for a nickname the board does not contain.
    place = 0;
    // Column 0 is the board's size, column 1 the player's score and column 2 the number of
    // strictly higher scores. With 90, 80, 80 and 70, both players on 80 get place 2 and the one
    // on 70 gets place 4.
    auto st = db_.prepare(
        (std::string("SELECT COUNT(*), (SELECT ceng FROM rankings WHERE ") + kFilter +
         " AND period = ?5 AND nickname = ?6), SUM(ceng > (SELECT ceng FROM rankings WHERE " +
         kFilter + " AND period = ?5 AND nickname = ?6)) FROM rankings WHERE " + kFilter +
         " AND period = ?5")
            .c_str());
    if (!st)
        return st.error();
    bindBoard(st.value(), board);
    st.value().bind(5, period).bind(6, nickname);
    auto row = st.value().step();
    if (!row)
        return row.error();
    if (!row.value())
        return std::int64_t{0};
    // A null score means the nickname has no row under this filter, even if it has one for another
    // country. Column 2 is then null as well and must not be read as a place.
    if (!st.value().isNull(1))
        place = st.value().integer(2) + 1;
    return st.value().integer(0);
}

}  // namespace refserver
