/*
 * Keeps encoded sound bytes and hands the mixer a chunk that points into their decoded samples.
 * load and fromMemory start a decode job at once; chunk and length later wait for it. Everything
 * goes through job, which replaces the decode when the mixer's output format changes, and a chunk
 * is rebuilt when the mixer has been reopened. The chunk owns no samples, so it has to be released
 * before its job is replaced or dropped.
 */
#include "engine/audio/AudioClip.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/ChannelMixer.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Weak entries, so the cache does not keep a clip alive. An expired entry stays until the same
// path is loaded again and overwrites it.
std::map<std::string, std::weak_ptr<AudioClip>, std::less<>>& cache() {
    static std::map<std::string, std::weak_ptr<AudioClip>, std::less<>> c;
    return c;
}

// The layout decodes are made in: the open mixer's, else the one it opens
// with by default (what the first use will almost always get).
AudioDecoder::Output currentOutput() {
    if (AudioMixer::isOpen())
        return {AudioMixer::frequency(), AudioMixer::outputChannels()};
    const AudioSettings defaults;
    return {defaults.frequency, defaults.channels};
}

}  // namespace

// The bytes are shared with each decode job, which may outlive the clip. The reported flag is
// shared by all of the clip's jobs, so decoding again for another format does not log the same
// failure twice.
AudioClip::AudioClip(Key, std::string name, std::vector<unsigned char> bytes)
    : name_(std::move(name)),
      bytes_(std::make_shared<const std::vector<unsigned char>>(std::move(bytes))),
      reported_(std::make_shared<std::atomic<bool>>(false)) {}

AudioClip::~AudioClip() {
    freeChunk();  // before the samples it wraps go
    if (job_)
        job_->cancel();  // the decode thread keeps its own share of the job
}

void AudioClip::freeChunk() {
    if (!chunk_)
        return;
    // The mixer knows the chunk by the address of this member, the same one chunk registers.
    AudioMixer::unregisterChunk(&chunk_);  // also halts any channel still playing it
    chunk_.reset();
}

Result<std::shared_ptr<AudioClip>> AudioClip::load(std::string_view path) {
    auto& c = cache();
    if (auto it = c.find(path); it != c.end())
        if (auto clip = it->second.lock())
            return clip;

    auto found = Resources::findFile(path, {".ogg", ".wav"});
    if (!found)
        return Error{"audio clip: " + found.error().message};
    const fs::path file = found.value();
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    // Catches a file that did not open. An empty file gets past here and is refused by fromMemory.
    if (!in.good() && !in.eof())
        return Error{"audio clip \"" + std::string(path) + "\": cannot read " + file.string()};

    auto made = fromMemory(fs::path(path).filename().string(), std::move(bytes));
    if (!made)
        return Error{made.error().message + " (" + file.string() + ")"};
    // Reached on success alone, so a failed load is not cached and the next call tries again.
    made.value()->path_ = std::string(path);
    c[std::string(path)] = made.value();
    return made;
}

Result<std::shared_ptr<AudioClip>> AudioClip::fromMemory(std::string name,
                                                         std::vector<unsigned char> bytes) {
    if (bytes.empty())
        return Error{"audio clip \"" + name + "\": no data"};
    if (Status s = AudioDecoder::probe(bytes); !s.ok())
        return Error{"audio clip \"" + name + "\": " + s.error().message};
    auto clip = std::make_shared<AudioClip>(Key{}, std::move(name), std::move(bytes));
    (void)clip->job();  // start decoding now; nothing here waits for it
    return clip;
}

// Call this before using chunk_: on a format change, say from 44100 to 48000 Hz, it frees the
// chunk made from the old samples, cancels the old decode and submits a new one.
AudioDecoder::Job& AudioClip::job() {
    const AudioDecoder::Output out = currentOutput();
    if (!job_ || job_->output() != out) {
        freeChunk();
        if (job_)
            job_->cancel();
        job_ = AudioDecoder::submit(name_, bytes_, out, reported_);
    }
    return *job_;
}

bool AudioClip::isReady() {
    // Comes first because opening can settle a different output format, which job then compares
    // with.
    AudioMixer::ensureOpen();
    if (!AudioMixer::isOpen())
        return true;
    return job().done();
}

const AudioChunk* AudioClip::chunk() {
    AudioMixer::ensureOpen();
    if (!AudioMixer::isOpen())
        return nullptr;
    AudioDecoder::Job& j = job();
    if (chunk_ && generation_ == AudioMixer::generation())
        return chunk_.get();
    freeChunk();  // made for an earlier opening (close() normally frees it)
    j.wait();
    if (!j.ok())
        return nullptr;
    // A reference, not a copy: the chunk below points into the job's own vector, and its size
    // counts samples over all channels, not frames.
    std::vector<std::int16_t>& samples = j.samples();
    if (samples.empty()) {
        Log::debug("audio clip \"" + name_ + "\": no samples");
        return nullptr;
    }
    chunk_ = std::make_unique<AudioChunk>(AudioChunk{samples.data(), samples.size()});
    generation_ = AudioMixer::generation();
    AudioMixer::registerChunk(&chunk_);
    return chunk_.get();
}

float AudioClip::length() {
    AudioMixer::ensureOpen();
    if (!AudioMixer::isOpen())
        return 0.0f;
    AudioDecoder::Job& j = job();
    j.wait();
    // A failed decode has 0 frames and so gives 0; 66150 frames at 44100 Hz give 1.5 seconds.
    return static_cast<float>(j.frames()) / static_cast<float>(j.output().frequency);
}

}  // namespace engine
