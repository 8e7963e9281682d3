#pragma once

// Children in one row (horizontal) or one column (vertical), `spacing`
// apart, inside the padding.
//
// Along the row each child takes its preferred size, or, when the row is
// shorter than the sum, a size between its minimum and preferred (all
// children at the same fraction); space left over goes to the flexible
// children by their flexible weights, and when none is flexible the row as
// a whole is placed by the child alignment. Across the row a child is
// aligned in the padded rect.
//
// With childControlWidth/Height the group sets the children's sizes on that
// axis from their layout sizes (LayoutUtility); without, a child keeps its
// size and counts with it. childForceExpand makes every child at least
// flexible 1 on that axis, so the children share the spare room (a child
// that the group does not size is centred in its share by the alignment).

#include "engine/ui/LayoutGroup.h"

namespace engine {

class LinearLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

    void calculate(int axis) override;
    void setLayout(int axis) override;
    void visitFields(FieldVisitor& v) override;

protected:
    explicit LinearLayoutGroup(int mainAxis) : mainAxis_(mainAxis) {}

private:
    struct ChildSizes {
        float min, preferred, flexible;
    };
    ChildSizes childSizes(const RectTransform& child, int axis) const;
    bool controls(int axis) const { return axis == 0 ? childControlWidth : childControlHeight; }
    bool expands(int axis) const {
        return axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    }

    int mainAxis_;
};

}  // namespace engine
