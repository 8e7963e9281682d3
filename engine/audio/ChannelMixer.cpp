/*
 * Adds a table of channels together into the SDL device's output buffer. open() starts the device,
 * whose thread then runs callback() and so mix() for each buffer it wants, while the main-thread
 * calls change the slots and master volume that mix() reads, under the device lock. A slot is busy
 * exactly while its chunk pointer is set: play() sets it, and halt(), haltChunk(), close() or the
 * end of the last pass clear it. With no device open the lock does nothing and the slots work the
 * same, so mix() can be called directly.
 */
#include "engine/audio/ChannelMixer.h"

#include <algorithm>
#include <cstring>

namespace engine {

ChannelMixer::~ChannelMixer() {
    close();
}

bool ChannelMixer::open(int frequency, int channels, int chunkSize, std::string& reason) {
    close();
    SDL_AudioSpec want{};
    want.freq = frequency;
    want.format = AUDIO_S16SYS;
    want.channels = static_cast<Uint8>(channels);
    want.samples = static_cast<Uint16>(chunkSize);
    want.callback = &ChannelMixer::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // The device may run at another rate or channel count (the clips are
    // decoded for what it has); the sample format stays 16-bit, converted by
    // SDL where the device wants another.
    device_ =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device_ == 0) {
        reason = SDL_GetError();
        return false;
    }
    frequency_ = have.freq;
    channels_ = have.channels;
    // SDL opens a device paused, so the callback first runs from here, after the format fields are
    // filled in.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void ChannelMixer::close() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);  // waits for a callback under way
        device_ = 0;
    }
    // With the device gone no callback can run, so the slots are emptied without the lock. Their
    // number and the master volume survive a close and reopen.
    for (Channel& c : slots_)
        c = Channel{};
    frequency_ = channels_ = 0;
}

void ChannelMixer::lock() const {
    if (device_ != 0)
        SDL_LockAudioDevice(device_);
}

void ChannelMixer::unlock() const {
    if (device_ != 0)
        SDL_UnlockAudioDevice(device_);
}

int ChannelMixer::allocate(int count) {
    lock();
    // Growing may move the slots in memory while mix() walks them, hence the lock. A count at or
    // below the present size only reports that size.
    if (count > static_cast<int>(slots_.size()))
        slots_.resize(static_cast<std::size_t>(count));
    const int now = static_cast<int>(slots_.size());
    unlock();
    return now;
}

bool ChannelMixer::play(int channel, const AudioChunk* chunk, int loops, int volume) {
    // An empty chunk has to be refused: looped forever, it would keep mix() in its inner loop,
    // adding no samples and never reaching the end of the buffer.
    if (!valid(channel) || chunk == nullptr || chunk->count == 0)
        return false;
    lock();
    Channel& c = slots_[static_cast<std::size_t>(channel)];
    c.chunk = chunk;
    c.position = 0;
    c.loops = loops;
    c.volume = std::clamp(volume, 0, kMaxVolume);
    c.paused = false;
    unlock();
    return true;
}

int ChannelMixer::playing(int channel) const {
    lock();
    int n = 0;
    if (channel < 0) {
        for (const Channel& c : slots_)
            n += c.chunk != nullptr;
    } else if (valid(channel)) {
        n = slots_[static_cast<std::size_t>(channel)].chunk != nullptr;
    }
    unlock();
    return n;
}

bool ChannelMixer::paused(int channel) const {
    if (!valid(channel))
        return false;
    lock();
    const Channel& c = slots_[static_cast<std::size_t>(channel)];
    // halt() leaves the paused flag as it was, so the flag counts only while a chunk is set.
    const bool p = c.chunk != nullptr && c.paused;
    unlock();
    return p;
}

void ChannelMixer::pause(int channel) {
    if (!valid(channel))
        return;
    lock();
    slots_[static_cast<std::size_t>(channel)].paused = true;
    unlock();
}

void ChannelMixer::resume(int channel) {
    if (!valid(channel))
        return;
    lock();
    slots_[static_cast<std::size_t>(channel)].paused = false;
    unlock();
}

void ChannelMixer::halt(int channel) {
    lock();
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (channel < 0 || static_cast<std::size_t>(channel) == i)
            slots_[i].chunk = nullptr;
    unlock();
}

// Once this returns, the callback holds no pointer to the chunk, because SDL runs it under the
// same lock.
void ChannelMixer::haltChunk(const AudioChunk* chunk) {
    lock();
    for (Channel& c : slots_)
        if (c.chunk == chunk)
            c.chunk = nullptr;
    unlock();
}

void ChannelMixer::setVolume(int channel, int volume) {
    if (!valid(channel))
        return;
    lock();
    slots_[static_cast<std::size_t>(channel)].volume = std::clamp(volume, 0, kMaxVolume);
    unlock();
}

void ChannelMixer::setMasterVolume(int volume) {
    lock();
    master_ = std::clamp(volume, 0, kMaxVolume);
    unlock();
}

void ChannelMixer::callback(void* self, Uint8* stream, int bytes) {
    static_cast<ChannelMixer*>(self)->mix(stream, bytes);
}

void ChannelMixer::mix(std::uint8_t* stream, int bytes) {
    std::memset(stream, 0, static_cast<std::size_t>(bytes));  // 16-bit silence
    const std::size_t wanted = static_cast<std::size_t>(bytes) / sizeof(std::int16_t);
    for (Channel& c : slots_) {
        if (c.chunk == nullptr || c.paused)
            continue;
        // Both factors are at most 128, so the product stays in SDL's 0..128 range: a channel at
        // 64 under a master of 64 mixes at 32.
        const int volume = c.volume * master_ / kMaxVolume;
        std::size_t done = 0;
        // One buffer may take several passes. A chunk of 300 samples with loops 1 and 1000 wanted
        // adds 300, rewinds and drops loops to 0, adds 300 more and frees the channel; the last
        // 400 stay silent.
        while (c.chunk != nullptr && done < wanted) {
            const std::size_t n = std::min(wanted - done, c.chunk->count - c.position);
            // Adds with the volume and clips, as SDL does for its own mixing.
            SDL_MixAudioFormat(stream + done * sizeof(std::int16_t),
                               reinterpret_cast<const Uint8*>(c.chunk->samples + c.position),
                               AUDIO_S16SYS, static_cast<Uint32>(n * sizeof(std::int16_t)), volume);
            done += n;
            c.position += n;
            if (c.position < c.chunk->count)
                continue;
            c.position = 0;
            // A negative count matches neither branch, so it is never used up and the chunk
            // repeats until halted.
            if (c.loops == 0)
                c.chunk = nullptr;  // finished: the channel is free again
            else if (c.loops > 0)
                --c.loops;
        }
    }
}

}  // namespace engine
