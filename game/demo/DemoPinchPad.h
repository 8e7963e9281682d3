#pragma once

// The widgets demo's "pinch me" pad: two fingers that come down over the
// pad scale its picture between MinScale and MaxScale around their midpoint
// and move it with them, read from the touches each frame as a level's
// picture does (so the desktop's wheel, Ctrl + drag and right drag drive it
// exactly like a touch screen). onStatus reports the scale as it changes
// and once more when the fingers lift.

#include <string>

#include "engine/core/MulticastDelegate.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace glintora {

class DemoPinchPad : public engine::Component {
    ENGINE_COMPONENT(DemoPinchPad)
public:
    engine::Handle<engine::GameObject> imgPicture;
    float MaxScale = 3;
    float MinScale = 0.5f;

    engine::MulticastDelegate<void(const std::string&)> onStatus;

    bool isPinching() const { return pinching_; }

    void visitFields(engine::FieldVisitor& v) override {
        v.field("imgPicture", imgPicture);
        v.field("MaxScale", MaxScale);
        v.field("MinScale", MinScale);
    }

protected:
    void update() override;

private:
    engine::Vector2 toParent(engine::Vector2 screen) const;

    bool pinching_ = false;
    bool wasTwo_ = false;
    float startScale_ = 1;
    float startLength_ = 1;
    engine::Vector2 grip_;  // the picture point under the fingers, unscaled
    float reported_ = 1;
};

}  // namespace glintora
