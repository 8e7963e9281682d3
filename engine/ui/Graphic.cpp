/*
 * Supplies the default hit test: the rect alone, ignoring colour and alpha.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/GameObject.h"

namespace engine {

bool Graphic::hitTest(Vector2 world) const {
    return transform().containsWorldPoint(world);
}

}  // namespace engine
