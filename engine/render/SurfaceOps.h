#pragma once

// CPU-side pixel work shared by the text and sprite paths: 32-bit ARGB
// surfaces with straight (non-premultiplied) alpha, compositing that keeps
// edges free of dark fringes, and an area-averaging resample for glyphs and
// images drawn smaller than their source.

#include <cstddef>
#include <memory>

// Opaque here, so a header that hands surfaces around needs no SDL headers;
// code that reads pixels includes <SDL.h> itself.
struct SDL_Surface;

namespace engine {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const;
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// How much released pixel memory may be kept for the next surfaces of about
// its size (0, the default: none, freed at once). Keeping it spares a pinch
// the page faults of fresh buffers; before the first frame is shown it would
// only raise start-up's peak memory.
void setPixelPoolLimit(std::size_t bytes);

// A cleared (transparent) ARGB8888 surface; nullptr if SDL cannot allocate.
SurfacePtr createArgbSurface(int width, int height);
// The same surface with its pixels not cleared, for a caller that writes
// every one of them: a large one then comes from fresh pages that are
// touched once, by that caller, instead of being cleared first (twice:
// SDL clears a new surface too).
SurfacePtr createArgbSurfaceForOverwrite(int width, int height);
// `src` converted to ARGB8888 (a copy; nullptr on failure).
SurfacePtr toArgb(SDL_Surface* src);
// `src` itself when it is ARGB8888 already (SDL_ttf's blended text and
// colour glyphs are), else converted as toArgb does; nullptr on failure.
SurfacePtr asArgb(SurfacePtr src);
// Draws `src` (ARGB8888) over `dst` (ARGB8888) at (x, y) with the "over"
// operator on straight alpha, clipped to `dst`.
void compositeOver(SDL_Surface* dst, SDL_Surface* src, int x, int y);
// `src` (ARGB8888) resampled to width x height: area average when
// shrinking, bilinear when growing; colour weighted by alpha.
SurfacePtr resample(SDL_Surface* src, int width, int height);
// The pixels at (areaX, areaY), areaW x areaH, of `src` resampled to
// width x height (a tile of a large sprite): the same values as cutting them
// out of resample's result. The area lies within width x height.
SurfacePtr resampleArea(SDL_Surface* src, int width, int height, int areaX, int areaY, int areaW,
                        int areaH);
// resampleArea's pixels written into `dst` (ARGB8888) with their top left
// at (dstX, dstY); the rectangle lies within `dst`.
void resampleInto(SDL_Surface* dst, int dstX, int dstY, SDL_Surface* src, int width, int height,
                  int areaX, int areaY, int areaW, int areaH);

}  // namespace engine
