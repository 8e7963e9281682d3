#pragma once

// Bounds the request bodies held in memory at once, across all connections.
// A body takes its share before it is read (from its Content-Length) or as
// it arrives; one that does not fit is refused (503, which the client retries)
// instead of growing the process without limit.

#include <cstddef>
#include <mutex>

namespace refserver {

class BodyBudget {
public:
    static constexpr std::size_t kDefaultBytes = 24 * 1024 * 1024;

    explicit BodyBudget(std::size_t bytes = kDefaultBytes) : left_(bytes) {}

    bool take(std::size_t bytes);
    void give(std::size_t bytes);

    // Holds what it took and gives it back when it goes.
    class Share {
    public:
        explicit Share(BodyBudget& budget) : budget_(budget) {}
        ~Share() { budget_.give(held_); }
        Share(const Share&) = delete;
        Share& operator=(const Share&) = delete;
        // Grows the share to `total` bytes; false (unchanged) when the budget is spent.
        bool growTo(std::size_t total);

    private:
        BodyBudget& budget_;
        std::size_t held_ = 0;
    };

private:
    std::mutex mutex_;
    std::size_t left_;
};

}  // namespace refserver
