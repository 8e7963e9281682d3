#pragma once

// Overrides the sizes a layout group reads from an object: any value >= 0
// replaces what the object's own content (a text, an image, a nested group)
// would ask for; -1 leaves it. With ignoreLayout the object is left out of
// its parent's layout altogether (kept where it is, taking no slot).

#include "engine/scene/Component.h"

namespace engine {

class LayoutElement final : public Component {
    ENGINE_COMPONENT(LayoutElement)
public:
    bool ignoreLayout = false;
    float minWidth = -1;
    float minHeight = -1;
    float preferredWidth = -1;
    float preferredHeight = -1;
    float flexibleWidth = -1;
    float flexibleHeight = -1;

    float minSize(int axis) const { return axis == 0 ? minWidth : minHeight; }
    float preferredSize(int axis) const { return axis == 0 ? preferredWidth : preferredHeight; }
    float flexibleSize(int axis) const { return axis == 0 ? flexibleWidth : flexibleHeight; }

    void visitFields(FieldVisitor& v) override;
};

}  // namespace engine
