#pragma once

// Draws the renderer's fills, copies and triangles into an ARGB8888 surface
// on the CPU, for the headless target. SDL's software renderer blends every
// command over the whole target one after the other; this one records the
// frame first, then draws it tile by tile on a few threads, each tile
// starting at the last command that covers it with opaque pixels (the
// full-screen background hides the clear and everything before it) and
// leaving out any side of a command that a later opaque rectangle hides (a
// picture's frame under the picture), with premultiplied-alpha blending
// that needs no division per channel. Only opaque fills and copies of
// opaque images (or unblended copies) hide anything: they set their pixels
// whatever lay there. Images
// are premultiplied copies made once, when the renderer caches a texture.
//
// Results match SDL's software renderer to within rounding (a channel off
// by one or two where SDL truncates and this rounds) except along the edges
// of rotated geometry, where both decide pixel coverage by their own rule.

#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/render/SurfaceOps.h"

namespace engine {

// Premultiplied ARGB pixels.
struct SoftImage {
    int width = 0, height = 0;
    bool linear = true;  // bilinear filtering when drawn scaled
    bool opaque = false;
    bool rowsUniform = false;  // each row one colour (a vertical gradient)
    SurfacePtr surface;        // ARGB8888, premultiplied

    const std::uint32_t* row(int y) const {
        return reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(surface->pixels) +
            static_cast<std::ptrdiff_t>(y) * surface->pitch);
    }
    // Takes a surface with straight alpha and premultiplies it in place (no
    // copy: a full-screen background is 8 MB). nullptr for no surface.
    static std::shared_ptr<const SoftImage> adopt(SurfacePtr surface, bool linear);
};

class SoftwareCompositor {
public:
    // Draws into `target` (ARGB8888; outlives the compositor) with `helpers`
    // threads besides the caller's own.
    SoftwareCompositor(SDL_Surface* target, int helpers);
    ~SoftwareCompositor();
    SoftwareCompositor(const SoftwareCompositor&) = delete;
    SoftwareCompositor& operator=(const SoftwareCompositor&) = delete;

    // The helper count a headless target uses: $GLINTORA_RENDER_THREADS when
    // set, else a few of the machine's cores.
    static int defaultHelpers();

    // Blending, scaled copies and turned sprites take eight pixels a step on
    // processors with AVX2 (the same pixels as fewer at a time). Tests turn
    // that off and on to compare the two; true when the processor has it.
    static bool setWideKernels(bool on);

    // Later commands are cut to `clip` (null: the whole target).
    void setClip(const SDL_Rect* clip);
    // The whole target set to `color` as it stands (the clip does not apply).
    void clear(SDL_Color color);
    // `rect` in target pixels, truncated to whole pixels as SDL does.
    void fillRect(const SDL_FRect& rect, SDL_Color color, bool blend);
    // `image` stretched over `dst`, its colour and alpha multiplied by `mod`.
    void copy(std::shared_ptr<const SoftImage> image, const SDL_FRect& dst, SDL_Color mod,
              bool blend);
    // Triangles (three indices each) with colours interpolated across them
    // and, with an image, texture coordinates (0..1) sampled at the nearest
    // pixel; always blended.
    void geometry(std::shared_ptr<const SoftImage> image, const SDL_Vertex* vertices,
                  int vertexCount, const int* indices, int indexCount);

    // Draws everything recorded since the last flush.
    void flush();
    std::size_t pendingCommands() const { return ops_.size(); }
    // Pixels the last flush drew commands over: each command's bounds
    // within each tile it was drawn in (a triangle's bounding box), less
    // what was hidden under later opaque commands and so left out.
    std::uint64_t drawnPixels() const { return drawnPixels_.load(); }

private:
    enum class OpKind { Fill, Copy, Triangles };
    struct Op {
        OpKind kind = OpKind::Fill;
        bool blend = true;
        SDL_Rect bounds{0, 0, 0, 0};  // pixels it may touch, clipped
        SDL_Rect cover{0, 0, 0, 0};   // pixels it makes opaque, clipped (empty: none)
        std::uint32_t color = 0;      // Fill: premultiplied ARGB; Copy: the straight mod
        std::shared_ptr<const SoftImage> image;
        SDL_Rect dst{0, 0, 0, 0};  // Copy: the whole destination, unclipped
        int firstTriangle = 0, triangleCount = 0;
    };
    // A triangle in 1/16 pixel fixed point, wound so its area is positive,
    // with premultiplied colours (0..255) and texture coordinates per corner.
    struct Triangle {
        std::int64_t x[3], y[3];
        float color[3][4];  // a, r, g, b
        float u[3], v[3];
        SDL_Rect bounds;
    };

    // Returns the pixels it drew commands over (see drawnPixels).
    std::uint64_t drawTile(int tile);
    void drawFill(const Op& op, const SDL_Rect& r);
    void drawCopy(const Op& op, const SDL_Rect& r);
    void drawTriangle(const Op& op, const Triangle& t, const SDL_Rect& r);
    void workerLoop();
    void runTiles();

    SDL_Surface* target_;
    SDL_Rect full_;
    SDL_Rect clip_;
    std::vector<Op> ops_;
    std::vector<Triangle> triangles_;
    // For each row of tiles, the flush's commands that reach into it, in order.
    std::vector<std::vector<std::size_t>> bandOps_;
    std::vector<std::size_t> coverOps_;  // the flush's commands that paint opaque pixels, in order
    int tileColumns_ = 0, tileRows_ = 0;

    // The frame's tiles are shared out through nextTile_; a generation
    // number wakes the helpers for each flush.
    std::vector<std::thread> helpers_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::uint64_t generation_ = 0;
    int busy_ = 0;
    bool stopping_ = false;
    std::atomic<int> nextTile_{0};
    std::atomic<std::uint64_t> drawnPixels_{0};
};

}  // namespace engine
