#pragma once

// Panels and vector shapes drawn once into an ARGB surface at the pixel size
// they are shown at, with anti-aliased edges (coverage from a signed distance
// per pixel). The renderer caches the result by sprite and size.

#include "engine/render/Sprite.h"
#include "engine/render/SurfaceOps.h"

namespace engine {

class ShapeRasterizer {
public:
    // `sprite` is a Panel or Shape; its colour (or vertical gradient) is
    // baked in. nullptr when width or height is not positive.
    static SurfacePtr rasterize(const Sprite& sprite, int width, int height);
};

}  // namespace engine
