/*
 * Plays clips by name through two sources wired up in the prefab. The effect calls come down to
 * one loader that fetches the clip, puts it on OtherAudioSource and plays it, while the BG calls
 * start and pause whatever BGAudioSource already holds. Sources are reached through handles tested
 * on each call, so a missing source turns the call into a no-op.
 */
#include "game/core/AudioController.h"

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace glintora {

void AudioController::visitFields(engine::FieldVisitor& visitor) {
    visitor.field("BGAudioSource", BGAudioSource);
    visitor.field("OtherAudioSource", OtherAudioSource);
}

void AudioController::start() {
    Started = this;
}

void AudioController::PlayOther(std::string_view clipName) {
    engine::AudioSource* source = OtherAudioSource.get();
    if (!source)
        return;
    // Loading comes before the source is touched, so a failed load leaves the previous clip in
    // place.
    auto clip = engine::AudioClip::load("Sound/" + std::string(clipName));
    if (!clip) {
        engine::Log::warning("AudioController: " + clip.error().message);
        return;
    }
    source->setClip(std::move(clip).value());
    source->play();
}

void AudioController::SetPlaySource(AudioSourceType audioSourceType) {
    PlayOther(AudioSourceTypeName(audioSourceType));
}

void AudioController::SetPlaySourceByName(std::string_view sourceName) {
    PlayOther(sourceName);
}

void AudioController::IsLoopSource(bool isLoop) {
    if (engine::AudioSource* source = OtherAudioSource.get())
        source->setLoop(isLoop);
}

void AudioController::SetStopSource() {
    if (engine::AudioSource* source = OtherAudioSource.get())
        source->stop();
}

void AudioController::PlayBGSource() {
    if (engine::AudioSource* source = BGAudioSource.get())
        source->play();
}

void AudioController::PauseBGSource() {
    if (engine::AudioSource* source = BGAudioSource.get())
        source->pause();
}

}  // namespace glintora
