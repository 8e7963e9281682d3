#pragma once

// Sizes its own rect to what its content asks for (the minimum or the
// preferred size of the object's layout group, text or image, see
// LayoutUtility), per axis. The rect grows and shrinks about its pivot: a
// scroll content with its pivot at the top grows downwards.

#include <span>
#include <string_view>

#include "engine/scene/Component.h"

namespace engine {

class ContentSizeFitter final : public Component {
    ENGINE_COMPONENT(ContentSizeFitter)
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    // Applies the fit on one axis (the layout pass calls it).
    void fit(int axis);

    void visitFields(FieldVisitor& v) override;

protected:
    void onEnable() override;
};

}  // namespace engine
