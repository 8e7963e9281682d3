/*
 * Keeps one process-wide mixer state behind static functions: it opens the SDL output, tries a
 * fallback driver if that fails, hands out channels as voices and tears it all down again. A voice
 * is honoured only while its serial equals the one stored for its channel, so a handle kept past a
 * channel's reuse or a close does nothing. play() opens the output on demand, while the other
 * voice calls act only on an open one. close() undoes an opening in a fixed order and leaves the
 * state ready for the next.
 */
#include "engine/audio/AudioMixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <vector>

#include "engine/audio/AudioDecoder.h"
#include "engine/audio/ChannelMixer.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// close() resets the fields of one opening but keeps warned, generation, serial and master.
// Serials and generations therefore never restart, and a voice or PendingStart from an earlier
// opening cannot match a later one.
struct MixerState {
    bool attempted = false;  // open() ran since the last close()
    bool open = false;
    bool fallback = false;  // mixing into the silent fallback driver
    bool warned = false;    // the no-device line was logged (once per process)
    std::uint64_t generation = 0;
    std::uint64_t serial = 0;
    int frequency = 0;
    int channels = 0;
    float master = 1.0f;
    // 0 means unclaimed. A sound that ends by itself leaves its serial here until the channel is
    // reused, so a match alone does not mean it is still playing.
    std::vector<std::uint64_t> owners;  // per mixer channel: serial of its voice
    // Borrowed addresses of the clips' own pointers: a slot must stay where it is until it is
    // unregistered, because close() writes through it.
    std::set<std::unique_ptr<AudioChunk>*> chunks;
    ChannelMixer mixer;
    int pending = 0;  // PendingStarts made in this opening
};

MixerState& state() {
    static MixerState s;
    return s;
}

constexpr int kSilentChunkSize = 256;

int toMixVolume(float volume) {
    if (!(volume > 0.0f))  // also catches NaN
        return 0;
    return static_cast<int>(std::lround(std::min(volume, 1.0f) * ChannelMixer::kMaxVolume));
}

// One attempt with whatever driver SDL picks now. On failure everything it
// initialised is shut again and the reason is returned.
bool tryOpen(ChannelMixer& mixer, const AudioSettings& settings, std::string& reason) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
        reason = SDL_GetError();
        return false;
    }
    // SDL's silent driver sleeps a buffer's length between callbacks and two
    // more when the device closes, a drain nobody hears: with its default
    // buffer every headless run (each test's too) waited about 50 ms at its
    // end. A short buffer there keeps that to about 12 ms.
    int chunkSize = settings.chunkSize;
    // The driver is known only once the subsystem is up. On the silent one a request of 1024
    // becomes 256, while a request of 128 stays 128.
    if (const char* driver = SDL_GetCurrentAudioDriver();
        driver && std::strcmp(driver, "dummy") == 0)
        chunkSize = std::min(chunkSize, kSilentChunkSize);
    if (!mixer.open(settings.frequency, settings.channels, chunkSize, reason)) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

// The range check matters for voices from an earlier opening that had more channels than this one.
bool owns(const MixerState& s, const Voice& v) {
    return s.open && v.channel >= 0 && static_cast<std::size_t>(v.channel) < s.owners.size() &&
           s.owners[static_cast<std::size_t>(v.channel)] == v.serial && v.serial != 0;
}

}  // namespace

void AudioMixer::open(const AudioSettings& settings) {
    MixerState& s = state();
    if (s.attempted)
        return;
    // Set before the outcome is known, so a failed open is not retried on every play(); only
    // close() allows another attempt.
    s.attempted = true;

    std::string reason;
    bool ok = tryOpen(s.mixer, settings, reason);
    if (!ok) {
        if (!s.warned) {
            s.warned = true;
            Log::warning("audio: no output device could be opened (" + reason +
                         "); the game runs without sound");
        }
        if (!settings.fallbackDriver.empty()) {
            // The environment's SDL_AUDIODRIVER outranks ordinary hints; only
            // an override reaches past it.
            SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, settings.fallbackDriver.c_str(),
                                    SDL_HINT_OVERRIDE);
            std::string fallbackReason;
            ok = tryOpen(s.mixer, settings, fallbackReason);
            // Left in place, the override would send the next open after a close() straight to the
            // fallback driver.
            SDL_ResetHint(SDL_HINT_AUDIODRIVER);
            if (!ok)
                Log::debug("audio: the silent fallback did not open either (" + fallbackReason +
                           ")");
        }
        s.fallback = ok;
    }
    if (!ok)
        return;

    s.open = true;
    // Counts successful opens only. close() leaves it alone, which is why PendingStart::current()
    // checks the open flag as well.
    ++s.generation;
    s.frequency = s.mixer.frequency();
    s.channels = s.mixer.outputChannels();
    s.owners.assign(static_cast<std::size_t>(s.mixer.channelCount()), 0);
    // Applies a master volume that was set while the output was closed.
    s.mixer.setMasterVolume(toMixVolume(s.master));
    Log::debug("audio: mixing at " + std::to_string(s.frequency) + " Hz, " +
               std::to_string(s.channels) + " channels, driver " + driverName());
}

void AudioMixer::preferSilentOutput() {
    // The final 0 keeps a value already present in the environment. SDL reads the variable when
    // audio initialises, so this has no effect on an output that is already open.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
}

void AudioMixer::close() {
    MixerState& s = state();
    // The decode thread calls into SDL; it ends before SDL's audio does.
    AudioDecoder::shutdown();
    if (s.open) {
        // Must come before the slots are reset: a channel still playing would read freed samples.
        s.mixer.close();  // stops every channel
        for (std::unique_ptr<AudioChunk>* slot : s.chunks)
            slot->reset();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    s.chunks.clear();
    s.owners.clear();
    // PendingStarts that outlive this are no longer current, so their release does not subtract
    // from the zeroed count.
    s.pending = 0;
    s.open = false;
    s.fallback = false;
    s.attempted = false;
    s.frequency = 0;
    s.channels = 0;
}

void AudioMixer::ensureOpen() {
    if (!state().attempted)
        open();
}

bool AudioMixer::isOpen() {
    return state().open;
}

bool AudioMixer::hasDevice() {
    const MixerState& s = state();
    return s.open && !s.fallback;
}

std::string AudioMixer::driverName() {
    if (!state().open)
        return {};
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? name : "";
}

int AudioMixer::frequency() {
    return state().frequency;
}

int AudioMixer::outputChannels() {
    return state().channels;
}

std::uint64_t AudioMixer::generation() {
    return state().generation;
}

Voice AudioMixer::play(const AudioChunk* chunk, int loops, float volume) {
    ensureOpen();
    MixerState& s = state();
    if (!s.open || chunk == nullptr)
        return {};
    // A channel whose sound has ended is free again; the Voice that held it
    // reads as finished because its serial no longer matches.
    int channel = -1;
    // Takes the lowest idle channel. Its old serial is overwritten only once the new sound has
    // started.
    for (std::size_t c = 0; c < s.owners.size(); ++c) {
        if (s.mixer.playing(static_cast<int>(c)) == 0) {
            channel = static_cast<int>(c);
            break;
        }
    }
    if (channel < 0) {
        int had = static_cast<int>(s.owners.size());
        // Doubling keeps growth rare: with 40 busy channels it asks for at least 80. The old
        // channels were 0 to 39, so index 40 is the first new one.
        int now = s.mixer.allocate(std::max(ChannelMixer::kDefaultChannels, had * 2));
        s.owners.resize(static_cast<std::size_t>(now), 0);
        if (now <= had)
            return {};
        channel = had;
    }
    if (!s.mixer.play(channel, chunk, loops, toMixVolume(volume))) {
        Log::debug("audio: cannot start an empty sound");
        return {};
    }
    // Incrementing first makes the first serial 1, leaving 0 for default voices and unclaimed
    // channels.
    Voice v{channel, ++s.serial};
    s.owners[static_cast<std::size_t>(channel)] = v.serial;
    return v;
}

bool AudioMixer::isActive(const Voice& voice) {
    return owns(state(), voice) && state().mixer.playing(voice.channel) != 0;
}

bool AudioMixer::isPaused(const Voice& voice) {
    return isActive(voice) && state().mixer.paused(voice.channel);
}

// The ownership check keeps a stale voice from halting whichever sound now has the channel.
// Clearing the owner makes this voice, and every copy of it, dead at once.
void AudioMixer::stop(const Voice& voice) {
    MixerState& s = state();
    if (!owns(s, voice))
        return;
    s.mixer.halt(voice.channel);
    s.owners[static_cast<std::size_t>(voice.channel)] = 0;
}

void AudioMixer::pause(const Voice& voice) {
    if (owns(state(), voice))
        state().mixer.pause(voice.channel);
}

void AudioMixer::resume(const Voice& voice) {
    if (owns(state(), voice))
        state().mixer.resume(voice.channel);
}

void AudioMixer::setVolume(const Voice& voice, float volume) {
    if (owns(state(), voice))
        state().mixer.setVolume(voice.channel, toMixVolume(volume));
}

void AudioMixer::setMasterVolume(float volume) {
    MixerState& s = state();
    // std::clamp would let NaN through, so it is turned into silence first.
    s.master = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    if (s.open)
        s.mixer.setMasterVolume(toMixVolume(s.master));
}

float AudioMixer::masterVolume() {
    return state().master;
}

int AudioMixer::activeVoiceCount() {
    return state().open ? state().mixer.playing(-1) + state().pending : 0;
}

int AudioMixer::playingChannelCount() {
    return state().open ? state().mixer.playing(-1) : 0;
}

// Made while the mixer is closed, it is not counted and never becomes current, even if the mixer
// opens later.
AudioMixer::PendingStart::PendingStart() : generation_(state().generation), counted_(state().open) {
    if (counted_)
        ++state().pending;
}

AudioMixer::PendingStart::~PendingStart() {
    release();
}

AudioMixer::PendingStart::PendingStart(PendingStart&& other) noexcept
    : generation_(other.generation_), counted_(other.counted_) {
    // The count now belongs to the new object; otherwise both destructors would subtract it.
    other.counted_ = false;
}

AudioMixer::PendingStart& AudioMixer::PendingStart::operator=(PendingStart&& other) noexcept {
    if (this != &other) {
        // Gives up the count this object already held before taking over the other's.
        release();
        generation_ = other.generation_;
        counted_ = other.counted_;
        other.counted_ = false;
    }
    return *this;
}

bool AudioMixer::PendingStart::current() const {
    return counted_ && state().open && state().generation == generation_;
}

void AudioMixer::PendingStart::release() {
    // A start made in generation 1 and released in generation 2 must not subtract, because close()
    // already dropped it from the count.
    if (current())
        --state().pending;
    counted_ = false;
}

void AudioMixer::registerChunk(std::unique_ptr<AudioChunk>* slot) {
    state().chunks.insert(slot);
}

void AudioMixer::unregisterChunk(std::unique_ptr<AudioChunk>* slot) {
    MixerState& s = state();
    s.chunks.erase(slot);
    // The slot is empty after close(). Otherwise channels must stop here, before the caller frees
    // the chunk they read from.
    if (*slot)
        s.mixer.haltChunk(slot->get());
}

}  // namespace engine
