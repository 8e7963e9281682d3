#include "game/shell/AnimatorEvent.h"

namespace glintora {

void AnimatorEvent::SetData(std::function<void(bool)> newCallBack, bool newIsRight) {
    callBack = std::move(newCallBack);
    isRight = newIsRight;
}

void AnimatorEvent::SetData(std::function<void()> newCallback) {
    callback = std::move(newCallback);
}

void AnimatorEvent::EndOfGuessing() {
    // Copies run, so a callback may store new ones (the next round's)
    // without destroying itself mid-call.
    if (auto first = callBack)
        first(isRight);
    if (auto second = callback)
        second();
}

}  // namespace glintora
