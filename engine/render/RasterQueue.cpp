#include "engine/render/RasterQueue.h"

#include <algorithm>
#include <cstdlib>

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace engine {

RasterQueue::RasterQueue(int workers) {
    for (int i = 0; i < workers; ++i)
        workers_.emplace_back([this] {
#if defined(__linux__)
            // Background work yields to the frame's own threads on a busy
            // core (a frame waiting for its textures helps on the main
            // thread): the lowest priority, since at a milder one it took a
            // tenth of a core from every frame of a pinch on two cores.
            setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 19);
#endif
            workerLoop();
        });
}

RasterQueue::~RasterQueue() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    for (std::thread& t : workers_)
        t.join();
}

int RasterQueue::defaultWorkers() {
    if (const char* env = std::getenv("GLINTORA_RASTER_THREADS")) {
        char* end = nullptr;
        const long n = std::strtol(env, &end, 10);
        if (end != env && *end == '\0' && n >= 0 && n <= 16)
            return static_cast<int>(n);
    }
    return 2;
}

bool RasterQueue::submit(std::uint64_t hash, Job job, bool premultiply, bool blocking) {
    {
        std::lock_guard lock(mutex_);
        if (!pending_.insert(hash).second)
            return false;
        if (blocking) {
            ++blocking_;
            queue_.push_front(Task{hash, std::move(job), premultiply, true});
        } else {
            queue_.push_back(Task{hash, std::move(job), premultiply, false});
        }
    }
    wake_.notify_one();
    return true;
}

bool RasterQueue::pending(std::uint64_t hash) const {
    std::lock_guard lock(mutex_);
    return pending_.count(hash) != 0;
}

std::size_t RasterQueue::pendingCount() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

void RasterQueue::takeFinished(std::vector<Result>& out) {
    std::lock_guard lock(mutex_);
    for (Result& r : finished_) {
        pending_.erase(r.hash);
        out.push_back(std::move(r));
    }
    finished_.clear();
}

void RasterQueue::waitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && running_ == 0; });
}

void RasterQueue::waitBlocking() {
    std::unique_lock lock(mutex_);
    while (blocking_ > 0) {
        if (!queue_.empty() && queue_.front().blocking) {
            Task task = std::move(queue_.front());
            queue_.pop_front();
            run(std::move(task), lock);
        } else {
            idle_.wait(lock);
        }
    }
}

void RasterQueue::workerLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_)
            return;
        Task task = std::move(queue_.front());
        queue_.pop_front();
        run(std::move(task), lock);
    }
}

void RasterQueue::run(Task task, std::unique_lock<std::mutex>& lock) {
    {
        ++running_;
        lock.unlock();
        Result r;
        r.hash = task.hash;
        r.pixels = task.job();
        if (r.pixels && task.premultiply) {
            // Premultiplying looks at every alpha anyway and tells opacity.
            r.image = SoftImage::adopt(std::move(r.pixels), true);
            r.opaque = r.image && r.image->opaque;
        } else if (r.pixels) {
            r.opaque = true;
            for (int y = 0; y < r.pixels->h && r.opaque; ++y) {
                const auto* row = reinterpret_cast<const std::uint32_t*>(
                    static_cast<const std::uint8_t*>(r.pixels->pixels) +
                    static_cast<std::ptrdiff_t>(y) * r.pixels->pitch);
                r.opaque = std::all_of(row, row + r.pixels->w,
                                       [](std::uint32_t p) { return (p >> 24) == 0xFF; });
            }
        }
        task.job = nullptr;  // the job's captures go before the result is seen
        lock.lock();
        --running_;
        finished_.push_back(std::move(r));
        if (task.blocking)
            --blocking_;
        // Both waits are told: one for idleness, one for the blocking count.
        if ((queue_.empty() && running_ == 0) || (task.blocking && blocking_ == 0))
            idle_.notify_all();
    }
}

}  // namespace engine
