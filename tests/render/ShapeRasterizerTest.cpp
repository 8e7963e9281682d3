/*
 * Rasterises sprites straight into surfaces and checks the resulting pixels, with no backend
 * involved. The first test gives one sprite to both the fast and the per-pixel rasteriser and
 * compares their output byte for byte; the second reads the alpha of chosen panel pixels. Both
 * step between rows by the surface's pitch, as a row may be padded beyond its width.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include <SDL.h>

#include "engine/render/ShapeRasterizer.h"

namespace {

using engine::ShapeKind;
using engine::ShapeRasterizer;
using engine::Sprite;
using engine::SpriteKind;

// The fast rasteriser skips pixels far from an edge; every pixel it writes
// must equal the plain per-pixel evaluation, for every shape, at small and
// large sizes, squat and tall boxes, filled and outlined, with a gradient.
TEST(ShapeRasterizer, MatchesThePerPixelDistanceEverywhere) {
    const ShapeKind shapes[] = {ShapeKind::Rect,  ShapeKind::RoundedRect, ShapeKind::Circle,
                                ShapeKind::Ring,  ShapeKind::Triangle,    ShapeKind::Star,
                                ShapeKind::Heart, ShapeKind::Check,       ShapeKind::Cross,
                                ShapeKind::Arrow};
    struct Size {
        int w, h;
    };
    const Size sizes[] = {{1, 1}, {3, 7}, {17, 17}, {64, 64}, {150, 90}, {90, 170}, {301, 301}};
    for (ShapeKind shape : shapes) {
        for (float outline : {0.0f, 6.0f}) {
            for (Size size : sizes) {
                Sprite s;
                s.kind = SpriteKind::Shape;
                s.shape = shape;
                // More than half of the three smallest boxes (8.5 at 17 x 17), so radii too large
                // for the box are compared too.
                s.cornerRadius = 14;
                s.outline = outline;
                s.color = {0.9f, 0.2f, 0.4f, 1};
                // Odd widths (1, 3, 17, 301) get the gradient; 64, 150 and 90 stay one flat
                // colour.
                s.gradient = size.w % 2 == 1;
                s.color2 = {0.1f, 0.5f, 0.9f, 0.7f};
                const auto fast = ShapeRasterizer::rasterize(s, size.w, size.h);
                const auto plain = ShapeRasterizer::rasterizePerPixel(s, size.w, size.h);
                ASSERT_TRUE(fast && plain);
                int differing = 0, firstX = -1, firstY = -1;
                for (int y = 0; y < size.h; ++y) {
                    const auto* a =
                        static_cast<const std::uint8_t*>(fast->pixels) + y * fast->pitch;
                    const auto* b =
                        static_cast<const std::uint8_t*>(plain->pixels) + y * plain->pitch;
                    for (int x = 0; x < size.w; ++x) {
                        if (std::memcmp(a + x * 4, b + x * 4, 4) != 0) {
                            // The old count is tested, so only the first mismatch sets the
                            // position reported.
                            if (differing++ == 0)
                                firstX = x, firstY = y;
                        }
                    }
                }
                // A mismatch does not stop the loops, so one run reports each failing combination.
                EXPECT_EQ(differing, 0)
                    << "shape " << static_cast<int>(shape) << " outline " << outline << " at "
                    << size.w << "x" << size.h << ", first at (" << firstX << ", " << firstY << ")";
            }
        }
    }
}

TEST(ShapeRasterizer, PanelsFollowTheirCornerRadius) {
    Sprite panel;
    panel.kind = SpriteKind::Panel;
    panel.cornerRadius = 20;
    const auto rounded = ShapeRasterizer::rasterize(panel, 100, 60);
    const auto pixel = [](const engine::SurfacePtr& s, int x, int y) {
        return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                      y * s->pitch)[x];
    };
    // The shift leaves alpha alone. This pixel's centre is about 27.6 from the arc's centre at
    // (20, 20), well beyond the radius of 20.
    EXPECT_EQ(pixel(rounded, 0, 0) >> 24, 0u) << "the corner is cut";
    EXPECT_EQ(pixel(rounded, 50, 30) >> 24, 255u);
    panel.cornerRadius = 0;
    const auto square = ShapeRasterizer::rasterize(panel, 100, 60);
    EXPECT_EQ(pixel(square, 0, 0) >> 24, 255u);
    // An empty box gives a null surface, so callers must check before reading pixels.
    EXPECT_EQ(ShapeRasterizer::rasterize(panel, 0, 10), nullptr);
}

}  // namespace
