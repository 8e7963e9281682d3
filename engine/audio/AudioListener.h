#pragma once

// The one listener of the scene: its volume scales every sound (0..1). It
// is kept across mixer restarts and applies from the moment the mixer opens.

#include "engine/audio/AudioMixer.h"

namespace engine {

class AudioListener {
public:
    static float volume() { return AudioMixer::masterVolume(); }
    static void setVolume(float volume) { AudioMixer::setMasterVolume(volume); }
};

}  // namespace engine
