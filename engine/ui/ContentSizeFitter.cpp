/*
 * Resizes the object's rect along one axis at a time to the size LayoutUtility reports. Enabling
 * the fitter hands it to LayoutRebuilder.
 */
#include "engine/ui/ContentSizeFitter.h"

#include <array>

#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"

namespace engine {

namespace {
// Same order as the FitMode values.
constexpr std::array<std::string_view, 3> kFitNames{"Unconstrained", "MinSize", "PreferredSize"};
}

void ContentSizeFitter::visitFields(FieldVisitor& v) {
    v.field("horizontalFit", horizontalFit, kFitNames);
    v.field("verticalFit", verticalFit, kFitNames);
}

void ContentSizeFitter::onEnable() {
    LayoutRebuilder::track(*this);
}

void ContentSizeFitter::fit(int axis) {
    FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    if (mode == FitMode::Unconstrained)
        return;
    RectTransform& t = transform();
    float wanted = mode == FitMode::MinSize ? LayoutUtility::minSize(t, axis)
                                            : LayoutUtility::preferredSize(t, axis);
    // Starts from the current size so that the other axis keeps its length.
    Vector2 size = t.size();
    if (axis == 0)
        size.x = wanted;
    else
        size.y = wanted;
    t.setSize(size);
}

}  // namespace engine
