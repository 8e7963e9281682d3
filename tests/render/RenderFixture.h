/*
 * Gives render tests a headless back end and a way to read its pixels. SetUp opens one of 200 x
 * 200 before each test; the test then fills a DrawList with commands, passes it to render and
 * looks at the target with at and rgbNear. Calling open again replaces the back end, which later
 * render and at calls then use.
 */
#pragma once

// A headless back end for render tests, with pixel read-back.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include <SDL.h>

#include "engine/backend/HeadlessBackend.h"
#include "engine/render/Renderer.h"
#include "engine/text/TextEngine.h"

namespace rendertest {

// Signed ints, so that the differences taken in rgbNear can go below zero.
struct Rgba {
    int r, g, b, a;
};

// Corners run clockwise on screen from the top left, with y pointing down.
inline engine::Quad box(float x, float y, float w, float h) {
    return engine::Quad{{{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}};
}

inline engine::DrawCommand panel(engine::Quad q, engine::Color color,
                                 engine::Color tint = engine::Color::white()) {
    engine::DrawCommand c;
    c.sprite.kind = engine::SpriteKind::Panel;
    c.sprite.color = color;
    c.color = tint;
    c.quad = q;
    return c;
}

// Where test artefacts (PNGs to look at) go: $GLINTORA_TEST_OUTPUT or the build's temp.
inline std::string outputPath(const std::string& name) {
    const char* dir = std::getenv("GLINTORA_TEST_OUTPUT");
    return std::string(dir ? dir : "/tmp") + "/" + name;
}

// The ARGB word at (x, y) of an ARGB8888 surface.
inline std::uint32_t pixel(SDL_Surface* s, int x, int y) {
    return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                  y * s->pitch)[x];
}

class RenderTest : public ::testing::Test {
protected:
    void open(int w, int h, bool sdlSoftwareRenderer = false) {
        engine::BackendOptions o;
        o.width = w;
        o.height = h;
        o.sdlSoftwareRenderer = sdlSoftwareRenderer;
        const char* src = std::getenv("GLINTORA_SOURCE_DIR");
        o.contentRoot = std::string(src ? src : ".") + "/content";
        auto b = engine::HeadlessBackend::create(o);
        // On failure this leaves open at once, and backend keeps its former value.
        ASSERT_TRUE(b.ok()) << b.error().message;
        backend = std::move(b).value();
    }
    void SetUp() override { open(200, 200); }

    void render(const engine::DrawList& list, engine::Color clear = engine::Color::black()) {
        backend->renderFrame(list, clear);
    }
    Rgba at(int x, int y) const {
        const std::uint32_t p = pixel(backend->surface(), x, y);
        // The word 0xFF804020 becomes r 128, g 64, b 32, a 255.
        return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                static_cast<int>(p & 0xFF), static_cast<int>(p >> 24)};
    }

    std::unique_ptr<engine::HeadlessBackend> backend;
};

inline ::testing::AssertionResult rgbNear(Rgba p, int r, int g, int b, int tolerance) {
    // Alpha is not compared, and the tolerance is inclusive: with 128 and 2, values 126 to 130
    // pass.
    if (std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance &&
        std::abs(p.b - b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << p.r << ", " << p.g << ", " << p.b << ") is not (" << r << ", " << g
           << ", " << b << ") +- " << tolerance;
}

}  // namespace rendertest
