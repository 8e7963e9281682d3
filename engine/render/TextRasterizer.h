#pragma once

// What the renderer asks of the text path: a laid-out text block drawn into
// one surface, and single colour-emoji glyphs for emoji sprites. The text
// library implements it, so the renderer below it never names fonts.

#include <string>

#include "engine/core/Result.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/DrawList.h"
#include "engine/render/SurfaceOps.h"

namespace engine {

// A block drawn into a surface; `origin` is where the surface's top-left
// corner lies in the block's box (box pixels, y down; it may be negative when
// text overflows the box or glyphs reach past the line).
struct RenderedText {
    SurfacePtr surface;
    Vector2 origin;
};

class TextRasterizer {
public:
    virtual ~TextRasterizer() = default;

    // Draws `block` with its glyphs in `color` (alpha ignored: the renderer
    // fades the finished texture). Colour emoji keep their own colours.
    virtual Result<RenderedText> render(const TextBlock& block, Color color) = 0;
    // The emoji `sequence` from the colour font's one strike, as that font
    // draws it (any pixel format), or null when it cannot be drawn.
    virtual SurfacePtr emojiGlyph(const std::string& sequence) = 0;
};

}  // namespace engine
