#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

std::map<std::string, std::weak_ptr<AudioClip>, std::less<>>& cache() {
    static std::map<std::string, std::weak_ptr<AudioClip>, std::less<>> c;
    return c;
}

int bytesPerSample(Uint16 format) {
    return SDL_AUDIO_BITSIZE(format) / 8;
}

}  // namespace

AudioClip::AudioClip(Key, std::string name, std::vector<unsigned char> bytes)
    : name_(std::move(name)), bytes_(std::move(bytes)) {}

AudioClip::~AudioClip() {
    if (chunk_) {
        AudioMixer::unregisterChunk(&chunk_);
        Mix_FreeChunk(chunk_);  // also halts any channel still playing it
    }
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
    if (!in.good() && !in.eof())
        return Error{"audio clip \"" + std::string(path) + "\": cannot read " + file.string()};

    auto made = fromMemory(fs::path(path).filename().string(), std::move(bytes));
    if (!made)
        return Error{made.error().message + " (" + file.string() + ")"};
    made.value()->path_ = std::string(path);
    c[std::string(path)] = made.value();
    return made;
}

Result<std::shared_ptr<AudioClip>> AudioClip::fromMemory(std::string name,
                                                         std::vector<unsigned char> bytes) {
    if (bytes.empty())
        return Error{"audio clip \"" + name + "\": no data"};
    auto clip = std::make_shared<AudioClip>(Key{}, std::move(name), std::move(bytes));
    AudioMixer::ensureOpen();
    // Without an open mixer nothing can decode; the data is checked once one
    // opens, and until then the clip is silent.
    if (AudioMixer::isOpen())
        if (Status s = clip->decode(); !s.ok())
            return s.error();
    return clip;
}

Status AudioClip::decode() {
    if (chunk_ && generation_ == AudioMixer::generation())
        return {};
    if (chunk_) {  // made for an earlier opening (close() normally frees it)
        AudioMixer::unregisterChunk(&chunk_);
        Mix_FreeChunk(chunk_);
        chunk_ = nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
    if (rw == nullptr)
        return Error{"audio clip \"" + name_ + "\": " + SDL_GetError()};
    // Closed here rather than by the mixer, which leaks it on some failures.
    chunk_ = Mix_LoadWAV_RW(rw, 0);
    SDL_RWclose(rw);
    if (chunk_ == nullptr)
        return Error{"audio clip \"" + name_ + "\": cannot decode: " + Mix_GetError()};
    generation_ = AudioMixer::generation();
    AudioMixer::registerChunk(&chunk_);

    int frequency = 0;
    int channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) != 0 && frequency > 0 && channels > 0)
        length_ = static_cast<float>(chunk_->alen) /
                  static_cast<float>(frequency * channels * bytesPerSample(format));
    return {};
}

Mix_Chunk* AudioClip::chunk() {
    AudioMixer::ensureOpen();
    if (!AudioMixer::isOpen())
        return nullptr;
    if (Status s = decode(); !s.ok()) {
        Log::debug(s.error().message);
        return nullptr;
    }
    return chunk_;
}

float AudioClip::length() {
    if (length_ == 0.0f)
        (void)chunk();
    return length_;
}

}  // namespace engine
