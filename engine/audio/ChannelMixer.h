#pragma once

// The mixing behind AudioMixer (internal to engine/audio): an SDL audio
// device whose callback adds up a set of channels, each playing one decoded
// chunk (interleaved 16-bit samples already in the device's format) a number
// of times at its own volume, scaled by a master volume and clipped. The
// game decodes its clips itself, so this is all it needs of a mixer library;
// the one it used before linked a dozen codec libraries (MIDI synthesis,
// tracker modules, MP3, FLAC, Opus) whose loading and start-up tables cost
// every start about as much CPU time as SDL itself.
//
// Every call is made on the main thread; the device's thread only runs the
// callback, and each call here takes the device's lock around what it
// shares with it.

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// One decoded sound in the open mixer's format; the samples belong to the
// clip that made the chunk and outlive every channel playing it.
struct AudioChunk {
    const std::int16_t* samples = nullptr;
    std::size_t count = 0;  // samples, all channels together
};

class ChannelMixer {
public:
    static constexpr int kMaxVolume = 128;
    static constexpr int kDefaultChannels = 8;

    // Opens the default output device for 16-bit samples; the frequency and
    // channel count may differ from those asked for (see frequency()).
    // Returns false with SDL's reason.
    bool open(int frequency, int channels, int chunkSize, std::string& reason);
    void close();
    ~ChannelMixer();

    int frequency() const { return frequency_; }
    int outputChannels() const { return channels_; }

    // The number of channels, grown to `count` (never shrunk).
    int allocate(int count);
    int channelCount() const { return static_cast<int>(slots_.size()); }

    // Starts `chunk` on `channel`, replacing what it played; loops: 0 plays
    // once, -1 forever, n plays n + 1 times.
    bool play(int channel, const AudioChunk* chunk, int loops, int volume);
    // A sound is on the channel (paused or not); -1: how many channels have one.
    int playing(int channel) const;
    bool paused(int channel) const;
    void pause(int channel);
    void resume(int channel);
    // Stops the channel's sound; -1 stops every channel.
    void halt(int channel);
    // Stops every channel playing `chunk` (before its samples go).
    void haltChunk(const AudioChunk* chunk);
    void setVolume(int channel, int volume);
    void setMasterVolume(int volume);

    // Mixes `bytes` of output into `stream` (the device's callback; public
    // so a test can run it without a device).
    void mix(std::uint8_t* stream, int bytes);

private:
    struct Channel {
        const AudioChunk* chunk = nullptr;
        std::size_t position = 0;  // next sample
        int loops = 0;
        int volume = kMaxVolume;
        bool paused = false;
    };
    static void callback(void* self, Uint8* stream, int bytes);
    bool valid(int channel) const {
        return channel >= 0 && static_cast<std::size_t>(channel) < slots_.size();
    }
    void lock() const;
    void unlock() const;

    SDL_AudioDeviceID device_ = 0;
    int frequency_ = 0;
    int channels_ = 0;
    int master_ = kMaxVolume;
    std::vector<Channel> slots_ = std::vector<Channel>(kDefaultChannels);
};

}  // namespace engine
