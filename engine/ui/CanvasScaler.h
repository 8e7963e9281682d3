#pragma once

// Fits a root canvas to the screen: the canvas keeps the reference
// (design) resolution in its own units and is scaled so that it matches the
// screen's width (match 0), height (match 1) or a blend of the two in log
// space. The canvas rect then spans the whole screen, centred on the world
// origin.

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"

namespace engine {

class CanvasScaler final : public Component {
    ENGINE_COMPONENT(CanvasScaler)
public:
    Vector2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0;

    // The scale for the current screen size.
    float scaleFactor() const;
    // Lays the canvas out for the current screen (called by the frame
    // driver each frame and when enabled).
    void apply();

    void visitFields(FieldVisitor& v) override {
        v.field("referenceResolution", referenceResolution);
        v.field("matchWidthOrHeight", matchWidthOrHeight);
    }

protected:
    void onEnable() override { apply(); }
};

}  // namespace engine
