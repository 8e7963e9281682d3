#pragma once

// The draw pass: turns the scene's canvases into the frame's draw list, in
// draw order, with canvas-group alpha applied.

#include "engine/render/DrawList.h"

namespace engine {

class Scene;

class UIRenderer {
public:
    static void build(const Scene& scene, float targetWidth, float targetHeight, DrawList& out);
};

}  // namespace engine
