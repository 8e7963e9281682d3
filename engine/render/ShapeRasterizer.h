#pragma once

// Panels and vector shapes drawn once into an ARGB surface at the pixel size
// they are shown at, with anti-aliased edges (coverage from the signed
// distance to the edge). Only pixels near an edge are evaluated: polygons
// go row by row from their edge crossings, distance functions by blocks, so
// the cost follows the area, not the area times the edges. The renderer
// caches the result by sprite and size (a large sprite by tiles).

#include <cstdint>

#include "engine/render/Sprite.h"
#include "engine/render/SurfaceOps.h"

namespace engine {

class ShapeRasterizer {
public:
    // `sprite` is a Panel or Shape; its colour (or vertical gradient) is
    // baked in. nullptr when width or height is not positive.
    static SurfacePtr rasterize(const Sprite& sprite, int width, int height);
    // The pixels `area` covers of the shape drawn at width x height (a tile
    // of a large sprite), the same as cutting them out of rasterize's
    // surface; pixels of `area` outside the shape's box are clear. nullptr
    // when a size is not positive.
    static SurfacePtr rasterize(const Sprite& sprite, int width, int height, IntRect area);
    // The same pixels with the distance evaluated at every pixel: what
    // rasterize must match, kept to check it and to time it against.
    static SurfacePtr rasterizePerPixel(const Sprite& sprite, int width, int height);
    // Whether every pixel of the sprite is covered at any size, each row one
    // colour (a rectangle without an outline), and that colour for row `y` of
    // the sprite drawn `height` pixels tall (straight-alpha ARGB): what its
    // texture holds, so a caller may fill rows instead of making one.
    static bool solidRows(const Sprite& sprite);
    static std::uint32_t rowPixel(const Sprite& sprite, int y, int height);
};

}  // namespace engine
