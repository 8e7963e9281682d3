#pragma once

// A second, simpler sound player: clips loaded on demand from content/Sound/
// by name, played on its own two sources. Nothing in the game's flows calls
// it; the scene controller keeps a reference to the one that started last.
//
// Prefab fields: "BGAudioSource", "OtherAudioSource" (audio sources).

#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/core/AudioSourceType.h"

namespace glintora {

class AudioController : public engine::Component {
    ENGINE_COMPONENT(AudioController)

public:
    // The controller that started last (what the scene controller records
    // as its audioController); reads null once it is destroyed.
    static inline engine::Handle<AudioController> Started;

    engine::Handle<engine::AudioSource> BGAudioSource;
    engine::Handle<engine::AudioSource> OtherAudioSource;

    void visitFields(engine::FieldVisitor& visitor) override;

    // Loads "Sound/" + the type's name (or + sourceName) and plays it on
    // OtherAudioSource; a clip that does not exist is logged and skipped.
    void SetPlaySource(AudioSourceType audioSourceType);
    void SetPlaySourceByName(std::string_view sourceName);
    void IsLoopSource(bool isLoop);
    void SetStopSource();
    void PlayBGSource();
    void PauseBGSource();

protected:
    void start() override;

private:
    void PlayOther(std::string_view clipName);
};

}  // namespace glintora
