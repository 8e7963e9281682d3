#pragma once

// The root of a UI tree. Root canvases are drawn in order of sortingOrder
// (lower first; equal orders in scene order), so a pop-up canvas with a
// higher order is drawn, and hit, above the main one.
//
// A canvas further down a tree is part of that tree unless it sets
// overrideSorting: then it and its subtree are drawn, and hit, as a layer of
// their own, placed by its sortingOrder among the root canvases and the
// other such layers (equal orders: after the canvas it sits in). The canvas
// groups above it still apply. A drop-down's open list uses this to lie
// above every window.

#include "engine/scene/Component.h"

namespace engine {

class Canvas final : public Component {
    ENGINE_COMPONENT(Canvas)
public:
    int sortingOrder = 0;
    // For a canvas inside another: draw as a layer of its own (see above).
    bool overrideSorting = false;

    // The scale the canvas scaler applied (1 without a scaler).
    float scaleFactor() const;

    void visitFields(FieldVisitor& v) override {
        v.field("sortingOrder", sortingOrder);
        v.field("overrideSorting", overrideSorting);
    }
};

}  // namespace engine
