/*
 * Slows or refuses requests by keeping one token count per key. A count is refilled only when its
 * key is looked up, from the time passed since the last update, so no timer is needed. The public
 * methods reach the shared map through bucket(), which relies on the caller holding the mutex.
 */
#include "app/server/lib/RateLimiter.h"

#include <algorithm>
#include <thread>

namespace refserver {

RateLimiter::Bucket& RateLimiter::bucket(const std::string& key, Clock::time_point now) {
    if (buckets_.size() >= kMaxKeys && buckets_.find(key) == buckets_.end()) {
        // Forget the buckets that have refilled: they hold no state worth keeping.
        for (auto it = buckets_.begin(); it != buckets_.end();) {
            double seconds = std::chrono::duration<double>(now - it->second.updated).count();
            if (it->second.tokens + seconds * policy_.perSecond >= policy_.burst) {
                it = buckets_.erase(it);
            } else {
                ++it;
            }
        }
    }
    // A new key starts with a full burst, which is also why forgetting a refilled bucket above
    // changes nothing for its key.
    auto [it, added] = buckets_.try_emplace(key, Bucket{policy_.burst, now});
    Bucket& b = it->second;
    double seconds = std::chrono::duration<double>(now - b.updated).count();
    b.tokens = std::min(policy_.burst, b.tokens + std::max(0.0, seconds) * policy_.perSecond);
    b.updated = now;
    return b;
}

bool RateLimiter::acquire(const std::string& key) {
    Clock::duration wait{};
    {
        std::lock_guard lock(mutex_);
        auto now = Clock::now();
        Bucket& b = bucket(key, now);
        // Tokens may go negative: each waiting request books the next slot.
        double due = b.tokens >= 1 ? 0 : (1 - b.tokens) / policy_.perSecond;
        auto delay =
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(due));
        // With the default policy and delay, an empty bucket is due in (1 - 0) / 2 = 0.5 s and
        // drops to -1. A second call at once would be due in 1 s, over the 800 ms limit, and is
        // refused before a token is taken.
        if (delay > maxDelay_)
            return false;
        b.tokens -= 1;
        wait = delay;
    }
    // The sleep comes after the lock is released, so one delayed key does not hold up the others.
    if (wait > Clock::duration::zero())
        std::this_thread::sleep_for(wait);
    return true;
}

std::chrono::milliseconds RateLimiter::waitFor(const std::string& key) {
    std::lock_guard lock(mutex_);
    Bucket& b = bucket(key, Clock::now());
    double due = b.tokens >= 1 ? 0 : (1 - b.tokens) / policy_.perSecond;
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::duration<double>(due));
}

void RateLimiter::charge(const std::string& key) {
    std::lock_guard lock(mutex_);
    Bucket& b = bucket(key, Clock::now());
    // The floor bounds the debt: with the defaults, at -10 the next token is due after (1 + 10) /
    // 2 = 5.5 s, however many events were charged.
    b.tokens = std::max(-policy_.burst, b.tokens - 1);
}

void RateLimiter::slowDown(const std::string& key) {
    auto wait = std::min(waitFor(key), maxDelay_);
    if (wait.count() > 0)
        std::this_thread::sleep_for(wait);
}

}  // namespace refserver
