#pragma once

// A sound player on a scene object. It plays one clip at a time (play()
// cuts off whatever it was playing) plus any number of overlapping one-shots
// (playOneShot), all at the source's volume. Disabling the source or its
// object stops it, as does destroying it. A source only plays while it is
// enabled on an active object.
//
// A clip still decoding when play() or playOneShot() asks for it starts the
// moment its decode is done: the source checks each frame and whenever it is
// asked about its state, and until then it reads as playing. Stopping or
// disabling the source, or closing the mixer, before that drops the pending
// start; pausing holds it (it reads as paused and cannot start until
// unPause()); volume and fades apply to it as to a started sound.
//
// Volume fades run on the engine's frame time: each frame the volume moves
// towards the target at the rate that reaches it in the given seconds.
//
// Prefab fields: "clip" (content path), "volume", "loop", "mute",
// "playOnAwake" (start the clip whenever the source becomes enabled).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioSource : public Component {
    ENGINE_COMPONENT(AudioSource)

public:
    void visitFields(FieldVisitor& visitor) override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // Takes effect at the next play(); the sound now playing goes on.
    void setClip(std::shared_ptr<AudioClip> clip);

    float volume() const { return volume_; }
    // Clamped to 0..1; applies at once to what is playing.
    void setVolume(float volume);
    bool loop() const { return loop_; }
    // Takes effect at the next play().
    void setLoop(bool loop) { loop_ = loop; }
    bool mute() const { return mute_; }
    // A muted source keeps playing, inaudibly.
    void setMute(bool mute);
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool play) { playOnAwake_ = play; }

    // Starts the clip from its beginning, stopping what the source was
    // playing (one-shots go on). Nothing happens without a clip or while the
    // source is disabled.
    void play();
    // Plays `clip` once over whatever is playing, at volume() * volumeScale.
    void playOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);
    // Stops the clip, every one-shot and any fade.
    void stop();
    void pause();
    void unPause();
    // True while the clip sounds: started and neither finished, stopped nor
    // paused.
    bool isPlaying() const;
    bool isPaused() const;
    // One-shots still sounding.
    int oneShotCount() const;

    // Moves the volume to `target` over `seconds` of frame time (at once when
    // seconds <= 0); with stopAtEnd the source stops when the fade ends.
    void fadeTo(float target, float seconds, bool stopAtEnd = false);
    bool isFading() const { return fading_; }
    void cancelFade() { fading_ = false; }
    // One frame of the fade; update() calls it with the frame time.
    void advanceFade(float seconds);

protected:
    void onEnable() override;
    void update() override;
    void onDisable() override;
    void onDestroy() override;

private:
    struct OneShot {
        Voice voice;
        float scale = 1.0f;
        std::shared_ptr<AudioClip> clip;                  // kept alive while it sounds
        std::optional<AudioMixer::PendingStart> pending;  // waits for its clip's decode
    };
    float effectiveVolume(float scale = 1.0f) const;
    void applyVolume();
    void pruneOneShots();
    // Starts what waits for a decode that has finished; drops what waits
    // across a mixer close. Queries call it too (hence const and the mutable
    // state), so a sound starts as soon as anyone looks.
    void startPending() const;

    std::shared_ptr<AudioClip> clip_;
    std::string clipPath_;  // what a prefab named, kept when it fails to load
    float volume_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = false;

    mutable Voice voice_;
    mutable std::shared_ptr<AudioClip> playing_;  // the clip voice_ plays (or will)
    mutable std::vector<OneShot> oneShots_;
    // play() waiting for playing_'s decode, and loop() as it was then.
    mutable std::optional<AudioMixer::PendingStart> pending_;
    bool pendingLoop_ = false;
    bool pendingPaused_ = false;  // paused before it started: waits for unPause()

    bool fading_ = false;
    float fadeTarget_ = 0.0f;
    float fadeRate_ = 0.0f;  // volume per second
    bool fadeStops_ = false;
};

}  // namespace engine
