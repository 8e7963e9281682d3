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

std::uint32_t pixel(SDL_Surface* s, int x, int y) {
    return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                  y * s->pitch)[x];
}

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
