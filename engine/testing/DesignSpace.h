#pragma once

// The screen a script or bot writes coordinates for: pixels of the design
// target (1080 x 1920), origin top left, y down, whatever size the back end
// really renders at. Converts those points to the back end's target pixels
// (what InputEvents carry) and measures objects in them.

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

class GameObject;

class DesignSpace {
public:
    static constexpr Vector2 kDesignSize{1080, 1920};

    // `target`: the back end's size in pixels.
    explicit DesignSpace(Vector2 target, Vector2 design = kDesignSize);

    Vector2 toTarget(Vector2 designPoint) const;
    Vector2 toDesign(Vector2 targetPoint) const;
    // Target pixels per design pixel, the smaller of the two axes (a length
    // such as a pinch's spread keeps its look on any aspect).
    float scale() const;

    // The screen rectangle of an object's rect (the bounds of its world
    // corners, so rotated and scaled objects are covered) in design pixels:
    // x, y of the top-left corner, width, height. Needs Screen's size to be
    // the target's (the frame driver sets it).
    Rect rectOf(const GameObject& object) const;
    Vector2 centreOf(const GameObject& object) const;

private:
    Vector2 target_;
    Vector2 design_;
};

}  // namespace engine
