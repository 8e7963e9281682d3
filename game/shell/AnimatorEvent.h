#pragma once

// The relay between an animation and the code that started it: the
// guessing animation's event "EndOfGuessing" calls the stored callbacks,
// first callBack(isRight), then callback(). Stored callbacks stay until
// replaced, so every later event calls them again.

#include <functional>

#include "engine/anim/AnimationEventMethods.h"
#include "engine/scene/Component.h"

namespace glintora {

class AnimatorEvent : public engine::Component, public engine::AnimationEventReceiver {
    ENGINE_COMPONENT(AnimatorEvent)
public:
    std::function<void(bool)> callBack;
    std::function<void()> callback;
    bool isRight = false;

    void SetData(std::function<void(bool)> newCallBack, bool newIsRight);
    void SetData(std::function<void()> newCallback);
    void EndOfGuessing();

    void exposeAnimationEvents(engine::AnimationEventMethods& methods) override {
        methods.add("EndOfGuessing", *this, &AnimatorEvent::EndOfGuessing);
    }
};

}  // namespace glintora
