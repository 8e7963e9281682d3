/*
 * Decodes Ogg Vorbis and WAV bytes to interleaved floats, then fits them to the requested channels
 * and rate as 16-bit samples. submit wraps the work in a Job and queues it for one background
 * thread; wait either takes a job that has not started and decodes it on the calling thread, or
 * sleeps until the thread finishes it. Results pass through the job under its mutex, and finish is
 * the step that releases waiters. Cancelling is cooperative: the flag is polled between steps, and
 * a cancelled job ends as failed without a log line.
 */
#include "engine/audio/AudioDecoder.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <thread>

#include "engine/core/Log.h"

namespace engine {

namespace {

// The length test guards the memcmp against shorter input.
bool isOgg(const std::vector<unsigned char>& b) {
    return b.size() >= 4 && std::memcmp(b.data(), "OggS", 4) == 0;
}

// Bytes 4 to 7 hold the RIFF size and are not compared.
bool isWav(const std::vector<unsigned char>& b) {
    return b.size() >= 12 && std::memcmp(b.data(), "RIFF", 4) == 0 &&
           std::memcmp(b.data() + 8, "WAVE", 4) == 0;
}

// Decoded sound before it is fitted to the output: interleaved floats.
struct Pcm {
    int frequency = 0;
    int channels = 0;
    std::vector<float> samples;
};

// A read position over bytes owned by the caller. memRead and memSeek keep pos between 0 and the
// size, so the subtraction in memRead cannot wrap.
struct MemoryReader {
    const std::vector<unsigned char>* bytes;
    std::size_t pos = 0;
};

// Follows fread: it copies whole items and returns their number. With 10 bytes left, size 4 and
// count 5, it copies 8 bytes and returns 2. Dividing what is left avoids multiplying size by
// count, which could overflow.
std::size_t memRead(void* out, std::size_t size, std::size_t count, void* source) {
    auto* r = static_cast<MemoryReader*>(source);
    if (size == 0)
        return 0;
    const std::size_t left = r->bytes->size() - r->pos;
    const std::size_t n = std::min(count, left / size);
    std::memcpy(out, r->bytes->data() + r->pos, n * size);
    r->pos += n * size;
    return n;
}

int memSeek(void* source, ogg_int64_t offset, int whence) {
    auto* r = static_cast<MemoryReader*>(source);
    const auto size = static_cast<ogg_int64_t>(r->bytes->size());
    ogg_int64_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? static_cast<ogg_int64_t>(r->pos)
                                            : size;
    // Computed in signed 64 bits so that a target before the start shows as negative. The end
    // itself is a valid target, since vorbisfile seeks there to learn the length; a refused seek
    // leaves pos unchanged.
    const ogg_int64_t to = base + offset;
    if (to < 0 || to > size)
        return -1;
    r->pos = static_cast<std::size_t>(to);
    return 0;
}

long memTell(void* source) {
    return static_cast<long>(static_cast<MemoryReader*>(source)->pos);
}

bool cancelledNow(const std::atomic<bool>* cancelled) {
    // Relaxed order is enough because the flag publishes no other data; seeing it late costs a
    // little extra decoding. A null pointer means the decode cannot be cancelled.
    return cancelled && cancelled->load(std::memory_order_relaxed);
}

// Collects the stream block by block. Once the file has opened, each way out must pass through
// ov_clear to release the decoder's memory.
Result<Pcm> decodeOgg(const std::vector<unsigned char>& bytes, const std::atomic<bool>* cancelled) {
    MemoryReader reader{&bytes};
    // The close callback is null because the reader is a local and the bytes belong to the caller.
    ov_callbacks callbacks{memRead, memSeek, nullptr, memTell};
    OggVorbis_File file;
    if (int rc = ov_open_callbacks(&reader, &file, nullptr, 0, callbacks); rc != 0)
        return Error{"not a readable Ogg Vorbis stream (" + std::to_string(rc) + ")"};
    Pcm pcm;
    const vorbis_info* info = ov_info(&file, -1);
    // The format at the start of the stream fixes the layout of the whole result; later sections
    // are fitted to its channel count.
    pcm.frequency = info ? static_cast<int>(info->rate) : 0;
    pcm.channels = info ? info->channels : 0;
    if (pcm.frequency <= 0 || pcm.channels <= 0) {
        ov_clear(&file);
        return Error{"Ogg Vorbis stream without a sample rate or channels"};
    }
    // Merely a reservation: the total can be an error code or 0, and the loop grows the vector as
    // needed.
    if (ogg_int64_t total = ov_pcm_total(&file, -1); total > 0)
        pcm.samples.reserve(static_cast<std::size_t>(total) *
                            static_cast<std::size_t>(pcm.channels));
    int section = 0;
    for (;;) {
        // Polled once per block of at most 4096 frames, so a cancelled clip stops soon even when
        // it is long.
        if (cancelledNow(cancelled)) {
            ov_clear(&file);
            return Error{"cancelled"};
        }
        float** channels = nullptr;
        const long frames = ov_read_float(&file, &channels, 4096, &section);
        if (frames == 0)
            break;
        if (frames == OV_HOLE)  // a damaged page: skip it as a player would
            continue;
        if (frames < 0) {
            ov_clear(&file);
            return Error{"corrupt Ogg Vorbis data (" + std::to_string(frames) + ")"};
        }
        const vorbis_info* now = ov_info(&file, -1);
        // A chained stream may change its channel count between sections. If stereo turns mono, ch
        // is 1 and both output channels read channel 0; surplus channels are ignored.
        const int ch = now ? std::min(now->channels, pcm.channels) : pcm.channels;
        const std::size_t at = pcm.samples.size();
        const auto width = static_cast<std::size_t>(pcm.channels);
        // Resize before taking the data pointer below, since growing may move the storage.
        pcm.samples.resize(at + static_cast<std::size_t>(frames) * width);
        // The decoder delivers one array per channel, and this interleaves them. In stereo, three
        // frames put the left channel at offsets 0, 2, 4 and the right at 1, 3, 5.
        for (int c = 0; c < pcm.channels; ++c) {
            const float* in = channels[std::min(c, ch - 1)];
            float* outSamples = pcm.samples.data() + at + static_cast<std::size_t>(c);
            for (long f = 0; f < frames; ++f)
                outSamples[static_cast<std::size_t>(f) * width] = in[f];
        }
    }
    ov_clear(&file);
    if (pcm.samples.empty())
        return Error{"Ogg Vorbis stream without sound"};
    return pcm;
}

// Converts one WAV sample of any SDL format to a float around -1..1.
float sampleAt(const Uint8* p, SDL_AudioFormat format) {
    const int bits = SDL_AUDIO_BITSIZE(format);
    const bool big = SDL_AUDIO_ISBIGENDIAN(format);
    std::uint32_t raw = 0;
    const int n = bits / 8;
    // Builds the value by shifts, so neither the host's byte order nor the alignment of `p`
    // matters: bytes 34 12 (hex) give 1234 when little-endian and 3412 when big-endian.
    for (int i = 0; i < n; ++i)
        raw |= static_cast<std::uint32_t>(p[i]) << (8 * (big ? n - 1 - i : i));
    if (SDL_AUDIO_ISFLOAT(format)) {
        float f = 0;
        std::memcpy(&f, &raw, sizeof f);
        // NaN or infinity becomes silence, because clamping does not remove NaN and toSample's
        // cast to int would then be undefined.
        return std::isfinite(f) ? f : 0.0f;
    }
    // Unsigned formats have their zero in the middle: in 8 bits, 128 gives 0, 0 gives -1 and 255
    // gives about 0.992.
    if (bits == 8)
        return SDL_AUDIO_ISSIGNED(format)
                   ? static_cast<float>(static_cast<std::int8_t>(raw)) / 128.0f
                   : (static_cast<float>(raw) - 128.0f) / 128.0f;
    if (bits == 16)
        return SDL_AUDIO_ISSIGNED(format)
                   ? static_cast<float>(static_cast<std::int16_t>(raw)) / 32768.0f
                   : (static_cast<float>(raw) - 32768.0f) / 32768.0f;
    return static_cast<float>(static_cast<std::int32_t>(raw)) / 2147483648.0f;
}

Result<Pcm> decodeWav(const std::vector<unsigned char>& bytes) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (rw == nullptr)
        return Error{SDL_GetError()};
    SDL_AudioSpec wavFormat{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close `rw` on success and on failure alike. From here on the buffer is ours
    // and needs SDL_FreeWAV on every path.
    if (SDL_LoadWAV_RW(rw, 1, &wavFormat, &buffer, &length) == nullptr)
        return Error{std::string("unreadable WAV data: ") + SDL_GetError()};
    Pcm pcm;
    pcm.frequency = wavFormat.freq;
    pcm.channels = wavFormat.channels;
    const int width = SDL_AUDIO_BITSIZE(wavFormat.format) / 8;
    if (pcm.frequency <= 0 || pcm.channels <= 0 || width <= 0) {
        SDL_FreeWAV(buffer);
        return Error{"WAV data without a sample rate, channels or sample size"};
    }
    // The integer division drops an incomplete last sample.
    const std::size_t count = length / static_cast<std::size_t>(width);
    pcm.samples.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        pcm.samples.push_back(
            sampleAt(buffer + i * static_cast<std::size_t>(width), wavFormat.format));
    SDL_FreeWAV(buffer);
    // Cuts an incomplete last frame, which fit relies on: 7 stereo samples become 6.
    pcm.samples.resize(pcm.samples.size() -
                       pcm.samples.size() % static_cast<std::size_t>(pcm.channels));
    if (pcm.samples.empty())
        return Error{"WAV data without sound"};
    return pcm;
}

// A sample in -1..1 to 16 bits, rounded half away from zero as lround does,
// without its library call on every sample.
inline std::int16_t toSample(float v) {
    // Full scale maps to 32767 on both sides, so -1 gives -32767 and -32768 does not occur. For
    // 0.5 the product is 16383.5; the cast leaves 16383 with a rest of 0.5, which rounds up to
    // 16384.
    const float scaled = std::clamp(v, -1.0f, 1.0f) * 32767.0f;
    int whole = static_cast<int>(scaled);  // towards zero
    const float rest = scaled - static_cast<float>(whole);
    if (rest >= 0.5f)
        ++whole;
    else if (rest <= -0.5f)
        --whole;
    return static_cast<std::int16_t>(whole);
}

// Fits `pcm` to the output: channels mapped (mono spread to every channel,
// extra channels averaged in), then linear resampling to the output rate.
std::vector<std::int16_t> fit(const Pcm& pcm, const AudioDecoder::Output& out) {
    // At least 1, since both decoders refuse empty sound; the inFrames - 1 below depends on that.
    const std::size_t inFrames = pcm.samples.size() / static_cast<std::size_t>(pcm.channels);
    const auto outCh = static_cast<std::size_t>(out.channels);
    const auto inCh = static_cast<std::size_t>(pcm.channels);
    // Rounds up, so even a one-frame clip keeps a frame when the rate drops. Three frames at 22050
    // Hz become 6 at 44100. The 64-bit product matters because 100000 frames times 44100 already
    // exceeds 32 bits.
    const auto outFrames = static_cast<std::size_t>(
        (static_cast<std::uint64_t>(inFrames) * static_cast<std::uint64_t>(out.frequency) +
         static_cast<std::uint64_t>(pcm.frequency) - 1) /
        static_cast<std::uint64_t>(pcm.frequency));
    std::vector<std::int16_t> result(outFrames * outCh);
    // Input frames advanced per output frame: 0.5 when going from 22050 to 44100 Hz.
    const double step = static_cast<double>(pcm.frequency) / out.frequency;
    if (inCh == 1) {
        // Mono (every clip the game ships): one value a frame, copied to
        // each output channel.
        const float* in = pcm.samples.data();
        for (std::size_t i = 0; i < outFrames; ++i) {
            // With a step of 0.5, output frame 3 lies at 1.5, halfway between input frames 1 and
            // 2. Frame 5 of a three-frame input lies at 2.5; both indices clamp to 2, so the last
            // value is held. The position is computed from i each time, so rounding errors do not
            // add up.
            const double at = static_cast<double>(i) * step;
            const auto i0 = std::min(static_cast<std::size_t>(at), inFrames - 1);
            const std::size_t i1 = std::min(i0 + 1, inFrames - 1);
            const auto t = static_cast<float>(at - static_cast<double>(i0));
            const std::int16_t v = toSample(in[i0] + (in[i1] - in[i0]) * t);
            std::fill_n(result.data() + i * outCh, outCh, v);
        }
        return result;
    }
    // The input's frames in the output's channels first (once per input
    // frame, not twice per output sample with a division for the channel).
    std::vector<float> mapped(inFrames * outCh);
    for (std::size_t frame = 0; frame < inFrames; ++frame) {
        const float* f = pcm.samples.data() + frame * inCh;
        float* m = mapped.data() + frame * outCh;
        for (std::size_t c = 0; c < outCh; ++c) {
            // Spreads fewer channels by repeating them in turn: stereo into four gives left,
            // right, left, right.
            if (inCh <= outCh) {
                m[c] = f[c % inCh];
                continue;
            }
            float sum = 0;
            int n = 0;
            // Averages every outCh-th input channel: six into two gives channels 0, 2, 4 and 1, 3,
            // 5. Since c is below inCh here, n ends at 1 or more.
            for (std::size_t k = c; k < inCh; k += outCh, ++n)
                sum += f[k];
            m[c] = sum / static_cast<float>(n);
        }
    }
    for (std::size_t i = 0; i < outFrames; ++i) {
        const double at = static_cast<double>(i) * step;
        const auto i0 = std::min(static_cast<std::size_t>(at), inFrames - 1);
        const std::size_t i1 = std::min(i0 + 1, inFrames - 1);
        const auto t = static_cast<float>(at - static_cast<double>(i0));
        const float* a = mapped.data() + i0 * outCh;
        const float* b = mapped.data() + i1 * outCh;
        std::int16_t* o = result.data() + i * outCh;
        for (std::size_t c = 0; c < outCh; ++c)
            o[c] = toSample(a[c] + (b[c] - a[c]) * t);
    }
    return result;
}

// The worker thread and its queue. Started on the first submit and again
// on the first submit after a stop; its destructor (at process exit) drops
// what is queued and joins.
class Worker {
public:
    // The queue is emptied first so the thread finds no further work, and the clip in hand is
    // cancelled to shorten the join. The dropped jobs are then finished as failed, which releases
    // anyone waiting on them.
    ~Worker() {
        std::deque<std::shared_ptr<AudioDecoder::Job>> dropped;
        {
            std::lock_guard lock(mutex_);
            dropped.swap(queue_);
            if (current_)
                current_->cancel();
        }
        stop();
        for (auto& job : dropped)
            job->finish(false);
    }

    void push(std::shared_ptr<AudioDecoder::Job> job) {
        {
            std::lock_guard lock(mutex_);
            // The thread starts under the lock, so its loop cannot look at the queue until the job
            // below has been added.
            if (!thread_.joinable()) {
                const std::uint64_t generation = nextGeneration_++;
                thread_ = std::thread([this, generation] {
                    loop(generation);
                    // SDL keeps per-thread state (its error text, set by a
                    // WAV that fails to load) in storage that only threads
                    // SDL created free on exit; this one must free its own.
                    SDL_TLSCleanup();
                });
            }
            queue_.push_back(std::move(job));
        }
        wake_.notify_one();
    }

    // Ends the thread after the clip in hand and joins it. Queued clips stay
    // queued: a wait decodes them on the waiting thread, and the next submit
    // starts a thread again (one started while this waits is not stopped).
    void stop() {
        std::thread running;
        {
            std::lock_guard lock(mutex_);
            if (!thread_.joinable())
                return;
            // Marks every thread started so far. If the first thread has generation 0,
            // nextGeneration_ is 1, so 0 is below the limit and ends, while a thread started from
            // now on gets 1 and runs.
            stopBelow_ = nextGeneration_;
            // Moving the thread out lets push start another one meanwhile. The join has to happen
            // outside the lock, because the ending loop needs the mutex to finish its clip.
            running = std::move(thread_);
        }
        wake_.notify_all();
        running.join();
    }

    // Takes `job` off the queue if it has not started; true when taken.
    bool take(const AudioDecoder::Job* job) {
        // The same lock covers the loop's pop, so a queued job goes either to the caller or to the
        // thread, not to both. Erasing drops the queue's share, so the caller must hold another.
        std::lock_guard lock(mutex_);
        auto it = std::find_if(queue_.begin(), queue_.end(),
                               [&](const auto& j) { return j.get() == job; });
        if (it == queue_.end())
            return false;
        queue_.erase(it);
        return true;
    }

    // While held, the thread starts no queued clip, though one in hand runs on. wait can still
    // take and decode queued jobs.
    void setHeld(bool held) {
        {
            std::lock_guard lock(mutex_);
            held_ = held;
        }
        wake_.notify_all();
    }

private:
    void loop(std::uint64_t generation) {
        std::unique_lock lock(mutex_);
        for (;;) {
            auto stopped = [&] { return generation < stopBelow_; };
            // Being stopped is tested apart from the queue, so a stop ends the thread even while
            // it is held or clips remain.
            wake_.wait(lock, [&] { return stopped() || (!held_ && !queue_.empty()); });
            if (stopped())
                return;
            current_ = std::move(queue_.front());
            queue_.pop_front();
            // A second share keeps the job alive through the unlocked run, while current_ lets the
            // destructor cancel it.
            auto job = current_;
            // Decoding runs without the lock, so push, take and stop are not blocked for the
            // length of a clip.
            lock.unlock();
            job->run();
            lock.lock();
            current_.reset();
        }
    }

    // Guards the queue, the clip in hand, the generation numbers, the held flag and the thread
    // handle.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<AudioDecoder::Job>> queue_;
    std::shared_ptr<AudioDecoder::Job> current_;
    std::uint64_t nextGeneration_ = 0;  // of the next thread started
    std::uint64_t stopBelow_ = 0;       // threads of older generations end
    bool held_ = false;
    std::thread thread_;  // last: started after everything above exists
};

Worker& worker() {
    static Worker w;
    return w;
}

}  // namespace

bool AudioDecoder::Job::done() const {
    std::lock_guard lock(mutex_);
    return done_;
}

// Also false while the decode is still pending, so it tells of failure only after done or wait.
bool AudioDecoder::Job::ok() const {
    std::lock_guard lock(mutex_);
    return ok_;
}

std::size_t AudioDecoder::Job::frames() const {
    std::lock_guard lock(mutex_);
    // A successful decode implies a positive channel count, as decode refuses others, so the
    // division is valid.
    return ok_ ? samples_.size() / static_cast<std::size_t>(output_.channels) : 0;
}

void AudioDecoder::Job::wait() {
    // Decoding here avoids waiting behind other queued clips, and it is what lets a wait complete
    // while the worker is stopped or held. If take fails, the job has been started or is finished,
    // and the predicate below covers both.
    if (worker().take(this)) {
        run();
        return;
    }
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [&] { return done_; });
}

// Runs on the worker or on a waiting thread. Each path ends in finish; a path without it would
// leave waiters asleep.
void AudioDecoder::Job::run() {
    if (cancelled_.load(std::memory_order_relaxed)) {
        finish(false);
        return;
    }
    auto decoded = decode(*bytes_, output_, &cancelled_);
    if (!decoded) {
        // The cancel test comes first so that a cancelled job does not use up the flag. exchange
        // returns the old value, so among jobs sharing the flag the first real failure logs.
        if (!cancelled_.load(std::memory_order_relaxed) && !reported_->exchange(true))
            Log::warning("audio clip \"" + name_ + "\": cannot decode (" + decoded.error().message +
                         "); it plays silently");
        finish(false);
        return;
    }
    {
        // Stored before finish sets done_, so whoever sees the job done also finds its samples.
        std::lock_guard lock(mutex_);
        samples_ = std::move(decoded).value();
    }
    finish(true);
}

void AudioDecoder::Job::finish(bool ok) {
    {
        // Changing done_ under the mutex keeps a waiter from missing the notification between
        // testing it and going to sleep.
        std::lock_guard lock(mutex_);
        done_ = true;
        ok_ = ok;
    }
    finished_.notify_all();
}

std::shared_ptr<AudioDecoder::Job> AudioDecoder::submit(
    std::string name, std::shared_ptr<const std::vector<unsigned char>> bytes, Output output,
    std::shared_ptr<std::atomic<bool>> reported) {
    auto job = std::make_shared<Job>();
    job->name_ = std::move(name);
    job->bytes_ = std::move(bytes);
    job->output_ = output;
    job->reported_ = reported ? std::move(reported) : std::make_shared<std::atomic<bool>>(false);
    // Comes after all fields are set, because the worker may begin the job immediately.
    worker().push(job);
    return job;
}

// Looks at the leading bytes alone, so data that passes can still fail in decode.
Status AudioDecoder::probe(const std::vector<unsigned char>& bytes) {
    if (isOgg(bytes) || isWav(bytes))
        return {};
    return Error{"not WAV or OGG data"};
}

Result<std::vector<std::int16_t>> AudioDecoder::decode(const std::vector<unsigned char>& bytes,
                                                       const Output& output,
                                                       const std::atomic<bool>* cancelled) {
    // Refused up front because fit divides by the output frequency.
    if (output.frequency <= 0 || output.channels <= 0)
        return Error{"no output format"};
    Result<Pcm> pcm = isOgg(bytes)   ? decodeOgg(bytes, cancelled)
                      : isWav(bytes) ? decodeWav(bytes)
                                     : Result<Pcm>(Error{"not WAV or OGG data"});
    if (!pcm)
        return pcm.error();
    // decodeWav does not poll the flag, so this is where a cancelled WAV stops, before the cost of
    // resampling.
    if (cancelledNow(cancelled))
        return Error{"cancelled"};
    return fit(pcm.value(), output);
}

void AudioDecoder::shutdown() {
    worker().stop();
}

void AudioDecoder::setHeld(bool held) {
    worker().setHeld(held);
}

}  // namespace engine
