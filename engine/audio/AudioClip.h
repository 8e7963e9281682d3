#pragma once

// A sound asset: WAV or OGG data, decoded by the mixer into its own output
// format. Clips loaded by content path ("Sound/BGM" is content/Sound/BGM.ogg
// or .wav) are cached and shared while anything holds them. The encoded
// bytes are kept, so a clip survives the mixer being closed and opened
// again (it decodes anew on its next use).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

struct Mix_Chunk;

namespace engine {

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
    // Seconds of sound; 0 when the mixer never opened (nothing could decode).
    float length();

    // The decoded sound for the open mixer, or null when the mixer is closed
    // or the data does not decode.
    Mix_Chunk* chunk();

private:
    struct Key {  // only the factories above can make one
        explicit Key() = default;
    };

public:
    AudioClip(Key, std::string name, std::vector<unsigned char> bytes);

private:
    Status decode();

    std::string name_;
    std::string path_;
    std::vector<unsigned char> bytes_;
    Mix_Chunk* chunk_ = nullptr;
    std::uint64_t generation_ = 0;  // mixer generation chunk_ was made for
    float length_ = 0.0f;
};

}  // namespace engine
