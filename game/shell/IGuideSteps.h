#pragma once

// The steps of the tutorial window (UIGuide) that level screens start. The
// window implements this; a level reaches it through the window manager
// (GetUIComponent) and never names the window's class, so the levels and the
// window build and test apart.

#include "engine/core/Delegate.h"
#include "engine/math/Vector3.h"

namespace engine {
class Image;
}

namespace glintora {

class IGuideSteps {
public:
    virtual ~IGuideSteps() = default;
    // Spotlight on what to find (a strip entry's check mark); "next" runs `callback`.
    virtual void GuideStepTwo(engine::Image* target, engine::Delegate<void()> callback) = 0;
    // Spotlight on the object to tap; only it takes taps.
    virtual void GuideStepThree(engine::Image* target) = 0;
    // Spotlight on a brain-teaser object to tap; "next" runs `callback`.
    virtual void GuideStepFour(engine::Image* target, engine::Delegate<void()> callback) = 0;
    // A hand that drags from `pos1` to `pos2` (world positions) until GuideStepEnd.
    virtual void GuideStepFive(engine::Image* target, engine::Vector3 pos1, engine::Vector3 pos2,
                               engine::Delegate<void()> callback) = 0;
    virtual void GuideStepEnd() = 0;
};

}  // namespace glintora
