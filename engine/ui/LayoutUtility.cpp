/*
 * Answers how much room an object wants on one axis by looking at the components on that object
 * alone. The public calls go through resolve, which takes the first enabled LayoutElement that
 * sets the value and otherwise falls back to contentSize. A group's answer is the total stored by
 * its last calculate(), so inner groups must be calculated before the group that asks.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>
#include <string_view>

#include "engine/scene/GameObject.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

namespace {

enum class Kind { Min, Preferred, Flexible };

// Component kinds are told apart by their registered names: the layout pass
// asks about every child of every group twice a frame, and a failed
// dynamic_cast per component costs more than the layout arithmetic.
const LayoutGroup* asLayoutGroup(const Component& c) {
    // The cast rests on this list of names: a new kind of group must be added here, or its totals
    // are ignored.
    std::string_view t = c.typeName();
    if (t == HorizontalLayoutGroup::kTypeName || t == VerticalLayoutGroup::kTypeName ||
        t == GridLayoutGroup::kTypeName)
        return static_cast<const LayoutGroup*>(&c);
    return nullptr;
}

float pick(Kind kind, float min, float preferred, float flexible) {
    return kind == Kind::Min ? min : kind == Kind::Preferred ? preferred : flexible;
}

// Takes the largest answer, not the sum: a text 80 wide beside an image 100 wide prefers 100.
// Texts and images add nothing to the minimum or the flexible weight, which stay 0 without a
// group.
float contentSize(const GameObject& o, int axis, Kind kind) {
    float best = 0;
    for (const auto& c : o.components()) {
        if (!c->enabled())
            continue;
        if (const LayoutGroup* g = asLayoutGroup(*c)) {
            best = std::max(
                best, pick(kind, g->minSize(axis), g->preferredSize(axis), g->flexibleSize(axis)));
            continue;
        }
        if (kind != Kind::Preferred)
            continue;
        std::string_view t = c->typeName();
        if (t == Text::kTypeName) {
            auto* text = static_cast<const Text*>(c.get());
            best = std::max(best, axis == 0 ? text->preferredWidth() : text->preferredHeight());
        } else if (t == Image::kTypeName) {
            Vector2 size = static_cast<const Image*>(c.get())->activeSprite().size;
            best = std::max(best, axis == 0 ? size.x : size.y);
        }
    }
    return best;
}

float resolve(const RectTransform& t, int axis, Kind kind) {
    const GameObject& o = t.gameObject();
    for (const auto& c : o.components()) {
        if (c->typeName() != LayoutElement::kTypeName || !c->enabled())
            continue;
        auto* e = static_cast<const LayoutElement*>(c.get());
        float v = pick(kind, e->minSize(axis), e->preferredSize(axis), e->flexibleSize(axis));
        // A negative value means not set and lets the next element or the content decide; 0 is a
        // real setting and wins.
        if (v >= 0)
            return v;
    }
    return contentSize(o, axis, kind);
}

}  // namespace

float LayoutUtility::minSize(const RectTransform& t, int axis) {
    return resolve(t, axis, Kind::Min);
}

// With a minimum of 120 from a LayoutElement and a text that prefers 80, the result is 120.
float LayoutUtility::preferredSize(const RectTransform& t, int axis) {
    // Never below the minimum.
    return std::max(resolve(t, axis, Kind::Min), resolve(t, axis, Kind::Preferred));
}

float LayoutUtility::flexibleSize(const RectTransform& t, int axis) {
    return resolve(t, axis, Kind::Flexible);
}

}  // namespace engine
