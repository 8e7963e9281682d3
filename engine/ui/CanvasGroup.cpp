/*
 * Folds the enabled groups on an object and its ancestors into one Effect, walking upwards from
 * the object.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/scene/GameObject.h"

namespace engine {

CanvasGroup::Effect CanvasGroup::effectOn(const GameObject& object) {
    Effect e;
    for (const GameObject* o = &object; o; o = o->parent()) {
        bool stop = false;
        for (const auto& c : o->components()) {
            auto* g = dynamic_cast<const CanvasGroup*>(c.get());
            if (!g || !g->enabled())
                continue;
            e.alpha *= g->alpha;
            e.interactable = e.interactable && g->interactable;
            e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts;
            if (g->ignoreParentGroups)
                stop = true;
        }
        // Checked only after all components of this object are read, so a second group beside the
        // ignoring one still counts.
        if (stop)
            break;
    }
    return e;
}

}  // namespace engine
