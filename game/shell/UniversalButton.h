#pragma once

// The button every window uses: the engine's button that also clicks
// audibly. The click sound is its first listener, added when it is created,
// so it sounds before the window's own listeners run; muted effects skip
// the sound and nothing else.

#include "engine/ui/Button.h"

namespace glintora {

class UniversalButton : public engine::Button {
    ENGINE_COMPONENT(UniversalButton)

protected:
    void awake() override;
};

}  // namespace glintora
