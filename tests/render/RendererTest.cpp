#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "RenderFixture.h"
#include "TempDir.h"
#include "engine/render/PngCodec.h"
#include "engine/render/RasterQueue.h"
#include "engine/render/ShapeRasterizer.h"
#include "engine/text/TextSamples.h"

namespace {

using engine::Color;
using engine::DrawCommand;
using engine::DrawKind;
using engine::DrawList;
using engine::FillMethod;
using rendertest::box;
using rendertest::panel;
using rendertest::RenderTest;

TEST_F(RenderTest, PanelIsTintedAndFadedByTheCommandColour) {
    DrawList list;
    list.add(panel(box(10, 10, 80, 80), {1, 0.5f, 0, 1}, {0.5f, 1, 1, 1}));  // tint halves red
    list.add(panel(box(110, 10, 80, 80), {1, 1, 1, 1}, {1, 1, 1, 0.5f}));  // half alpha over black
    DrawCommand rounded = panel(box(10, 110, 80, 80), {0, 0, 1, 1}, {1, 1, 1, 1});
    rounded.sprite.cornerRadius = 20;  // a textured panel takes the tint too
    rounded.color = {1, 1, 1, 0.5f};
    list.add(rounded);
    DrawCommand gradient = panel(box(110, 110, 80, 80), {1, 0, 0, 1});
    gradient.sprite.gradient = true;
    gradient.sprite.color2 = {0, 0, 1, 1};
    list.add(gradient);
    render(list);
    EXPECT_TRUE(rendertest::rgbNear(at(50, 50), 128, 128, 0, 2));
    EXPECT_TRUE(rendertest::rgbNear(at(150, 50), 128, 128, 128, 2));
    EXPECT_TRUE(rendertest::rgbNear(at(50, 150), 0, 0, 128, 2));
    EXPECT_TRUE(rendertest::rgbNear(at(12, 112), 0, 0, 0, 2)) << "rounded corner is cut";
    EXPECT_TRUE(rendertest::rgbNear(at(5, 50), 0, 0, 0, 0)) << "nothing outside the quad";
    // Gradient: red at the top, blue at the bottom, mixed in the middle.
    EXPECT_GT(at(150, 112).r, 220);
    EXPECT_GT(at(150, 188).b, 220);
    EXPECT_NEAR(at(150, 150).r, 128, 12);
}

TEST_F(RenderTest, RotatedQuadCoversItsDiamondOnly) {
    // A 100 x 100 square turned 45 degrees about (100, 100).
    const float r = 50 * std::sqrt(2.0f);
    engine::Quad q{{{100, 100 - r}, {100 + r, 100}, {100, 100 + r}, {100 - r, 100}}};
    for (bool textured : {false, true}) {
        DrawCommand c = panel(q, {0, 1, 0, 1});
        if (textured) {
            c.sprite.kind = engine::SpriteKind::Shape;
            c.sprite.shape = engine::ShapeKind::Rect;
        }
        DrawList list;
        list.add(c);
        render(list);
        SCOPED_TRACE(textured ? "shape texture" : "plain panel");
        EXPECT_GT(at(100, 100).g, 240);
        EXPECT_GT(at(100, 100 - static_cast<int>(r) + 4).g, 200) << "top tip";
        EXPECT_GT(at(100 + static_cast<int>(r) - 4, 100).g, 200) << "right tip";
        EXPECT_EQ(at(100 - 45, 100 - 45).g, 0) << "bounding box corner stays empty";
        EXPECT_EQ(at(100 + 45, 100 + 45).g, 0);
    }
}

TEST_F(RenderTest, NestedClipsIntersectAndPopRestores) {
    DrawList list;
    DrawCommand clip;
    clip.kind = DrawKind::PushClip;
    clip.quad = box(0, 0, 100, 200);  // left half
    list.add(clip);
    clip.quad = box(50, 0, 150, 100);  // top right: the intersection is x 50..100, y 0..100
    list.add(clip);
    list.add(panel(box(0, 0, 200, 200), {1, 0, 0, 1}));
    DrawCommand pop;
    pop.kind = DrawKind::PopClip;
    list.add(pop);
    list.add(panel(box(0, 150, 200, 50), {0, 0, 1, 1}));  // only the left half again
    list.add(pop);
    list.add(panel(box(180, 180, 20, 20), {0, 1, 0, 1}));  // unclipped
    render(list);
    EXPECT_EQ(at(75, 50).r, 255);
    EXPECT_EQ(at(25, 50).r, 0);
    EXPECT_EQ(at(125, 50).r, 0);
    EXPECT_EQ(at(75, 150).r, 0);
    EXPECT_EQ(at(50, 175).b, 255);
    EXPECT_EQ(at(150, 175).b, 0);
    EXPECT_EQ(at(190, 190).g, 255);
}

TEST_F(RenderTest, EmptyClipHidesEverythingInside) {
    DrawList list;
    DrawCommand clip;
    clip.kind = DrawKind::PushClip;
    clip.quad = box(0, 0, 50, 50);
    list.add(clip);
    clip.quad = box(100, 100, 50, 50);  // disjoint
    list.add(clip);
    list.add(panel(box(0, 0, 200, 200), {1, 1, 1, 1}));
    render(list);
    EXPECT_EQ(at(25, 25).r, 0);
    EXPECT_EQ(at(125, 125).r, 0);
}

struct FillCase {
    const char* name;
    engine::Fill fill;
    std::vector<std::pair<int, int>> filled, empty;  // pixels in the 200 x 200 quad
};

TEST_F(RenderTest, FillAmountsCutTheSprite) {
    const std::vector<FillCase> cases = {
        {"horizontal from left",
         {FillMethod::Horizontal, 0.5f, 0, true},
         {{20, 100}, {95, 100}},
         {{105, 100}, {180, 100}}},
        {"horizontal from right",
         {FillMethod::Horizontal, 0.25f, 1, true},
         {{180, 100}},
         {{20, 100}, {140, 100}}},
        {"vertical from bottom",
         {FillMethod::Vertical, 0.25f, 0, true},
         {{100, 180}},
         {{100, 20}, {100, 140}}},
        {"vertical from top", {FillMethod::Vertical, 0.5f, 1, true}, {{100, 20}}, {{100, 180}}},
        // From the top, clockwise, a quarter: the top-right quadrant.
        {"radial quarter from top",
         {FillMethod::Radial360, 0.25f, 2, true},
         {{150, 50}, {105, 20}},
         {{50, 50}, {50, 150}, {150, 150}}},
        // From the bottom, anticlockwise, three quarters: all but the bottom-left quadrant.
        {"radial three quarters",
         {FillMethod::Radial360, 0.75f, 0, false},
         {{150, 150}, {150, 50}, {50, 50}},
         {{50, 150}}},
        {"horizontal full, edges included",
         {FillMethod::Horizontal, 1, 0, true},
         {{0, 0}, {199, 199}, {199, 0}, {0, 199}},
         {}},
        {"radial empty", {FillMethod::Radial360, 0, 0, true}, {}, {{150, 150}, {50, 50}}},
        {"radial full", {FillMethod::Radial360, 1, 3, true}, {{10, 10}, {190, 190}}, {}},
    };
    for (const auto& fc : cases) {
        for (bool textured : {false, true}) {
            SCOPED_TRACE(std::string(fc.name) + (textured ? " (texture)" : " (panel)"));
            DrawCommand c = panel(box(0, 0, 200, 200), {1, 1, 0, 1});
            if (textured)
                c.sprite.kind = engine::SpriteKind::Shape;
            c.fill = fc.fill;
            DrawList list;
            list.add(c);
            render(list);
            for (auto [x, y] : fc.filled)
                EXPECT_GT(at(x, y).r, 200) << x << "," << y;
            for (auto [x, y] : fc.empty)
                EXPECT_EQ(at(x, y).r, 0) << x << "," << y;
        }
    }
}

TEST_F(RenderTest, SpotlightDarkensAroundAClearCircle) {
    DrawList list;
    list.add(panel(box(0, 0, 200, 200), {1, 1, 1, 1}));  // what the spotlight lies over
    DrawCommand spot = panel(box(0, 0, 200, 200), {0, 0, 0, 0.75f});
    spot.holeCenter = {120, 80};
    spot.holeRadius = 40;
    list.add(spot);
    render(list);
    EXPECT_TRUE(rendertest::rgbNear(at(120, 80), 255, 255, 255, 0)) << "centre is clear";
    EXPECT_TRUE(rendertest::rgbNear(at(120 + 30, 80), 255, 255, 255, 1)) << "inside the radius";
    EXPECT_TRUE(rendertest::rgbNear(at(10, 190), 64, 64, 64, 2)) << "far away: darkened";
    EXPECT_TRUE(rendertest::rgbNear(at(120 + 46, 80), 64, 64, 64, 2)) << "just outside the radius";
    EXPECT_TRUE(rendertest::rgbNear(at(120 + 34, 80 + 34), 64, 64, 64, 2))
        << "the square's corner region";
    // The edge is feathered: some pixel across the circle's edge lies between the two.
    bool feathered = false;
    for (int y = 36; y <= 44; ++y)
        feathered = feathered || (at(120, y).r > 80 && at(120, y).r < 240);
    EXPECT_TRUE(feathered);
}

TEST_F(RenderTest, ASoftSpotlightFadesAcrossItsEdge) {
    DrawList list;
    list.add(panel(box(0, 0, 200, 200), {1, 1, 1, 1}));
    DrawCommand spot = panel(box(0, 0, 200, 200), {0, 0, 0, 1});
    spot.holeCenter = {100, 100};
    spot.holeRadius = 50;
    spot.holeSoftness = 30;  // clear to 35, dark from 65
    list.add(spot);
    render(list);
    EXPECT_GT(at(100 + 32, 100).r, 245) << "inside the soft edge: clear";
    EXPECT_LT(at(100 + 68, 100).r, 10) << "past it: dark";
    // Across the edge the light falls off step by step, not at once.
    int previous = 256, levels = 0;
    for (int x = 100 + 36; x <= 100 + 64; x += 4) {
        const int r = at(x, 100).r;
        EXPECT_LT(r, previous) << x;
        levels += r > 20 && r < 235;
        previous = r;
    }
    EXPECT_GE(levels, 5) << "a gradual fade, not a crisp edge";
}

TEST_F(RenderTest, SpotlightLeavesNoSeamAtFractionalPlaces) {
    // Hole centres and radii as tweens and scaled canvases give them: no
    // pixel away from the hole may show through (a bright row or column
    // where the pieces of the darkening meet).
    struct Case {
        float x, y, radius;
    };
    const Case cases[] = {
        {100.5f, 99.37f, 33.3f}, {87.25f, 120.8f, 57.61f}, {140.9f, 40.1f, 12.45f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " r " << c.radius);
        DrawList list;
        list.add(panel(box(0, 0, 200, 200), {1, 1, 1, 1}));
        DrawCommand spot = panel(box(0, 0, 200, 200), {0, 0, 0, 0.75f});
        spot.holeCenter = {c.x, c.y};
        spot.holeRadius = c.radius;
        list.add(spot);
        render(list);
        int bright = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x) {
                const float dx = x + 0.5f - c.x, dy = y + 0.5f - c.y;
                if (std::sqrt(dx * dx + dy * dy) > c.radius + 2 && at(x, y).r > 70)
                    ++bright;
            }
        EXPECT_EQ(bright, 0);
    }
}

TEST_F(RenderTest, SpotlightHoleMayLeaveTheScreen) {
    DrawList list;
    list.add(panel(box(0, 0, 200, 200), {1, 1, 1, 1}));
    DrawCommand spot = panel(box(0, 0, 200, 200), {0, 0, 0, 1});
    spot.holeCenter = {0, 0};
    spot.holeRadius = 30;
    list.add(spot);
    render(list);
    EXPECT_EQ(at(5, 5).r, 255);
    EXPECT_EQ(at(100, 100).r, 0);
    EXPECT_EQ(at(199, 199).r, 0) << "the last row and column are darkened too";
    EXPECT_EQ(at(199, 0).r, 0);
}

TEST_F(RenderTest, EmojiSpriteDrawsInColourAndKeepsItsAspect) {
    DrawCommand c;
    c.sprite.kind = engine::SpriteKind::Emoji;
    c.sprite.emoji = "🍎";
    c.quad = box(0, 0, 200, 100);  // wider than the glyph: it is centred, not stretched
    DrawList list;
    list.add(c);
    render(list, Color::white());
    int red = 0;
    for (int y = 0; y < 100; y += 2)
        for (int x = 0; x < 200; x += 2) {
            auto p = at(x, y);
            if (p.r > 160 && p.g < 90 && p.b < 90)
                ++red;
        }
    EXPECT_GT(red, 300) << "an apple is red";
    EXPECT_TRUE(rendertest::rgbNear(at(10, 50), 255, 255, 255, 0)) << "left margin untouched";
    EXPECT_TRUE(rendertest::rgbNear(at(190, 50), 255, 255, 255, 0));
}

TEST_F(RenderTest, ShapesHaveSoftEdges) {
    DrawCommand c;
    c.sprite.kind = engine::SpriteKind::Shape;
    c.sprite.shape = engine::ShapeKind::Circle;
    c.sprite.color = {1, 1, 1, 1};
    c.quad = box(0, 0, 200, 200);
    DrawList list;
    list.add(c);
    render(list);
    EXPECT_EQ(at(100, 100).r, 255);
    EXPECT_EQ(at(2, 2).r, 0);
    // Somewhere along the diagonal the edge is partly covered.
    bool partial = false;
    for (int i = 20; i < 40; ++i)
        partial = partial || (at(i, i).r > 20 && at(i, i).r < 235);
    EXPECT_TRUE(partial);
}

TEST_F(RenderTest, ImageRegionIsCutFromThePng) {
    testsupport::TempDir dir;
    std::filesystem::create_directories(dir.path() / "Atlas");
    {
        engine::SurfacePtr s = engine::createArgbSurface(4, 2);
        auto* px = static_cast<std::uint32_t*>(s->pixels);
        const int stride = s->pitch / 4;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x)
                px[y * stride + x] = x < 2 ? 0xFFFF0000u : 0xFF0000FFu;
        ASSERT_TRUE(
            engine::PngCodec::save(s.get(), (dir.path() / "Atlas/halves.png").string()).ok());
    }
    engine::BackendOptions o;
    o.width = o.height = 100;
    o.contentRoot = dir.str();
    auto b = engine::HeadlessBackend::create(o);
    ASSERT_TRUE(b.ok());
    backend = std::move(b).value();
    DrawList list;
    DrawCommand whole;
    whole.sprite.kind = engine::SpriteKind::Image;
    whole.sprite.imagePath = "Atlas/halves";
    whole.quad = box(0, 0, 100, 50);
    list.add(whole);
    DrawCommand right = whole;
    right.sprite.region = {2, 0, 2, 2};  // the blue half only
    right.quad = box(0, 50, 100, 50);
    list.add(right);
    render(list);
    EXPECT_TRUE(rendertest::rgbNear(at(10, 25), 255, 0, 0, 0));
    EXPECT_TRUE(rendertest::rgbNear(at(90, 25), 0, 0, 255, 0));
    EXPECT_TRUE(rendertest::rgbNear(at(10, 75), 0, 0, 255, 0));
    EXPECT_TRUE(rendertest::rgbNear(at(90, 75), 0, 0, 255, 0));
}

// In the window an image is decoded by the raster worker that makes its
// sprite: the frame that first asks for it draws without it instead of
// waiting, and a frame after the worker is done shows it. Headless frames
// (every test above) wait, so captures stay complete.
TEST_F(RenderTest, AsynchronousImagesAppearOnceDecodedInsteadOfStallingTheFrame) {
    testsupport::TempDir dir;
    std::filesystem::create_directories(dir.path() / "Images");
    {
        engine::SurfacePtr s = engine::createArgbSurface(8, 8);
        auto* px = static_cast<std::uint32_t*>(s->pixels);
        for (int i = 0; i < s->pitch / 4 * 8; ++i)
            px[i] = 0xFFFF0000u;
        ASSERT_TRUE(engine::PngCodec::save(s.get(), (dir.path() / "Images/red.png").string()).ok());
    }
    engine::BackendOptions o;
    o.width = o.height = 100;
    o.contentRoot = dir.str();
    auto b = engine::HeadlessBackend::create(o);
    ASSERT_TRUE(b.ok());
    backend = std::move(b).value();
    backend->renderer().setAsyncRasterizing(true);
    DrawList list;
    DrawCommand image;
    image.sprite.kind = engine::SpriteKind::Image;
    image.sprite.imagePath = "Images/red";
    image.quad = box(0, 0, 100, 100);
    list.add(image);
    render(list);
    EXPECT_EQ(backend->renderer().stats().rasterQueued, 2)
        << "handed to a worker, with its thumbnail";
    EXPECT_EQ(backend->renderer().stats().rasterWaited, 0);
    EXPECT_EQ(at(50, 50).r, 0) << "not waited for";
    backend->renderer().finishRasterizing();
    render(list);
    EXPECT_EQ(backend->renderer().stats().rasterQueued, 0);
    EXPECT_TRUE(rendertest::rgbNear(at(50, 50), 255, 0, 0, 0));
}

TEST_F(RenderTest, MissingImageDrawsNothingAndDoesNotFail) {
    DrawCommand c;
    c.sprite.kind = engine::SpriteKind::Image;
    c.sprite.imagePath = "Atlas/does-not-exist";
    c.quad = box(0, 0, 100, 100);
    DrawList list;
    list.add(c);
    render(list);
    render(list);
    EXPECT_EQ(at(50, 50).r, 0);
}

TEST_F(RenderTest, SteadyFramesMakeNoTextures) {
    DrawList list = engine::TextSamples::sheet(200, 200);
    DrawCommand shape;
    shape.sprite.kind = engine::SpriteKind::Shape;
    shape.sprite.shape = engine::ShapeKind::Star;
    shape.quad = box(10, 10, 50, 50);
    list.add(shape);
    DrawCommand emoji;
    emoji.sprite.kind = engine::SpriteKind::Emoji;
    emoji.sprite.emoji = "⭐";
    emoji.quad = box(60, 10, 50, 50);
    list.add(emoji);
    render(list);
    EXPECT_GT(backend->renderer().stats().textureMisses, 0);
    const std::size_t cached = backend->renderer().cachedTextures();
    render(list);
    EXPECT_EQ(backend->renderer().stats().textureMisses, 0);
    EXPECT_EQ(backend->renderer().cachedTextures(), cached);
    // A new size held for two frames makes exactly one new texture (in the
    // first, the old one is drawn scaled: it may be an animation).
    list = engine::TextSamples::sheet(200, 200);
    list.add(emoji);
    shape.quad = box(10, 10, 60, 60);
    list.add(shape);
    render(list);
    EXPECT_EQ(backend->renderer().stats().textureMisses, 0);
    EXPECT_GT(at(65, 35).r, 200) << "the scaled star covers its new size";
    render(list);
    EXPECT_EQ(backend->renderer().stats().textureMisses, 1);
    render(list);
    EXPECT_EQ(backend->renderer().stats().textureMisses, 0);
}

}  // namespace

namespace {

using rendertest::box;
using rendertest::panel;
using rendertest::RenderTest;

TEST_F(RenderTest, EveryFrameStartsFromTheClearColourUnlessABackgroundCoversIt) {
    engine::DrawList white;
    white.add(panel(box(0, 0, 200, 200), {1, 1, 1, 1}));
    render(white);
    // A translucent full-screen panel does not hide the previous frame's
    // pixels, so the target must be cleared under it.
    engine::DrawList translucent;
    translucent.add(panel(box(0, 0, 200, 200), {1, 0, 0, 0.5f}));
    render(translucent, engine::Color::black());
    EXPECT_TRUE(rendertest::rgbNear(at(100, 100), 128, 0, 0, 2));
    // Nor does a full-screen panel that leaves a strip uncovered.
    render(white);
    engine::DrawList partial;
    partial.add(panel(box(0, 10, 200, 190), {0, 0, 1, 1}));
    render(partial, engine::Color::black());
    EXPECT_TRUE(rendertest::rgbNear(at(100, 5), 0, 0, 0, 0));
    // An empty frame is the clear colour.
    render(engine::DrawList{}, engine::Color{0, 1, 0, 1});
    EXPECT_TRUE(rendertest::rgbNear(at(100, 100), 0, 255, 0, 0));
}

TEST_F(RenderTest, AHeldTintLooksTheSameOnceBakedAndDuringAFade) {
    // Upright (a blit) and turned (textured triangles): both bake a held tint.
    const float r = 100 * std::sqrt(2.0f);
    const engine::Quad turned{{{100, 100 - r}, {100 + r, 100}, {100, 100 + r}, {100 - r, 100}}};
    const std::pair<const char*, engine::Quad> quads[] = {{"upright", box(0, 0, 200, 200)},
                                                          {"turned", turned}};
    for (const auto& [name, quad] : quads) {
        SCOPED_TRACE(name);
        engine::DrawCommand c;
        c.sprite.kind = engine::SpriteKind::Shape;
        c.sprite.shape = engine::ShapeKind::Circle;
        c.sprite.color = {0.2f, 0.8f, 1, 1};
        c.quad = quad;
        c.color = {1, 0.5f, 1, 0.6f};
        engine::DrawList list;
        list.add(c);
        render(list, engine::Color::white());
        const auto modulated = at(100, 100);
        const auto edge = at(30, 30);
        for (int i = 0; i < 4; ++i)
            render(list, engine::Color::white());  // baked by now
        EXPECT_EQ(backend->renderer().stats().textureMisses, 0);
        EXPECT_TRUE(rendertest::rgbNear(at(100, 100), modulated.r, modulated.g, modulated.b, 2));
        EXPECT_TRUE(rendertest::rgbNear(at(30, 30), edge.r, edge.g, edge.b, 3));
        // Expected value: white background under 60 % of (0.2, 0.4, 1).
        EXPECT_TRUE(rendertest::rgbNear(at(100, 100), 133, 163, 255, 3));
        // A fade changes the tint every frame: nothing is baked for it.
        for (int i = 0; i < 10; ++i) {
            list = {};
            c.color.a = 0.9f - 0.05f * static_cast<float>(i);
            list.add(c);
            render(list, engine::Color::white());
            EXPECT_EQ(backend->renderer().stats().textureMisses, 0) << i;
        }
        // Nor for one that holds only two frames at a time (a slow fade).
        for (int i = 0; i < 10; ++i) {
            list = {};
            c.color.a = 0.5f - 0.02f * static_cast<float>(i / 2);
            list.add(c);
            render(list, engine::Color::white());
            EXPECT_EQ(backend->renderer().stats().textureMisses, 0) << i;
        }
    }
}

}  // namespace

namespace {

// A window popping in scales every sprite and text each frame; the renderer
// must not make (or open fonts for) a texture per frame and size.
using rendertest::RenderTest;

TEST_F(RenderTest, AScaleAnimationMakesFewTexturesAndEndsExact) {
    open(400, 400);
    auto frame = [&](float scale) {
        engine::DrawList list;
        engine::DrawCommand star;
        star.sprite.kind = engine::SpriteKind::Shape;
        star.sprite.shape = engine::ShapeKind::Star;
        const float s = 200 * scale;
        star.quad = rendertest::box(200 - s / 2, 200 - s / 2, s, s);
        list.add(star);
        engine::DrawCommand label;
        label.kind = engine::DrawKind::Text;
        label.text.text = "Congratulations!";
        label.text.style.fontSize = 40 * scale;
        label.text.boxSize = {360 * scale, 60 * scale};
        label.quad = rendertest::box(200 - 180 * scale, 330 - 30 * scale, 360 * scale, 60 * scale);
        list.add(label);
        render(list);
        return backend->renderer().stats().textureMisses;
    };
    int made = 0;
    for (int i = 1; i <= 18; ++i)
        made += frame(static_cast<float>(i) / 18);  // 0.3 s at 60 fps
    EXPECT_LE(made, 16) << "about log1.5(18) sizes for each of the two, not one per frame";
    // At rest the exact size is made once, then nothing.
    made = frame(1) + frame(1);
    EXPECT_LE(made, 2);
    EXPECT_EQ(frame(1), 0);
    // The final picture equals a fresh renderer's.
    auto first = at(200, 330), star = at(200, 200);
    open(400, 400);
    frame(1);
    EXPECT_TRUE(rendertest::rgbNear(at(200, 330), first.r, first.g, first.b, 0));
    EXPECT_TRUE(rendertest::rgbNear(at(200, 200), star.r, star.g, star.b, 0));
}

}  // namespace

namespace {

using rendertest::box;
using rendertest::RenderTest;

engine::DrawCommand shapeAt(engine::Quad q, engine::ShapeKind shape = engine::ShapeKind::Star) {
    engine::DrawCommand c;
    c.sprite.kind = engine::SpriteKind::Shape;
    c.sprite.shape = shape;
    c.sprite.color = {0.9f, 0.3f, 0.2f, 1};
    c.quad = q;
    return c;
}

// The whole target's pixels, to compare two frames.
std::vector<std::uint32_t> pixels(const engine::HeadlessBackend& b) {
    SDL_Surface* s = b.surface();
    std::vector<std::uint32_t> out;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
        out.insert(out.end(), row, row + s->w);
    }
    return out;
}

TEST_F(RenderTest, SpritesOffTheTargetOrOutsideTheClipMakeNoTexture) {
    engine::DrawList list;
    list.add(shapeAt(box(-5000, 40, 4000, 4000)));  // left of the target, huge
    list.add(shapeAt(box(40, 300, 100, 100)));      // below it
    engine::DrawCommand clip;
    clip.kind = engine::DrawKind::PushClip;
    clip.quad = box(0, 0, 100, 100);
    list.add(clip);
    list.add(shapeAt(box(120, 120, 60, 60), engine::ShapeKind::Heart));  // outside the clip
    list.add(shapeAt(box(60, 60, 60, 60), engine::ShapeKind::Circle));   // partly inside
    engine::DrawCommand pop;
    pop.kind = engine::DrawKind::PopClip;
    list.add(pop);
    render(list);
    EXPECT_EQ(backend->renderer().stats().culled, 3);
    EXPECT_EQ(backend->renderer().stats().sprites, 1);
    EXPECT_EQ(backend->renderer().stats().textureMisses, 1) << "only the circle";
    EXPECT_GT(at(80, 80).r, 200);
    EXPECT_EQ(at(110, 110).r, 0) << "cut by the clip";
}

// A sprite under an opaque one is not composited where that hides it; under
// a translucent one, one with soft edges or clear corners, a faded or a
// turned one it is drawn whole. Counted as the pixels the compositor drew.
TEST_F(RenderTest, ASpriteHiddenUnderAnOpaqueOneIsLeftOut) {
    struct Case {
        const char* name;
        engine::DrawCommand over;
        std::uint64_t visible;  // the star's pixels still drawn (50 x 50 at 30, 30)
    };
    auto gradient = panel(box(10, 10, 100, 100), {0.2f, 0.4f, 0.8f, 1});
    gradient.sprite.gradient = true;
    gradient.sprite.color2 = {0.1f, 0.8f, 0.3f, 1};
    auto rounded = shapeAt(box(10, 10, 100, 100), engine::ShapeKind::RoundedRect);
    rounded.sprite.cornerRadius = 12;
    const float c = std::cos(0.17f), sn = std::sin(0.17f);
    auto turn = [&](float x, float y) {
        return engine::Vector2{60 + x * c - y * sn, 60 + x * sn + y * c};
    };
    const engine::Quad turned{{turn(-60, -60), turn(60, -60), turn(60, 60), turn(-60, 60)}};
    const Case cases[] = {
        {"opaque panel", panel(box(10, 10, 100, 100), {0.2f, 0.4f, 0.8f, 1}), 0},
        {"opaque gradient panel", gradient, 0},
        {"opaque panel across its top", panel(box(0, 0, 200, 55), {0.2f, 0.4f, 0.8f, 1}), 50 * 25},
        {"translucent panel", panel(box(10, 10, 100, 100), {0.2f, 0.4f, 0.8f, 0.6f}), 2500},
        {"faded opaque panel", panel(box(10, 10, 100, 100), {0.2f, 0.4f, 0.8f, 1}, {1, 1, 1, 0.5f}),
         2500},
        {"rounded rectangle", rounded, 2500},
        {"opaque panel turned", panel(turned, {0.2f, 0.4f, 0.8f, 1}), 2500},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto drawn = [&](bool withStar) {
            engine::DrawList list;
            if (withStar)
                list.add(shapeAt(box(30, 30, 50, 50)));
            list.add(k.over);
            render(list);
            render(list);  // a tint is baked after a few frames; both counts settle
            render(list);
            return backend->renderer().stats().drawnPixels;
        };
        const std::uint64_t without = drawn(false);
        EXPECT_EQ(drawn(true) - without, k.visible);
    }
}

// A fractional place or size is drawn as the whole-pixel one it rounds to:
// the texture is copied, not resampled.
TEST_F(RenderTest, FractionalSizesDrawTheirTextureUnresampled) {
    engine::DrawList exact;
    exact.add(shapeAt(box(20, 30, 120, 90), engine::ShapeKind::Heart));
    render(exact);
    const auto whole = pixels(*backend);
    engine::DrawList fractional;
    fractional.add(shapeAt(box(20.4f, 29.6f, 120.3f, 89.8f), engine::ShapeKind::Heart));
    render(fractional);
    EXPECT_EQ(backend->renderer().stats().textureMisses, 0) << "the same 120 x 90 texture";
    EXPECT_EQ(pixels(*backend), whole);
}

// Raster workers change when textures are made, never what a frame shows:
// with them off, the first frame of a busy list is the same, pixel for pixel.
TEST_F(RenderTest, AFrameMadeOnRasterWorkersMatchesOneMadeInline) {
    engine::DrawList list;
    const engine::ShapeKind shapes[] = {engine::ShapeKind::Heart, engine::ShapeKind::Ring,
                                        engine::ShapeKind::Star, engine::ShapeKind::RoundedRect};
    for (int i = 0; i < 24; ++i) {
        engine::DrawCommand c =
            shapeAt(box(static_cast<float>(i % 6) * 33, static_cast<float>(i / 6) * 45,
                        30 + static_cast<float>(i), 40),
                    shapes[i % 4]);
        c.sprite.cornerRadius = 6;
        if (i % 5 == 0) {
            c.sprite.kind = engine::SpriteKind::Emoji;
            c.sprite.emoji = "🍎";
        }
        list.add(c);
    }
    render(list);
    EXPECT_GT(backend->renderer().stats().rasterQueued, 20) << "made on the workers";
    const auto withWorkers = pixels(*backend);
    setenv("GLINTORA_RASTER_THREADS", "0", 1);
    open(200, 200);
    unsetenv("GLINTORA_RASTER_THREADS");
    render(list);
    EXPECT_EQ(backend->renderer().stats().rasterQueued, 0);
    EXPECT_EQ(pixels(*backend), withWorkers);
}

// Asynchronous: a sprite at a new size is drawn from the size it had while
// its new texture is made, then from the exact one, which looks as a fresh
// renderer's would.
TEST_F(RenderTest, AsynchronousRasterisingShowsTheNearestSizeUntilTheNewOneIsMade) {
    backend->renderer().setAsyncRasterizing(true);
    engine::DrawList small;
    small.add(shapeAt(box(10, 10, 60, 60), engine::ShapeKind::Circle));
    render(small);
    EXPECT_EQ(backend->renderer().stats().textureMisses, 1) << "nothing to show meanwhile: waited";
    engine::DrawList big;
    big.add(shapeAt(box(10, 10, 180, 180), engine::ShapeKind::Circle));
    render(big);
    EXPECT_EQ(backend->renderer().stats().rasterQueued, 1);
    EXPECT_GT(at(100, 100).r, 200) << "the small circle drawn at the new size meanwhile";
    EXPECT_GT(at(30, 100).r, 200);
    backend->renderer().finishRasterizing();
    render(big);
    EXPECT_EQ(backend->renderer().stats().rasterQueued, 0);
    const auto exact = pixels(*backend);
    open(200, 200);
    render(big);
    EXPECT_EQ(pixels(*backend), exact);
}

// A rectangle of opaque one-colour rows (a gradient wall) is filled row band
// by row band instead of made into a texture: the same pixels as its texture
// placed at that size, at a fractional place, partly off the target, inside
// a clip and far larger than the target. A steep gradient (bands of a row or
// two), a translucent or a tinted one keeps its texture.
TEST_F(RenderTest, AnOpaqueGradientRectangleIsFilledWithItsTexturesRows) {
    struct Case {
        const char* name;
        engine::Quad quad;
        engine::SpriteKind kind;
        bool clipped;
    };
    const Case cases[] = {
        {"shape", box(20.4f, 30.6f, 150.2f, 120.7f), engine::SpriteKind::Shape, false},
        {"panel partly off", box(-40, 150, 120, 90), engine::SpriteKind::Panel, false},
        {"in a clip", box(10, 10, 180, 180), engine::SpriteKind::Shape, true},
        {"a zoomed wall", box(-3000, -5000, 6480, 7440), engine::SpriteKind::Shape, false},
    };
    const SDL_Rect clip{50, 40, 90, 100};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::DrawCommand wall;
        wall.sprite.kind = c.kind;
        wall.sprite.shape = engine::ShapeKind::Rect;
        wall.sprite.color = Color{0.96f, 0.88f, 0.85f, 1};
        wall.sprite.color2 = Color{0.96f, 0.87f, 0.83f, 1};  // bands of 10 rows or more
        wall.sprite.gradient = true;
        wall.quad = c.quad;
        DrawList list;
        if (c.clipped) {
            DrawCommand push;
            push.kind = DrawKind::PushClip;
            push.quad = box(clip.x, clip.y, clip.w, clip.h);
            list.add(push);
        }
        list.add(wall);
        if (c.clipped) {
            DrawCommand pop;
            pop.kind = DrawKind::PopClip;
            list.add(pop);
        }
        render(list, Color{0, 0, 0, 1});
        EXPECT_EQ(backend->renderer().stats().textureMisses, 0);
        EXPECT_EQ(backend->renderer().cachedTextures(), 0u);
        // What the texture at the rounded size holds, placed on whole pixels.
        const auto& q = c.quad.corners;
        const int w = static_cast<int>(std::lround(q[1].x - q[0].x));
        const int h = static_cast<int>(std::lround(q[3].y - q[0].y));
        const int x0 = static_cast<int>(std::round(q[0].x));
        const int y0 = static_cast<int>(std::round(q[0].y));
        engine::SurfacePtr made = engine::ShapeRasterizer::rasterize(
            wall.sprite, w, h, engine::IntRect{-x0, -y0, 200, 200});
        ASSERT_TRUE(made);
        int wrong = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x) {
                std::uint32_t want = reinterpret_cast<const std::uint32_t*>(
                    static_cast<const std::uint8_t*>(made->pixels) + y * made->pitch)[x];
                const bool inClip = !c.clipped || (x >= clip.x && x < clip.x + clip.w &&
                                                   y >= clip.y && y < clip.y + clip.h);
                if ((want >> 24) == 0 || !inClip)
                    want = 0xFF000000u;  // the clear colour
                const rendertest::Rgba p = at(x, y);
                const std::uint32_t got = (static_cast<std::uint32_t>(p.a) << 24) |
                                          (static_cast<std::uint32_t>(p.r) << 16) |
                                          (static_cast<std::uint32_t>(p.g) << 8) |
                                          static_cast<std::uint32_t>(p.b);
                wrong += got != want ? 1 : 0;
            }
        EXPECT_EQ(wrong, 0);
    }
    struct Kept {
        const char* name;
        Color top, bottom, tint;
    };
    const Kept kept[] = {
        {"steep", {0.96f, 0.88f, 0.85f, 1}, {0.2f, 0.45f, 0.69f, 1}, Color::white()},
        {"translucent", {0.96f, 0.88f, 0.85f, 0.5f}, {0.92f, 0.84f, 0.8f, 1}, Color::white()},
        {"tinted", {0.96f, 0.88f, 0.85f, 1}, {0.92f, 0.84f, 0.8f, 1}, {1, 0.5f, 0.5f, 1}},
    };
    for (const Kept& k : kept) {
        SCOPED_TRACE(k.name);
        open(200, 200);
        engine::DrawCommand wall;
        wall.sprite.kind = engine::SpriteKind::Shape;
        wall.sprite.color = k.top;
        wall.sprite.color2 = k.bottom;
        wall.sprite.gradient = true;
        wall.color = k.tint;
        wall.quad = box(10, 10, 120, 120);
        DrawList list;
        list.add(wall);
        render(list);
        EXPECT_EQ(backend->renderer().stats().textureMisses, 1);
    }
}

// What the scene sets aside just outside a mask is made ahead on the
// workers and never drawn; the frame a pan brings it into view draws it at
// once, waiting for nothing. Set aside far beyond the target, nothing is made.
TEST_F(RenderTest, ASpriteJustOutsideTheViewIsMadeAheadAndItsFirstFrameDoesNotWait) {
    open(400, 400);
    backend->renderer().setAsyncRasterizing(true);
    auto frame = [&](float heartX, float farX) {
        DrawList list;
        list.add(panel(box(0, 0, 400, 400), Color{0, 0, 1, 1}));
        const std::size_t first = list.size();
        list.add(shapeAt(box(farX, 100, 80, 80), engine::ShapeKind::Circle));
        if (heartX >= 400)
            list.add(shapeAt(box(heartX, 100, 80, 80), engine::ShapeKind::Heart));
        list.setAsideFrom(first);
        if (heartX < 400)
            list.add(shapeAt(box(heartX, 100, 80, 80), engine::ShapeKind::Heart));
        render(list);
    };
    frame(420, 5000);  // the heart 20 px right of the view
    EXPECT_EQ(backend->renderer().stats().rasterQueued, 1) << "the heart, not the far circle";
    EXPECT_EQ(backend->renderer().stats().rasterWaited, 0);
    EXPECT_EQ(at(399, 140).b, 255) << "nothing set aside is drawn";
    backend->renderer().finishRasterizing();
    frame(410, 5000);  // still outside: made already, nothing queued again
    EXPECT_EQ(backend->renderer().stats().rasterQueued, 0);
    frame(300, 5000);  // in view
    EXPECT_EQ(backend->renderer().stats().rasterWaited, 0);
    EXPECT_EQ(backend->renderer().stats().rasterQueued, 0) << "drawn from the texture made ahead";
    EXPECT_GT(at(340, 140).r, 200) << "the heart, at once";
    EXPECT_EQ(backend->renderer().cachedTextures(), 1u) << "the far circle was never made";
    const auto shown = pixels(*backend);
    open(400, 400);
    frame(300, 5000);
    EXPECT_EQ(pixels(*backend), shown) << "as a fresh renderer draws it";
}

}  // namespace

namespace {

// The cache holds its budget while every frame asks for new entries (a
// pinch), keeping what the current frame uses.
TEST(TextureCache, HoldsItsBudgetWhileEachFrameMakesNewEntries) {
    engine::TextureCache<int> cache(10 * 400);  // ten 10 x 10 textures
    auto texture = [] {
        engine::CachedTexture t;
        t.width = t.height = 10;
        return t;
    };
    std::size_t peak = 0;
    for (std::uint64_t frame = 1; frame <= 50; ++frame) {
        // Each frame: four new entries and one kept from the first frame.
        for (int k = 0; k < 4; ++k)
            cache.insert(frame * 10 + static_cast<std::uint64_t>(k), 0, texture(), frame);
        if (frame == 1)
            cache.insert(7, 7, texture(), frame);
        ASSERT_NE(cache.peek(7, frame), nullptr) << "used every frame, never released";
        peak = std::max(peak, cache.bytes());
        cache.trim(frame);
        EXPECT_LE(cache.bytes(), 10u * 400) << frame;
    }
    EXPECT_LE(peak, 10u * 400 + 10u * 400 / 4 + 400);
    // A frame that needs more than the budget keeps all of it.
    for (int k = 0; k < 30; ++k)
        cache.insert(1000 + static_cast<std::uint64_t>(k), 0, texture(), 51);
    for (int k = 0; k < 30; ++k)
        EXPECT_NE(cache.peek(1000 + static_cast<std::uint64_t>(k), 51), nullptr) << k;
}

// Released textures' images: dropped in place, or with deferred release
// handed out for the raster workers to drop off the frame, which they do
// (and with no worker the caller drops them at once).
TEST(TextureCache, DeferredReleaseHandsReleasedImagesToTheWorkers) {
    auto image = [] { return engine::SoftImage::adopt(engine::createArgbSurface(10, 10), true); };
    auto fill = [&](engine::TextureCache<int>& cache,
                    std::vector<std::weak_ptr<const engine::SoftImage>>& seen) {
        for (int k = 0; k < 4; ++k) {
            engine::CachedTexture t;
            t.image = image();
            t.width = t.height = 10;
            seen.push_back(t.image);
            cache.insert(static_cast<std::uint64_t>(k), k, std::move(t), 1);
        }
        cache.trim(5);  // all four unused for four frames, over a budget of one
    };
    std::vector<std::shared_ptr<const engine::SoftImage>> released;
    {
        engine::TextureCache<int> cache(400);
        std::vector<std::weak_ptr<const engine::SoftImage>> seen;
        fill(cache, seen);
        cache.takeReleased(released);
        EXPECT_TRUE(released.empty());
        const auto gone =
            std::count_if(seen.begin(), seen.end(), [](auto& w) { return w.expired(); });
        EXPECT_GE(gone, 3) << "released in place without deferral";
    }
    engine::TextureCache<int> cache(400);
    cache.setDeferredRelease(true);
    std::vector<std::weak_ptr<const engine::SoftImage>> seen;
    fill(cache, seen);
    EXPECT_LE(cache.bytes(), 400u);
    for (const auto& w : seen)
        EXPECT_FALSE(w.expired()) << "kept until handed out";
    cache.takeReleased(released);
    ASSERT_GE(released.size(), 3u);
    const std::size_t handed = released.size();

    {
        engine::RasterQueue none(0);
        auto copy = released;
        none.release(copy);
        EXPECT_TRUE(copy.empty());
        EXPECT_EQ(none.releasingBytes(), 0u) << "no worker: dropped by the caller";
    }
    engine::RasterQueue queue(1);
    queue.release(released);
    EXPECT_TRUE(released.empty());
    // The worker runs in the idle class: give it time on a busy machine.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    auto expired = [&] {
        return static_cast<std::size_t>(
            std::count_if(seen.begin(), seen.end(), [](auto& w) { return w.expired(); }));
    };
    while (expired() < handed && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(expired(), handed) << "dropped by the worker";
    EXPECT_EQ(queue.releasingBytes(), 0u);
    // Still making textures afterwards.
    ASSERT_TRUE(queue.submit(
        9, [] { return engine::createArgbSurface(4, 4); }, true));
    queue.waitIdle();
    std::vector<engine::RasterQueue::Result> done;
    queue.takeFinished(done);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_NE(done[0].image, nullptr);
}

// Requests a pinch has moved past are dropped before a worker takes them:
// the stale queued ones go (their hashes reported, free to be asked again),
// a blocking one stays whatever the predicate says. No workers here, so
// nothing is taken from the queue behind the test's back.
TEST(RasterQueue, CancelsStaleQueuedJobsButNotBlockingOnes) {
    engine::RasterQueue queue(0);
    int made = 0;
    auto job = [&made] {
        ++made;
        return engine::createArgbSurface(2, 2);
    };
    for (std::uint64_t h : {1, 2, 3, 4})
        ASSERT_TRUE(queue.submit(h, job, true));
    ASSERT_TRUE(queue.submit(5, job, true, true));  // blocking
    std::vector<std::uint64_t> cancelled;
    queue.cancelQueued([](std::uint64_t h) { return h % 2 == 1; }, cancelled);
    std::sort(cancelled.begin(), cancelled.end());
    EXPECT_EQ(cancelled, (std::vector<std::uint64_t>{1, 3}));
    EXPECT_FALSE(queue.pending(1));
    EXPECT_FALSE(queue.pending(3));
    EXPECT_TRUE(queue.pending(2));
    EXPECT_TRUE(queue.pending(4));
    EXPECT_TRUE(queue.pending(5)) << "a frame waits for a blocking job: never dropped";
    EXPECT_EQ(queue.pendingCount(), 3u);
    EXPECT_TRUE(queue.submit(3, job, true)) << "a dropped size can be asked for again";
    queue.waitBlocking();  // runs the blocking job here
    EXPECT_EQ(made, 1);
    std::vector<engine::RasterQueue::Result> done;
    queue.takeFinished(done);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].hash, 5u);
}

}  // namespace
