// The image with a rectangular hole: its eight cells cover the image but
// the hole, never reach past the image, and taps in the hole pass through.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/DrawList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/DrawContext.h"
#include "game/screens/ImageWithHole.h"

namespace {

struct Drawn {
    std::size_t cells = 0;
    float area = 0;
    bool coversHole = false;
    bool pastEdge = false;
};

// Draws the image (its object at the screen centre, so target pixels are
// local units shifted) and measures the cells.
Drawn Draw(const glintora::ImageWithHole& image, engine::Vector2 holeCentre) {
    engine::DrawList list;
    engine::DrawContext context{&list, 1000, 1000};
    image.draw(context, 1);
    Drawn d;
    d.cells = list.size();
    const engine::Vector2 inHole = context.toTarget(holeCentre);
    const engine::Rect r = image.transform().rect();
    for (const engine::DrawCommand& c : list.commands()) {
        const engine::Vector2 a = c.quad.corners[0], b = c.quad.corners[2];
        const float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
        const float y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
        d.area += (x1 - x0) * (y1 - y0);
        d.coversHole |= inHole.x > x0 && inHole.x < x1 && inHole.y > y0 && inHole.y < y1;
        d.pastEdge |= x0 < 500 + r.x - 0.01f || x1 > 500 + r.x + r.width + 0.01f;
    }
    return d;
}

TEST(ImageWithHole, EightCellsAroundTheHoleAndTapsInTheHolePassThrough) {
    engine::Scene scene;
    engine::GameObject& object = scene.createObject("mask");
    object.transform().setSize({400, 600});
    auto& image = object.addComponent<glintora::ImageWithHole>();
    image.Center = {50, -100};
    image.Width = 100;
    image.Height = 200;

    Drawn d = Draw(image, image.Center);
    EXPECT_EQ(d.cells, 8u);
    EXPECT_NEAR(d.area, 400 * 600 - 100 * 200, 0.5f);
    EXPECT_FALSE(d.coversHole);
    EXPECT_FALSE(image.hitTest(image.Center)) << "a tap in the hole is not the image's";
    EXPECT_FALSE(image.hitTest({95, -195}));
    EXPECT_TRUE(image.hitTest({105, -100})) << "just beside the hole";
    EXPECT_TRUE(image.hitTest({-190, 290}));
    EXPECT_FALSE(image.hitTest({210, 0})) << "outside the image";

    // A hole reaching past the right edge opens that side: no cell beyond
    // the image, the hole's part inside it left clear.
    image.Center = {190, 0};
    d = Draw(image, {170, 0});
    EXPECT_EQ(d.cells, 5u);
    EXPECT_NEAR(d.area, 400 * 600 - 60 * 200, 0.5f);
    EXPECT_FALSE(d.coversHole);
    EXPECT_FALSE(d.pastEdge);
}

}  // namespace
