// Icons of the vector icon set drawn through the renderer: sharp at any
// size, the same picture at every size.

#include <cmath>
#include <cstring>

#include <SDL.h>

#include "RenderFixture.h"
#include "engine/render/VectorImage.h"
#include "engine/resources/Resources.h"

namespace {

using engine::DrawCommand;
using engine::DrawList;
using rendertest::box;
using rendertest::RenderTest;

class VectorSprite : public RenderTest {
protected:
    void SetUp() override { open(600, 520); }
    DrawCommand icon(const char* ref, engine::Quad q) {
        auto s = engine::Resources::loadSprite(ref);
        EXPECT_TRUE(s.ok()) << (s.ok() ? "" : s.error().message);
        DrawCommand c;
        if (s.ok())
            c.sprite = s.value();
        c.quad = q;
        return c;
    }
};

TEST_F(VectorSprite, IconDrawsTheSamePictureSharplyAtTwoSizes) {
    DrawList list;
    list.add(icon("Icons/FluentEmojiFlat:red-apple", box(0, 0, 64, 64)));
    list.add(icon("Icons/FluentEmojiFlat:red-apple", box(80, 0, 512, 512)));
    render(list);
    ASSERT_EQ(list.commands()[0].sprite.kind, engine::SpriteKind::Vector);

    // The large one averaged over 8 x 8 blocks is the small one, loosely.
    double diff = 0;
    int coloured = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            int r = 0, g = 0, b = 0;
            for (int dy = 0; dy < 8; ++dy)
                for (int dx = 0; dx < 8; ++dx) {
                    const rendertest::Rgba p = at(80 + x * 8 + dx, y * 8 + dy);
                    r += p.r, g += p.g, b += p.b;
                }
            const rendertest::Rgba s = at(x, y);
            diff += std::abs(r / 64 - s.r) + std::abs(g / 64 - s.g) + std::abs(b / 64 - s.b);
            coloured += s.r + s.g + s.b > 60;
        }
    EXPECT_GT(coloured, 64 * 64 / 3) << "the apple covers a good part of its box";
    EXPECT_LT(diff / (64 * 64 * 3), 6.0) << "mean channel difference between the two sizes";

    // Sharp: across the large apple's middle row the edge from black to the
    // apple's red takes a pixel or two, not the eight a 64 px picture blown
    // up would smear it over.
    const int row = 20 * 8;
    int soft = 0, red = 0;
    for (int x = 80; x < 592; ++x) {
        const rendertest::Rgba p = at(x, row);
        red += p.r > 200 && p.g < 100;
        soft += p.r > 40 && p.r < 200 && p.g < 100 && p.b < 100;
    }
    EXPECT_GT(red, 300) << "the row crosses the apple's body";
    EXPECT_LE(soft, 6) << "pixels part-way between background and apple on the row";
    // The body is the icon's red (#F8312F), not a blend.
    EXPECT_TRUE(rendertest::rgbNear(at(80 + 256, row), 0xF8, 0x31, 0x2F, 3));
}

TEST_F(VectorSprite, RasterisingTwiceGivesTheSamePixels) {
    auto s = engine::Resources::loadSprite("Icons/FluentEmojiFlat:teapot");
    ASSERT_TRUE(s.ok()) << s.error().message;
    ASSERT_TRUE(s.value().vector);
    engine::SurfacePtr a = s.value().vector->rasterize(97, 61);  // not square: fitted, centred
    engine::SurfacePtr b = s.value().vector->rasterize(97, 61);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->w, 97);
    EXPECT_EQ(a->h, 61);
    ASSERT_EQ(a->pitch, b->pitch);
    EXPECT_EQ(std::memcmp(a->pixels, b->pixels, static_cast<std::size_t>(a->pitch) * a->h), 0);
    // Fitted into the height: the side columns stay clear.
    auto alpha = [&](int x, int y) {
        return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(a->pixels) +
                                                      y * a->pitch)[x] >>
               24;
    };
    for (int y = 0; y < 61; ++y)
        EXPECT_EQ(alpha(0, y) + alpha(96, y), 0u) << "row " << y;
    EXPECT_EQ(s.value().vector->rasterize(0, 10), nullptr);
}

}  // namespace
