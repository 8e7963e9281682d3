#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/SceneHarness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"

namespace {

using namespace engine;

GameObject& image(GameObject& parent, const char* name, Vector2 pos, Vector2 size, Color color) {
    GameObject& o = parent.addChild(name);
    o.transform().setAnchoredPosition(pos);
    o.transform().setSizeDelta(size);
    o.addComponent<Image>().color = color;
    return o;
}

// A 200 x 200 mask at the screen centre (target 440..640 x 860..1060) over
// a full-screen backdrop; "Inside" pokes out of its right side, "Outside"
// lies wholly beyond it, "Free" is the mask's sibling.
class Masking : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject& canvas = h.scene().createObject("MainCanvas");
        canvas.addComponent<Canvas>();
        canvas.addComponent<CanvasScaler>();
        backdrop = &image(canvas, "Backdrop", {0, 0}, {1080, 1920}, Color{0, 0, 1, 1});
        mask = &image(canvas, "Mask", {0, 0}, {200, 200}, Color::white());
        mask->addComponent<RectMask2D>();
        inside = &image(*mask, "Inside", {50, 0}, {200, 100}, Color{1, 0, 0, 1});
        outside = &image(*mask, "Outside", {500, 0}, {100, 100}, Color{1, 0, 0, 1});
        free = &image(canvas, "Free", {0, 600}, {100, 100}, Color{0, 1, 0, 1});
        h.step();
    }

    // The draw list as "clip x0,y0,x1,y1" / "pop" / the drawn colours.
    std::vector<std::string> commands() const {
        std::vector<std::string> out;
        for (const DrawCommand& c : h.drawList().commands()) {
            if (c.kind == DrawKind::PushClip) {
                const Vector2& a = c.quad.corners[0];
                const Vector2& b = c.quad.corners[2];
                out.push_back("clip " + std::to_string(static_cast<int>(a.x)) + "," +
                              std::to_string(static_cast<int>(a.y)) + "," +
                              std::to_string(static_cast<int>(b.x)) + "," +
                              std::to_string(static_cast<int>(b.y)));
            } else if (c.kind == DrawKind::PopClip) {
                out.push_back("pop");
            } else {
                out.push_back(c.color.r == 1 && c.color.g == 1 ? "white"
                              : c.color.r == 1                 ? "red"
                              : c.color.g == 1                 ? "green"
                                                               : "blue");
            }
        }
        return out;
    }

    SceneHarness h;
    GameObject *backdrop = nullptr, *mask = nullptr, *inside = nullptr, *outside = nullptr,
               *free = nullptr;
};

TEST_F(Masking, DrawsChildrenOnlyInsideTheMaskAndSkipsThoseWhollyOutside) {
    EXPECT_EQ(commands(), (std::vector<std::string>{"blue", "clip 440,860,640,1060", "white", "red",
                                                    "pop", "green"}));

    // Nested masks clip to the intersection.
    inside->addComponent<RectMask2D>();
    image(*inside, "Deep", {0, 0}, {400, 400}, Color{1, 0, 0, 1});
    h.step();
    EXPECT_EQ(commands(),
              (std::vector<std::string>{"blue", "clip 440,860,640,1060", "white", "pop",
                                        "clip 490,910,640,1010", "red", "red", "pop", "green"}));

    // A disabled mask clips nothing.
    for (auto* m : mask->getComponents<RectMask2D>())
        m->setEnabled(false);
    inside->getComponent<RectMask2D>()->setEnabled(false);
    h.step();
    EXPECT_EQ(commands(),
              (std::vector<std::string>{"blue", "white", "red", "red", "red", "green"}));
}

// What lies wholly outside a mask but within a quarter of its larger side
// is set aside for the renderer to make ahead, never in the drawn commands;
// farther out, or under a mask clipped to nothing, it is left out altogether.
TEST_F(Masking, SpritesJustOutsideTheMaskAreSetAsideNotDrawn) {
    auto aside = [&] {
        std::vector<std::string> names;
        for (const DrawCommand& c : h.drawList().ahead())
            names.push_back(c.color.g == 1 ? "green" : "red");
        return names;
    };
    // "Outside" (x 990..1090) is 350 px past the mask's right edge (640):
    // beyond a quarter of its 200 px side.
    EXPECT_TRUE(aside().empty());
    outside->transform().setAnchoredPosition({175, 0});           // x 665..765: 25 px past the edge
    image(*mask, "Near", {0, 140}, {60, 60}, Color{0, 1, 0, 1});  // y 790..850, above it
    h.step();
    EXPECT_EQ(aside(), (std::vector<std::string>{"red", "green"}));
    EXPECT_EQ(commands(), (std::vector<std::string>{"blue", "clip 440,860,640,1060", "white", "red",
                                                    "pop", "green"}))
        << "nothing set aside is drawn";
    mask->transform().setSizeDelta({0, 0});
    h.step();
    EXPECT_TRUE(aside().empty()) << "a mask clipped to nothing hides everything under it";
}

TEST_F(Masking, RenderedPixelsStopAtTheMaskEdge) {
    auto pixels = h.renderPixels();
    ASSERT_TRUE(pixels.ok()) << pixels.error().message;
    SDL_Surface* s = pixels.value().get();
    auto at = [&](int x, int y) {
        auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        Uint32 p = reinterpret_cast<const Uint32*>(row)[x];
        return std::array<int, 3>{static_cast<int>((p >> 16) & 0xFF),
                                  static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
    };
    EXPECT_EQ(at(630, 960), (std::array<int, 3>{255, 0, 0})) << "the child inside the mask";
    EXPECT_EQ(at(660, 960), (std::array<int, 3>{0, 0, 255})) << "its part past the edge is cut";
    EXPECT_EQ(at(1040, 960), (std::array<int, 3>{0, 0, 255})) << "the child wholly outside";
    EXPECT_EQ(at(540, 360), (std::array<int, 3>{0, 255, 0})) << "the mask's sibling is free";
}

TEST_F(Masking, PointersOutsideTheMaskMissWhatItHides) {
    struct Case {
        Vector2 target;
        GameObject* expected;
    };
    const Case cases[] = {
        {{630, 960}, inside},     // the visible part
        {{660, 960}, backdrop},   // the hidden part of the same child
        {{1040, 960}, backdrop},  // a child wholly outside
        {{460, 960}, mask},       // the mask's own graphic
        {{540, 360}, free},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.target.x << "," << c.target.y);
        EXPECT_EQ(h.hitAt(c.target), c.expected);
    }
    auto all = h.runtime().eventSystem().raycastAll(Input::targetToScreen({660, 960}));
    ASSERT_EQ(all.size(), 1u) << "raycastAll skips masked graphics too";

    // A group that ignores its parents' groups is still clipped by the mask.
    inside->addComponent<CanvasGroup>().ignoreParentGroups = true;
    h.step();
    EXPECT_EQ(h.hitAt({660, 960}), backdrop);
    EXPECT_EQ(commands()[3], "red");
    EXPECT_EQ(commands()[1], "clip 440,860,640,1060");
}

}  // namespace
