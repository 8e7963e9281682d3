/*
 * Gives layout groups their common steps: gathering children, keeping size totals per axis and
 * placing a child. Axis 0 is horizontal and axis 1 vertical, with positions counted from the left
 * and from the top. A group uses startOffset() to find where its content begins and
 * setChildAlongAxis() to put each child there.
 */
#include "engine/ui/LayoutGroup.h"

#include <array>

#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {

namespace {
// Row by row with three names each, the order that alignmentOnAxis() takes apart with % 3 and / 3.
constexpr std::array<std::string_view, 9> kAlignmentNames{
    "UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
    "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
}

std::span<const std::string_view> LayoutGroup::alignmentNames() {
    return kAlignmentNames;
}

void LayoutGroup::visitFields(FieldVisitor& v) {
    // [left, right, top, bottom]
    Vector4 p{padding.left, padding.right, padding.top, padding.bottom};
    v.field("padding", p);
    // Written back because the visitor may have changed the copy.
    padding = {p.x, p.y, p.z, p.w};
    v.field("childAlignment", childAlignment, kAlignmentNames);
}

void LayoutGroup::onEnable() {
    LayoutRebuilder::track(*this);
}

const std::vector<RectTransform*>& LayoutGroup::layoutChildren() const {
    // The list is reused: the next call refills it, so a returned reference must not be kept
    // across calls.
    std::vector<RectTransform*>& out = children_;
    out.clear();
    const GameObject& o = gameObject();
    out.reserve(o.childCount());
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        GameObject& c = o.child(i);
        if (!c.activeSelf())
            continue;
        bool ignored = false;
        // Only an enabled LayoutElement can take the child out.
        for (const auto& comp : c.components())
            if (comp->typeName() == LayoutElement::kTypeName && comp->enabled() &&
                static_cast<const LayoutElement*>(comp.get())->ignoreLayout)
                ignored = true;
        if (!ignored)
            out.push_back(&c.transform());
    }
    return out;
}

void LayoutGroup::setTotals(int axis, float min, float preferred, float flexible) {
    min_[axis] = min;
    // Preferred never falls below the minimum.
    preferred_[axis] = preferred < min ? min : preferred;
    flexible_[axis] = flexible;
}

float LayoutGroup::alignmentOnAxis(int axis) const {
    int a = static_cast<int>(childAlignment);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::startOffset(int axis, float required) const {
    float available = axis == 0 ? transform().size().x : transform().size().y;
    // Width 500, padding 10 on both sides and 300 required leave 180; centred, the content starts
    // at 10 + 90 = 100. Content that is too large makes the surplus negative and spills over by
    // the same shares.
    float surplus = available - (required + padding.along(axis));
    return padding.start(axis) + surplus * alignmentOnAxis(axis);
}

void LayoutGroup::setChildAlongAxis(RectTransform& child, int axis, float position, float size) {
    Vector2 current = child.size();
    // A negative size keeps the child's current one.
    if (size < 0)
        size = axis == 0 ? current.x : current.y;
    Vector2 aMin = child.anchorMin(), aMax = child.anchorMax();
    Vector2 sizeDelta = child.sizeDelta();
    Vector2 pos = child.anchoredPosition();
    Vector2 pivot = child.pivot();
    if (axis == 0) {
        // Both anchors on one edge make sizeDelta the size itself. The position is that of the
        // pivot: 20 with size 100 and pivot 0.5 gives 70, or -70 from the top on the vertical
        // axis.
        aMin.x = aMax.x = 0;
        sizeDelta.x = size;
        pos.x = position + size * pivot.x;
    } else {
        aMin.y = aMax.y = 1;
        sizeDelta.y = size;
        pos.y = -position - size * (1 - pivot.y);
    }
    child.setAnchors(aMin, aMax);
    child.setSizeDelta(sizeDelta);
    child.setAnchoredPosition(pos);
}

}  // namespace engine
