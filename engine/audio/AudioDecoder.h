#pragma once

// The engine's one sound decoding thread. Clips hand it their encoded bytes
// (OGG Vorbis or WAV) as they load, so loading a scene never waits for its
// sounds; it turns them into interleaved signed 16-bit samples in the
// mixer's output layout, ready to be wrapped as a mixer chunk on the main
// thread. It never calls into the mixer (whose state belongs to the main
// thread and the device's callback) and it touches nothing but its jobs,
// which the clip and the worker share: a clip destroyed mid-decode only
// marks its job cancelled.
//
// A job that has not started yet when someone waits for it is decoded on
// the waiting thread instead, so a wait costs that one clip's decode and
// never the queue in front of it. Closing the mixer stops and joins the
// thread; at process exit it abandons the clip in hand, drops the rest and
// joins.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

class AudioDecoder {
public:
    // The sample layout to produce (always signed 16-bit, native order).
    struct Output {
        int frequency = 48000;
        int channels = 2;
        friend bool operator==(const Output&, const Output&) = default;
    };

    class Job {
    public:
        // Finished, successfully or not. Never blocks.
        bool done() const;
        // Blocks until finished (decoding here if the worker has not begun).
        void wait();
        // After done(): whether samples() holds the sound.
        bool ok() const;
        const Output& output() const { return output_; }
        // After done() and ok(): the interleaved samples. Stable from then on.
        std::vector<std::int16_t>& samples() { return samples_; }
        std::size_t frames() const;
        // The worker skips or abandons a cancelled job.
        void cancel() { cancelled_.store(true, std::memory_order_relaxed); }

        // The worker's side: decode here and mark it finished, or only mark it.
        void run();
        void finish(bool ok);

    private:
        friend class AudioDecoder;

        std::string name_;
        std::shared_ptr<const std::vector<unsigned char>> bytes_;
        Output output_;
        std::shared_ptr<std::atomic<bool>> reported_;  // one failure line per clip
        std::atomic<bool> cancelled_{false};

        mutable std::mutex mutex_;
        std::condition_variable finished_;
        bool done_ = false;
        bool ok_ = false;
        std::vector<std::int16_t> samples_;  // written before done_, read after
    };

    // Queues `bytes` for decoding into `output`. `name` names the clip in
    // the failure line, which is logged once per `reported` flag.
    static std::shared_ptr<Job> submit(std::string name,
                                       std::shared_ptr<const std::vector<unsigned char>> bytes,
                                       Output output, std::shared_ptr<std::atomic<bool>> reported);

    // A cheap look at the container: OGG or WAV by its header, nothing decoded.
    static Status probe(const std::vector<unsigned char>& bytes);

    // The whole decode, on the calling thread: what the worker runs.
    static Result<std::vector<std::int16_t>> decode(const std::vector<unsigned char>& bytes,
                                                    const Output& output,
                                                    const std::atomic<bool>* cancelled = nullptr);

    // Stops and joins the decode thread after the clip in hand, releasing
    // what the thread holds in SDL; the audio system calls it before SDL's
    // audio shuts down. Nothing queued is lost: the next submit starts the
    // thread again.
    static void shutdown();

    // While held, the worker starts no new job (waits still decode on the
    // waiting thread). Lets tests observe clips that are still decoding.
    static void setHeld(bool held);
};

}  // namespace engine
