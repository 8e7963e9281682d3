#pragma once

// The root of a UI tree. Root canvases are drawn in order of sortingOrder
// (lower first; equal orders in scene order), so a pop-up canvas with a
// higher order is drawn, and hit, above the main one.

#include "engine/scene/Component.h"

namespace engine {

class Canvas final : public Component {
    ENGINE_COMPONENT(Canvas)
public:
    int sortingOrder = 0;

    // The scale the canvas scaler applied (1 without a scaler).
    float scaleFactor() const;

    void visitFields(FieldVisitor& v) override { v.field("sortingOrder", sortingOrder); }
};

}  // namespace engine
