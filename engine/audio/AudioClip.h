#pragma once

// A sound asset: WAV or OGG data, decoded into the mixer's output format on
// the engine's decode thread as soon as it loads, so loading never waits for
// sound. Clips loaded by content path ("Sound/BGM" is content/Sound/BGM.ogg
// or .wav) are cached and shared while anything holds them. Loading checks
// only the container header; data that then fails to decode is logged once
// with the clip's name and the clip plays silently. The decoded samples
// outlive a mixer close and open with the same output format (only the
// mixer's wrapper is made again); another format decodes anew.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioDecoder.h"
#include "engine/core/Result.h"

namespace engine {

struct AudioChunk;

class AudioClip {
public:
    // A clip from the content folder by path without extension.
    static Result<std::shared_ptr<AudioClip>> load(std::string_view path);
    // A clip from encoded bytes (WAV or OGG). `name` is what name() reports.
    static Result<std::shared_ptr<AudioClip>> fromMemory(std::string name,
                                                         std::vector<unsigned char> bytes);

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // The file name without folder and extension ("BGM").
    const std::string& name() const { return name_; }
    // The content path it was loaded from; empty for clips from memory.
    const std::string& path() const { return path_; }
    // Seconds of sound; 0 when the mixer never opened or the data does not
    // decode. Waits for this clip's decode if it is still running.
    float length();

    // True once chunk() would not wait: decoded, failed, or no open mixer.
    bool isReady();

    // The decoded sound for the open mixer, or null when the mixer is closed
    // or the data does not decode. Waits for this clip's decode.
    const AudioChunk* chunk();

private:
    struct Key {  // only the factories above can make one
        explicit Key() = default;
    };

public:
    AudioClip(Key, std::string name, std::vector<unsigned char> bytes);

private:
    // The decode for the mixer's current output format, submitted if needed.
    AudioDecoder::Job& job();
    void freeChunk();

    std::string name_;
    std::string path_;
    std::shared_ptr<const std::vector<unsigned char>> bytes_;
    std::shared_ptr<std::atomic<bool>> reported_;  // the failure was logged
    std::shared_ptr<AudioDecoder::Job> job_;       // shared with the decode thread
    std::unique_ptr<AudioChunk> chunk_;            // wraps job_'s samples
    std::uint64_t generation_ = 0;                 // mixer generation chunk_ was made for
};

}  // namespace engine
