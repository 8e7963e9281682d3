#pragma once

// The sound output: the engine's channel mixer on an SDL audio device,
// opened once for the whole process on first use. Opening never fails as far as callers can tell.
// When no audio device opens (a desktop or CI machine without sound) the mixer logs once and falls
// back to SDL's silent "dummy" output, so sources still start, run for the length of their clips
// and finish exactly as they would with a device; the game cannot tell the difference except that
// nothing is heard. Only if even that fails does the mixer stay closed, and then every play request
// is quietly dropped.
//
// Sources never talk to mixer channels directly: they ask for a Voice,
// a claim on one mixer channel that reads as finished the moment the sound
// ends or the channel is given to someone else. Everything here runs on the
// main thread.

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

struct AudioChunk;

struct AudioSettings {
    int frequency = 48000;
    int channels = 2;
    int chunkSize = 1024;
    // The output tried when the platform's own device does not open; empty
    // means none (the mixer then stays closed and silent).
    std::string fallbackDriver = "dummy";
};

// One sound started on one channel. A default Voice is no sound.
struct Voice {
    int channel = -1;
    std::uint64_t serial = 0;
};

class AudioMixer {
public:
    // Opens the output with `settings` unless it is already open (a second
    // call is a no-op and keeps the first settings). Never fails.
    static void open(const AudioSettings& settings = {});
    // Makes the next open use the silent output unless the environment names
    // a driver (SDL_AUDIODRIVER): for a run without a display, where nobody
    // listens; clips still play their length, so timing stays the same.
    static void preferSilentOutput();
    // Stops every sound, frees every decoded clip (clips decode again on
    // their next use) and closes the output. The next use opens it again.
    static void close();

    // open() with the default settings if nothing opened the mixer yet.
    static void ensureOpen();
    // True while sound is mixed, on a real device or the silent fallback.
    static bool isOpen();
    // True when the output is the platform's device (or the driver asked for
    // with SDL_AUDIODRIVER); false on the silent fallback or when closed.
    static bool hasDevice();
    // The SDL audio driver in use ("pulseaudio", "disk", "dummy"), or "".
    static std::string driverName();
    // Output format actually obtained.
    static int frequency();
    static int outputChannels();
    // Counts opens; decoded clips remember the one they were made for.
    static std::uint64_t generation();

    // Starts `chunk` on a free channel (more channels are allocated when all
    // are busy). loops: 0 plays once, -1 forever. volume 0..1. Returns a
    // default Voice when the mixer is closed or SDL refuses.
    static Voice play(const AudioChunk* chunk, int loops, float volume);
    // True while the voice's sound is still on its channel (paused counts).
    static bool isActive(const Voice& voice);
    static bool isPaused(const Voice& voice);
    static void stop(const Voice& voice);
    static void pause(const Voice& voice);
    static void resume(const Voice& voice);
    static void setVolume(const Voice& voice, float volume);

    // The listener's volume, 0..1, scaling everything that plays.
    static void setMasterVolume(float volume);
    static float masterVolume();

    // Channels currently playing (paused ones included) plus the sounds
    // waiting for their clip's decode to start, for tests and diagnostics.
    static int activeVoiceCount();
    // Channels with a sound on them (paused ones included), without the
    // sounds still waiting for their decode.
    static int playingChannelCount();

    // A sound asked for while its clip still decodes. It counts as active
    // while it lives, in the opening it was made in; close() drops it.
    class PendingStart {
    public:
        PendingStart();
        ~PendingStart();
        PendingStart(PendingStart&& other) noexcept;
        PendingStart& operator=(PendingStart&& other) noexcept;
        PendingStart(const PendingStart&) = delete;
        PendingStart& operator=(const PendingStart&) = delete;
        // False once the mixer closed (or reopened) since it was made.
        bool current() const;

    private:
        void release();
        std::uint64_t generation_ = 0;
        bool counted_ = false;
    };

    // Called by AudioClip so close() can free the decoded data; unregistering
    // stops every channel still playing the chunk.
    static void registerChunk(std::unique_ptr<AudioChunk>* slot);
    static void unregisterChunk(std::unique_ptr<AudioChunk>* slot);
};

}  // namespace engine
