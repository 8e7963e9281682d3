/*
 * Reads the canvas scale back from the x of its local scale.
 */
#include "engine/ui/Canvas.h"

#include "engine/scene/GameObject.h"

namespace engine {

float Canvas::scaleFactor() const {
    return transform().localScale().x;
}

}  // namespace engine
