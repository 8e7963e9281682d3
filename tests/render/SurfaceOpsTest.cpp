// Surfaces handed out by createArgbSurface: cleared, ARGB8888 and blended,
// whether their pixel memory is new or came back from a released surface;
// surfaces made to be overwritten; resampling against a plain evaluation;
// gradient panels drawn from one column.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include <SDL.h>

#include "RenderFixture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SurfaceOps.h"

namespace {

bool allClear(SDL_Surface* s) {
    for (int y = 0; y < s->h; ++y) {
        const auto* p = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if (p[x] != 0)
                return false;
    }
    return true;
}

// A released surface's memory is reused for the next of about its size:
// sizes either side of it, small ones the allocator serves, one larger than
// everything kept, and the same size again. Each must come out cleared
// however the last one left its memory, and hold its whole size.
TEST(SurfaceOps, NewSurfacesAreClearWhateverTheirMemoryHeld) {
    engine::setPixelPoolLimit(48u << 20);  // what a renderer keeps from its second frame
    struct Size {
        int w, h;
    };
    const std::vector<Size> sizes = {{300, 300}, {300, 300},   {299, 301}, {310, 290},
                                     {181, 181}, {1, 1},       {64, 64},   {512, 512},
                                     {513, 511}, {4100, 3100}, {512, 512}, {300, 300}};
    void* lastPixels = nullptr;
    for (const Size& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.w << " x " << size.h);
        engine::SurfacePtr s = engine::createArgbSurface(size.w, size.h);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->w, size.w);
        EXPECT_EQ(s->h, size.h);
        EXPECT_EQ(s->format->format, SDL_PIXELFORMAT_ARGB8888);
        EXPECT_GE(s->pitch, size.w * 4);
        SDL_BlendMode mode = SDL_BLENDMODE_NONE;
        SDL_GetSurfaceBlendMode(s.get(), &mode);
        EXPECT_EQ(mode, SDL_BLENDMODE_BLEND);
        EXPECT_TRUE(allClear(s.get()));
        // Left dirty to the last byte for whoever gets this memory next.
        SDL_FillRect(s.get(), nullptr, 0xFFFFFFFFu);
        // The same size straight after: the block just released.
        if (&size != &sizes.front() && (&size)[-1].w == size.w && (&size)[-1].h == size.h) {
            EXPECT_EQ(s->pixels, lastPixels) << "a released block of this size was not reused";
        }
        lastPixels = s->pixels;
    }
}

using engine::SurfacePtr;

std::uint32_t* rowOf(SDL_Surface* s, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) +
                                            static_cast<std::ptrdiff_t>(y) * s->pitch);
}

// A glyph-like picture: clear surroundings, an opaque middle, translucent
// and colour-noisy pixels between (the cases the resampler weighs apart).
SurfacePtr glyphLike(int w, int h, unsigned seed) {
    SurfacePtr s = engine::createArgbSurface(w, h);
    std::mt19937 rng(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float dx = (x + 0.5f) / w - 0.5f, dy = (y + 0.5f) / h - 0.5f;
            const float r = std::sqrt(dx * dx + dy * dy);
            const std::uint32_t a = r > 0.45f  ? 0
                                    : r < 0.3f ? 255
                                               : static_cast<std::uint32_t>(rng() % 256);
            rowOf(s.get(), y)[x] = (a << 24) | (rng() & 0xFFFFFF);
        }
    return s;
}

// The resampler as plainly written: every tap's footprint and weight worked
// out at the pixel, alpha-weighted sums in scalar floats.
std::uint32_t referencePixel(SDL_Surface* src, int width, int height, int x, int y) {
    const float sx = static_cast<float>(src->w) / width;
    const float sy = static_cast<float>(src->h) / height;
    auto byte = [](float v) {
        return static_cast<std::uint32_t>(std::min(std::lround(std::clamp(v, 0.0f, 255.0f)), 255l));
    };
    float acc[4] = {0, 0, 0, 0};
    auto add = [&](std::uint32_t p, float w) {
        const float a = static_cast<float>(p >> 24) * w;
        acc[0] += static_cast<float>((p >> 16) & 0xFF) * a;
        acc[1] += static_cast<float>((p >> 8) & 0xFF) * a;
        acc[2] += static_cast<float>(p & 0xFF) * a;
        acc[3] += a;
    };
    if (!(sx > 1 || sy > 1)) {
        const float fx = std::clamp((x + 0.5f) * sx - 0.5f, 0.0f, src->w - 1.0f);
        const float fy = std::clamp((y + 0.5f) * sy - 0.5f, 0.0f, src->h - 1.0f);
        const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
        const float tx = fx - ix, ty = fy - iy;
        const int ix1 = std::min(ix + 1, src->w - 1), iy1 = std::min(iy + 1, src->h - 1);
        const std::uint32_t p00 = rowOf(src, iy)[ix], p10 = rowOf(src, iy)[ix1];
        const std::uint32_t p01 = rowOf(src, iy1)[ix], p11 = rowOf(src, iy1)[ix1];
        if (((p00 | p10 | p01 | p11) & 0xFF000000u) == 0)
            return 0;
        add(p00, (1 - tx) * (1 - ty));
        add(p10, tx * (1 - ty));
        add(p01, (1 - tx) * ty);
        add(p11, tx * ty);
        if (acc[3] <= 0)
            return 0;
        return (byte(acc[3]) << 24) | (byte(acc[0] / acc[3]) << 16) | (byte(acc[1] / acc[3]) << 8) |
               byte(acc[2] / acc[3]);
    }
    float total = 0;
    const float fx0 = x * sx, fx1 = fx0 + std::max(sx, 1.0f);
    const float fy0 = y * sy, fy1 = fy0 + std::max(sy, 1.0f);
    for (int iy = static_cast<int>(fy0); iy < std::min(src->h, static_cast<int>(std::ceil(fy1)));
         ++iy) {
        const float wy = std::min(fy1, iy + 1.0f) - std::max(fy0, static_cast<float>(iy));
        for (int ix = static_cast<int>(fx0);
             ix < std::min(src->w, static_cast<int>(std::ceil(fx1))); ++ix) {
            const float wx = std::min(fx1, ix + 1.0f) - std::max(fx0, static_cast<float>(ix));
            add(rowOf(src, iy)[ix], wx * wy);
            total += wx * wy;
        }
    }
    if (acc[3] <= 0 || total <= 0)
        return 0;
    return (byte(acc[3] / total) << 24) | (byte(acc[0] / acc[3]) << 16) |
           (byte(acc[1] / acc[3]) << 8) | byte(acc[2] / acc[3]);
}

// Shrinking, enlarging, one axis each way, and tiles (areas) of a larger
// size: every pixel equals the plain evaluation, bit for bit (emoji and
// images must not change as the resampler gets faster).
TEST(SurfaceOps, ResampleMatchesThePlainEvaluationEverywhere) {
    struct Case {
        int srcW, srcH, w, h;
        engine::IntRect area;  // empty: the whole
    };
    const Case cases[] = {
        {136, 128, 80, 75, {}},
        {136, 128, 110, 104, {}},
        {136, 128, 260, 245, {}},
        {136, 128, 136, 128, {}},
        {40, 40, 7, 3, {}},
        {31, 17, 90, 8, {}},
        {17, 31, 8, 90, {}},
        {136, 128, 600, 565, {512, 0, 88, 512}},
        {136, 128, 90, 85, {30, 20, 40, 50}},
    };
    unsigned seed = 1;
    for (const Case& c : cases) {
        SurfacePtr src = glyphLike(c.srcW, c.srcH, seed++);
        const engine::IntRect a = c.area.w > 0 ? c.area : engine::IntRect{0, 0, c.w, c.h};
        SurfacePtr out = engine::resampleArea(src.get(), c.w, c.h, a.x, a.y, a.w, a.h);
        ASSERT_TRUE(out);
        ASSERT_EQ(out->w, a.w);
        ASSERT_EQ(out->h, a.h);
        int wrong = 0;
        for (int y = 0; y < a.h; ++y)
            for (int x = 0; x < a.w; ++x)
                wrong +=
                    rowOf(out.get(), y)[x] != referencePixel(src.get(), c.w, c.h, x + a.x, y + a.y);
        EXPECT_EQ(wrong, 0) << c.srcW << "x" << c.srcH << " -> " << c.w << "x" << c.h << " area "
                            << a.x << "," << a.y << " " << a.w << "x" << a.h;
    }
}

// Resampling into place writes its rectangle only, with the same pixels.
TEST(SurfaceOps, ResampleIntoWritesItsRectangleOnly) {
    SurfacePtr src = glyphLike(136, 128, 7);
    SurfacePtr alone = engine::resampleArea(src.get(), 60, 50, 0, 0, 60, 50);
    SurfacePtr dst = engine::createArgbSurface(80, 70);
    for (int y = 0; y < 70; ++y)
        std::fill(rowOf(dst.get(), y), rowOf(dst.get(), y) + 80, 0x12345678u);
    engine::resampleInto(dst.get(), 11, 9, src.get(), 60, 50, 0, 0, 60, 50);
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 80; ++x) {
            const bool inside = x >= 11 && x < 71 && y >= 9 && y < 59;
            const std::uint32_t want = inside ? rowOf(alone.get(), y - 9)[x - 11] : 0x12345678u;
            ASSERT_EQ(rowOf(dst.get(), y)[x], want) << x << "," << y;
        }
}

// A surface made to be overwritten is an ordinary ARGB surface, released
// whole by SDL or, for pool-sized ones, back to the pool (the sanitizer
// build checks the release).
TEST(SurfaceOps, SurfacesForOverwriteAreOrdinaryAndFreedBySdl) {
    for (auto [w, h] :
         {std::pair{1, 1}, std::pair{0, 5}, std::pair{1080, 1920}, std::pair{3, 700}}) {
        SurfacePtr s = engine::createArgbSurfaceForOverwrite(w, h);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->w, std::max(w, 1));
        EXPECT_EQ(s->h, std::max(h, 1));
        EXPECT_EQ(s->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888));
        if (s->flags & SDL_PREALLOC) {
            EXPECT_NE(s->userdata, nullptr) << "borrowed pixels only from the pool";
        }
        for (int y = 0; y < s->h; ++y)
            std::fill(rowOf(s.get(), y), rowOf(s.get(), y) + s->w, 0xFF102030u);
        SDL_BlendMode mode{};
        SDL_GetSurfaceBlendMode(s.get(), &mode);
        EXPECT_EQ(mode, SDL_BLENDMODE_BLEND);
    }
}

using rendertest::RenderTest;

// A square-cornered gradient panel is made one pixel wide and stretched:
// every row one colour, from the top colour to the bottom one, translucent
// rows blended over what lies below, and its texture a column's bytes.
TEST_F(RenderTest, GradientPanelsAreOneColumnStretchedAcross) {
    open(300, 400);
    engine::DrawList list;
    list.add(rendertest::panel(rendertest::box(0, 0, 300, 400), engine::Color(0.2f, 0.4f, 0.9f)));
    engine::DrawCommand sky =
        rendertest::panel(rendertest::box(10, 20, 280, 360), engine::Color(1, 0, 0));
    sky.sprite.gradient = true;
    sky.sprite.color2 = engine::Color(0, 1, 0, 0.5f);
    list.add(sky);
    render(list);
    EXPECT_LE(backend->renderer().textureBytes(), 360u * 4) << "one column, not 280 x 360";
    for (int y : {20, 21, 200, 379}) {
        const rendertest::Rgba first = at(10, y);
        for (int x : {11, 150, 289})
            EXPECT_TRUE(rendertest::rgbNear(at(x, y), first.r, first.g, first.b, 0)) << y;
    }
    EXPECT_TRUE(rendertest::rgbNear(at(150, 20), 255, 0, 0, 1));
    // The bottom row: half green over the blue background.
    EXPECT_TRUE(rendertest::rgbNear(at(150, 379), 26, 179, 115, 2));
    EXPECT_TRUE(rendertest::rgbNear(at(150, 10), 51, 102, 230, 1)) << "above the panel";
    EXPECT_TRUE(rendertest::rgbNear(at(5, 200), 51, 102, 230, 1)) << "left of it";
    EXPECT_TRUE(rendertest::rgbNear(at(295, 200), 51, 102, 230, 1)) << "right of it";
}

}  // namespace
