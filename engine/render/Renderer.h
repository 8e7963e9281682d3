#pragma once

// Executes a DrawList on an SDL_Renderer (the window, GPU or software) or,
// for the headless surface, on the engine's SoftwareCompositor: the same
// code decides what to draw for both. Sprites are textured geometry
// (rotated quads work; axis-aligned ones take SDL's blit path), tinted by
// vertex colour; shapes, scaled emoji, image regions and text blocks are
// made once per pixel size into cached textures; clip rects nest; fill
// amounts and the spotlight hole are geometry, so animating them costs no
// texture work. Sprites wholly outside the target or the clip are skipped
// before any texture is made for them. Sprite textures are made on raster
// worker threads: a frame's missing ones side by side before it draws (it
// waits for them, so its pixels are as if made one by one); and when
// asynchronous, a sprite asked for at a new size while it has another is
// made in the background while the nearest size it has is drawn scaled, so
// a pinch never waits on rasterising. In the window, sprites the list sets
// aside (just outside a mask) and culled ones near the target that have no
// size yet are made in the background too, so a pan or a zoom out brings
// them in without waiting. A rectangle of opaque one-colour rows (a vertical
// gradient wall) is filled row band by row band, with no texture, where its
// bands are at least a few rows tall.
//
// A sprite drawn large (more than 2048 px on a side, or a texture over an
// eighth of the sprite budget) is made in tiles instead: fixed-size squares
// of its pixels at the drawn size, only those over the visible part of the
// target and clip, made on the workers like whole textures and kept in the
// same cache (least recently used released first). While a pinch asks for
// new sizes, the tiles of a size within 1.5x of the drawn one are drawn
// scaled; a new size's missing tiles are made in the background while the
// size shown last fills their places (or, where no size covers them, a
// 512 px whole texture of the sprite). Tiles are cut from the same pixels as
// the whole texture, so a tiled sprite at its made size looks the same.
// Rotated sprites and partial fills take the whole-texture path. In the
// window every sprite over 96 px also gets a 48 px thumbnail, which the cache
// keeps longest: what a sprite coming back into view shows meanwhile.

#include <SDL.h>

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Result.h"
#include "engine/render/DecodedImage.h"
#include "engine/render/DrawList.h"
#include "engine/render/RasterQueue.h"
#include "engine/render/SoftwareCompositor.h"
#include "engine/render/SurfaceOps.h"
#include "engine/render/TextRasterizer.h"
#include "engine/render/TextureCache.h"

namespace engine {

struct RenderStats {
    int sprites = 0;
    int texts = 0;
    int textureMisses = 0;  // textures made (or finished by a worker and installed) this frame
    int culled = 0;         // sprites outside the target or the clip, skipped
    int rasterQueued = 0;   // sprite textures handed to the raster workers this frame
    // Software target: pixels the compositor drew commands over (see
    // SoftwareCompositor::drawnPixels).
    std::uint64_t drawnPixels = 0;
    int tiles = 0;         // tiles of large sprites drawn this frame
    int rasterWaited = 0;  // sprite textures this frame waited for the workers to make
    // Main-thread time of the frame's phases, ms: installing the workers'
    // textures, the pass that asks for this frame's textures, handing the
    // draws to the compositor and its compositing, releasing over budget.
    double installMs = 0, requestMs = 0, drawMs = 0, flushMs = 0, trimMs = 0;
};

class Renderer {
public:
    // `contentRoot` is the folder image sprites' paths are relative to. With
    // a `softwareTarget` (ARGB8888, outliving the renderer) frames are drawn
    // into it by the SoftwareCompositor instead of through `renderer`.
    Renderer(SDL_Renderer* renderer, TextRasterizer& text, std::string contentRoot,
             SDL_Surface* softwareTarget = nullptr);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Clears the target and starts a frame.
    void beginFrame(Color clear);
    void draw(const DrawList& list);
    // Finishes drawing the frame, then releases textures not used lately
    // when over budget.
    void endFrame();

    // On: a sprite that has a size to show meanwhile gets its new size in
    // the background (what a screen shows). Off, the default: every frame
    // waits for its textures, so its pixels follow from its draw list alone
    // (captures and tests).
    void setAsyncRasterizing(bool async);
    // Waits for the workers' textures and installs them, so the next frame
    // draws them (before a capture).
    void finishRasterizing();
    std::size_t rasterPending() const { return inFlight_.size(); }
    // Sprites with a side over `threshold` px (or whose texture would take
    // over an eighth of the sprite budget) are drawn in tiles of `tileSize`
    // px; a threshold of 0 turns tiling off. The default is 2048 and 512.
    void setSpriteTiling(int threshold, int tileSize);
    // The sprite texture cache's byte budget (96 MiB unless set; the tiling
    // threshold's area share follows it).
    void setSpriteBudget(std::size_t bytes);

    const RenderStats& stats() const { return stats_; }
    SDL_Renderer* sdl() const { return renderer_; }
    std::size_t cachedTextures() const { return sprites_.size() + texts_.size(); }
    // Bytes of pixels the texture caches hold.
    std::size_t textureBytes() const { return sprites_.bytes() + texts_.bytes(); }
    // The most bytes the caches have held at once (mid-frame included).
    std::size_t peakTextureBytes() const { return sprites_.peakBytes() + texts_.peakBytes(); }

private:
    // What a cached texture was made from. Lookups compare a probe that
    // points at the draw command's values, so a hit copies no strings.
    struct SpriteProbe {
        const Sprite* sprite;
        int width, height;
        std::uint32_t tint;
        IntRect area{};
    };
    struct SpriteKey {
        Sprite sprite;
        int width = 0, height = 0;
        std::uint32_t tint = 0xFFFFFFFFu;  // ARGB baked into the pixels
        IntRect area{};                    // a tile's pixels of width x height; empty: all
        bool operator==(const SpriteProbe& p) const;
    };
    struct TextProbe {
        const TextBlock* block;
        std::uint32_t rgb;
    };
    struct TextKey {
        TextBlock block;
        std::uint32_t rgb = 0;
        bool operator==(const TextProbe& p) const {
            const TextBlock& b = *p.block;
            return rgb == p.rgb && block.text == b.text && block.style == b.style &&
                   block.align == b.align && block.wrap == b.wrap && block.boxSize == b.boxSize;
        }
    };

    void clearUnlessCovered(const DrawCommand* first);
    // Walks the list as draw will, queueing every sprite texture it lacks,
    // then waits for those the frame cannot draw without.
    void prefetch(const DrawList& list);
    void drawSprite(const DrawCommand& c);
    // A rectangle of opaque one-colour rows as fills of its rows inside
    // `visible` (with `drawIt`); false, drawing nothing, where its rows
    // change too often for fills to pay (it takes its texture then).
    bool fillSolidRows(const DrawCommand& c, const SDL_Rect& visible, bool drawIt);
    // Queues the texture of a culled sprite near the visible area.
    void prepareNear(const DrawCommand& c, const SDL_Rect& bounds, const SDL_Rect& visible);
    // A large axis-aligned sprite drawn at width x height pixels from tiles.
    void drawTiled(const DrawCommand& c, int width, int height, float aspect);
    // The hash of what shapes a sprite's pixels (kind, content, tint), without size.
    static std::uint64_t contentHash(const Sprite& sprite, std::uint32_t tint);
    void drawText(const DrawCommand& c);
    void drawHole(const DrawCommand& c);
    void pushClip(const Quad& q);
    void popClip();
    void applyClip();

    // The sprite's texture at a pixel size with `tint` (ARGB) baked in;
    // nullptr for a tint not yet worth baking (see bakeCandidates_). With
    // `background`, a frame never waits for it when asynchronous.
    // `aspect` is the drawn width over height, unrounded: sizes of one
    // aspect are one sprite's, drawn scaled for each other.
    const CachedTexture* spriteTexture(const Sprite& sprite, int width, int height, float aspect,
                                       std::uint32_t tint, bool background = false);
    // The smallest drawable texture of `identity` at least `size` wide or
    // else the largest below it, among the sizes lately made; nullptr if none.
    const CachedTexture* nearestMade(std::uint64_t identity, float size);
    // Whether `hash` is on its way from the workers; marks it asked for in
    // this frame.
    bool stillAsked(std::uint64_t hash);
    // Drops queued requests no frame has asked for since the last one.
    void dropStaleRequests();
    // Installs what the raster workers finished.
    void installFinished();
    // What an emoji sprite's pixels are made from (its glyph, rendered on
    // the main thread: the text back end is not shared between threads);
    // nullptr for other kinds.
    SDL_Surface* spriteSource(const Sprite& sprite);
    SDL_Surface* emojiGlyph(const std::string& sequence);
    // An image sprite's file, decoded by the first raster job that needs it
    // (or here, without raster workers); nullptr for other kinds.
    std::shared_ptr<DecodedImage> imageFile(const Sprite& sprite);
    // `surface`'s pixels as whatever the target draws from (size filled in;
    // the compositor keeps the surface itself).
    CachedTexture makeTexture(SurfacePtr surface, bool linear);

    // The drawing primitives, on the SDL renderer or the compositor.
    void setTargetClip(const SDL_Rect* clip);
    void clearTarget(SDL_Color color);
    void fillRect(const SDL_FRect& rect, SDL_Color color, bool blend);
    void copy(const CachedTexture& t, const SDL_FRect& dst, SDL_Color mod, bool blend);
    // vertices_ / indices_ with `t`'s pixels (null: plain colour), blended.
    void drawGeometry(const CachedTexture* t);

    // Geometry of `quad` restricted to the UV polygon `poly_` (set by the
    // caller), with colours from `top`/`bottom` (a gradient) times `tint`.
    void emitPolygon(const Quad& quad, const CachedTexture* texture, Color top, Color bottom);
    void buildFillPolygon(const Fill& fill);

    SDL_Renderer* renderer_;
    std::unique_ptr<SoftwareCompositor> compositor_;
    TextRasterizer& text_;
    std::string contentRoot_;
    std::uint64_t frame_ = 0;
    Color clear_;
    bool pendingClear_ = false;
    RenderStats stats_;
    TextureCache<SpriteKey> sprites_;
    TextureCache<TextKey> texts_;
    // The sizes a sprite or text (by content, without its size) was lately
    // made at. When a size not made yet is asked for, a texture made for a
    // size not much smaller is drawn scaled instead, until that size has been
    // asked for in two frames running: a scale animation then makes a handful
    // of textures instead of one per frame, and a size that stays is exact.
    struct SizeEntry {
        std::uint64_t hash = 0;
        float size = 0;  // width in pixels (sprites) or font size (texts)
        std::uint64_t lastFrame = 0;
    };
    struct SizeRecord {
        std::array<SizeEntry, 4> entries;
    };
    // The texture to draw scaled instead of making `hash`, or nullptr.
    const CachedTexture* resizing(std::unordered_map<std::uint64_t, SizeRecord>& records,
                                  TextureCache<SpriteKey>* sprites, TextureCache<TextKey>* texts,
                                  std::uint64_t identity, std::uint64_t hash, float size,
                                  float* madeSize);
    void noteExact(std::unordered_map<std::uint64_t, SizeRecord>& records, std::uint64_t identity,
                   std::uint64_t hash, float size);
    std::unordered_map<std::uint64_t, SizeRecord> spriteSizes_;
    std::unordered_map<std::uint64_t, SizeRecord> textSizes_;
    std::unordered_map<std::uint64_t, std::uint64_t> pendingSizes_;  // hash -> frame asked for

    // Tiled sprites, by identity: the sizes lately tiled at and the size
    // asked for in the last two frames (a size asked for twice running stays,
    // so it is tiled exactly).
    struct TileLevel {
        int width = 0, height = 0;
        std::uint64_t lastFrame = 0;
        bool complete = false;  // every tile the last frame showed of it was there
    };
    struct TileRecord {
        std::array<TileLevel, 3> levels;
        int askedW = 0, askedH = 0, prevW = 0, prevH = 0;
        std::uint64_t askedFrame = 0, prevFrame = 0;
    };
    // Where a level's tiles land on the target for one draw.
    struct TileGrid {
        const TileLevel* level = nullptr;
        float x = 0, y = 0;    // top-left of the sprite on the target
        float sx = 1, sy = 1;  // target pixels per level pixel
        bool exact = false;    // at its made size on whole pixels
        int columns = 0, rows = 0;
        // A tile edge's target coordinate (whole pixels, so neighbours meet).
        float edgeX(int i, int size) const;
        float edgeY(int j, int size) const;
    };
    TileGrid tileGrid(const TileLevel& level, const Quad& quad, int width, int height) const;
    const CachedTexture* findTile(const Sprite& sprite, const TileLevel& level, int i, int j,
                                  std::uint64_t content, std::uint64_t* hash);
    // Draws `grid`'s tiles inside `clip` that are made, scaled (what a missing
    // tile of another size shows meanwhile); false if any was missing.
    bool drawFallbackTiles(const Sprite& sprite, const TileGrid& grid, const SDL_Rect& clip,
                           std::uint64_t content, SDL_Color mod, bool drawIt);
    std::unordered_map<std::uint64_t, TileRecord> tileRecords_;
    int tileThreshold_ = 2048;
    int tileSize_ = 512;

    // Tinted textures asked for, by hash: the frames of the run they have
    // been asked for in; one asked for in a few frames running is baked.
    struct BakeRun {
        std::uint64_t since = 0, last = 0;
    };
    std::unordered_map<std::uint64_t, BakeRun> bakeCandidates_;
    std::unordered_map<std::string, SurfacePtr> emojiGlyphs_;
    std::unordered_map<std::string, std::shared_ptr<DecodedImage>> images_;
    std::vector<SDL_Rect> clips_;
    bool clippedOut_ = false;
    SDL_Rect targetRect_{0, 0, 0, 0};
    std::vector<Vector2> poly_;  // UV polygon (convex, fan from the first point)
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;

    // Sprite textures the raster workers are making, by hash.
    struct InFlight {
        SpriteKey key;
        std::uint64_t identity = 0;
        std::uint64_t askedFrame = 0;
    };
    std::unordered_map<std::uint64_t, InFlight> inFlight_;
    std::vector<RasterQueue::Result> finished_;
    std::vector<std::shared_ptr<const SoftImage>> releasing_;  // handed to the workers to free
    std::vector<std::uint64_t> cancelled_;  // requests dropped before a worker took them
    bool async_ = false;
    bool prefetching_ = false;  // queue, do not make or draw
    bool queuedBlocking_ = false;
    std::uint64_t lastHash_ = 0;  // of the last spriteTexture call
    // Last: its workers read emojiGlyphs_, so it stops first.
    std::unique_ptr<RasterQueue> raster_;
};

}  // namespace engine
