#pragma once

// Token buckets keyed by text (an address, an account): `burst` requests at
// once, then `perSecond` on average. A request over the rate is delayed until
// its turn, up to `maxDelay`; one that would wait longer is refused. So a
// client keeping to the rate never notices, a guesser is slowed to the rate,
// and a flood from one key cannot push the others back.

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace refserver {

struct RatePolicy {
    double burst = 10;
    double perSecond = 2;
};

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::size_t kMaxKeys = 100'000;

    explicit RateLimiter(RatePolicy policy,
                         std::chrono::milliseconds maxDelay = std::chrono::milliseconds(800))
        : policy_(policy), maxDelay_(maxDelay) {}

    // Takes one token for `key`, sleeping until it is due; false (nothing
    // taken) when it would be due later than maxDelay from now.
    bool acquire(const std::string& key);
    // How long the next request of `key` would wait now, without taking anything.
    std::chrono::milliseconds waitFor(const std::string& key);
    // Takes a token without waiting (the bucket may go below empty, down to
    // -burst): counts an event, such as a wrong password, after the fact.
    void charge(const std::string& key);
    // Sleeps while `key` is over its rate, at most maxDelay; never refuses.
    void slowDown(const std::string& key);

private:
    struct Bucket {
        double tokens = 0;
        Clock::time_point updated;
    };
    Bucket& bucket(const std::string& key, Clock::time_point now);

    RatePolicy policy_;
    std::chrono::milliseconds maxDelay_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace refserver
