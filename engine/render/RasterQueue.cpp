#include "engine/render/RasterQueue.h"

#include <algorithm>
#include <cstdlib>

#if defined(__linux__)
#include <sched.h>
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
            // thread). The idle class, not just the lowest nice level: a
            // frame thread waking on a core a worker holds takes it at once,
            // where at nice 19 it could wait out the worker's time slice
            // (frames of a pinch on two cores ran milliseconds late).
            const auto tid = static_cast<pid_t>(syscall(SYS_gettid));
            sched_param idle{};
            if (sched_setscheduler(tid, SCHED_IDLE, &idle) != 0)
                setpriority(PRIO_PROCESS, static_cast<id_t>(tid), 19);
#endif
            workerLoop();
        });
}

RasterQueue::~RasterQueue() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
        releases_.clear();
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

void RasterQueue::cancelQueued(const std::function<bool(std::uint64_t)>& stale,
                               std::vector<std::uint64_t>& cancelled) {
    {
        std::lock_guard lock(mutex_);
        auto keep = queue_.begin();
        for (auto it = queue_.begin(); it != queue_.end(); ++it) {
            if (!it->blocking && stale(it->hash)) {
                pending_.erase(it->hash);
                cancelled.push_back(it->hash);
                dropped_.push_back(std::move(*it));
            } else {
                if (keep != it)
                    *keep = std::move(*it);
                ++keep;
            }
        }
        queue_.erase(keep, queue_.end());
        if (queue_.empty() && running_ == 0)
            idle_.notify_all();
    }
    dropped_.clear();  // the jobs' captures go with the lock released
}

bool RasterQueue::pending(std::uint64_t hash) const {
    std::lock_guard lock(mutex_);
    return pending_.count(hash) != 0;
}

std::size_t RasterQueue::pendingCount() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

void RasterQueue::release(std::vector<std::shared_ptr<const SoftImage>>& images) {
    if (images.empty())
        return;
    std::size_t bytes = 0;
    for (const auto& image : images)
        if (image && image->surface)
            bytes += static_cast<std::size_t>(image->surface->pitch) *
                     static_cast<std::size_t>(image->surface->h);
    bool queued = false;
    if (!workers_.empty()) {
        std::lock_guard lock(mutex_);
        // The workers run on otherwise idle cores only: on a machine kept
        // busy the memory is given back here rather than pile up.
        if (releasingBytes_ + bytes <= kMaxReleasing) {
            releasingBytes_ += bytes;
            for (auto& image : images)
                releases_.push_back(std::move(image));
            queued = true;
        }
    }
    images.clear();
    if (queued)
        wake_.notify_one();
}

std::size_t RasterQueue::releasingBytes() const {
    std::lock_guard lock(mutex_);
    return releasingBytes_;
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
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty() || !releases_.empty(); });
        if (stopping_)
            return;
        if (!releases_.empty()) {
            // Dropped with the lock released: freeing is the slow part.
            std::vector<std::shared_ptr<const SoftImage>> dropping;
            dropping.swap(releases_);
            releasingBytes_ = 0;
            lock.unlock();
            dropping.clear();
            lock.lock();
            continue;
        }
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
