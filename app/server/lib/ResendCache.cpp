/*
 * Keeps answers by request digest in two linked containers under one mutex. begin() either claims
 * a key with an unfinished entry, waits for the claimant, or returns its kept answer; the claimant
 * then calls finish() or abandon(), which wake the waiters. Only finished entries enter byExpiry_
 * and count in bytes_, so eviction and expiry leave requests in flight alone.
 */
#include "app/server/lib/ResendCache.h"

#include "app/server/lib/Secrets.h"

namespace refserver {
namespace {

// Length-prefixed, so that no two different field lists give the same text.
void append(std::string& out, const std::string& part) {
    // The parts "ab", "c" give "2:ab1:c", while "a", "bc" give "1:a2:bc".
    out += std::to_string(part.size());
    out += ':';
    out += part;
}

constexpr std::size_t kEntryOverhead = 160;  // key, node and index per entry, roughly

}  // namespace

std::string ResendCache::keyOf(const std::string& route, const SignedRequest& request) {
    std::string text;
    append(text, route);
    append(text, request.serverCode);
    append(text, request.act);
    for (const auto& [name, value] : request.fields) {  // std::map: in key order
        append(text, name);
        append(text, value);
    }
    return sha256Hex(text);
}

std::optional<std::string> ResendCache::begin(const std::string& key, std::int64_t expiresAt,
                                              std::int64_t now, std::chrono::milliseconds wait) {
    std::unique_lock lock(mutex_);
    expire(now);
    auto deadline = std::chrono::steady_clock::now() + wait;
    while (true) {
        // Looked up on each pass, since the wait releases the mutex; if the entry has gone, this
        // caller becomes the first.
        auto it = entries_.find(key);
        if (it == entries_.end()) {
            entries_.emplace(key, Entry{false, {}, expiresAt});
            return std::nullopt;
        }
        if (it->second.done)
            return it->second.answer;
        // The first copy is still being handled: its answer is the one to give.
        if (changed_.wait_until(lock, deadline) == std::cv_status::timeout) {
            // finish() may have come just as the time ran out, so look once more.
            auto again = entries_.find(key);
            if (again != entries_.end() && again->second.done)
                return again->second.answer;
            return std::string();  // "" : the first copy never finished; the caller refuses
        }
    }
}

void ResendCache::finish(const std::string& key, std::string answer) {
    {
        std::lock_guard lock(mutex_);
        auto it = entries_.find(key);
        if (it == entries_.end())
            return;
        // A 1000-byte answer under a 64-character key costs 1000 + 64 + 160 = 1224; erase() must
        // subtract the same sum.
        std::size_t cost = answer.size() + key.size() + kEntryOverhead;
        if (answer.size() > kMaxAnswer || cost > budget_) {
            // With the entry gone, a waiter wakes, finds nothing and handles the request itself.
            entries_.erase(it);
        } else {
            while (bytes_ + cost > budget_ && !byExpiry_.empty())
                erase(entries_.find(byExpiry_.begin()->second));
            it = entries_.find(key);
            it->second.done = true;
            it->second.answer = std::move(answer);
            bytes_ += cost;
            byExpiry_.emplace(it->second.expiresAt, key);
        }
    }
    changed_.notify_all();
}

void ResendCache::abandon(const std::string& key) {
    {
        std::lock_guard lock(mutex_);
        auto it = entries_.find(key);
        if (it != entries_.end() && !it->second.done)
            entries_.erase(it);
    }
    changed_.notify_all();
}

std::size_t ResendCache::size() const {
    std::lock_guard lock(mutex_);
    return byExpiry_.size();
}

void ResendCache::expire(std::int64_t now) {
    // Ordered by expiry, so the first live entry ends the loop; one expiring exactly at `now`
    // still lives.
    while (!byExpiry_.empty() && byExpiry_.begin()->first < now)
        erase(entries_.find(byExpiry_.begin()->second));
}

void ResendCache::erase(std::unordered_map<std::string, Entry>::iterator it) {
    if (it == entries_.end())
        return;
    auto range = byExpiry_.equal_range(it->second.expiresAt);
    // Several keys can share an expiry time, so the pair is picked by key.
    for (auto i = range.first; i != range.second; ++i) {
        if (i->second == it->first) {
            byExpiry_.erase(i);
            break;
        }
    }
    bytes_ -= it->second.answer.size() + it->first.size() + kEntryOverhead;
    entries_.erase(it);
}

}  // namespace refserver
