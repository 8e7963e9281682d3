/*
 * Plays music and effects through the audio sources on this object's children, choosing clips by
 * name. onEnable builds the pool, the name map and the source list that the other calls rely on,
 * so it has to run before anything can be heard. Music calls use bgAudioSource, the first entry;
 * effect calls give an index that SourceAt checks. Fades are routines owned by the manager, and
 * starting an effect ends them. Mute and volume scale act on the listener, leaving the volumes of
 * single sources alone.
 */
#include "game/core/AudioManager.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Routines.h"
#include "engine/time/Time.h"

namespace glintora {

namespace {

// Volume change per second of frame time in both fades.
constexpr float kFadeRate = 0.2f;
// A fade-in this close to full volume snaps to it.
constexpr float kFadeInEnd = 0.98f;

}  // namespace

void AudioManager::visitFields(engine::FieldVisitor& visitor) {
    visitor.field("isOut", isOut);
    visitor.field("isIn", isIn);
    // Clips travel as content paths; a copy finds the same cached clips.
    std::vector<std::string> paths;
    // A null clip travels as an empty path, so the paths keep the length and order of audioList.
    for (const auto& clip : audioList)
        paths.push_back(clip ? clip->path() : std::string());
    const std::vector<std::string> before = paths;
    visitor.field("audioList", paths);
    // Clips are reloaded only if the visitor changed the paths, so a visitor that merely reads
    // leaves the list alone. A path that fails to load is dropped, which shortens the list.
    // audioDic is not updated here; onEnable rebuilds it.
    if (paths != before) {
        audioList.clear();
        for (const std::string& path : paths) {
            auto clip = engine::AudioClip::load(path);
            if (clip)
                audioList.push_back(std::move(clip).value());
            else
                engine::Log::warning("AudioManager: " + clip.error().message);
        }
    }
    visitor.field("initAudioPrefabcount", initAudioPrefabcount);
    visitor.field("tempVolume", tempVolume);
    visitor.field("isMute", isMute);
    visitor.field("BgMusicVolume", BgMusicVolume);
    visitor.field("SoundVolume", SoundVolume);
    visitor.field("volumeScale", volumeScale);
}

void AudioManager::awake() {
    // The engine runs a single scene for the whole process, so the manager
    // outlives every window and level without further marking.
    Instance = this;
}

void AudioManager::onEnable() {
    // The spare sources are made once: enabling the manager again must not
    // pile up a second template and pool.
    if (!audioObjectPool) {
        auto prefab = std::make_unique<engine::GameObject>("AudioObjectPool");
        prefab->addComponent<engine::AudioSource>().setPlayOnAwake(false);
        // The pool adds its copies to this object first and the template joins them afterwards.
        // With two scene children and a count of 3, the copies become children 2 to 4 and the
        // template child 5. Moving the pointer into the scene does not move the object, so the
        // pool's handle to the template still fits.
        audioObjectPool =
            std::make_unique<AudioObjectPool>(*prefab, initAudioPrefabcount, &gameObject());
        gameObject().addChild(std::move(prefab));
    }

    // Rebuilt on each enable, so clips replaced in audioList take effect then. emplace leaves an
    // existing key alone, which is why the earlier of two equal names wins.
    audioDic.clear();
    for (const auto& clip : audioList) {
        if (!clip)
            continue;
        auto [it, added] = audioDic.emplace(clip->name(), clip);
        if (!added)
            engine::Log::error("AudioManager: two clips are named \"" + clip->name() +
                               "\"; the first is kept");
    }

    // Runs after the pool is made so that the spare objects get indices too. A child added later
    // has no index until the next enable.
    allAudioSource.clear();
    for (std::size_t i = 0; i < gameObject().childCount(); ++i)
        allAudioSource.emplace_back(gameObject().child(i).getComponent<engine::AudioSource>());
    bgAudioSource = allAudioSource.empty() ? nullptr : allAudioSource.front();
}

void AudioManager::onDestroy() {
    Destroy();
    // A newer manager may have taken over Instance, so it is cleared only while it still points
    // here.
    if (Instance.get() == this)
        Instance.reset();
}

std::shared_ptr<engine::AudioClip> AudioManager::FindClip(std::string_view name) const {
    auto it = audioDic.find(name);
    return it == audioDic.end() ? nullptr : it->second;
}

// Null has two causes: an index out of range, which is logged, and a child without a live source,
// which passes silently. Callers must test the result either way.
engine::AudioSource* AudioManager::SourceAt(int index, std::string_view operation) const {
    if (index < 0 || static_cast<std::size_t>(index) >= allAudioSource.size()) {
        engine::Log::error("AudioManager." + std::string(operation) + ": no audio source " +
                           std::to_string(index) + " (there are " +
                           std::to_string(allAudioSource.size()) + ")");
        return nullptr;
    }
    return allAudioSource[static_cast<std::size_t>(index)].get();
}

void AudioManager::PlayBGM() {
    auto clip = FindClip(SoundsEffectName(SoundsEffect::BGM));
    engine::AudioSource* source = bgAudioSource.get();
    // Both are checked before anything changes, so a missing clip leaves the current music
    // playing.
    if (!clip || !source)
        return;
    // StopBGM disables the source and sets its volume to 0; enabling it and setting the volume
    // here undo that.
    source->setEnabled(true);
    source->setClip(clip);
    source->setVolume(BgMusicVolume);
    source->setLoop(true);
    source->play();
}

void AudioManager::StopBGM() {
    engine::AudioSource* source = bgAudioSource.get();
    if (!source)
        return;
    source->setEnabled(false);
    source->stop();
    source->setLoop(false);
    source->setVolume(0);
}

void AudioManager::PlayBGMAudio(std::string_view audioNme) {
    auto clip = FindClip(audioNme);
    engine::AudioSource* source = bgAudioSource.get();
    if (!clip || !source)
        return;
    source->setEnabled(true);
    source->setClip(clip);
    if (gameObject().childCount() > 0)
        gameObject().child(0).setActive(true);
    source->setLoop(true);
    source->play();
}

// Each overload fills in one more default: source 1, then the effect's name, then SoundVolume
// without looping. The four-argument form does the work.
void AudioManager::PlayAudio(SoundsEffect sound) {
    PlayAudio(1, sound);
}

void AudioManager::PlayAudio(int index, SoundsEffect sound) {
    PlayAudio(index, SoundsEffectName(sound));
}

void AudioManager::PlayAudio(int index, std::string_view audioName) {
    PlayAudio(index, audioName, SoundVolume, false);
}

void AudioManager::PlayAudio(int index, std::string_view audioName, float volume, bool isLoop) {
    // An effect requested while muted is dropped, not postponed: unmuting does not bring it back.
    if (isMute)
        return;
    engine::AudioSource* source = SourceAt(index, "PlayAudio");
    if (!source)
        return;
    // Ends the fades on all sources, not just this one. A fade left running on this source would
    // overwrite the volume set below on its next step.
    Destroy();
    auto clip = FindClip(audioName);
    if (!clip)
        return;
    source->setEnabled(true);
    source->setClip(clip);
    source->setVolume(volume);
    if (source->isPlaying())
        source->stop();
    source->setLoop(isLoop);
    source->play();
}

void AudioManager::PauseAudio(int index) {
    if (engine::AudioSource* source = SourceAt(index, "PauseAudio"))
        source->pause();
}

void AudioManager::ResumeAudio(int index) {
    if (engine::AudioSource* source = SourceAt(index, "ResumeAudio"))
        source->unPause();
}

void AudioManager::StopAudio(int index) {
    if (engine::AudioSource* source = SourceAt(index, "StopAudio"))
        source->stop();
}

void AudioManager::CloseAllAudio() {
    for (const auto& handle : allAudioSource) {
        if (engine::AudioSource* source = handle.get()) {
            source->stop();
            source->setEnabled(false);
            source->setVolume(0);
        }
    }
}

// The music source gets volume 1 as well; the next PlayBGM puts BgMusicVolume back.
void AudioManager::OpenAllAudio() {
    for (const auto& handle : allAudioSource) {
        if (engine::AudioSource* source = handle.get()) {
            source->setEnabled(true);
            source->setVolume(1);
        }
    }
}

void AudioManager::AudioFadeIn(int index, std::string_view audioName, bool isLoop) {
    auto clip = FindClip(audioName);
    if (!clip)
        return;
    engine::AudioSource* source = SourceAt(index, "AudioFadeIn");
    if (!source)
        return;
    source->setEnabled(true);
    source->setClip(clip);
    // Silent before play, so the clip does not start with a burst at the source's old volume.
    source->setVolume(0);
    source->setLoop(isLoop);
    engine::Log::info("zhi 0");
    if (source->isPlaying())
        source->stop();
    source->play();

    // The source may be destroyed while the fade runs; the handle then reads null and the routine
    // ends.
    engine::Handle<engine::AudioSource> target(source);
    // The volume is tracked here rather than read back, so the clamp to
    // 0..1 in the source cannot stall the fade.
    auto volume = std::make_shared<float>(0.0f);
    // Returning true ends the wait. At 0.02 s per frame the volume grows by 0.004 a step, so it
    // snaps to 1 after about 4.9 s (0.98 / 0.2).
    engine::Routines::start(*this, engine::Routine().waitUntil([target, volume] {
        engine::AudioSource* s = target.get();
        if (!s)
            return true;
        *volume += engine::Time::deltaTime() * kFadeRate;
        if (*volume >= kFadeInEnd) {
            s->setVolume(1);
            return true;
        }
        s->setVolume(*volume);
        return false;
    }));
}

void AudioManager::AudioFadedOut(int index) {
    engine::AudioSource* source = SourceAt(index, "AudioFadedOut");
    if (!source || source->volume() == 0)
        return;
    engine::Handle<engine::AudioSource> target(source);
    // Starts from the present volume, so the duration depends on it: from 0.5 the fade takes 2.5 s
    // (0.5 / 0.2). The source is left at volume 0, and whoever plays on it next must set the
    // volume again.
    auto volume = std::make_shared<float>(source->volume());
    engine::Routines::start(*this, engine::Routine().waitUntil([target, volume] {
        engine::AudioSource* s = target.get();
        if (!s)
            return true;
        *volume -= engine::Time::deltaTime() * kFadeRate;
        if (*volume <= 0) {
            s->setVolume(0);
            s->stop();
            return true;
        }
        s->setVolume(*volume);
        return false;
    }));
}

float AudioManager::GetAudioClip(SoundsEffect sound) {
    auto clip = FindClip(SoundsEffectName(sound));
    return clip ? clip->length() : 0.0f;
}

void AudioManager::SetIsMute(bool value) {
    // Only a change of state moves the listener volume: muting twice must not
    // overwrite the saved volume with the silence, and unmuting an unmuted
    // manager must not restore a volume that was never saved.
    if (value == isMute)
        return;
    isMute = value;
    if (value) {
        // The volume has to be read before the listener is silenced. With the listener at 0.6,
        // muting saves 0.6 and sets 0, and unmuting sets 0.6 again.
        tempVolume = engine::AudioListener::volume();
        engine::AudioListener::setVolume(0);
    } else {
        engine::AudioListener::setVolume(tempVolume);
    }
}

void AudioManager::SetVolumeScale(float value) {
    // NaN fails both comparisons in clamp and would come through unchanged, hence the separate
    // test. So 1.4 becomes 1, while -0.2 and NaN become 0.
    volumeScale = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    if (isMute)
        tempVolume = volumeScale;  // what unmuting restores
    else
        engine::AudioListener::setVolume(volumeScale);
}

void AudioManager::InitAudioSource(engine::AudioSource* audioSource) {
    if (!audioSource)
        return;
    if (audioSource->isPlaying())
        audioSource->stop();
    audioSource->setPlayOnAwake(false);
    audioSource->setLoop(false);
    audioSource->setVolume(1);
    audioSource->setClip(nullptr);
    // This is the template's name, so a pool copy passed in loses its "(Clone)" suffix.
    audioSource->gameObject().setName("AudioObjectPool");
}

// Despite the name, the manager itself stays. A source caught in mid-fade keeps the volume it had
// reached and is not stopped.
void AudioManager::Destroy() {
    engine::Routines::stopAll(*this);
}

void AudioManager::ApplyPlayerVolumes(const PlayerData& record) {
    // Both volumes are stored first because PlayBGM reads BgMusicVolume. An effect already playing
    // keeps its volume; SoundVolume counts from the next PlayAudio.
    SoundVolume = record.soundVolum;
    BgMusicVolume = record.musicVolum;
    if (record.musicVolum > 0)
        PlayBGM();
    else
        StopBGM();
}

}  // namespace glintora
