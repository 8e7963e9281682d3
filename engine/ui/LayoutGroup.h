#pragma once

// The base of the components that place their children (horizontal,
// vertical, grid). The layout pass (LayoutRebuilder) runs each axis in two
// sweeps: calculate() bottom-up, so a group knows the minimum, preferred and
// flexible sizes of its children before its parent asks for its own, then
// setLayout() top-down, placing and sizing the children inside the group's
// rect. Width is done before height, so a height may depend on a width.
//
// Children that take part: active ones without an ignoring LayoutElement.
// A placed child is anchored at the group's top-left on the axes the group
// drives, and its rect starts `position` units from the padded edge
// (from the left, and down from the top).

#include <span>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

enum class ChildAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct RectOffset {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
    float along(int axis) const { return axis == 0 ? horizontal() : vertical(); }
    float start(int axis) const { return axis == 0 ? left : top; }
};

class LayoutGroup : public Component {
public:
    static constexpr std::string_view kTypeName = "LayoutGroup";

    RectOffset padding;
    ChildAlignment childAlignment = ChildAlignment::UpperLeft;

    // What this group asks of its parent, from the last calculate().
    float minSize(int axis) const { return min_[axis]; }
    float preferredSize(int axis) const { return preferred_[axis]; }
    float flexibleSize(int axis) const { return flexible_[axis]; }

    virtual void calculate(int axis) = 0;
    virtual void setLayout(int axis) = 0;

    // The children that take part, in sibling order. The list is the
    // group's own and is refilled by the next call (a pass lays out every
    // frame something changes, and would otherwise allocate it each time).
    const std::vector<RectTransform*>& layoutChildren() const;

    void visitFields(FieldVisitor& v) override;
    static std::span<const std::string_view> alignmentNames();

protected:
    void onEnable() override;

    void setTotals(int axis, float min, float preferred, float flexible);
    // Where a block of `required` units (padding excluded) starts inside
    // the padded rect on `axis`, by the child alignment.
    float startOffset(int axis, float required) const;
    // 0, 0.5 or 1: the alignment's share of the free space on `axis`.
    float alignmentOnAxis(int axis) const;
    // Places `child` on `axis` at `position` from the start edge with
    // `size` (its current size when negative).
    static void setChildAlongAxis(RectTransform& child, int axis, float position, float size = -1);

private:
    mutable std::vector<RectTransform*> children_;
    float min_[2] = {0, 0};
    float preferred_[2] = {0, 0};
    float flexible_[2] = {0, 0};
};

}  // namespace engine
