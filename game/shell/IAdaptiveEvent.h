#pragma once

// The tablet fit: on a screen of 7 inches or more (diagonal in pixels over
// the density) a window keeps the phone design size, centred.

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace glintora {

class IAdaptiveEvent : public engine::Component {
    ENGINE_COMPONENT(IAdaptiveEvent)
public:
    static constexpr float kTabletInches = 7;

    // On a tablet, `obj`'s rect becomes centred anchors and pivot, local
    // position 0 and size 1080 x 1920; on a smaller screen nothing changes.
    virtual void Adaptive(engine::GameObject& obj);
    // The screen diagonal in inches (0 when the density is unknown).
    static float ScreenInches();
};

}  // namespace glintora
