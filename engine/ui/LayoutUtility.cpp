#include "engine/ui/LayoutUtility.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

enum class Kind { Min, Preferred, Flexible };

float contentSize(const GameObject& o, int axis, Kind kind) {
    float best = 0;
    for (const auto& c : o.components()) {
        if (!c->enabled())
            continue;
        if (auto* g = dynamic_cast<const LayoutGroup*>(c.get())) {
            best = std::max(best, kind == Kind::Min         ? g->minSize(axis)
                                  : kind == Kind::Preferred ? g->preferredSize(axis)
                                                            : g->flexibleSize(axis));
        } else if (kind == Kind::Preferred) {
            if (auto* text = dynamic_cast<const Text*>(c.get()))
                best = std::max(best, axis == 0 ? text->preferredWidth() : text->preferredHeight());
            else if (auto* image = dynamic_cast<const Image*>(c.get()))
                best = std::max(
                    best, axis == 0 ? image->activeSprite().size.x : image->activeSprite().size.y);
        }
    }
    return best;
}

float resolve(const RectTransform& t, int axis, Kind kind) {
    const GameObject& o = t.gameObject();
    if (auto* e = o.getComponent<LayoutElement>(); e && e->enabled()) {
        float v = kind == Kind::Min         ? e->minSize(axis)
                  : kind == Kind::Preferred ? e->preferredSize(axis)
                                            : e->flexibleSize(axis);
        if (v >= 0)
            return v;
    }
    return contentSize(o, axis, kind);
}

}  // namespace

float LayoutUtility::minSize(const RectTransform& t, int axis) {
    return resolve(t, axis, Kind::Min);
}

float LayoutUtility::preferredSize(const RectTransform& t, int axis) {
    // Never below the minimum.
    return std::max(resolve(t, axis, Kind::Min), resolve(t, axis, Kind::Preferred));
}

float LayoutUtility::flexibleSize(const RectTransform& t, int axis) {
    return resolve(t, axis, Kind::Flexible);
}

}  // namespace engine
