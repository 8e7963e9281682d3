#include "game/shell/UniversalButton.h"

#include "game/core/AudioManager.h"
#include "game/core/SoundsEffect.h"

namespace glintora {

void UniversalButton::awake() {
    engine::Button::awake();
    onClick.add([] {
        // A scene without the audio player (a test window, a tool) stays silent.
        if (AudioManager* audio = AudioManager::Instance.get())
            audio->PlayAudio(SoundsEffect::UniversalBtnClick);
    });
}

}  // namespace glintora
