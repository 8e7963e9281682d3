#pragma once

// Answers an identical resend with the answer the first copy got. The client
// resends a request unchanged (same fields, same "time", same signature) when
// its one-second time-out passes, also when the first copy did reach the
// server; without this, a stored save, a new account, a spent gift code or a
// stored order would be reported to the player as a failure.
//
// Entries are keyed by a digest of the route and every signed field, and live
// until the request's "time" leaves the accepted window (after that the
// verifier refuses the copy anyway). A copy that arrives while the first is
// still being handled waits for its answer. Memory is bounded: large answers
// are not kept, and the entries closest to expiry give way when the cache is
// full (a resend then gets the answer a fresh request would).

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "app/server/lib/SignedRequest.h"

namespace refserver {

class ResendCache {
public:
    static constexpr std::size_t kDefaultBudget = 16 * 1024 * 1024;
    static constexpr std::size_t kMaxAnswer = 64 * 1024;

    explicit ResendCache(std::size_t budgetBytes = kDefaultBudget) : budget_(budgetBytes) {}

    // The digest that identifies a request: route, selectors and every signed field.
    static std::string keyOf(const std::string& route, const SignedRequest& request);

    // The answer given to an earlier identical request, waiting (up to
    // `wait`) while that one is still being handled; std::nullopt when the
    // caller is the first and must handle the request, then call finish() or
    // abandon() with the same key.
    std::optional<std::string> begin(const std::string& key, std::int64_t expiresAt,
                                     std::int64_t now,
                                     std::chrono::milliseconds wait = std::chrono::seconds(30));
    // Keeps `answer` (the signed reply text) for later copies.
    void finish(const std::string& key, std::string answer);
    // Handling failed or its answer is not to be repeated: a later copy is handled afresh.
    void abandon(const std::string& key);

    std::size_t size() const;

private:
    struct Entry {
        bool done = false;
        std::string answer;
        std::int64_t expiresAt = 0;
    };
    void expire(std::int64_t now);
    void erase(std::unordered_map<std::string, Entry>::iterator it);

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::unordered_map<std::string, Entry> entries_;
    std::multimap<std::int64_t, std::string> byExpiry_;  // done entries only
    std::size_t budget_;
    std::size_t bytes_ = 0;
};

}  // namespace refserver
