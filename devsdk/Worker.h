#pragma once

// The stand-in SDK's own thread. A phone SDK answers on threads of its own,
// so the desktop one does too: every listener call runs here, never on the
// caller's thread, which is what keeps the game's hand-over to its main
// thread honest.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <queue>
#include <thread>
#include <vector>

namespace devsdk {

class Worker {
public:
    using Task = std::function<void()>;
    using Clock = std::chrono::steady_clock;

    Worker();
    // Stops the thread; tasks not yet due are dropped.
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    void post(Task task) { postAt(Clock::now(), std::move(task)); }
    void postAt(Clock::time_point due, Task task);

    // Blocks until no task is queued or running, or the timeout passes;
    // true when idle. For tests and orderly shutdown.
    bool waitIdle(std::chrono::milliseconds timeout);

    bool onWorkerThread() const { return std::this_thread::get_id() == thread_.get_id(); }

private:
    struct Item {
        Clock::time_point due;
        std::uint64_t sequence;  // keeps tasks with the same due time in order
        Task task;
    };
    struct Later {
        bool operator()(const Item& a, const Item& b) const {
            return a.due != b.due ? a.due > b.due : a.sequence > b.sequence;
        }
    };

    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::priority_queue<Item, std::vector<Item>, Later> queue_;
    std::uint64_t nextSequence_ = 0;
    bool running_ = false;  // a task is being run
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace devsdk
