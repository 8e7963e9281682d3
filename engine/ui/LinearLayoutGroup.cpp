/*
 * Lays children out in a line along the main axis and aligns each one separately on the other.
 * calculate() adds up the children's sizes on the main axis, or takes the largest on the other,
 * and stores the totals. setLayout() reads those totals back to share out the group's real size,
 * so it must follow calculate() for the same axis.
 */
#include "engine/ui/LinearLayoutGroup.h"

#include <algorithm>

#include "engine/ui/LayoutUtility.h"

namespace engine {

void LinearLayoutGroup::visitFields(FieldVisitor& v) {
    LayoutGroup::visitFields(v);
    v.field("spacing", spacing);
    v.field("childControlWidth", childControlWidth);
    v.field("childControlHeight", childControlHeight);
    v.field("childForceExpandWidth", childForceExpandWidth);
    v.field("childForceExpandHeight", childForceExpandHeight);
}

// Keeps preferred at or above min, which the clamp and the interpolation in setLayout() rely on. A
// child the group does not control reports its current size as both.
LinearLayoutGroup::ChildSizes LinearLayoutGroup::childSizes(const RectTransform& child,
                                                            int axis) const {
    ChildSizes s{};
    if (controls(axis)) {
        s.min = LayoutUtility::minSize(child, axis);
        s.preferred = std::max(s.min, LayoutUtility::preferredSize(child, axis));
        s.flexible = LayoutUtility::flexibleSize(child, axis);
    } else {
        Vector2 size = child.size();
        s.min = s.preferred = axis == 0 ? size.x : size.y;
        s.flexible = 0;
    }
    if (expands(axis))
        s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

void LinearLayoutGroup::calculate(int axis) {
    const auto& children = layoutChildren();
    float pad = padding.along(axis);
    float min = 0, preferred = 0, flexible = 0;
    if (axis == mainAxis_) {
        for (const RectTransform* c : children) {
            ChildSizes s = childSizes(*c, axis);
            min += s.min;
            preferred += s.preferred;
            flexible += s.flexible;
        }
        if (!children.empty()) {
            // Three children at spacing 10 add 20. The check for an empty list matters because
            // size() is unsigned and 0 - 1 would wrap to a huge number.
            float gaps = spacing * static_cast<float>(children.size() - 1);
            min += gaps;
            preferred += gaps;
        }
    } else {
        for (const RectTransform* c : children) {
            ChildSizes s = childSizes(*c, axis);
            min = std::max(min, s.min);
            preferred = std::max(preferred, s.preferred);
            flexible = std::max(flexible, s.flexible);
        }
    }
    setTotals(axis, min + pad, preferred + pad, flexible);
}

void LinearLayoutGroup::setLayout(int axis) {
    const auto& children = layoutChildren();
    float size = axis == 0 ? transform().size().x : transform().size().y;
    float inner = size - padding.along(axis);
    if (axis != mainAxis_) {
        for (RectTransform* c : children) {
            ChildSizes s = childSizes(*c, axis);
            // For a child with minimum 20 and preferred 60 in an inner size of 100, the slot is
            // 60, or 100 if it is flexible. With an inner size of 10 it is 20, and the child
            // sticks out.
            float slot =
                std::clamp(inner, s.min, s.flexible > 0 ? std::max(inner, s.min) : s.preferred);
            float start = startOffset(axis, slot);
            if (controls(axis)) {
                setChildAlongAxis(*c, axis, start, slot);
            } else {
                float own = axis == 0 ? c->size().x : c->size().y;
                // The child keeps its size and only moves within the slot: 40 wide in a slot of
                // 100, centred, it starts 30 further in.
                setChildAlongAxis(*c, axis, start + (slot - own) * alignmentOnAxis(axis));
            }
        }
        return;
    }
    float position = padding.start(axis);
    float perFlexible = 0;
    // Room beyond the preferred total is either shared or used to align the whole row. A surplus
    // of 60 over weights 1 and 2 gives 20 per unit, so 20 and 40.
    float surplus = size - preferredSize(axis);
    if (surplus > 0) {
        if (flexibleSize(axis) == 0)
            position = startOffset(axis, preferredSize(axis) - padding.along(axis));
        else
            perFlexible = surplus / flexibleSize(axis);
    }
    // The fraction from minimum to preferred that the row can afford. With size 150 between totals
    // 100 and 200 it is 0.5, so a child of 20 to 60 gets 40. Equal totals skip the division by
    // zero, and t may stay 0 as the two sizes are then the same.
    float t = 0;
    if (minSize(axis) != preferredSize(axis))
        t = std::clamp((size - minSize(axis)) / (preferredSize(axis) - minSize(axis)), 0.0f, 1.0f);
    for (RectTransform* c : children) {
        ChildSizes s = childSizes(*c, axis);
        float slot = s.min + (s.preferred - s.min) * t + s.flexible * perFlexible;
        if (controls(axis)) {
            setChildAlongAxis(*c, axis, position, slot);
        } else {
            float own = axis == 0 ? c->size().x : c->size().y;
            setChildAlongAxis(*c, axis, position + (slot - own) * alignmentOnAxis(axis));
        }
        // Advances by the slot and not by the child's own size, so an uncontrolled child still
        // uses up its full share.
        position += slot + spacing;
    }
}

}  // namespace engine
