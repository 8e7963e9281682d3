#pragma once

// The colour emoji font's bitmaps straight from FreeType (internal to
// engine/text). SDL_ttf, asked to draw one emoji, shapes it with HarfBuzz,
// measures it and draws it, and FreeType decodes the glyph's PNG for each of
// the three: an emoji's first drawing cost three decodes. A lone pictograph
// (optionally with its emoji presentation selector) whose bitmap fills the
// strike's cell is exactly the surface SDL_ttf makes, so it is taken here in
// one decode; anything else (sequences, flags, keycaps, a glyph placed
// otherwise) is left to SDL_ttf's shaping.

#include <cstddef>
#include <string>

#include "engine/render/SurfaceOps.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace engine {

class ColorGlyphs {
public:
    // A face on `data` (the font file, mapped; it must outlive this), at its
    // only bitmap strike. `ascent` and `height` are SDL_ttf's for that
    // strike, which the surface must match.
    ColorGlyphs(const void* data, std::size_t size, int ascent, int height);
    ~ColorGlyphs();
    ColorGlyphs(const ColorGlyphs&) = delete;
    ColorGlyphs& operator=(const ColorGlyphs&) = delete;

    // The glyph of `utf8` as an ARGB surface, or null when it is not a lone
    // code point (with or without U+FE0F) drawn in its full cell.
    SurfacePtr glyph(const std::string& utf8);

private:
    FT_LibraryRec_* library_ = nullptr;
    FT_FaceRec_* face_ = nullptr;
    int ascent_ = 0;
    int height_ = 0;
};

}  // namespace engine
