// Large sprites drawn from tiles: the same pixels as the whole texture (tile
// seams included, at fractional places), only the visible tiles made, and a
// pinch to 6x that keeps its textures near one screen's worth and never
// waits for the raster workers.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <SDL.h>

#include "RenderFixture.h"
#include "TempDir.h"
#include "engine/render/PngCodec.h"
#include "engine/resources/Resources.h"

namespace {

using engine::Color;
using engine::DrawCommand;
using engine::DrawList;
using engine::HeadlessBackend;
using rendertest::box;

std::unique_ptr<HeadlessBackend> makeBackend(int w, int h, const std::string& contentRoot) {
    engine::BackendOptions o;
    o.width = w;
    o.height = h;
    o.contentRoot = contentRoot;
    auto b = HeadlessBackend::create(o);
    EXPECT_TRUE(b.ok()) << (b.ok() ? "" : b.error().message);
    return b.ok() ? std::move(b).value() : nullptr;
}

using rendertest::pixel;

int channelDiff(std::uint32_t a, std::uint32_t b) {
    int most = 0;
    for (int shift = 0; shift < 32; shift += 8)
        most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                       static_cast<int>((b >> shift) & 0xFF)));
    return most;
}

// The largest channel difference between two frames, and where.
struct Difference {
    int most = 0, x = 0, y = 0;
    int over1 = 0;  // pixels more than a level apart
};
Difference compare(SDL_Surface* a, SDL_Surface* b) {
    Difference d;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) {
            const int c = channelDiff(pixel(a, x, y), pixel(b, x, y));
            d.over1 += c > 1;
            if (c > d.most)
                d.most = c, d.x = x, d.y = y;
        }
    return d;
}

engine::Quad rotated(float cx, float cy, float w, float h, float degrees) {
    const float a = degrees * 3.14159265f / 180, c = std::cos(a), s = std::sin(a);
    auto at = [&](float x, float y) {
        return engine::Vector2{cx + x * c - y * s, cy + x * s + y * c};
    };
    return engine::Quad{
        {at(-w / 2, -h / 2), at(w / 2, -h / 2), at(w / 2, h / 2), at(-w / 2, h / 2)}};
}

// A test picture of noise and stripes, so a resampling mistake shows.
void writePattern(const std::filesystem::path& file, int w, int h) {
    engine::SurfacePtr s = engine::createArgbSurface(w, h);
    std::uint32_t seed = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const std::uint32_t r = (x * 255 / std::max(1, w - 1)) & 0xFF;
            const std::uint32_t g = (y % 7 < 3) ? 230 : 40;
            const std::uint32_t b = (seed >> 24) & 0xFF;
            const std::uint32_t a = (x + y) % 11 == 0 ? 120 : 255;
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) +
                                             y * s->pitch)[x] =
                (a << 24) | (r << 16) | (g << 8) | b;
        }
    ASSERT_TRUE(engine::PngCodec::save(s.get(), file.string()).ok());
}

class SpriteTiles : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir.path() / "Images");
        writePattern(dir.path() / "Images/small.png", 37, 23);    // drawn enlarged: bilinear
        writePattern(dir.path() / "Images/large.png", 700, 520);  // drawn smaller: area average
    }
    // Draws `list` in `frames` frames on a back end that never tiles and on
    // one that tiles anything over 64 px in 48 px tiles (many seams), then
    // compares the last frames.
    Difference wholeAgainstTiled(const DrawList& list, int frames = 1) {
        auto whole = makeBackend(kW, kH, dir.str());
        tiled = makeBackend(kW, kH, dir.str());
        if (!whole || !tiled)
            return {999, 0, 0};
        whole->renderer().setSpriteTiling(0, 0);
        tiled->renderer().setSpriteTiling(64, 48);
        for (int i = 0; i < frames; ++i) {
            whole->renderFrame(list, Color{1, 0, 1, 1});
            tiled->renderFrame(list, Color{1, 0, 1, 1});
        }
        EXPECT_EQ(whole->renderer().stats().tiles, 0);
        return compare(whole->surface(), tiled->surface());
    }

    static constexpr int kW = 320, kH = 240;
    testsupport::TempDir dir;
    std::unique_ptr<HeadlessBackend> tiled;
};

DrawCommand shape(engine::ShapeKind kind, engine::Quad q) {
    DrawCommand c;
    c.sprite.kind = engine::SpriteKind::Shape;
    c.sprite.shape = kind;
    c.sprite.color = Color{0.95f, 0.4f, 0.2f, 1};
    c.sprite.color2 = Color{0.2f, 0.5f, 0.9f, 0.8f};
    c.sprite.gradient = true;
    c.quad = q;
    return c;
}

DrawCommand image(const char* path, engine::Quad q, engine::IntRect region = {}) {
    DrawCommand c;
    c.sprite.kind = engine::SpriteKind::Image;
    c.sprite.imagePath = path;
    c.sprite.region = region;
    c.quad = q;
    return c;
}

TEST_F(SpriteTiles, TiledSpritesMatchTheWholeTextureAcrossSeamsAtFractionalPlaces) {
    auto teapot = engine::Resources::loadSprite("Icons/FluentEmojiFlat:teapot");
    ASSERT_TRUE(teapot.ok()) << teapot.error().message;
    DrawCommand vector;
    vector.sprite = teapot.value();
    vector.quad = box(-20.6f, 11.3f, 301.7f, 247.4f);  // off the left and bottom edges
    DrawCommand emoji;
    emoji.sprite.kind = engine::SpriteKind::Emoji;
    emoji.sprite.emoji = "🍎";
    emoji.quad = box(7.5f, 3.49f, 283.2f, 190.6f);
    DrawCommand outlined = shape(engine::ShapeKind::RoundedRect, box(5.25f, 9.75f, 290.5f, 211.5f));
    outlined.sprite.cornerRadius = 37;
    outlined.sprite.outline = 9;
    struct Case {
        const char* name;
        DrawCommand command;
        int tolerance;  // channel levels
        int looser;     // pixels that may differ by more than a level
    };
    const Case cases[] = {
        {"heart (polygon)", shape(engine::ShapeKind::Heart, box(13.37f, 7.6f, 301.4f, 257.8f)), 0,
         0},
        {"star (polygon)", shape(engine::ShapeKind::Star, box(-30.5f, -12.2f, 390.3f, 280.9f)), 0,
         0},
        {"ring (distance field)", shape(engine::ShapeKind::Ring, box(21.1f, 2.9f, 250.6f, 230.2f)),
         0, 0},
        {"outlined rounded box", outlined, 0, 0},
        {"gradient rectangle", shape(engine::ShapeKind::Rect, box(0.49f, 0.51f, 319.2f, 238.7f)), 0,
         0},
        // Cairo's anti-aliasing of the picture moved by whole pixels differs
        // at a few edge pixels by a few levels.
        {"vector image", vector, 10, 60},
        {"image enlarged", image("Images/small", box(3.3f, 4.7f, 297.1f, 203.6f)), 0, 0},
        {"image made smaller", image("Images/large", box(-8.7f, 12.2f, 281.9f, 211.1f)), 0, 0},
        {"image region", image("Images/large", box(10.5f, 10.5f, 300, 200), {100, 60, 410, 290}), 0,
         0},
        {"image region past the file's edge",
         image("Images/large", box(10.5f, 10.5f, 300, 200), {500, 400, 300, 200}), 0, 0},
        {"emoji", emoji, 0, 0},
    };
    for (const Case& c : cases) {
        DrawList list;
        list.add(c.command);
        const Difference d = wholeAgainstTiled(list);
        EXPECT_LE(d.most, c.tolerance)
            << c.name << ": at (" << d.x << ", " << d.y << "), " << d.over1 << " pixels over 1";
        EXPECT_LE(d.over1, c.looser) << c.name;
        EXPECT_GT(tiled->renderer().stats().tiles, 4) << c.name << " was drawn from tiles";
    }
}

TEST_F(SpriteTiles, TintedAndTranslucentTiledSpritesMatchWithinRounding) {
    DrawList list;
    DrawCommand under = shape(engine::ShapeKind::Rect, box(0, 0, 320, 240));
    under.sprite.gradient = false;
    list.add(under);
    DrawCommand heart = shape(engine::ShapeKind::Heart, box(13.37f, 7.6f, 301.4f, 257.8f));
    heart.color = Color{0.5f, 0.9f, 1.0f, 0.7f};
    list.add(heart);
    // The whole path bakes a tint that holds for three frames; tiles are
    // drawn modulated: the two round apart by a level or two.
    for (int frames : {1, 4}) {
        const Difference d = wholeAgainstTiled(list, frames);
        EXPECT_LE(d.most, 2) << frames << " frames: at (" << d.x << ", " << d.y << ")";
    }
}

// Rotated sprites (and partial fills) are drawn whole: a tile's edge would
// be a textured triangle's, which samples only its own texture.
TEST_F(SpriteTiles, RotatedAndFilledSpritesKeepTheWholeTexture) {
    DrawList list;
    list.add(shape(engine::ShapeKind::Star, rotated(160, 120, 300, 260, 23)));
    DrawCommand filled = shape(engine::ShapeKind::Circle, box(10, 10, 200, 200));
    filled.fill.method = engine::FillMethod::Radial360;
    filled.fill.amount = 0.6f;
    list.add(filled);
    const Difference d = wholeAgainstTiled(list);
    EXPECT_EQ(d.most, 0) << "at (" << d.x << ", " << d.y << ")";
    EXPECT_EQ(tiled->renderer().stats().tiles, 0);
}

TEST_F(SpriteTiles, OnlyTilesOverTheClipAreMade) {
    DrawList list;
    DrawCommand clip;
    clip.kind = engine::DrawKind::PushClip;
    clip.quad = box(100, 100, 40, 30);
    list.add(clip);
    // 2400 x 2400 px: 2500 tiles of 48 px, a 22 MiB texture whole.
    list.add(shape(engine::ShapeKind::Circle, box(-1000.5f, -900.5f, 2400, 2400)));
    DrawCommand pop;
    pop.kind = engine::DrawKind::PopClip;
    list.add(pop);
    const Difference d = wholeAgainstTiled(list);
    EXPECT_EQ(d.most, 0) << "at (" << d.x << ", " << d.y << ")";
    // 40 x 30 px at an offset of 0.5 px into the grid touches 2 x 2 tiles.
    EXPECT_LE(tiled->renderer().stats().tiles, 4);
    EXPECT_LE(tiled->renderer().textureBytes(), 4u * 48 * 48 * 4);
    EXPECT_LE(tiled->renderer().stats().textureMisses, 4);
}

// A sprite growing a little each frame is drawn from the tiles of the size
// it had, scaled, with no gaps at the seams; once its size holds it is
// tiled at that size and matches the whole texture again.
TEST_F(SpriteTiles, AGrowingSpriteIsDrawnScaledWithoutGapsThenExact) {
    auto whole = makeBackend(kW, kH, dir.str());
    tiled = makeBackend(kW, kH, dir.str());
    ASSERT_TRUE(whole && tiled);
    whole->renderer().setSpriteTiling(0, 0);
    tiled->renderer().setSpriteTiling(64, 48);
    const Color magenta{1, 0, 1, 1};
    auto frame = [&](float size) {
        DrawList list;
        list.add(image("Images/large", box(4.3f, 3.7f, size, size * 0.75f)));
        whole->renderFrame(list, magenta);
        tiled->renderFrame(list, magenta);
    };
    frame(200);
    const int made = tiled->renderer().stats().textureMisses;
    for (float size : {210.3f, 222.9f, 236.1f}) {
        frame(size);
        if (const char* shots = std::getenv("GLINTORA_SCREENSHOT_DIR"); shots && size > 230) {
            const std::string file = std::string(shots) + "/tiles-scaled.png";
            EXPECT_TRUE(engine::PngCodec::save(tiled->surface(), file).ok());
        }
        EXPECT_EQ(tiled->renderer().stats().textureMisses, 0) << size << ": drawn scaled";
        const int x1 = static_cast<int>(4.3f + size) - 1,
                  y1 = static_cast<int>(3.7f + size * 0.75f) - 1;
        int holes = 0;
        for (int y = 5; y < std::min(y1, kH); ++y)
            for (int x = 5; x < std::min(x1, kW); ++x)
                holes += (pixel(tiled->surface(), x, y) & 0xFFFFFF) == 0xFF00FF;
        EXPECT_EQ(holes, 0) << size << ": clear pixels inside the sprite (a seam gap)";
    }
    EXPECT_GT(made, 4);
    frame(236.1f);  // asked for twice running: made at this size
    EXPECT_GT(tiled->renderer().stats().textureMisses, 0);
    const Difference d = compare(whole->surface(), tiled->surface());
    EXPECT_EQ(d.most, 0) << "at (" << d.x << ", " << d.y << ")";
}

// A pinch from 1x to 6x and back in the window's mode on a small budget:
// no frame waits for the workers once the picture is up, the caches stay
// within the budget's mid-frame margin (the wall whole at 6x would be
// 2160 x 2760 px, 23 MiB), and when the workers are done the picture is the
// whole texture's. Without tiling the same pinch breaks the budget.
TEST_F(SpriteTiles, APinchToSixTimesNeverWaitsAndHoldsTheBudget) {
    constexpr int kScreenW = 360, kScreenH = 640;
    constexpr std::size_t kBudget = 8u << 20;
    auto list = [](float zoom) {
        DrawList l;
        // About a point above the centre, as the level's pinch leaves it.
        const float w = 360 * zoom, h = 460 * zoom;
        const float x = 180 - w * 0.45f, y = 320 - h * 0.4f;
        l.add(shape(engine::ShapeKind::Rect, box(x, y, w, h)));
        l.add(shape(engine::ShapeKind::Heart, box(x + w * 0.3f, y + h * 0.3f, w * 0.4f, h * 0.4f)));
        return l;
    };
    std::vector<float> zooms;
    for (float z = 1; z < 6; z *= 1.02f)
        zooms.push_back(z);
    for (float z = 6; z > 1; z /= 1.02f)
        zooms.push_back(z);
    struct Pinch {
        int waited = 0, tiles = 0;
        std::size_t peak = 0;
    };
    auto pinch = [&](HeadlessBackend& screen, int threshold, bool async) {
        engine::Renderer& r = screen.renderer();
        r.setSpriteBudget(kBudget);
        r.setSpriteTiling(threshold, 64);
        r.setAsyncRasterizing(async);
        screen.renderFrame(list(1), Color::black());
        Pinch p;
        for (float z : zooms) {
            screen.renderFrame(list(z), Color::black());
            p.waited += r.stats().rasterWaited;
            p.tiles += r.stats().tiles;
        }
        r.finishRasterizing();
        p.peak = r.peakTextureBytes();
        return p;
    };
    auto screen = makeBackend(kScreenW, kScreenH, dir.str());
    ASSERT_TRUE(screen);
    const Pinch tiledPinch = pinch(*screen, 2048, true);
    EXPECT_EQ(tiledPinch.waited, 0) << "textures a pinch frame waited for";
    EXPECT_GT(tiledPinch.tiles, 1000) << "the large sizes were tiled";
    EXPECT_LE(tiledPinch.peak, kBudget + kBudget / 4);
    auto untiled = makeBackend(kScreenW, kScreenH, dir.str());
    ASSERT_TRUE(untiled);
    // Made in the frame: idle-class workers on a busy machine, or the
    // dropping of sizes the pinch has passed, may never make the largest.
    EXPECT_GT(pinch(*untiled, 0, false).peak, 2 * kBudget) << "whole textures at 6x";

    // Held at 5.3x: once the workers finish, the exact tiles are the whole texture's.
    for (int i = 0; i < 3; ++i) {
        screen->renderFrame(list(5.3f), Color::black());
        screen->renderer().finishRasterizing();
    }
    screen->renderFrame(list(5.3f), Color::black());
    auto whole = makeBackend(kScreenW, kScreenH, dir.str());
    ASSERT_TRUE(whole);
    whole->renderer().setSpriteTiling(0, 0);
    whole->renderFrame(list(5.3f), Color::black());
    const Difference d = compare(whole->surface(), screen->surface());
    EXPECT_EQ(d.most, 0) << "at (" << d.x << ", " << d.y << ")";
}

}  // namespace
