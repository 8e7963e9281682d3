// The engine's CPU compositor against SDL's software renderer: the same draw
// lists through both back ends must give the same pixels (within rounding;
// coverage along rotated edges may differ by the two rasterisers' rules),
// and its own tiling, culling, clipping and threading must not show.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/render/SoftwareCompositor.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/text/TextSamples.h"

namespace {

using engine::Color;
using engine::DrawCommand;
using engine::DrawKind;
using engine::DrawList;
using engine::HeadlessBackend;
using engine::Quad;
using engine::SoftImage;
using engine::SoftwareCompositor;
using engine::SurfacePtr;
using rendertest::box;
using rendertest::panel;

std::unique_ptr<HeadlessBackend> openBackend(int w, int h, bool sdl) {
    engine::BackendOptions o;
    o.width = w;
    o.height = h;
    o.contentRoot = engine::Resources::root().string();
    o.sdlSoftwareRenderer = sdl;
    auto b = HeadlessBackend::create(o);
    EXPECT_TRUE(b.ok()) << (b.ok() ? "" : b.error().message);
    return b.ok() ? std::move(b).value() : nullptr;
}

using rendertest::pixel;

// The colour channels only: SDL's blits let the target's alpha drift below
// opaque (to 0xFB), which nothing shows.
int channelDiff(std::uint32_t a, std::uint32_t b) {
    int worst = 0;
    for (int shift = 0; shift < 24; shift += 8)
        worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                         static_cast<int>((b >> shift) & 0xFF)));
    return worst;
}

// SDL truncates where we round, and its blits approximate the division by
// 255; under a few translucent layers that adds up to a few steps.
constexpr int kRounding = 5;

struct Difference {
    int pixels = 0;  // pixels off by more than the tolerance
    int firstX = -1, firstY = -1;
};

// Pixels of `a` off from `b` by more than `rounding` in a colour channel.
// With `shift`, a pixel also matches any of b's eight neighbours: the two
// rasterisers place rotated edges and pick nearest texels by their own
// rules, which moves detail by up to a pixel and nothing more.
Difference compare(SDL_Surface* a, SDL_Surface* b, int rounding, bool shift) {
    Difference d;
    const int reach = shift ? 1 : 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) {
            const std::uint32_t p = pixel(a, x, y);
            bool matched = false;
            for (int dy = -reach; dy <= reach && !matched; ++dy)
                for (int dx = -reach; dx <= reach && !matched; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    matched = nx >= 0 && ny >= 0 && nx < b->w && ny < b->h &&
                              channelDiff(p, pixel(b, nx, ny)) <= rounding;
                }
            if (!matched && d.pixels++ == 0)
                d.firstX = x, d.firstY = y;
        }
    return d;
}

Quad rotated(float cx, float cy, float w, float h, float degrees) {
    const float a = degrees * 3.14159265f / 180, c = std::cos(a), s = std::sin(a);
    auto p = [&](float x, float y) {
        return engine::Vector2{cx + x * c - y * s, cy + x * s + y * c};
    };
    return Quad{{p(-w / 2, -h / 2), p(w / 2, -h / 2), p(w / 2, h / 2), p(-w / 2, h / 2)}};
}

// One of every kind of command the renderer turns into fills, copies and
// triangles, overlapping across tile borders: a gradient background, opaque
// and translucent panels, shapes and emoji (one faded, so its first frame is
// modulated and later ones baked), a clip, rotated textured and plain quads,
// a radial fill, texts, and a spotlight over it all.
DrawList everyKind() {
    DrawList list;
    DrawCommand bg = panel(box(0, 0, 300, 260), {0.9f, 0.85f, 0.7f, 1});
    bg.sprite.gradient = true;
    bg.sprite.color2 = {0.3f, 0.5f, 0.9f, 1};
    list.add(bg);
    list.add(panel(box(10.6f, 12.3f, 150, 70), {0.2f, 0.7f, 0.3f, 1}));  // opaque fill
    list.add(panel(box(90, 40, 170, 90), {0.9f, 0.2f, 0.1f, 0.55f}));    // translucent
    DrawCommand star = panel(box(20, 100, 90, 90), {1, 0.8f, 0.1f, 1});
    star.sprite.kind = engine::SpriteKind::Shape;
    star.sprite.shape = engine::ShapeKind::Star;
    list.add(star);
    DrawCommand apple;
    apple.sprite.kind = engine::SpriteKind::Emoji;
    apple.sprite.emoji = "🍎";
    apple.quad = box(120, 110, 80, 80);
    apple.color = {1, 1, 1, 0.7f};
    list.add(apple);
    DrawCommand clip;
    clip.kind = DrawKind::PushClip;
    clip.quad = box(150, 150, 120, 90);
    list.add(clip);
    DrawCommand ring = panel(rotated(200, 190, 90, 90, 30), {0.1f, 0.3f, 0.9f, 1});
    ring.sprite.kind = engine::SpriteKind::Shape;
    ring.sprite.shape = engine::ShapeKind::RoundedRect;
    ring.sprite.cornerRadius = 14;
    list.add(ring);
    list.add(panel(rotated(250, 170, 60, 40, 20), {0.8f, 0.1f, 0.8f, 0.8f}));  // plain, rotated
    DrawCommand pop;
    pop.kind = DrawKind::PopClip;
    list.add(pop);
    DrawCommand dial = panel(box(210, 10, 80, 80), {0.1f, 0.6f, 0.9f, 1});
    dial.fill = {engine::FillMethod::Radial360, 0.6f, 2, true};
    list.add(dial);
    for (int i = 0; i < 3; ++i) {
        DrawCommand t;
        t.kind = DrawKind::Text;
        const auto& sample = engine::TextSamples::all()[static_cast<std::size_t>(i) * 4];
        t.text.text = std::string(sample.text.substr(0, 12));
        t.text.style.language = sample.language;
        t.text.style.fontSize = 20;
        t.text.boxSize = {200, 30};
        t.color = {0.1f, 0.1f, 0.2f, i == 2 ? 0.6f : 1};
        t.quad = box(10, 190 + static_cast<float>(i) * 22, 200, 30);
        list.add(t);
    }
    DrawCommand spot = panel(box(0, 0, 300, 260), {0, 0, 0, 0.5f});
    spot.holeCenter = {150, 120};
    spot.holeRadius = 70;
    list.add(spot);
    return list;
}

TEST(SoftwareCompositor, DrawsWhatSdlsSoftwareRendererDraws) {
    auto ours = openBackend(300, 260, false);
    auto sdl = openBackend(300, 260, true);
    ASSERT_TRUE(ours && sdl);
    const DrawList list = everyKind();
    // The first frame modulates the faded emoji; the third draws it baked.
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        ours->renderFrame(list);
        sdl->renderFrame(list);
        // Beyond rounding, only pixels along the edges of rotated quads, the
        // radial fill and the spotlight's circle differ in place (about a
        // thousand of 78 000); shifted by a pixel, only the circle's feather,
        // which the two shade a little differently (one ring, ~440 pixels).
        const Difference inPlace = compare(ours->surface(), sdl->surface(), kRounding, false);
        const Difference shifted = compare(ours->surface(), sdl->surface(), kRounding, true);
        EXPECT_LT(inPlace.pixels, 1400) << "first at " << inPlace.firstX << "," << inPlace.firstY;
        EXPECT_LT(shifted.pixels, 450) << "first at " << shifted.firstX << "," << shifted.firstY;
        if (frame == 2) {
            EXPECT_TRUE(ours->screenshot(rendertest::outputPath("compositor-every-kind.png")).ok());
            EXPECT_TRUE(sdl->screenshot(rendertest::outputPath("sdl-every-kind.png")).ok());
        }
    }
}

TEST(SoftwareCompositor, DrawsTheStressScreenLikeSdl) {
    auto ours = openBackend(1080, 1920, false);
    auto sdl = openBackend(1080, 1920, true);
    ASSERT_TRUE(ours && sdl);
    engine::Runtime runtime;
    runtime.setTargetSize(1080, 1920);
    auto prefab = engine::Resources::loadPrefab("Prefabs/Bench/Stress");
    ASSERT_TRUE(prefab.ok()) << prefab.error().message;
    engine::GameObject::instantiate(*prefab.value());
    for (int frame = 0; frame < 3; ++frame) {
        runtime.step(1.0f / 60, {});
        ours->renderFrame(runtime.drawList());
        sdl->renderFrame(runtime.drawList());
    }
    // Beyond rounding: edges and the detail of the 18 rotated sprites (about
    // 0.3 % of the screen), nearly all of it one pixel's shift away.
    const Difference inPlace = compare(ours->surface(), sdl->surface(), kRounding, false);
    const Difference shifted = compare(ours->surface(), sdl->surface(), kRounding, true);
    EXPECT_LT(inPlace.pixels, 1080 * 1920 / 200)
        << "first at " << inPlace.firstX << "," << inPlace.firstY;
    EXPECT_LT(shifted.pixels, 1080 * 1920 / 2000)
        << "first at " << shifted.firstX << "," << shifted.firstY;
    EXPECT_TRUE(ours->screenshot(rendertest::outputPath("compositor-stress.png")).ok());
    EXPECT_TRUE(sdl->screenshot(rendertest::outputPath("sdl-stress.png")).ok());
}

SurfacePtr target(int w, int h, std::uint32_t fill) {
    SurfacePtr s = engine::createArgbSurface(w, h);
    SDL_FillRect(s.get(), nullptr, fill);
    return s;
}

// A 2 x 2 triangle fan and a quad split the other way, both translucent:
// pixels on the shared diagonal must be blended once, like the rest.
TEST(SoftwareCompositor, TrianglesSharingAnEdgeBlendItOnce) {
    struct Case {
        const char* name;
        std::vector<SDL_FPoint> corners;  // a convex quad, fanned from corner 0
    };
    const std::vector<Case> cases = {
        {"axis-aligned on pixel corners", {{4, 4}, {60, 4}, {60, 40}, {4, 40}}},
        {"axis-aligned through pixel centres",
         {{4.5f, 4.5f}, {60.5f, 4.5f}, {60.5f, 40.5f}, {4.5f, 40.5f}}},
        {"rotated", {{30, 2}, {62, 30}, {34, 62}, {2, 34}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SurfacePtr s = target(64, 64, 0xFF000000u);
        SoftwareCompositor comp(s.get(), 0);
        std::vector<SDL_Vertex> v;
        for (const SDL_FPoint& p : c.corners)
            v.push_back(SDL_Vertex{p, SDL_Color{255, 255, 255, 128}, {0, 0}});
        const int fan[6] = {0, 1, 2, 0, 2, 3};
        comp.geometry(nullptr, v.data(), 4, fan, 6);
        comp.flush();
        int inside = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const std::uint32_t p = pixel(s.get(), x, y) & 0xFF;
                ASSERT_TRUE(p == 0 || p == 128)
                    << "blended twice or partly at " << x << "," << y << ": " << p;
                inside += p == 128;
            }
        EXPECT_GT(inside, 500);
    }
}

// Helper threads are invisible: an odd-sized target (partial tiles), clips
// crossing tile borders, an opaque cover hiding an earlier fill, drawn with
// and without helpers, gives the same pixels to the bit.
TEST(SoftwareCompositor, TilesCullingAndThreadsDoNotShow) {
    const int w = 301, h = 157;  // partial tiles on the right and bottom
    auto image = [&] {
        SurfacePtr src = engine::createArgbSurface(40, 30);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(src->pixels) +
                                                 y * src->pitch)[x] =
                    (static_cast<std::uint32_t>(x * 6) << 24) | 0x00FF8000u | y * 8;
        return SoftImage::adopt(std::move(src), true);
    }();
    auto draw = [&](SoftwareCompositor& comp) {
        comp.clear({10, 20, 30, 255});
        comp.fillRect({0, 0, 120, 70}, {200, 0, 0, 255}, false);  // hidden by the next
        comp.fillRect({0, 0, 140, 80}, {0, 0, 200, 255}, true);   // opaque: culls the first
        const SDL_Rect clip{100, 50, 150, 90};                    // crosses tile borders
        comp.setClip(&clip);
        comp.fillRect({60, 30, 240, 120}, {0, 255, 0, 100}, true);
        comp.copy(image, {120, 60, 40, 30}, {255, 255, 255, 255}, true);
        comp.copy(image, {200, 100, 80, 45}, {255, 128, 255, 200}, true);  // stretched, modulated
        comp.setClip(nullptr);
        const SDL_Vertex tri[3] = {{{250, 5}, {255, 255, 0, 160}, {0, 0}},
                                   {{300, 150}, {0, 255, 255, 255}, {1, 1}},
                                   {{180, 140}, {255, 0, 255, 60}, {0, 1}}};
        const int idx[3] = {0, 1, 2};
        comp.geometry(image, tri, 3, idx, 3);
        comp.flush();
    };
    SurfacePtr alone = target(w, h, 0);
    SurfacePtr threaded = target(w, h, 0);
    {
        SoftwareCompositor comp(alone.get(), 0);
        draw(comp);
    }
    {
        SoftwareCompositor comp(threaded.get(), 3);
        draw(comp);
        draw(comp);  // a second frame on the same helpers
    }
    const Difference d = compare(alone.get(), threaded.get(), 0, false);
    EXPECT_EQ(d.pixels, 0) << "first at " << d.firstX << "," << d.firstY;
    // The hidden red fill never shows; the blue one does, and the clip holds.
    EXPECT_EQ(pixel(alone.get(), 5, 5), 0xFF0000C8u);
    EXPECT_EQ(pixel(alone.get(), 70, 40), 0xFF0000C8u) << "the green fill is clipped";
    EXPECT_EQ(pixel(alone.get(), w - 1, 0), 0xFF0A141Eu) << "the last column is cleared";
    EXPECT_NE(pixel(alone.get(), 110, 55), 0xFF0A141Eu) << "inside the clip";
}

// Blending goes eight, four or one pixel at a time by what the processor
// has and where a run starts and ends: every pixel of a copy must be the
// premultiplied "over" of its own source and target pixel, rounded, for runs
// of every length and start, with stretches wholly clear, wholly opaque and
// mixed inside one run.
TEST(SoftwareCompositor, BlendedCopiesFollowTheRuleAtEveryRunLengthAndStart) {
    const int w = 41, rows = 6;
    SurfacePtr src = engine::createArgbSurface(w, rows);
    auto at = [](SDL_Surface* s, int x, int y) -> std::uint32_t& {
        return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) +
                                                y * s->pitch)[x];
    };
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < w; ++x) {
            // Rows: mixed alphas; stretches of 8 clear / opaque / mixed at
            // shifting places; opaque with single clear pixels; all clear.
            std::uint32_t a = static_cast<std::uint32_t>((x * 37 + y * 11) % 256);
            if (y == 1 || y == 2)
                a = ((x + y * 3) / 8 % 3 == 0) ? 0 : ((x + y * 3) / 8 % 3 == 1) ? 255 : a;
            if (y == 3)
                a = x % 9 == 4 ? 0 : 255;
            if (y == 4)
                a = x % 5 == 0 ? 254 : 1;
            if (y == 5)
                a = 0;
            at(src.get(), x, y) = (a << 24) | (static_cast<std::uint32_t>(x * 6) << 16) |
                                  (static_cast<std::uint32_t>(y * 40) << 8) | (255 - x * 3);
        }
    const auto image = SoftImage::adopt(std::move(src), true);
    const int tw = 64;
    auto background = [](int x, int y) {
        return 0xFF000000u | (static_cast<std::uint32_t>(x * 3 + y) << 16) |
               (static_cast<std::uint32_t>(200 - y * 3) << 8) | static_cast<std::uint32_t>(x * 3);
    };
    auto div255 = [](std::uint32_t v) { return (v + 128 + ((v + 128) >> 8)) >> 8; };
    for (int length = 1; length <= w; ++length)
        for (int start = 0; start < 9; ++start) {
            SurfacePtr t = target(tw, rows, 0);
            for (int y = 0; y < rows; ++y)
                for (int x = 0; x < tw; ++x)
                    at(t.get(), x, y) = background(x, y);
            SoftwareCompositor comp(t.get(), 0);
            // Clipped to `length` columns: the runs blended are that long.
            const SDL_Rect clip{start, 0, length, rows};
            comp.setClip(&clip);
            comp.copy(image, {static_cast<float>(start), 0, static_cast<float>(w), rows},
                      {255, 255, 255, 255}, true);
            comp.flush();
            for (int y = 0; y < rows; ++y)
                for (int x = 0; x < tw; ++x) {
                    std::uint32_t want = background(x, y);
                    if (x >= start && x < start + length) {
                        const std::uint32_t s = image->row(y)[x - start];
                        const std::uint32_t ia = 255 - (s >> 24);
                        want = 0;
                        for (int shift = 0; shift < 32; shift += 8)
                            want |= (((s >> shift) & 0xFF) +
                                     div255(((background(x, y) >> shift) & 0xFF) * ia))
                                    << shift;
                    }
                    ASSERT_EQ(at(t.get(), x, y), want)
                        << "run " << length << " from " << start << ", pixel " << x << "," << y;
                }
        }
}

// What a command would draw under a later opaque one is left out, and
// nothing else: a translucent cover, an image with clear pixels, a faded
// opaque image, a cover drawn first or one in the middle of a command leave
// it whole; a cover across a whole side cuts that side off. Each case gives
// the pixels the same commands give flushed one at a time (where nothing can
// be left out), to the bit.
TEST(SoftwareCompositor, OnlyWhatLaterOpaqueCommandsHideIsLeftOut) {
    const int w = 256, h = 64;  // two tiles; no cover below fills a whole one
    auto image = [](int iw, int ih, bool clearCorner) {
        SurfacePtr src = engine::createArgbSurface(iw, ih);
        for (int y = 0; y < ih; ++y)
            for (int x = 0; x < iw; ++x) {
                const std::uint32_t a = clearCorner && x < 3 && y < 3 ? 0 : 255;
                reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(src->pixels) +
                                                 y * src->pitch)[x] =
                    (a << 24) | (static_cast<std::uint32_t>(x * 2) << 16) |
                    (static_cast<std::uint32_t>(y * 3) << 8) | 0x40u;
            }
        return SoftImage::adopt(std::move(src), true);
    };
    const auto opaqueImage = image(100, 60, false);
    const auto edgedImage = image(100, 60, true);
    // The command under test: a translucent image at (10, 8), 60 x 40.
    SurfacePtr under = engine::createArgbSurface(60, 40);
    SDL_FillRect(under.get(), nullptr, 0x80C04020u);
    const auto translucent = SoftImage::adopt(std::move(under), true);
    const SDL_FRect underRect{10, 8, 60, 40};
    const SDL_Color white{255, 255, 255, 255};

    enum class Over { Fill, Image, FadedImage, EdgedImage, EdgedUnblended, TranslucentFill };
    struct Case {
        const char* name;
        Over over;
        SDL_FRect rect;
        bool overFirst;         // the cover drawn before the command
        std::uint64_t visible;  // the command's pixels still drawn
    };
    const Case cases[] = {
        {"opaque fill over all of it", Over::Fill, {0, 0, 100, 60}, false, 0},
        {"opaque image over all of it", Over::Image, {0, 0, 100, 60}, false, 0},
        {"image with clear pixels, copied unblended",
         Over::EdgedUnblended,
         {0, 0, 100, 60},
         false,
         0},
        {"opaque image faded", Over::FadedImage, {0, 0, 100, 60}, false, 2400},
        {"image with clear pixels", Over::EdgedImage, {0, 0, 100, 60}, false, 2400},
        {"translucent fill", Over::TranslucentFill, {0, 0, 100, 60}, false, 2400},
        {"translucent fill over the whole target",
         Over::TranslucentFill,
         {0, 0, 256, 64},
         false,
         2400},
        {"opaque fill drawn first", Over::Fill, {0, 0, 100, 60}, true, 2400},
        {"opaque fill across its top", Over::Fill, {0, 0, 100, 28}, false, 60 * 20},
        {"opaque fill across its bottom", Over::Fill, {5, 30, 70, 30}, false, 60 * 22},
        {"opaque fill down its left side", Over::Fill, {0, 0, 30, 64}, false, 40 * 40},
        {"opaque fill down its right side", Over::Fill, {50, 4, 60, 50}, false, 40 * 40},
        {"opaque fill in its middle", Over::Fill, {20, 20, 20, 10}, false, 2400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clear, [cover], the command, [cover]; `flushEach` flushes after
        // each; `withCommand` false leaves the command out (to count its share).
        auto draw = [&](SDL_Surface* t, bool flushEach, bool withCommand) {
            SoftwareCompositor comp(t, 1);
            std::uint64_t drawn = 0;
            auto step = [&] {
                if (flushEach) {
                    comp.flush();
                    drawn += comp.drawnPixels();
                }
            };
            auto cover = [&] {
                switch (c.over) {
                    case Over::Fill:
                        comp.fillRect(c.rect, {30, 90, 200, 255}, true);
                        break;
                    case Over::TranslucentFill:
                        comp.fillRect(c.rect, {30, 90, 200, 128}, true);
                        break;
                    case Over::Image:
                        comp.copy(opaqueImage, c.rect, white, true);
                        break;
                    case Over::FadedImage:
                        comp.copy(opaqueImage, c.rect, {255, 255, 255, 200}, true);
                        break;
                    case Over::EdgedImage:
                        comp.copy(edgedImage, c.rect, white, true);
                        break;
                    case Over::EdgedUnblended:
                        comp.copy(edgedImage, c.rect, white, false);
                        break;
                }
                step();
            };
            comp.clear({10, 20, 30, 255});
            step();
            if (c.overFirst)
                cover();
            if (withCommand)
                comp.copy(translucent, underRect, white, true);
            step();
            if (!c.overFirst)
                cover();
            comp.flush();
            return drawn + comp.drawnPixels();
        };
        SurfacePtr together = target(w, h, 0), oneByOne = target(w, h, 0),
                   without = target(w, h, 0);
        const std::uint64_t all = draw(together.get(), false, true);
        draw(oneByOne.get(), true, true);
        const std::uint64_t rest = draw(without.get(), false, false);
        EXPECT_EQ(all - rest, c.visible) << "pixels of the command drawn";
        const Difference d = compare(together.get(), oneByOne.get(), 0, false);
        EXPECT_EQ(d.pixels, 0) << "first at " << d.firstX << "," << d.firstY;
    }
}

// An image whose rows are each one colour (a vertical gradient) is drawn
// from one pixel a row: the same pixels as copying it pixel by pixel, opaque
// or translucent, blended or not, faded or not, clipped.
TEST(SoftwareCompositor, ImagesOfOneColourARowDrawAsCopiesDo) {
    auto gradient = [](int w, int h, bool oddPixel) {
        SurfacePtr src = engine::createArgbSurface(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Opaque, translucent and clear rows.
                const std::uint32_t a = y < 10   ? 255
                                        : y < 20 ? static_cast<std::uint32_t>(y * 9)
                                                 : 0;
                reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(src->pixels) +
                                                 y * src->pitch)[x] =
                    (a << 24) | (static_cast<std::uint32_t>(y * 8) << 16) | 0x3366u;
            }
        if (oddPixel)
            reinterpret_cast<std::uint32_t*>(src->pixels)[w / 2] = 0xFF000000u;
        return SoftImage::adopt(std::move(src), true);
    };
    const auto uniform = gradient(150, 24, false);
    EXPECT_TRUE(uniform->rowsUniform);
    EXPECT_FALSE(gradient(150, 24, true)->rowsUniform) << "one pixel differs";
    // The same pixels, drawn pixel by pixel (adopt makes a mutable image).
    const std::shared_ptr<const SoftImage> asCopied = gradient(150, 24, false);
    std::const_pointer_cast<SoftImage>(asCopied)->rowsUniform = false;
    const SDL_Rect clip{7, 0, 200, 60};
    for (bool blend : {true, false})
        for (SDL_Color mod : {SDL_Color{255, 255, 255, 255}, SDL_Color{200, 255, 90, 140}}) {
            SCOPED_TRACE(testing::Message() << "blend " << blend << ", mod alpha " << int(mod.a));
            SurfacePtr a = target(220, 60, 0xFF203040u), b = target(220, 60, 0xFF203040u);
            for (auto [surface, image] :
                 {std::pair{a.get(), uniform}, std::pair{b.get(), asCopied}}) {
                SoftwareCompositor comp(surface, 1);
                comp.setClip(&clip);
                comp.copy(image, {3, 5, 150, 24}, mod, blend);
                comp.copy(image, {60, 30, 150, 24}, mod, blend);  // across two tiles
                comp.flush();
            }
            const Difference d = compare(a.get(), b.get(), 0, false);
            EXPECT_EQ(d.pixels, 0) << "first at " << d.firstX << "," << d.firstY;
        }
}

// Scaled copies, blending and turned sprites take eight pixels a step where
// the processor has AVX2, and fewer where a run starts or ends or it has
// not: both must give the same pixels to the bit, over ratios up and down
// (whole, halving and odd), each axis its own way, destinations off the
// target's edge and across tiles, clips cutting into them, translucent and
// clear texels, faded and tinted copies, unblended ones and nearest pixels.
TEST(SoftwareCompositor, WideKernelsDrawWhatNarrowOnesDraw) {
    if (!SoftwareCompositor::setWideKernels(true))
        GTEST_SKIP() << "the processor has no AVX2: only one kind of kernel runs";
    auto image = [](int w, int h, bool opaque, bool linear) {
        SurfacePtr src = engine::createArgbSurface(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Opaque and clear stretches among mixed alphas.
                std::uint32_t a = static_cast<std::uint32_t>((x * 53 + y * 29) % 256);
                if (opaque || (x / 5 + y / 3) % 3 == 1)
                    a = 255;
                else if ((x / 5 + y / 3) % 3 == 2)
                    a = 0;
                reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(src->pixels) +
                                                 y * src->pitch)[x] =
                    (a << 24) | (static_cast<std::uint32_t>(x * 255 / w) << 16) |
                    (static_cast<std::uint32_t>(y * 255 / h) << 8) |
                    static_cast<std::uint32_t>((x * y) % 256);
            }
        return SoftImage::adopt(std::move(src), linear);
    };
    const auto soft = image(40, 24, false, true), solid = image(40, 24, true, true),
               blocky = image(40, 24, false, false);
    struct Case {
        const char* name;
        SDL_FRect dst;
    };
    const Case cases[] = {
        {"twice", {10, 8, 80, 48}},
        {"three times, off the left and top", {-17, -9, 120, 72}},
        {"halved", {130, 20, 20, 12}},
        {"odd ratio up", {33.7f, 41.2f, 57.3f, 33.9f}},
        {"odd ratio down", {201.5f, 3.25f, 29.6f, 17.1f}},
        {"wider, shorter", {5, 90, 290, 15}},
        {"one and a half, across tiles", {100, 40, 60, 36}},
        {"the whole target and beyond", {-30, -20, 360, 190}},
        {"one pixel", {250, 130, 1, 1}},
    };
    const SDL_Rect clips[] = {{0, 0, 300, 150}, {21, 13, 190, 70}, {129, 60, 3, 90}};
    const SDL_Color mods[] = {{255, 255, 255, 255}, {255, 255, 255, 120}, {90, 200, 255, 255}};
    auto background = [](int w, int h) {
        SurfacePtr t = target(w, h, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(t->pixels) +
                                                 y * t->pitch)[x] =
                    0xFF000000u | static_cast<std::uint32_t>((x * 7 + y) % 256) << 16 |
                    static_cast<std::uint32_t>((y * 5) % 256) << 8 | 0x40u;
        return t;
    };
    for (const Case& c : cases)
        for (const auto& img : {soft, solid, blocky})
            for (const SDL_Rect& clip : clips)
                for (const SDL_Color& mod : mods)
                    for (bool blend : {true, false}) {
                        SurfacePtr narrow = background(300, 150), wide = background(300, 150);
                        for (bool on : {false, true}) {
                            SoftwareCompositor::setWideKernels(on);
                            SoftwareCompositor comp(on ? wide.get() : narrow.get(), 1);
                            comp.setClip(&clip);
                            comp.copy(img, c.dst, mod, blend);
                            // And the same image turned, as triangles.
                            const SDL_Vertex quad[4] = {
                                {{c.dst.x + 9, c.dst.y}, mod, {0, 0}},
                                {{c.dst.x + c.dst.w, c.dst.y + 7}, mod, {1, 0}},
                                {{c.dst.x + c.dst.w - 9, c.dst.y + c.dst.h}, mod, {1, 1}},
                                {{c.dst.x, c.dst.y + c.dst.h - 7}, mod, {0, 1}}};
                            const int fan[6] = {0, 1, 2, 0, 2, 3};
                            comp.geometry(img, quad, 4, fan, 6);
                            comp.flush();
                        }
                        const Difference d = compare(wide.get(), narrow.get(), 0, false);
                        ASSERT_EQ(d.pixels, 0)
                            << c.name << ", clip " << clip.x << "," << clip.y << ", mod alpha "
                            << int(mod.a) << ", blend " << blend << ", linear " << img->linear
                            << ", opaque " << img->opaque << ": first at " << d.firstX << ","
                            << d.firstY;
                    }
    SoftwareCompositor::setWideKernels(true);
}

// Nonsense geometry draws nothing and does not crash: no area, indices
// outside the vertices, positions that are not numbers or absurdly far.
TEST(SoftwareCompositor, DegenerateGeometryDrawsNothing) {
    SurfacePtr s = target(32, 32, 0xFF000000u);
    SoftwareCompositor comp(s.get(), 1);
    const float nan = std::nanf("");
    const SDL_Color white{255, 255, 255, 255};
    const SDL_Vertex v[6] = {{{1, 1}, white, {0, 0}},     {{20, 20}, white, {0, 0}},
                             {{30, 30}, white, {0, 0}},   {{nan, 3}, white, {0, 0}},
                             {{1e30f, 0}, white, {0, 0}}, {{0, 30}, white, {0, 0}}};
    const int collinear[3] = {0, 1, 2}, outside[3] = {0, 1, 7}, negative[3] = {-1, 0, 1},
              notANumber[3] = {3, 1, 5}, far[3] = {4, 1, 5};
    for (const int* idx : {collinear, outside, negative, notANumber, far})
        comp.geometry(nullptr, v, 6, idx, 3);
    comp.geometry(nullptr, v, 6, collinear, 2);  // not a whole triangle
    comp.flush();
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(pixel(s.get(), x, y), 0xFF000000u) << x << "," << y;
}

}  // namespace
