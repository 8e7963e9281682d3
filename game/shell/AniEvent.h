#pragma once

// The animation-event receiver of effect animations: "Play" with the text
// "play" starts the particle system on this object (or the first one below
// it) and those below that; any other text stops them all and clears their
// particles at once.

#include <string>

#include "engine/anim/AnimationEventMethods.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace glintora {

class AniEvent : public engine::Component, public engine::AnimationEventReceiver {
    ENGINE_COMPONENT(AniEvent)
public:
    engine::Handle<engine::ParticleSystem> ps;

    void Play(const std::string& isplay);

    void visitFields(engine::FieldVisitor& v) override { v.field("ps", ps); }

    void exposeAnimationEvents(engine::AnimationEventMethods& methods) override {
        methods.add("Play", *this, &AniEvent::Play);
    }
};

}  // namespace glintora
