#pragma once

// The game's music and sound-effect player: one scene object that lives for
// the whole process. Its children carry the audio sources (child 0 plays the
// music, child 1 the effects; more children and the spare pool follow), its
// clips come from the scene and are looked up by name (the names of
// SoundsEffect). Volumes come from the player record.
//
// Prefab fields: "audioList" (clip content paths), "initAudioPrefabcount",
// "BgMusicVolume", "SoundVolume", "volumeScale", "isMute", "tempVolume",
// "isOut", "isIn".

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/core/AudioObjectPool.h"
#include "game/core/PlayerData.h"
#include "game/core/SoundsEffect.h"

namespace glintora {

class AudioManager : public engine::Component {
    ENGINE_COMPONENT(AudioManager)

public:
    // The manager created last; reads null once it is destroyed.
    static inline engine::Handle<AudioManager> Instance;

    bool isOut = false;
    bool isIn = false;
    std::vector<std::shared_ptr<engine::AudioClip>> audioList;
    int initAudioPrefabcount = 3;
    float tempVolume = 0;
    bool isMute = false;
    float BgMusicVolume = 0;
    float SoundVolume = 0;
    float volumeScale = 1;
    std::map<std::string, std::shared_ptr<engine::AudioClip>, std::less<>> audioDic;
    engine::Handle<engine::AudioSource> bgAudioSource;
    std::unique_ptr<AudioObjectPool> audioObjectPool;
    // One entry per child, in child order (an empty handle for a child
    // without a source), so indices always name the same child.
    std::vector<engine::Handle<engine::AudioSource>> allAudioSource;

    void visitFields(engine::FieldVisitor& visitor) override;

    // Music on source 0.
    void PlayBGM();
    void StopBGM();
    void PlayBGMAudio(std::string_view audioNme);

    // Effects, once, at SoundVolume: on source 1, or on the given source.
    void PlayAudio(SoundsEffect sound);
    void PlayAudio(int index, SoundsEffect sound);
    void PlayAudio(int index, std::string_view audioName);
    void PlayAudio(int index, std::string_view audioName, float volume, bool isLoop);
    void PauseAudio(int index);
    void ResumeAudio(int index);
    void StopAudio(int index);

    // Silences (stop, disable, volume 0) or restores (enable, volume 1)
    // every source; restoring starts nothing.
    void CloseAllAudio();
    void OpenAllAudio();

    // Fades stepped once per frame: in at frame time x 0.2 per frame to full
    // volume; out at the same rate, then the source stops.
    void AudioFadeIn(int index, std::string_view audioName, bool isLoop);
    void AudioFadedOut(int index);

    // The clip's length in seconds; 0 when there is no clip of that name.
    float GetAudioClip(SoundsEffect sound);

    bool IsMute() const { return isMute; }
    void SetIsMute(bool value);
    float VolumeScale() const { return volumeScale; }
    void SetVolumeScale(float value);

    // Back to a blank spare source: stopped, no clip, volume 1, no loop.
    void InitAudioSource(engine::AudioSource* audioSource);
    // Stops every running fade.
    void Destroy();

    // The player record's volumes as start-up applies them: effects at
    // soundVolum, music at musicVolum, the music playing exactly when
    // musicVolum > 0.
    void ApplyPlayerVolumes(const PlayerData& record);

protected:
    void awake() override;
    void onEnable() override;
    void onDestroy() override;

private:
    // The source at `index`, or null (an out-of-range index is logged as an
    // error: it names a child the scene does not have).
    engine::AudioSource* SourceAt(int index, std::string_view operation) const;
    std::shared_ptr<engine::AudioClip> FindClip(std::string_view name) const;
};

}  // namespace glintora
