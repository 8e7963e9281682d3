#pragma once

// Worker threads that make texture pixels off the main thread. A frame's
// missing textures are made here side by side while the main thread waits
// and helps (blocking jobs, first in line); a sprite at a new size during a
// pinch or a zoom is made here while the renderer keeps drawing the nearest
// size it already has, then swapped in when done.
// Jobs are pure pixel work on what the main thread hands them (glyphs and
// decoded images stay read-only while the renderer lives); fonts and the
// SDL renderer are touched on the main thread only.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_set>
#include <vector>

#include "engine/render/SoftwareCompositor.h"
#include "engine/render/SurfaceOps.h"

namespace engine {

class RasterQueue {
public:
    // What a job made: straight-alpha pixels (for an SDL texture), or with
    // `premultiply` the compositor's image made from them.
    struct Result {
        std::uint64_t hash = 0;
        SurfacePtr pixels;
        std::shared_ptr<const SoftImage> image;
        bool opaque = false;
    };
    using Job = std::function<SurfacePtr()>;

    explicit RasterQueue(int workers);
    ~RasterQueue();
    RasterQueue(const RasterQueue&) = delete;
    RasterQueue& operator=(const RasterQueue&) = delete;

    // The worker count a renderer uses: $GLINTORA_RASTER_THREADS when set,
    // else two (the main thread and the compositor keep the rest).
    static int defaultWorkers();

    // Queues `job` under `hash` unless that hash is queued, running or done
    // and not yet taken; false when it was already there. A `blocking` job
    // goes ahead of the others and is waited for by waitBlocking.
    bool submit(std::uint64_t hash, Job job, bool premultiply, bool blocking = false);
    // Removes the queued jobs, blocking ones aside, for whose hash `stale`
    // is true (called under the queue's lock) and appends their hashes to
    // `cancelled`; a job a worker has started is left to finish.
    void cancelQueued(const std::function<bool(std::uint64_t)>& stale,
                      std::vector<std::uint64_t>& cancelled);
    bool pending(std::uint64_t hash) const;
    std::size_t pendingCount() const;
    // Drops `images` on a worker (freeing a pinch's worth of released
    // textures costs a frame milliseconds); at once when there is no worker
    // or kMaxReleasing bytes already wait to be dropped. Leaves `images`
    // empty.
    void release(std::vector<std::shared_ptr<const SoftImage>>& images);
    static constexpr std::size_t kMaxReleasing = 64u << 20;
    // Bytes of images handed to release that no worker has dropped yet.
    std::size_t releasingBytes() const;
    // Moves the finished results out, oldest first.
    void takeFinished(std::vector<Result>& out);
    // Waits until nothing is queued or running.
    void waitIdle();
    // Runs blocking jobs on the calling thread too, until none is left
    // queued or running.
    void waitBlocking();

private:
    struct Task {
        std::uint64_t hash;
        Job job;
        bool premultiply;
        bool blocking;
    };
    void workerLoop();
    // Runs `task` with the lock released; takes the lock back to file it.
    void run(Task task, std::unique_lock<std::mutex>& lock);

    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Task> queue_;
    std::vector<Result> finished_;
    std::vector<Task> dropped_;  // cancelQueued's, kept for its caller's thread only
    std::vector<std::shared_ptr<const SoftImage>> releases_;  // to drop on a worker
    std::size_t releasingBytes_ = 0;                          // their pixels' bytes
    std::unordered_set<std::uint64_t> pending_;  // queued, running or finished, not taken
    int running_ = 0;
    int blocking_ = 0;  // blocking jobs queued or running
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace engine
