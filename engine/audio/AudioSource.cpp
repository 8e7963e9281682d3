/*
 * Plays one main sound and any number of overlapping one-shots through mixer voices. A sound whose
 * clip is still decoding is held as a pending start, which startPending() turns into a voice once
 * the clip is ready; update() calls it, and so do the state queries, so their answers are current.
 * Shared pointers to the clips are held beside the voices, so replacing the source's clip does not
 * free samples still being played.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

float clamp01(float v) {
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

void AudioSource::visitFields(FieldVisitor& visitor) {
    // Clips travel as their content path: that is what a prefab writes and
    // what a copy needs to find the same (cached) clip.
    std::string path = clip_ ? clip_->path() : clipPath_;
    // The visitor may read or write the field. Only a changed path causes a load, so merely
    // writing the fields out leaves the clip alone.
    const std::string before = path;
    visitor.field("clip", path);
    if (path != before) {
        // Kept even when the load fails, so a later visit still writes the same path.
        clipPath_ = path;
        clip_.reset();
        if (!path.empty()) {
            auto loaded = AudioClip::load(path);
            if (loaded)
                clip_ = std::move(loaded).value();
            else
                Log::warning(loaded.error().message);
        }
    }
    visitor.field("volume", volume_);
    // The visitor writes the field directly, bypassing the clamp in setVolume().
    volume_ = clamp01(volume_);
    visitor.field("loop", loop_);
    visitor.field("mute", mute_);
    visitor.field("playOnAwake", playOnAwake_);
}

// The current sound plays on, since playing_ holds its own reference; the new clip is used from
// the next play().
void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
    clip_ = std::move(clip);
    clipPath_ = clip_ ? clip_->path() : std::string();
}

void AudioSource::setVolume(float volume) {
    volume_ = clamp01(volume);
    applyVolume();
}

void AudioSource::setMute(bool mute) {
    mute_ = mute;
    applyVolume();
}

float AudioSource::effectiveVolume(float scale) const {
    // A volume of 0.5 with a scale of 0.5 gives 0.25. Muting leaves volume_ untouched, so unmuting
    // restores it.
    return mute_ ? 0.0f : volume_ * clamp01(scale);
}

void AudioSource::applyVolume() {
    AudioMixer::setVolume(voice_, effectiveVolume());
    // Sounds still waiting have a default voice, which the mixer ignores; they take the volume in
    // force when they start.
    for (const OneShot& s : oneShots_)
        AudioMixer::setVolume(s.voice, effectiveVolume(s.scale));
}

void AudioSource::play() {
    if (!isActiveAndEnabled()) {
        Log::debug("audio: " + gameObject().name() + ": cannot play a disabled audio source");
        return;
    }
    startPending();  // settles one-shots waiting from an earlier opening
    AudioMixer::stop(voice_);
    voice_ = {};
    playing_.reset();
    pending_.reset();
    pendingPaused_ = false;
    if (!clip_)
        return;
    if (!clip_->isReady()) {
        pending_.emplace();
        // The loop setting and clip are fixed at the time of the request, so changing either
        // during the decode does not affect this start.
        pendingLoop_ = loop_;
        playing_ = clip_;
        return;
    }
    voice_ = AudioMixer::play(clip_->chunk(), loop_ ? -1 : 0, effectiveVolume());
    if (AudioMixer::isActive(voice_))
        playing_ = clip_;
}

void AudioSource::startPending() const {
    // Two cases settle a pending start: its opening is gone, so it is dropped, or its clip is
    // ready and it is not paused, so it plays.
    if (pending_ && (!pending_->current() || (!pendingPaused_ && playing_->isReady()))) {
        // Has to be read before the reset destroys the object that knows.
        const bool start = pending_->current();
        pending_.reset();
        if (start)
            voice_ = AudioMixer::play(playing_->chunk(), pendingLoop_ ? -1 : 0, effectiveVolume());
        if (!AudioMixer::isActive(voice_)) {
            voice_ = {};
            playing_.reset();
        }
    }
    for (OneShot& s : oneShots_) {
        if (!s.pending || (s.pending->current() && !s.clip->isReady()))
            continue;
        const bool start = s.pending->current();
        s.pending.reset();
        if (start)
            s.voice = AudioMixer::play(s.clip->chunk(), 0, effectiveVolume(s.scale));
    }
}

void AudioSource::playOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    if (!clip || !isActiveAndEnabled())
        return;
    startPending();
    pruneOneShots();
    if (!clip->isReady()) {
        // The scale is stored on its own, so volume or mute changes made during the decode still
        // count at the start.
        oneShots_.push_back({{}, volumeScale, clip, AudioMixer::PendingStart()});
        return;
    }
    Voice v = AudioMixer::play(clip->chunk(), 0, effectiveVolume(volumeScale));
    if (AudioMixer::isActive(v))
        oneShots_.push_back({v, volumeScale, clip, std::nullopt});
}

void AudioSource::stop() {
    AudioMixer::stop(voice_);
    voice_ = {};
    playing_.reset();
    pending_.reset();
    pendingPaused_ = false;
    for (const OneShot& s : oneShots_)
        AudioMixer::stop(s.voice);
    // Also discards one-shots still waiting, whose destructors take them out of the mixer's
    // pending count.
    oneShots_.clear();
    fading_ = false;
}

void AudioSource::pause() {
    startPending();
    if (pending_) {  // nothing sounds yet: hold the start instead
        pendingPaused_ = true;
        return;
    }
    AudioMixer::pause(voice_);
}

void AudioSource::unPause() {
    if (pending_) {
        pendingPaused_ = false;
        startPending();
        return;
    }
    AudioMixer::resume(voice_);
}

bool AudioSource::isPlaying() const {
    startPending();
    if (pending_)
        return !pendingPaused_;
    return AudioMixer::isActive(voice_) && !AudioMixer::isPaused(voice_);
}

bool AudioSource::isPaused() const {
    startPending();
    return pending_ ? pendingPaused_ : AudioMixer::isPaused(voice_);
}

int AudioSource::oneShotCount() const {
    startPending();
    // Finished entries linger until the next prune, so the list's size would be too high.
    return static_cast<int>(std::count_if(oneShots_.begin(), oneShots_.end(), [](const OneShot& s) {
        return s.pending.has_value() || AudioMixer::isActive(s.voice);
    }));
}

void AudioSource::pruneOneShots() {
    std::erase_if(oneShots_,
                  [](const OneShot& s) { return !s.pending && !AudioMixer::isActive(s.voice); });
}

void AudioSource::fadeTo(float target, float seconds, bool stopAtEnd) {
    fadeTarget_ = clamp01(target);
    fadeStops_ = stopAtEnd;
    // Written this way round so that NaN, like zero or a negative duration, jumps to the target at
    // once. The zero rate tells advanceFade() to do so.
    if (!(seconds > 0.0f)) {
        fading_ = true;
        fadeRate_ = 0.0f;
        advanceFade(0.0f);
        return;
    }
    fadeRate_ = std::abs(fadeTarget_ - volume_) / seconds;
    fading_ = true;
}

void AudioSource::advanceFade(float seconds) {
    if (!fading_)
        return;
    const float step = fadeRate_ * std::max(seconds, 0.0f);
    const float gap = fadeTarget_ - volume_;
    // Going from 1 to 0.25 in 3 seconds gives a rate of 0.25, so a 0.5 second update moves by
    // 0.125. When the gap is no larger than the step, the volume lands exactly on the target
    // instead of overshooting.
    if (fadeRate_ == 0.0f || std::abs(gap) <= step) {
        setVolume(fadeTarget_);
        fading_ = false;
        if (fadeStops_)
            stop();
        return;
    }
    setVolume(volume_ + (gap > 0 ? step : -step));
}

void AudioSource::onEnable() {
    if (playOnAwake_ && clip_)
        play();
}

void AudioSource::update() {
    // Runs before startPending(), so a sound starting in this update gets the faded volume.
    advanceFade(Time::deltaTime());
    startPending();
    if (!voice_.serial && oneShots_.empty())
        return;
    // A pending main sound has no active voice yet but still needs playing_, so it must not be
    // cleaned up as finished.
    if (!pending_ && !AudioMixer::isActive(voice_)) {
        voice_ = {};
        playing_.reset();
    }
    pruneOneShots();
}

void AudioSource::onDisable() {
    // Pending starts are dropped too, so a clip that finishes decoding later does not sound from a
    // disabled source.
    stop();
}

void AudioSource::onDestroy() {
    stop();
}

}  // namespace engine
