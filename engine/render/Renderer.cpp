#include "engine/render/Renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/PngCodec.h"
#include "engine/render/ShapeRasterizer.h"
#include "engine/render/VectorImage.h"

namespace engine {

namespace {

double msSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

constexpr std::size_t kSpriteBudget = 96u << 20;
constexpr std::size_t kTextBudget = 48u << 20;
// Released pixel memory kept for the next textures of about its size.
constexpr std::size_t kPixelPoolBytes = 48u << 20;
constexpr float kPi = 3.14159265358979f;
// Frames running a tint must be asked for before it is baked into a texture.
constexpr std::uint64_t kBakeAfterFrames = 3;
// The longer side of a tiled sprite's small whole texture.
constexpr float kOverview = 512;
// The longer side of a sprite's thumbnail (see spriteTexture).
constexpr int kThumbnail = 48;

struct Hasher {
    std::uint64_t h = 1469598103934665603ull;
    void bytes(const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i)
            h = (h ^ p[i]) * 1099511628211ull;
    }
    template <class T>
    void value(const T& v) {
        bytes(&v, sizeof v);
    }
    void text(const std::string& s) {
        value(s.size());
        bytes(s.data(), s.size());
    }
    void color(Color c) { value(c.r), value(c.g), value(c.b), value(c.a); }
};

SDL_Color toSdl(Color c) {
    return {c.byteR(), c.byteG(), c.byteB(), c.byteA()};
}

bool axisAligned(const Quad& q) {
    const auto& c = q.corners;
    return c[0].y == c[1].y && c[3].y == c[2].y && c[0].x == c[3].x && c[1].x == c[2].x &&
           c[1].x > c[0].x && c[3].y > c[0].y;
}

// A vertical gradient over a square-cornered panel with no outline: every
// row is one colour, whatever the width. Taller than a texture can be, it
// stays with the tiles, which keep each row's exact colour.
bool isRowGradient(const Sprite& s, float height) {
    return s.kind == SpriteKind::Panel && s.gradient && ShapeRasterizer::solidRows(s) &&
           height <= 8192;
}

Vector2 edgeLengths(const Quad& q) {
    return {Vector2::distance(q.corners[0], q.corners[1]),
            Vector2::distance(q.corners[0], q.corners[3])};
}

SDL_Rect boundingRect(const Quad& q) {
    float x0 = q.corners[0].x, x1 = x0, y0 = q.corners[0].y, y1 = y0;
    for (const auto& c : q.corners) {
        x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
    }
    const int ix0 = static_cast<int>(std::floor(x0)), iy0 = static_cast<int>(std::floor(y0));
    return {ix0, iy0, static_cast<int>(std::ceil(x1)) - ix0, static_cast<int>(std::ceil(y1)) - iy0};
}

constexpr std::uint32_t kUntinted = 0xFFFFFFFFu;

std::uint32_t packTint(Color c) {
    return (static_cast<std::uint32_t>(c.byteA()) << 24) |
           (static_cast<std::uint32_t>(c.byteR()) << 16) |
           (static_cast<std::uint32_t>(c.byteG()) << 8) | c.byteB();
}

// Multiplies every pixel by an ARGB tint (what modulation would do per draw).
void multiply(SDL_Surface* s, std::uint32_t tint) {
    const std::uint32_t ta = tint >> 24, tr = (tint >> 16) & 0xFF, tg = (tint >> 8) & 0xFF,
                        tb = tint & 0xFF;
    for (int y = 0; y < s->h; ++y) {
        auto* row =
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            const std::uint32_t p = row[x];
            const std::uint32_t a = ((p >> 24) * ta + 127) / 255,
                                r = (((p >> 16) & 0xFF) * tr + 127) / 255;
            const std::uint32_t g = (((p >> 8) & 0xFF) * tg + 127) / 255,
                                b = ((p & 0xFF) * tb + 127) / 255;
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
}

bool isOpaque(SDL_Surface* s) {
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] >> 24) != 0xFF)
                return false;
    }
    return true;
}

// The pixel size with `longer` on the longer side at `aspect` (width over
// height): from the unrounded aspect, so it stays put while a sprite scales.
IntRect fitted(float longer, float aspect) {
    const auto side = [](float v) { return std::max(1, static_cast<int>(std::lround(v))); };
    return aspect >= 1 ? IntRect{0, 0, side(longer), side(longer / aspect)}
                       : IntRect{0, 0, side(longer * aspect), side(longer)};
}

int pixelSize(float length) {
    return std::clamp(static_cast<int>(std::lround(length)), 0, 8192);
}

// Pixels of no alpha in `r` set to 0, colour too.
void clearTransparent(SDL_Surface* s, const SDL_Rect& r) {
    for (int y = r.y; y < r.y + r.h; ++y) {
        auto* p = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) +
                                                   static_cast<std::ptrdiff_t>(y) * s->pitch);
        for (int x = r.x; x < r.x + r.w; ++x)
            if ((p[x] >> 24) == 0)
                p[x] = 0;
    }
}

// A sprite's pixels at a size, from its source (the emoji glyph or the
// decoded image; read only, so workers may share it): the whole of them, or
// with a non-empty `area` (inside width x height) those of one tile, the
// same values as cut out of the whole. Pure pixel work: safe on any thread.
SurfacePtr spritePixels(const Sprite& sprite, int width, int height, SDL_Surface* source,
                        IntRect area = {}) {
    const bool whole = area.w <= 0 || area.h <= 0;
    if (whole)
        area = {0, 0, width, height};
    SurfacePtr pixels;
    switch (sprite.kind) {
        case SpriteKind::Panel:
        case SpriteKind::Shape:
            pixels = ShapeRasterizer::rasterize(sprite, width, height, area);
            break;
        case SpriteKind::Emoji:
            if (SDL_Surface* glyph = source) {
                // Fit the glyph in the box keeping its aspect, centred.
                const float s = std::min(static_cast<float>(width) / glyph->w,
                                         static_cast<float>(height) / glyph->h);
                const int gw = std::max(1, static_cast<int>(std::lround(glyph->w * s)));
                const int gh = std::max(1, static_cast<int>(std::lround(glyph->h * s)));
                const int gx = (width - gw) / 2, gy = (height - gh) / 2;
                // The part of the fitted glyph inside the area.
                const int x0 = std::max(area.x, gx), y0 = std::max(area.y, gy);
                const int x1 = std::min(area.x + area.w, gx + gw),
                          y1 = std::min(area.y + area.h, gy + gh);
                pixels = createArgbSurface(area.w, area.h);
                if (pixels && x1 > x0 && y1 > y0) {
                    // Resampled in place: the same pixels as resampling on
                    // their own and placing them over the clear surface,
                    // where a clear pixel keeps no colour.
                    const SDL_Rect placed{x0 - area.x, y0 - area.y, x1 - x0, y1 - y0};
                    resampleInto(pixels.get(), placed.x, placed.y, glyph, gw, gh, x0 - gx, y0 - gy,
                                 placed.w, placed.h);
                    clearTransparent(pixels.get(), placed);
                }
            }
            break;
        case SpriteKind::Image:
            if (SDL_Surface* image = source) {
                IntRect r = sprite.region;
                if (r.w <= 0 || r.h <= 0)
                    r = {0, 0, image->w, image->h};
                SurfacePtr region;
                if (!whole && r.x >= 0 && r.y >= 0 && r.x + r.w <= image->w &&
                    r.y + r.h <= image->h) {
                    // A tile reads the region in place: a view of the shared
                    // image's rows, written by nobody.
                    region.reset(SDL_CreateRGBSurfaceWithFormatFrom(
                        static_cast<std::uint8_t*>(image->pixels) +
                            static_cast<std::ptrdiff_t>(r.y) * image->pitch +
                            static_cast<std::ptrdiff_t>(r.x) * 4,
                        r.w, r.h, 32, image->pitch, SDL_PIXELFORMAT_ARGB8888));
                } else {
                    // Rows copied by hand: a blit would write the shared
                    // image's blit map, which workers must not do.
                    const int x0 = std::clamp(r.x, 0, image->w), y0 = std::clamp(r.y, 0, image->h);
                    const int x1 = std::clamp(r.x + r.w, 0, image->w),
                              y1 = std::clamp(r.y + r.h, 0, image->h);
                    region = createArgbSurface(r.w, r.h);
                    if (region)
                        for (int y = y0; y < y1; ++y)
                            std::memcpy(static_cast<std::uint8_t*>(region->pixels) +
                                            static_cast<std::ptrdiff_t>(y - r.y) * region->pitch +
                                            static_cast<std::ptrdiff_t>(x0 - r.x) * 4,
                                        static_cast<const std::uint8_t*>(image->pixels) +
                                            static_cast<std::ptrdiff_t>(y) * image->pitch +
                                            static_cast<std::ptrdiff_t>(x0) * 4,
                                        static_cast<std::size_t>(std::max(0, x1 - x0)) * 4);
                }
                if (!region)
                    break;
                if (whole && r.w == width && r.h == height) {
                    pixels = std::move(region);
                } else if (r.w == width && r.h == height) {
                    pixels = createArgbSurface(area.w, area.h);
                    if (pixels)
                        for (int y = 0; y < area.h; ++y)
                            std::memcpy(
                                static_cast<std::uint8_t*>(pixels->pixels) +
                                    static_cast<std::ptrdiff_t>(y) * pixels->pitch,
                                static_cast<const std::uint8_t*>(region->pixels) +
                                    static_cast<std::ptrdiff_t>(y + area.y) * region->pitch +
                                    static_cast<std::ptrdiff_t>(area.x) * 4,
                                static_cast<std::size_t>(area.w) * 4);
                } else {
                    pixels =
                        resampleArea(region.get(), width, height, area.x, area.y, area.w, area.h);
                }
            }
            break;
        case SpriteKind::Vector:
            // The image is shared and locks itself: safe on a worker.
            if (sprite.vector)
                pixels = sprite.vector->rasterize(width, height, area.x, area.y, area.w, area.h);
            break;
    }
    return pixels;
}

}  // namespace

Renderer::Renderer(SDL_Renderer* renderer, TextRasterizer& text, std::string contentRoot,
                   SDL_Surface* softwareTarget)
    : renderer_(renderer),
      compositor_(softwareTarget ? std::make_unique<SoftwareCompositor>(
                                       softwareTarget, SoftwareCompositor::defaultHelpers())
                                 : nullptr),
      text_(text),
      contentRoot_(std::move(contentRoot)),
      sprites_(kSpriteBudget),
      texts_(kTextBudget) {
    if (const int workers = RasterQueue::defaultWorkers(); workers > 0) {
        raster_ = std::make_unique<RasterQueue>(workers);
        sprites_.setDeferredRelease(true);
        texts_.setDeferredRelease(true);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

Renderer::~Renderer() = default;

// Only what shapes the pixels counts: sprites that differ by name or native
// size alone share a texture.
bool Renderer::SpriteKey::operator==(const SpriteProbe& p) const {
    const Sprite& o = *p.sprite;
    if (width != p.width || height != p.height || tint != p.tint || sprite.kind != o.kind ||
        !(area == p.area))
        return false;
    switch (o.kind) {
        case SpriteKind::Panel:
        case SpriteKind::Shape:
            return sprite.shape == o.shape && sprite.color == o.color &&
                   sprite.color2 == o.color2 && sprite.gradient == o.gradient &&
                   sprite.cornerRadius == o.cornerRadius && sprite.outline == o.outline;
        case SpriteKind::Emoji:
            return sprite.emoji == o.emoji;
        case SpriteKind::Image:
            return sprite.imagePath == o.imagePath && sprite.region == o.region;
        case SpriteKind::Vector:
            return sprite.vector == o.vector;
    }
    return false;
}

void Renderer::beginFrame(Color clear) {
    ++frame_;
    // Released pixel memory is kept from the second frame on: start-up's
    // surfaces come and go once, and keeping them would only raise its peak.
    if (frame_ == 2)
        setPixelPoolLimit(kPixelPoolBytes);
    stats_ = {};
    const auto t0 = std::chrono::steady_clock::now();
    installFinished();
    stats_.installMs = msSince(t0);
    clips_.clear();
    clippedOut_ = false;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    targetRect_ = {0, 0, w, h};
    setTargetClip(nullptr);
    clear_ = clear;
    pendingClear_ = true;
}

// Clearing a full-size software target costs as much as drawing a full-screen
// picture; a frame whose first command is an opaque panel over the whole
// target (every screen's background) needs no clear.
void Renderer::clearUnlessCovered(const DrawCommand* first) {
    if (!pendingClear_)
        return;
    pendingClear_ = false;
    if (first && first->kind == DrawKind::Sprite && first->holeRadius < 0 &&
        first->sprite.kind == SpriteKind::Panel && first->sprite.cornerRadius <= 0 &&
        first->sprite.outline <= 0 && first->fill.method == FillMethod::None &&
        first->color.byteA() == 255 && first->sprite.color.byteA() == 255 &&
        (!first->sprite.gradient || first->sprite.color2.byteA() == 255) &&
        axisAligned(first->quad)) {
        const SDL_Rect r = boundingRect(first->quad);
        if (r.x <= 0 && r.y <= 0 && r.x + r.w >= targetRect_.w && r.y + r.h >= targetRect_.h)
            return;
    }
    clearTarget(toSdl(clear_));
}

void Renderer::setTargetClip(const SDL_Rect* clip) {
    if (compositor_) {
        compositor_->setClip(clip);
    } else {
        SDL_RenderSetClipRect(renderer_, clip);
    }
}

void Renderer::clearTarget(SDL_Color c) {
    if (compositor_) {
        compositor_->clear(c);
        return;
    }
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
}

void Renderer::fillRect(const SDL_FRect& rect, SDL_Color c, bool blend) {
    if (compositor_) {
        compositor_->fillRect(rect, c, blend);
        return;
    }
    if (!blend)
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(renderer_, &rect);
    if (!blend)
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void Renderer::copy(const CachedTexture& t, const SDL_FRect& dst, SDL_Color mod, bool blend) {
    if (compositor_) {
        compositor_->copy(t.image, dst, mod, blend);
        return;
    }
    SDL_SetTextureColorMod(t.texture, mod.r, mod.g, mod.b);
    SDL_SetTextureAlphaMod(t.texture, mod.a);
    SDL_SetTextureBlendMode(t.texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_RenderCopyF(renderer_, t.texture, nullptr, &dst);
}

void Renderer::drawGeometry(const CachedTexture* t) {
    const int nv = static_cast<int>(vertices_.size()), ni = static_cast<int>(indices_.size());
    if (compositor_) {
        compositor_->geometry(t ? t->image : nullptr, vertices_.data(), nv, indices_.data(), ni);
        return;
    }
    // The vertex colours carry the tint; the texture's own modulation stays neutral.
    if (t) {
        SDL_SetTextureColorMod(t->texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(t->texture, 255);
        SDL_SetTextureBlendMode(t->texture, SDL_BLENDMODE_BLEND);
    }
    SDL_RenderGeometry(renderer_, t ? t->texture : nullptr, vertices_.data(), nv, indices_.data(),
                       ni);
}

void Renderer::endFrame() {
    auto t0 = std::chrono::steady_clock::now();
    clearUnlessCovered(nullptr);
    if (compositor_) {
        compositor_->flush();
        stats_.drawnPixels = compositor_->drawnPixels();
    }
    stats_.flushMs = msSince(t0);
    t0 = std::chrono::steady_clock::now();
    for (auto* records : {&spriteSizes_, &textSizes_}) {
        if (records->size() < 4096)
            continue;  // a few stale records cost nothing; sweep only when they pile up
        for (auto it = records->begin(); it != records->end();) {
            std::uint64_t last = 0;
            for (const SizeEntry& e : it->second.entries)
                last = std::max(last, e.lastFrame);
            if (last + 600 < frame_) {
                it = records->erase(it);
            } else {
                ++it;
            }
        }
    }
    if (tileRecords_.size() > 256) {
        for (auto it = tileRecords_.begin(); it != tileRecords_.end();) {
            if (it->second.askedFrame + 600 < frame_) {
                it = tileRecords_.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto it = pendingSizes_.begin(); it != pendingSizes_.end();) {
        if (it->second < frame_) {
            it = pendingSizes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = bakeCandidates_.begin(); it != bakeCandidates_.end();) {
        if (it->second.last < frame_) {
            it = bakeCandidates_.erase(it);
        } else {
            ++it;
        }
    }
    dropStaleRequests();
    sprites_.trim(frame_);
    texts_.trim(frame_);
    if (raster_) {
        // Released textures' memory is given back on a worker, off the frame.
        sprites_.takeReleased(releasing_);
        texts_.takeReleased(releasing_);
        raster_->release(releasing_);
    }
    stats_.trimMs = msSince(t0);
}

void Renderer::prefetch(const DrawList& list) {
    const RenderStats counted = stats_;
    const std::vector<SDL_Rect> clips = clips_;
    const bool clippedOut = clippedOut_;
    prefetching_ = true;
    queuedBlocking_ = false;
    for (const DrawCommand& c : list.commands()) {
        switch (c.kind) {
            case DrawKind::Sprite:
                if (!clippedOut_ && c.color.a > 0 && c.holeRadius < 0)
                    drawSprite(c);
                break;
            case DrawKind::PushClip:
                pushClip(c.quad);
                break;
            case DrawKind::PopClip:
                if (!clips_.empty())
                    popClip();
                break;
            case DrawKind::Text:
                break;
        }
    }
    // What the scene set aside just outside its masks: made ahead, never drawn.
    if (async_)
        for (const DrawCommand& c : list.ahead())
            if (c.kind == DrawKind::Sprite && c.holeRadius < 0)
                prepareNear(c, boundingRect(c.quad), targetRect_);
    prefetching_ = false;
    const int queued = stats_.rasterQueued, waited = stats_.rasterWaited;
    stats_ = counted;
    stats_.rasterQueued += queued;
    stats_.rasterWaited = waited;
    clips_ = clips;
    clippedOut_ = clippedOut;
    applyClip();
    if (queuedBlocking_) {
        raster_->waitBlocking();
        installFinished();
    }
}

void Renderer::draw(const DrawList& list) {
    auto t0 = std::chrono::steady_clock::now();
    if (raster_)
        prefetch(list);
    stats_.requestMs = msSince(t0);
    t0 = std::chrono::steady_clock::now();
    clearUnlessCovered(list.size() ? &list.commands().front() : nullptr);
    for (const DrawCommand& c : list.commands()) {
        switch (c.kind) {
            case DrawKind::Sprite:
                if (clippedOut_ || c.color.a <= 0)
                    break;
                if (c.holeRadius >= 0) {
                    drawHole(c);
                } else {
                    drawSprite(c);
                }
                break;
            case DrawKind::Text:
                if (!clippedOut_ && c.color.a > 0)
                    drawText(c);
                break;
            case DrawKind::PushClip:
                pushClip(c.quad);
                break;
            case DrawKind::PopClip:
                popClip();
                break;
        }
    }
    stats_.drawMs = msSince(t0);
}

// ---- clipping ----

void Renderer::pushClip(const Quad& q) {
    SDL_Rect r = boundingRect(q);
    const SDL_Rect outer = clips_.empty() ? targetRect_ : clips_.back();
    SDL_Rect clipped{0, 0, 0, 0};
    if (!SDL_IntersectRect(&r, &outer, &clipped))
        clipped = {outer.x, outer.y, 0, 0};
    clips_.push_back(clipped);
    applyClip();
}

void Renderer::popClip() {
    if (clips_.empty()) {
        Log::warning("renderer: PopClip without PushClip");
        return;
    }
    clips_.pop_back();
    applyClip();
}

void Renderer::applyClip() {
    if (clips_.empty()) {
        clippedOut_ = false;
        setTargetClip(nullptr);
        return;
    }
    const SDL_Rect& r = clips_.back();
    clippedOut_ = r.w <= 0 || r.h <= 0;
    if (!clippedOut_)
        setTargetClip(&r);
}

// ---- sprites ----

CachedTexture Renderer::makeTexture(SurfacePtr surface, bool linear) {
    CachedTexture made;
    made.width = surface->w;
    made.height = surface->h;
    ++stats_.textureMisses;
    if (compositor_) {
        made.image = SoftImage::adopt(std::move(surface), linear);
        return made;
    }
    made.texture = SDL_CreateTextureFromSurface(renderer_, surface.get());
    if (!made.texture) {
        Log::warning(std::string("renderer: texture: ") + SDL_GetError());
        return made;
    }
    SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(made.texture, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return made;
}

SDL_Surface* Renderer::emojiGlyph(const std::string& sequence) {
    auto it = emojiGlyphs_.find(sequence);
    if (it != emojiGlyphs_.end())
        return it->second.get();
    SurfacePtr argb;
    if (SurfacePtr glyph = text_.emojiGlyph(sequence))
        argb = asArgb(std::move(glyph));
    if (!argb)
        Log::warning("renderer: emoji not drawable: " + sequence);
    SDL_Surface* raw = argb.get();
    emojiGlyphs_.emplace(sequence, std::move(argb));
    return raw;
}

std::shared_ptr<DecodedImage> Renderer::imageFile(const Sprite& sprite) {
    if (sprite.kind != SpriteKind::Image)
        return nullptr;
    auto [it, fresh] = images_.try_emplace(sprite.imagePath);
    if (fresh)
        it->second = std::make_shared<DecodedImage>(contentRoot_ + "/" + sprite.imagePath + ".png");
    // A failure is logged here, on the frame's thread, once it is known.
    if (it->second->takeErrorToReport())
        Log::warning("renderer: " + it->second->error());
    return it->second;
}

SDL_Surface* Renderer::spriteSource(const Sprite& sprite) {
    return sprite.kind == SpriteKind::Emoji ? emojiGlyph(sprite.emoji) : nullptr;
}

std::uint64_t Renderer::contentHash(const Sprite& sprite, std::uint32_t tint) {
    Hasher h;
    h.value(sprite.kind);
    h.value(tint);
    switch (sprite.kind) {
        case SpriteKind::Panel:
        case SpriteKind::Shape:
            h.value(sprite.shape), h.color(sprite.color), h.color(sprite.color2),
                h.value(sprite.gradient);
            h.value(sprite.cornerRadius), h.value(sprite.outline);
            break;
        case SpriteKind::Emoji:
            h.text(sprite.emoji);
            break;
        case SpriteKind::Image:
            h.text(sprite.imagePath);
            h.value(sprite.region);
            break;
        case SpriteKind::Vector:
            h.value(sprite.vector.get());
            break;
    }
    return h.h;
}

const CachedTexture* Renderer::spriteTexture(const Sprite& sprite, int width, int height,
                                             float aspect, std::uint32_t tint, bool background) {
    Hasher h;
    h.value(contentHash(sprite, tint));
    Hasher ident = h;
    ident.value(std::lround(aspect * 64.0f));
    h.value(width), h.value(height);
    const std::uint64_t hash = h.h;
    lastHash_ = hash;
    if (const CachedTexture* hit =
            sprites_.find(hash, SpriteProbe{&sprite, width, height, tint}, frame_)) {
        if (tint == kUntinted)
            noteExact(spriteSizes_, ident.h, hash, static_cast<float>(width));
        return hit;
    }
    if (stillAsked(hash))
        return tint == kUntinted ? nearestMade(ident.h, static_cast<float>(width)) : nullptr;
    if (tint == kUntinted) {
        float made = 0;
        if (const CachedTexture* old = resizing(spriteSizes_, &sprites_, nullptr, ident.h, hash,
                                                static_cast<float>(width), &made))
            return old;
    }
    if (tint != kUntinted) {
        // Bake a tint only once it has held for a few frames: a fade changes
        // it every frame or two and is drawn with colour modulation instead.
        auto [it, fresh] = bakeCandidates_.try_emplace(hash, BakeRun{frame_, frame_});
        if (!fresh && it->second.last + 1 < frame_)
            it->second.since = frame_;
        it->second.last = frame_;
        if (frame_ - it->second.since + 1 < kBakeAfterFrames)
            return nullptr;
    }
    SDL_Surface* source = spriteSource(sprite);
    std::shared_ptr<DecodedImage> image = imageFile(sprite);
    if (raster_) {
        // Asked before the thumbnail's job (which may decode the image) is queued.
        const bool decoding = image && !image->ready();
        // In the window a sprite made larger than a thumbnail also gets one
        // (at most kThumbnail px on its longer side), in the background:
        // kept longest by the cache, it is what the sprite shows if it comes
        // back into view after its other sizes were released (a pinch out),
        // so that frame need not wait.
        if (async_ && tint == kUntinted && std::max(width, height) > 2 * kThumbnail) {
            const IntRect t = fitted(static_cast<float>(kThumbnail), aspect);
            spriteTexture(sprite, t.w, t.h, aspect, kUntinted, true);
            lastHash_ = hash;
        }
        // In the background when there is something to show meanwhile (the
        // nearest size, or for a tint the modulated untinted texture), or
        // when an image still has to be decoded (the frame draws what is
        // ready); else queued by the prefetch pass, which waits for it.
        const CachedTexture* meanwhile =
            tint == kUntinted ? nearestMade(ident.h, static_cast<float>(width)) : nullptr;
        background = async_ && (background || tint != kUntinted || meanwhile || decoding);
        if (background || prefetching_) {
            inFlight_[hash] = InFlight{SpriteKey{sprite, width, height, tint}, ident.h, frame_};
            raster_->submit(
                hash,
                [sprite, width, height, tint, source, image] {
                    // An image decodes here, on the worker, the first time.
                    SurfacePtr p =
                        spritePixels(sprite, width, height, image ? image->pixels() : source);
                    if (p && tint != kUntinted)
                        multiply(p.get(), tint);
                    return p;
                },
                compositor_ != nullptr, !background);
            ++stats_.rasterQueued;
            queuedBlocking_ = queuedBlocking_ || !background;
            stats_.rasterWaited += background ? 0 : 1;
            return background ? meanwhile : nullptr;
        }
    }
    SurfacePtr pixels = spritePixels(sprite, width, height, image ? image->pixels() : source);
    if (image && !pixels)
        imageFile(sprite);  // logs a failure to decode
    if (pixels && tint != kUntinted)
        multiply(pixels.get(), tint);
    CachedTexture value;
    if (pixels) {
        const bool opaque = isOpaque(pixels.get());
        value = makeTexture(std::move(pixels), true);
        value.opaque = opaque;
    }
    if (tint == kUntinted)
        noteExact(spriteSizes_, ident.h, hash, static_cast<float>(width));
    return sprites_.insert(hash, SpriteKey{sprite, width, height, tint}, std::move(value), frame_);
}

void Renderer::setSpriteBudget(std::size_t bytes) {
    sprites_.setBudget(bytes);
}

void Renderer::setSpriteTiling(int threshold, int tileSize) {
    tileThreshold_ = std::max(0, threshold);
    tileSize_ = std::max(16, tileSize);
    tileRecords_.clear();
}

// ---- tiles of large sprites ----

float Renderer::TileGrid::edgeX(int i, int size) const {
    const float px = static_cast<float>(std::min(i * size, level->width));
    return exact ? x + px : std::round(x + px * sx);
}

float Renderer::TileGrid::edgeY(int j, int size) const {
    const float px = static_cast<float>(std::min(j * size, level->height));
    return exact ? y + px : std::round(y + px * sy);
}

Renderer::TileGrid Renderer::tileGrid(const TileLevel& level, const Quad& quad, int width,
                                      int height) const {
    TileGrid g;
    g.level = &level;
    const auto& q = quad.corners;
    g.exact = level.width == width && level.height == height;
    if (g.exact) {
        // Placed as the whole texture would be: on whole pixels at its size.
        g.x = std::round(q[0].x), g.y = std::round(q[0].y);
    } else {
        g.x = q[0].x, g.y = q[0].y;
        g.sx = (q[1].x - q[0].x) / static_cast<float>(level.width);
        g.sy = (q[3].y - q[0].y) / static_cast<float>(level.height);
    }
    g.columns = (level.width + tileSize_ - 1) / tileSize_;
    g.rows = (level.height + tileSize_ - 1) / tileSize_;
    return g;
}

const CachedTexture* Renderer::findTile(const Sprite& sprite, const TileLevel& level, int i, int j,
                                        std::uint64_t content, std::uint64_t* hash) {
    const IntRect area{i * tileSize_, j * tileSize_,
                       std::min(tileSize_, level.width - i * tileSize_),
                       std::min(tileSize_, level.height - j * tileSize_)};
    Hasher h;
    h.value(content);
    h.value(level.width), h.value(level.height);
    h.value(area);
    *hash = h.h;
    return sprites_.find(h.h, SpriteProbe{&sprite, level.width, level.height, kUntinted, area},
                         frame_);
}

bool Renderer::drawFallbackTiles(const Sprite& sprite, const TileGrid& grid, const SDL_Rect& clip,
                                 std::uint64_t content, SDL_Color mod, bool drawIt) {
    const float stepX = static_cast<float>(tileSize_) * grid.sx,
                stepY = static_cast<float>(tileSize_) * grid.sy;
    const int i0 = std::clamp(static_cast<int>(std::floor((clip.x - grid.x) / stepX)) - 1, 0,
                              grid.columns - 1);
    const int i1 = std::clamp(static_cast<int>(std::floor((clip.x + clip.w - grid.x) / stepX)) + 1,
                              0, grid.columns - 1);
    const int j0 =
        std::clamp(static_cast<int>(std::floor((clip.y - grid.y) / stepY)) - 1, 0, grid.rows - 1);
    const int j1 = std::clamp(static_cast<int>(std::floor((clip.y + clip.h - grid.y) / stepY)) + 1,
                              0, grid.rows - 1);
    if (drawIt)
        setTargetClip(&clip);
    bool all = true;
    for (int j = j0; j <= j1; ++j) {
        const float y0 = grid.edgeY(j, tileSize_), y1 = grid.edgeY(j + 1, tileSize_);
        if (y1 <= static_cast<float>(clip.y) || y0 >= static_cast<float>(clip.y + clip.h))
            continue;
        for (int i = i0; i <= i1; ++i) {
            const float x0 = grid.edgeX(i, tileSize_), x1 = grid.edgeX(i + 1, tileSize_);
            if (x1 <= static_cast<float>(clip.x) || x0 >= static_cast<float>(clip.x + clip.w))
                continue;
            std::uint64_t hash = 0;
            const CachedTexture* t = findTile(sprite, *grid.level, i, j, content, &hash);
            if (!t || !t->drawable()) {
                all = all && t;  // a tile made empty (nothing to draw) counts as there
                continue;
            }
            if (drawIt)
                copy(*t, SDL_FRect{x0, y0, x1 - x0, y1 - y0}, mod, !(t->opaque && mod.a == 255));
        }
    }
    if (drawIt)
        applyClip();
    return all;
}

void Renderer::drawTiled(const DrawCommand& c, int width, int height, float aspect) {
    const Sprite& s = c.sprite;
    const std::uint64_t content = contentHash(s, kUntinted);
    Hasher ident;
    ident.value(content);
    ident.value(std::lround(aspect * 64.0f));
    TileRecord& rec = tileRecords_[ident.h];
    if (rec.askedFrame != frame_) {
        rec.prevW = rec.askedW, rec.prevH = rec.askedH, rec.prevFrame = rec.askedFrame;
        rec.askedW = width, rec.askedH = height, rec.askedFrame = frame_;
    }
    const bool stays = rec.prevFrame + 1 == frame_ && rec.prevW == width && rec.prevH == height;
    auto ratio = [width](const TileLevel& l) {
        return std::abs(std::log(static_cast<float>(width) / static_cast<float>(l.width)));
    };
    const float kNear = std::log(1.5f);
    // The size to tile at: the exact one if it is tiled already or the size
    // holds still; else a recent size within 1.5x (a pinch makes a new size
    // a few times on its way, not every frame).
    TileLevel* level = nullptr;
    for (TileLevel& l : rec.levels)
        if (l.width == width && l.height == height)
            level = &l;
    if (!level && !stays)
        for (TileLevel& l : rec.levels)
            if (l.width > 0 && l.lastFrame + 1 >= frame_ && ratio(l) <= kNear &&
                (!level || ratio(l) < ratio(*level)))
                level = &l;
    // What fills a missing tile's place meanwhile: the nearest size whose
    // tiles were all there when last drawn.
    TileLevel* shown = nullptr;
    for (TileLevel& l : rec.levels)
        if (&l != level && l.width > 0 && l.complete && l.lastFrame + 1 >= frame_ &&
            (!shown || ratio(l) < ratio(*shown)))
            shown = &l;
    if (!level) {
        for (TileLevel& l : rec.levels)
            if (&l != shown && (!level || l.lastFrame < level->lastFrame))
                level = &l;
        *level = TileLevel{width, height, frame_, false};
    }
    level->lastFrame = frame_;
    if (shown)
        shown->lastFrame = frame_;
    // Or, for a sprite that has just grown past the threshold, its whole texture.
    // And a small whole texture of the sprite (at most kOverview px on its
    // longer side), made once: what a tile no other size covers shows
    // meanwhile (the new edge of a pan or a pinch out), so no frame waits.
    // (Frames that wait for their tiles need none.) Whether the image still
    // decodes is asked first: the overview's job may decode it.
    SDL_Surface* source = spriteSource(s);
    std::shared_ptr<DecodedImage> image = imageFile(s);
    const bool decoding = image && !image->ready();
    const IntRect o = fitted(kOverview, aspect);
    const CachedTexture* overview =
        async_ ? spriteTexture(s, o.w, o.h, aspect, kUntinted, true) : nullptr;
    const CachedTexture* whole = nearestMade(ident.h, static_cast<float>(width));
    if (!whole || !whole->drawable())
        whole = overview && overview->drawable() ? overview : nullptr;

    const TileGrid grid = tileGrid(*level, c.quad, width, height);
    const TileGrid fallback = shown ? tileGrid(*shown, c.quad, width, height) : TileGrid{};
    const SDL_Rect& visibleArea = clips_.empty() ? targetRect_ : clips_.back();
    const SDL_Rect bounds = boundingRect(c.quad);
    SDL_Rect visible{0, 0, 0, 0};
    if (!SDL_IntersectRect(&bounds, &visibleArea, &visible))
        return;
    const std::uint32_t tint = packTint(c.color);
    const SDL_Color mod = tint == kUntinted ? SDL_Color{255, 255, 255, 255} : toSdl(c.color);
    const float stepX = static_cast<float>(tileSize_) * grid.sx,
                stepY = static_cast<float>(tileSize_) * grid.sy;
    const int i0 = std::clamp(static_cast<int>(std::floor((visible.x - grid.x) / stepX)) - 1, 0,
                              grid.columns - 1);
    const int i1 =
        std::clamp(static_cast<int>(std::floor((visible.x + visible.w - grid.x) / stepX)) + 1, 0,
                   grid.columns - 1);
    const int j0 = std::clamp(static_cast<int>(std::floor((visible.y - grid.y) / stepY)) - 1, 0,
                              grid.rows - 1);
    const int j1 =
        std::clamp(static_cast<int>(std::floor((visible.y + visible.h - grid.y) / stepY)) + 1, 0,
                   grid.rows - 1);
    bool complete = true;
    for (int j = j0; j <= j1; ++j) {
        const float y0 = grid.edgeY(j, tileSize_), y1 = grid.edgeY(j + 1, tileSize_);
        if (y1 <= static_cast<float>(visible.y) || y0 >= static_cast<float>(visible.y + visible.h))
            continue;
        for (int i = i0; i <= i1; ++i) {
            const float x0 = grid.edgeX(i, tileSize_), x1 = grid.edgeX(i + 1, tileSize_);
            if (x1 <= static_cast<float>(visible.x) ||
                x0 >= static_cast<float>(visible.x + visible.w))
                continue;
            const SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
            std::uint64_t hash = 0;
            const CachedTexture* t = findTile(s, *level, i, j, content, &hash);
            SDL_Rect place{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                           static_cast<int>(y1 - y0)};
            SDL_Rect hole{0, 0, 0, 0};
            SDL_IntersectRect(&place, &visible, &hole);
            if (!t && !stillAsked(hash)) {
                const IntRect area{i * tileSize_, j * tileSize_,
                                   std::min(tileSize_, level->width - i * tileSize_),
                                   std::min(tileSize_, level->height - j * tileSize_)};
                if (raster_ && prefetching_) {
                    // In the background when something fills its place
                    // meanwhile, or an image still decodes; else the frame
                    // waits for it with the other missing tiles.
                    const bool meanwhile =
                        whole ||
                        (shown && drawFallbackTiles(s, fallback, hole, content, mod, false));
                    const bool background = async_ && (meanwhile || decoding);
                    inFlight_[hash] =
                        InFlight{SpriteKey{s, level->width, level->height, kUntinted, area},
                                 ident.h, frame_};
                    raster_->submit(
                        hash,
                        [s, width = level->width, height = level->height, area, source, image] {
                            return spritePixels(s, width, height, image ? image->pixels() : source,
                                                area);
                        },
                        compositor_ != nullptr, !background);
                    ++stats_.rasterQueued;
                    queuedBlocking_ = queuedBlocking_ || !background;
                    stats_.rasterWaited += background ? 0 : 1;
                } else if (!prefetching_) {
                    // Nothing queued it (no workers): made here.
                    SurfacePtr pixels = spritePixels(s, level->width, level->height,
                                                     image ? image->pixels() : source, area);
                    CachedTexture value;
                    if (pixels) {
                        const bool opaque = isOpaque(pixels.get());
                        value = makeTexture(std::move(pixels), true);
                        value.opaque = opaque;
                    }
                    t = sprites_.insert(hash,
                                        SpriteKey{s, level->width, level->height, kUntinted, area},
                                        std::move(value), frame_);
                }
            }
            if (prefetching_)
                continue;
            if (t) {
                if (t->drawable()) {
                    copy(*t, dst, mod, !(t->opaque && mod.a == 255));
                    ++stats_.tiles;
                }
                continue;
            }
            complete = false;
            if (hole.w <= 0 || hole.h <= 0)
                continue;
            if (shown && (!whole || drawFallbackTiles(s, fallback, hole, content, mod, false))) {
                drawFallbackTiles(s, fallback, hole, content, mod, true);
            } else if (whole) {
                const auto& q = c.quad.corners;
                setTargetClip(&hole);
                copy(*whole, SDL_FRect{q[0].x, q[0].y, q[1].x - q[0].x, q[3].y - q[0].y}, mod,
                     true);
                applyClip();
            }
        }
    }
    if (!prefetching_)
        level->complete = complete;
}

void Renderer::setAsyncRasterizing(bool async) {
    async_ = async;
}

void Renderer::finishRasterizing() {
    if (!raster_)
        return;
    raster_->waitIdle();
    installFinished();
}

void Renderer::installFinished() {
    if (!raster_ || inFlight_.empty())
        return;
    finished_.clear();
    raster_->takeFinished(finished_);
    for (RasterQueue::Result& r : finished_) {
        auto it = inFlight_.find(r.hash);
        if (it == inFlight_.end())
            continue;
        if (!r.image && !r.pixels)
            imageFile(it->second.key.sprite);  // logs an image that failed to decode
        CachedTexture value;
        if (compositor_ && r.image) {
            value.image = std::move(r.image);
            value.width = value.image->width;
            value.height = value.image->height;
            ++stats_.textureMisses;
        } else if (!compositor_ && r.pixels) {
            value = makeTexture(std::move(r.pixels), true);
        }
        value.opaque = r.opaque;
        const SpriteKey& key = it->second.key;
        if (key.tint == kUntinted && key.area.w == 0)
            noteExact(spriteSizes_, it->second.identity, r.hash, static_cast<float>(key.width));
        // Last used when it was asked for: one that arrives after its sprite
        // has moved on to another size (a pinch, a busy machine) is stale at
        // once, so a burst of late arrivals cannot push the cache past its
        // budget.
        sprites_.insert(r.hash, std::move(it->second.key), std::move(value), frame_,
                        it->second.askedFrame);
        inFlight_.erase(it);
    }
    finished_.clear();
}

bool Renderer::stillAsked(std::uint64_t hash) {
    auto it = inFlight_.find(hash);
    if (it == inFlight_.end())
        return false;
    it->second.askedFrame = frame_;
    return true;
}

void Renderer::dropStaleRequests() {
    if (!raster_ || inFlight_.empty())
        return;
    // A pinch asks for a new size of each sprite every frame or two and the
    // workers fall behind: sizes no frame asked for lately are dropped
    // before they are made, so the workers make what is on screen now.
    cancelled_.clear();
    raster_->cancelQueued(
        [this](std::uint64_t hash) {
            auto it = inFlight_.find(hash);
            return it != inFlight_.end() && it->second.askedFrame + 1 < frame_;
        },
        cancelled_);
    for (std::uint64_t hash : cancelled_)
        inFlight_.erase(hash);
}

const CachedTexture* Renderer::nearestMade(std::uint64_t identity, float size) {
    auto it = spriteSizes_.find(identity);
    if (it == spriteSizes_.end())
        return nullptr;
    // Better: at least the size (the smaller the better: drawn smaller it
    // stays sharp), then below it (the larger the better). A released
    // texture falls to the next best.
    auto better = [size](const SizeEntry& a, const SizeEntry& b) {
        const bool aAbove = a.size >= size, bAbove = b.size >= size;
        if (aAbove != bAbove)
            return aAbove;
        return aAbove ? a.size < b.size : a.size > b.size;
    };
    std::array<bool, 4> tried{};
    for (;;) {
        SizeEntry* best = nullptr;
        std::size_t bestIndex = 0;
        for (std::size_t i = 0; i < it->second.entries.size(); ++i) {
            SizeEntry& e = it->second.entries[i];
            if (!tried[i] && e.size > 0 && (!best || better(e, *best)))
                best = &e, bestIndex = i;
        }
        if (!best)
            return nullptr;
        tried[bestIndex] = true;
        const CachedTexture* t = sprites_.peek(best->hash, frame_);
        if (t && t->drawable()) {
            best->lastFrame = frame_;
            return t;
        }
        if (!t && !inFlight_.count(best->hash))
            *best = SizeEntry{};  // released: the slot is free
    }
}

void Renderer::buildFillPolygon(const Fill& fill) {
    poly_.clear();
    const float a = std::clamp(fill.amount, 0.0f, 1.0f);
    auto rect = [&](float u0, float v0, float u1, float v1) {
        poly_.push_back({u0, v0});
        poly_.push_back({u1, v0});
        poly_.push_back({u1, v1});
        poly_.push_back({u0, v1});
    };
    switch (fill.method) {
        case FillMethod::None:
            rect(0, 0, 1, 1);
            return;
        case FillMethod::Horizontal:
            if (fill.origin == 1) {
                rect(1 - a, 0, 1, 1);
            } else {
                rect(0, 0, a, 1);
            }
            return;
        case FillMethod::Vertical:
            if (fill.origin == 1) {
                rect(0, 0, 1, a);
            } else {
                rect(0, 1 - a, 1, 1);
            }
            return;
        case FillMethod::Radial360:
            break;
    }
    if (a >= 1) {
        rect(0, 0, 1, 1);
        return;
    }
    if (a <= 0)
        return;
    // Angles on screen (y down, so increasing angle turns clockwise), from
    // the origin side: bottom, right, top, left.
    static constexpr float kStart[4] = {kPi / 2, 0, -kPi / 2, kPi};
    const float start = kStart[std::clamp(fill.origin, 0, 3)];
    const float sweep = a * 2 * kPi * (fill.clockwise ? 1.0f : -1.0f);
    auto boundary = [](float angle) {
        const float dx = std::cos(angle), dy = std::sin(angle);
        const float t = 0.5f / std::max(std::abs(dx), std::abs(dy));
        return Vector2{0.5f + dx * t, 0.5f + dy * t};
    };
    poly_.push_back({0.5f, 0.5f});
    poly_.push_back(boundary(start));
    // Corners of the square lie at odd multiples of 45 degrees.
    const float step = kPi / 2;
    const float dir = sweep > 0 ? 1.0f : -1.0f;
    float k = std::floor((start - kPi / 4) / step) * step + kPi / 4;
    if (dir > 0) {
        while (k <= start + 1e-5f)
            k += step;
    } else {
        k += step;
        while (k >= start - 1e-5f)
            k -= step;
    }
    for (; dir > 0 ? k < start + sweep : k > start + sweep; k += dir * step)
        poly_.push_back(boundary(k));
    poly_.push_back(boundary(start + sweep));
}

void Renderer::emitPolygon(const Quad& quad, const CachedTexture* texture, Color top,
                           Color bottom) {
    if (poly_.size() < 3)
        return;
    vertices_.clear();
    indices_.clear();
    const auto& q = quad.corners;
    for (const Vector2& uv : poly_) {
        const Vector2 a = Vector2::lerpUnclamped(q[0], q[1], uv.x);
        const Vector2 b = Vector2::lerpUnclamped(q[3], q[2], uv.x);
        const Vector2 p = Vector2::lerpUnclamped(a, b, uv.y);
        SDL_Vertex v;
        v.position = {p.x, p.y};
        v.color = toSdl(Color::lerpUnclamped(top, bottom, uv.y));
        v.tex_coord = {uv.x, uv.y};
        vertices_.push_back(v);
    }
    for (int i = 1; i + 1 < static_cast<int>(poly_.size()); ++i)
        indices_.insert(indices_.end(), {0, i, i + 1});
    drawGeometry(texture);
}

void Renderer::noteExact(std::unordered_map<std::uint64_t, SizeRecord>& records,
                         std::uint64_t identity, std::uint64_t hash, float size) {
    auto& entries = records[identity].entries;
    // The smallest size made is kept while its texture lasts: what a
    // sprite coming back into view after a zoom shows while its size is made.
    const SizeEntry* smallest = nullptr;
    for (const SizeEntry& e : entries)
        if (e.size > 0 && (!smallest || e.size < smallest->size))
            smallest = &e;
    SizeEntry* slot = nullptr;
    for (SizeEntry& e : entries) {
        if (e.hash == hash) {
            slot = &e;
            break;
        }
        if (&e == smallest && size >= e.size)
            continue;
        if (!slot || e.size <= 0 || (slot->size > 0 && e.lastFrame < slot->lastFrame))
            slot = &e;
    }
    *slot = {hash, size, frame_};
}

const CachedTexture* Renderer::resizing(std::unordered_map<std::uint64_t, SizeRecord>& records,
                                        TextureCache<SpriteKey>* sprites,
                                        TextureCache<TextKey>* texts, std::uint64_t identity,
                                        std::uint64_t hash, float size, float* madeSize) {
    auto it = records.find(identity);
    if (it == records.end())
        return nullptr;
    auto [pending, fresh] = pendingSizes_.try_emplace(hash, frame_);
    if (!fresh && pending->second + 1 == frame_)
        return nullptr;  // asked for in the last frame too: it stays, make it
    pending->second = frame_;
    // The smallest recent texture at least two thirds of the size asked for.
    SizeEntry* best = nullptr;
    for (SizeEntry& e : it->second.entries) {
        if (e.lastFrame + 1 < frame_ || e.size <= 0 || size > e.size * 1.5f)
            continue;
        if (!best || e.size < best->size)
            best = &e;
    }
    if (!best)
        return nullptr;
    const CachedTexture* old =
        sprites ? sprites->peek(best->hash, frame_) : texts->peek(best->hash, frame_);
    if (!old || !old->drawable())
        return nullptr;
    best->lastFrame = frame_;
    *madeSize = best->size;
    return old;
}

void Renderer::drawSprite(const DrawCommand& c) {
    const Sprite& s = c.sprite;
    // Nothing is made or drawn for a sprite wholly off the target or outside the clip.
    const SDL_Rect bounds = boundingRect(c.quad);
    const SDL_Rect& visible = clips_.empty() ? targetRect_ : clips_.back();
    if (!SDL_HasIntersection(&bounds, &visible)) {
        ++stats_.culled;
        if (prefetching_ && async_)
            prepareNear(c, bounds, visible);
        return;
    }
    ++stats_.sprites;
    const Vector2 edges = edgeLengths(c.quad);
    const int w = pixelSize(edges.x), h = pixelSize(edges.y);
    if (w == 0 || h == 0)
        return;
    // The shape's aspect, from its unrounded size: it holds while the sprite
    // is scaled (a thin one's rounded height jumps), so its sizes are one
    // sprite's.
    const float aspect = edges.x / edges.y;
    // Plain colour panels need no texture; gradients are rasterised like
    // shapes (per-pixel colour interpolation in SDL's software triangles is
    // several times slower than a blit).
    const bool aligned = axisAligned(c.quad);
    // A rectangle whose rows are each one opaque colour (a vertical-gradient
    // wall or floor) is filled band by band in its texture's colours: nothing
    // to make at any zoom (its texture at 6x would be a screen of tiles made
    // anew at each size of a pinch, and drawn scaled meanwhile), the
    // cheapest pixels to composite, and opaque cover for what lies under it.
    if (aligned && c.fill.method == FillMethod::None && s.gradient &&
        packTint(c.color) == kUntinted && s.color.byteA() == 255 && s.color2.byteA() == 255 &&
        ShapeRasterizer::solidRows(s) && fillSolidRows(c, visible, !prefetching_))
        return;
    // A square-cornered gradient panel is one colour a row: its texture is
    // one pixel wide, stretched across (a full-screen sky is 7.5 KB, not
    // 7.9 MiB), never tiled.
    const bool rowGradient = isRowGradient(s, edges.y);
    const int tw = rowGradient ? 1 : w;
    if (!rowGradient && aligned && c.fill.method == FillMethod::None && tileThreshold_ > 0 &&
        !(s.kind == SpriteKind::Panel && s.cornerRadius <= 0 && s.outline <= 0 && !s.gradient)) {
        // Unclamped: tiles have no size limit of their own.
        const auto tw = static_cast<int>(std::min(std::lround(edges.x), 1l << 16));
        const auto th = static_cast<int>(std::min(std::lround(edges.y), 1l << 16));
        const auto area = static_cast<std::int64_t>(tw) * th;
        const std::int64_t limit = static_cast<std::int64_t>(sprites_.budget()) / 4 / 8;
        bool tiled = std::max(tw, th) > tileThreshold_ || area > limit;
        if (!tiled && (std::max(tw, th) * 2 > tileThreshold_ || area * 4 > limit)) {
            // Once tiled, a sprite stays tiled until well under the threshold,
            // so a pinch out does not make it whole at once.
            Hasher ident;
            ident.value(contentHash(s, kUntinted));
            ident.value(std::lround(aspect * 64.0f));
            auto it = tileRecords_.find(ident.h);
            if (it != tileRecords_.end())
                for (const TileLevel& l : it->second.levels)
                    tiled = tiled || (l.width > 0 && l.lastFrame + 1 >= frame_);
        }
        if (tiled) {
            drawTiled(c, tw, th, aspect);
            return;
        }
    }
    // A translucent axis-aligned panel is blitted from a texture too: SDL's
    // blended rectangle fill costs about twice a blended blit.
    const bool plainPanel =
        s.kind == SpriteKind::Panel && s.cornerRadius <= 0 && s.outline <= 0 && !s.gradient &&
        !(aligned && c.fill.method == FillMethod::None && (s.color * c.color).byteA() < 255);
    if (plainPanel) {
        if (prefetching_)
            return;  // no texture
        const Color col = s.color * c.color;
        if (aligned && c.fill.method == FillMethod::None) {
            const SDL_Color sc = toSdl(col);
            const SDL_FRect r{c.quad.corners[0].x, c.quad.corners[0].y,
                              c.quad.corners[1].x - c.quad.corners[0].x,
                              c.quad.corners[3].y - c.quad.corners[0].y};
            // An opaque fill is a plain store, far cheaper than a blend.
            fillRect(r, sc, sc.a != 255);
            return;
        }
        buildFillPolygon(c.fill);
        emitPolygon(c.quad, nullptr, col, col);
        return;
    }
    // Blits and textured triangles are several times faster without colour
    // modulation, so a tint that holds still is baked into a texture of its
    // own; a changing one (a fade) is modulated.
    const std::uint32_t tint = packTint(c.color);
    const CachedTexture* t = nullptr;
    bool modulate = false;
    if (tint != kUntinted) {
        t = spriteTexture(s, tw, h, aspect, tint);
        if (prefetching_ && (t || inFlight_.count(lastHash_)))
            return;  // the tinted texture is there or on its way
    }
    if (!t) {
        t = spriteTexture(s, tw, h, aspect, kUntinted);
        modulate = tint != kUntinted;
    }
    if (prefetching_ || !t || !t->drawable())
        return;
    if (aligned && c.fill.method == FillMethod::None) {
        const SDL_Color col = modulate ? toSdl(c.color) : SDL_Color{255, 255, 255, 255};
        SDL_FRect r{c.quad.corners[0].x, c.quad.corners[0].y,
                    c.quad.corners[1].x - c.quad.corners[0].x,
                    c.quad.corners[3].y - c.quad.corners[0].y};
        // A texture made for this size is placed on whole pixels at its own
        // size, so a fractional place or size keeps the plain copy instead
        // of resampling (edges move by under a pixel).
        if (t->width == tw && t->height == h)
            r = {std::round(r.x), std::round(r.y), static_cast<float>(w), static_cast<float>(h)};
        // An opaque texture drawn untinted is copied, not blended.
        copy(*t, r, col, !(t->opaque && col.a == 255));
        return;
    }
    const Color vertex = modulate ? c.color : Color::white();
    buildFillPolygon(c.fill);
    emitPolygon(c.quad, t, vertex, vertex);
}

bool Renderer::fillSolidRows(const DrawCommand& c, const SDL_Rect& visible, bool drawIt) {
    const Vector2 edges = edgeLengths(c.quad);
    // Placed and sized as its texture would be at this size: on whole pixels.
    const auto w = static_cast<int>(std::min(std::lround(edges.x), 1l << 16));
    const auto h = static_cast<int>(std::min(std::lround(edges.y), 1l << 16));
    const float x = std::round(c.quad.corners[0].x), y = std::round(c.quad.corners[0].y);
    const int top = static_cast<int>(y);
    const int r0 = std::max(0, visible.y - top), r1 = std::min(h, visible.y + visible.h - top);
    // Bands of at least 8 rows on average, or its texture: each band is a
    // command of its own, and a steep gradient's one-row bands would be as
    // many commands as rows, too many for the compositor to see that they
    // hide what lies under them.
    int bands = 0;
    for (int r = r0; r < r1; ++r)
        bands += r == r0 || ShapeRasterizer::rowPixel(c.sprite, r, h) !=
                                ShapeRasterizer::rowPixel(c.sprite, r - 1, h);
    if (bands * 8 > r1 - r0)
        return false;
    if (!drawIt)
        return true;
    for (int r = r0; r < r1;) {
        const std::uint32_t p = ShapeRasterizer::rowPixel(c.sprite, r, h);
        int n = 1;
        while (r + n < r1 && ShapeRasterizer::rowPixel(c.sprite, r + n, h) == p)
            ++n;
        const SDL_Color col{static_cast<Uint8>(p >> 16), static_cast<Uint8>(p >> 8),
                            static_cast<Uint8>(p), 255};
        fillRect(
            SDL_FRect{x, y + static_cast<float>(r), static_cast<float>(w), static_cast<float>(n)},
            col, false);
        r += n;
    }
    return true;
}

// In the window, a sprite just outside the visible area (within a quarter of
// the target's larger side) that has no texture yet gets one in the
// background, so a pan brings it into view with a size of it ready; a large
// one its overview.
void Renderer::prepareNear(const DrawCommand& c, const SDL_Rect& bounds, const SDL_Rect& visible) {
    const Sprite& s = c.sprite;
    if (!raster_ || c.color.a <= 0 || c.fill.method != FillMethod::None ||
        (s.kind == SpriteKind::Panel && s.cornerRadius <= 0 && s.outline <= 0 && !s.gradient))
        return;
    const int margin = std::max(targetRect_.w, targetRect_.h) / 4;
    const SDL_Rect near{visible.x - margin, visible.y - margin, visible.w + 2 * margin,
                        visible.h + 2 * margin};
    if (!SDL_HasIntersection(&bounds, &near))
        return;
    const Vector2 edges = edgeLengths(c.quad);
    if (!(edges.x >= 1 && edges.y >= 1))
        return;
    const float aspect = edges.x / edges.y;
    // Only a sprite with no size made or on its way (none yet, or all
    // released): one that has a size shows it (drawn scaled) while its new
    // size is made.
    Hasher ident;
    ident.value(contentHash(s, kUntinted));
    ident.value(std::lround(aspect * 64.0f));
    if (auto it = spriteSizes_.find(ident.h); it != spriteSizes_.end())
        for (const SizeEntry& e : it->second.entries)
            if (e.size > 0 && (sprites_.contains(e.hash) || stillAsked(e.hash)))
                return;
    const int w = pixelSize(edges.x), h = pixelSize(edges.y);
    if (isRowGradient(s, edges.y)) {
        spriteTexture(s, 1, h, aspect, kUntinted, true);
        return;
    }
    const std::int64_t limit = static_cast<std::int64_t>(sprites_.budget()) / 4 / 8;
    if (tileThreshold_ > 0 && axisAligned(c.quad) &&
        (edges.x > static_cast<float>(tileThreshold_) ||
         edges.y > static_cast<float>(tileThreshold_) ||
         static_cast<std::int64_t>(w) * h > limit)) {
        const IntRect o = fitted(kOverview, aspect);
        spriteTexture(s, o.w, o.h, aspect, kUntinted, true);
        return;
    }
    spriteTexture(s, w, h, aspect, kUntinted, true);
}

// A darkening over the sprite's area with a transparent, anti-aliased circle.
// Built from geometry each frame, so an animated radius or centre costs no
// texture work: four bands around the circle's bounding square, then inside
// the square a ring of quads from the square's edge in to the circle and a
// feather from opaque to clear (a pixel and a half, or the soft edge's
// width).
void Renderer::drawHole(const DrawCommand& c) {
    ++stats_.sprites;
    const Color col = c.sprite.color * c.color;
    const SDL_Color opaque = toSdl(col);
    const SDL_Color clear = toSdl(col.withAlpha(0));
    const SDL_Rect area = boundingRect(c.quad);
    SDL_Rect clip = area;
    const SDL_Rect outer = clips_.empty() ? targetRect_ : clips_.back();
    if (!SDL_IntersectRect(&area, &outer, &clip))
        return;
    setTargetClip(&clip);

    const float cx = c.holeCenter.x, cy = c.holeCenter.y;
    const float feather = std::max(0.75f, c.holeSoftness / 2);
    const float rIn = std::max(0.0f, c.holeRadius - feather);
    const float rOut = c.holeRadius + feather;
    // The bands reach a pixel past the area on every side (the clip rect
    // cuts them): SDL's software triangle fill leaves a shape's last row and
    // column empty, which would show as a bright line at the screen's edge.
    const float ax0 = static_cast<float>(area.x) - 1, ay0 = static_cast<float>(area.y) - 1;
    const float ax1 = ax0 + area.w + 2, ay1 = ay0 + area.h + 2;
    // The square is snapped to whole pixels (centre rounded, half-size grown
    // to still hold the circle): SDL's software fill leaves a row or column
    // uncovered where two shapes meet on a fractional edge, which showed as
    // a bright line beside the hole.
    const float qx = std::round(cx), qy = std::round(cy);
    const float half = std::ceil(rOut + std::max(std::abs(cx - qx), std::abs(cy - qy)));
    const float sx0 = qx - half, sx1 = qx + half, sy0 = qy - half, sy1 = qy + half;
    vertices_.clear();
    indices_.clear();
    auto vertex = [&](float x, float y, SDL_Color color) {
        vertices_.push_back(SDL_Vertex{{x, y}, color, {0, 0}});
        return static_cast<int>(vertices_.size()) - 1;
    };
    auto quad = [&](int a, int b, int cc, int d) {
        indices_.insert(indices_.end(), {a, b, cc, a, cc, d});
    };
    auto band = [&](float x0, float y0, float x1, float y1) {
        x0 = std::max(x0, ax0), y0 = std::max(y0, ay0), x1 = std::min(x1, ax1),
        y1 = std::min(y1, ay1);
        if (x1 <= x0 || y1 <= y0)
            return;
        quad(vertex(x0, y0, opaque), vertex(x1, y0, opaque), vertex(x1, y1, opaque),
             vertex(x0, y1, opaque));
    };
    band(ax0, ay0, ax1, sy0);                                // above the square
    band(ax0, sy1, ax1, ay1);                                // below
    band(ax0, std::max(sy0, ay0), sx0, std::min(sy1, ay1));  // left
    band(sx1, std::max(sy0, ay0), ax1, std::min(sy1, ay1));  // right
    constexpr int kSegments = 96;  // a multiple of 8: the square's corners are vertices
    int prevSquare = -1, prevOuter = -1, prevInner = -1, firstSquare = -1, firstOuter = -1,
        firstInner = -1;
    for (int i = 0; i <= kSegments; ++i) {
        int square, outerV, innerV;
        if (i == kSegments) {
            square = firstSquare, outerV = firstOuter, innerV = firstInner;
        } else {
            const float angle = 2 * kPi * static_cast<float>(i) / kSegments;
            const float dx = std::cos(angle), dy = std::sin(angle);
            const float t = half / std::max(std::abs(dx), std::abs(dy));
            square = vertex(qx + dx * t, qy + dy * t, opaque);
            outerV = vertex(cx + dx * rOut, cy + dy * rOut, opaque);
            innerV = vertex(cx + dx * rIn, cy + dy * rIn, clear);
        }
        if (i == 0) {
            firstSquare = square, firstOuter = outerV, firstInner = innerV;
        } else {
            quad(prevSquare, square, outerV, prevOuter);
            quad(prevOuter, outerV, innerV, prevInner);
        }
        prevSquare = square, prevOuter = outerV, prevInner = innerV;
    }
    drawGeometry(nullptr);
    applyClip();
}

// ---- text ----

void Renderer::drawText(const DrawCommand& c) {
    ++stats_.texts;
    const TextBlock& b = c.text;
    if (b.text.empty())
        return;
    const std::uint32_t rgb = (static_cast<std::uint32_t>(c.color.byteR()) << 16) |
                              (static_cast<std::uint32_t>(c.color.byteG()) << 8) | c.color.byteB();
    Hasher h;
    h.text(b.text);
    h.value(b.style.style), h.value(b.style.language), h.value(b.style.lineSpacing);
    h.value(b.align), h.value(b.wrap), h.value(rgb);
    // The same text scaled as a whole (box and font together) is one identity.
    const float em = std::max(b.style.fontSize, 1.0f);
    Hasher ident = h;
    ident.value(std::lround(b.boxSize.x * 16 / em)),
        ident.value(std::lround(b.boxSize.y * 16 / em));
    h.value(b.style.fontSize), h.value(b.boxSize.x), h.value(b.boxSize.y);
    float k = 1;  // drawn size / the texture's made size
    const CachedTexture* t = texts_.find(h.h, TextProbe{&b, rgb}, frame_);
    if (t) {
        noteExact(textSizes_, ident.h, h.h, b.style.fontSize);
    } else {
        float made = 0;
        t = resizing(textSizes_, nullptr, &texts_, ident.h, h.h, b.style.fontSize, &made);
        if (t)
            k = b.style.fontSize / made;
    }
    if (!t) {
        Result<RenderedText> drawn = text_.render(b, c.color);
        CachedTexture value;
        if (drawn.ok()) {
            value = makeTexture(std::move(drawn.value().surface), true);
            value.origin = drawn.value().origin;
        } else {
            Log::warning("renderer: " + drawn.error().message);
        }
        t = texts_.insert(h.h, TextKey{b, rgb}, std::move(value), frame_);
        noteExact(textSizes_, ident.h, h.h, b.style.fontSize);
    }
    if (!t->drawable())
        return;
    const auto& q = c.quad.corners;
    const Vector2 ex = b.boxSize.x > 0 ? (q[1] - q[0]) / b.boxSize.x : Vector2{1, 0};
    const Vector2 ey = b.boxSize.y > 0 ? (q[3] - q[0]) / b.boxSize.y : Vector2{0, 1};
    const Vector2 p0 = q[0] + ex * (t->origin.x * k) + ey * (t->origin.y * k);
    const float w = static_cast<float>(t->width) * k, hh = static_cast<float>(t->height) * k;
    if (k == 1 && axisAligned(c.quad) && std::abs(ex.x - 1) < 1e-3f && std::abs(ey.y - 1) < 1e-3f) {
        const SDL_FRect r{std::round(p0.x), std::round(p0.y), w, hh};
        copy(*t, r, SDL_Color{255, 255, 255, c.color.byteA()}, true);
        return;
    }
    Quad textQuad{{p0, p0 + ex * w, p0 + ex * w + ey * hh, p0 + ey * hh}};
    poly_.clear();
    poly_.push_back({0, 0});
    poly_.push_back({1, 0});
    poly_.push_back({1, 1});
    poly_.push_back({0, 1});
    // The texture already has the text's colour: the vertices only fade it.
    const Color fade = Color::white().withAlpha(c.color.a);
    emitPolygon(textQuad, t, fade, fade);
}

}  // namespace engine
