#pragma once

// PNG files in and out of SDL surfaces, on libpng's whole-image API (no
// longjmp reaches this code, so a damaged file is an error value, never a
// jump over C++ frames). Every colour type, bit depth, palette, tRNS chunk
// and interlaced file decodes to the renderer's ARGB8888 with straight
// alpha; 16-bit samples are reduced to 8 bits as stored (no gamma guess).

#include <SDL.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/render/SurfaceOps.h"

namespace engine {

class PngCodec {
public:
    // Larger images are refused before any pixel memory is reserved: no
    // content of ours comes near, and a hostile header cannot ask for
    // gigabytes.
    static constexpr int kMaxSide = 16384;
    static constexpr long long kMaxPixels = 32LL * 1024 * 1024;

    // The PNG at `file` as an ARGB8888 surface (blend mode BLEND). Errors
    // read "cannot load image FILE: reason".
    static Result<SurfacePtr> load(const std::string& file);
    // The same for a PNG already in memory; `name` stands for FILE in errors.
    static Result<SurfacePtr> decode(std::string_view bytes, const std::string& name);

    // `surface` (any format SDL can convert) as an 8-bit RGBA PNG.
    static Result<std::string> encode(SDL_Surface* surface);
    // encode() written to `file` so that it holds the old content or the
    // whole new image, never a part. Errors read "cannot save image FILE: reason".
    static Status save(SDL_Surface* surface, const std::string& file);
};

}  // namespace engine
