#pragma once

// The sizes an object asks of the layout group it is in, per axis
// (0 width, 1 height). A LayoutElement's values that are set (>= 0) win;
// otherwise the largest of what its layout group (from the last calculate
// of the layout pass), text (its preferred size at the current width) and
// image (its sprite's native size) ask. An object with none of them asks
// for nothing (0) and is not flexible.

namespace engine {

class RectTransform;

class LayoutUtility {
public:
    static float minSize(const RectTransform& t, int axis);
    static float preferredSize(const RectTransform& t, int axis);
    static float flexibleSize(const RectTransform& t, int axis);
};

}  // namespace engine
