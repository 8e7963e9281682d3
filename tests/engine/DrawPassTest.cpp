/*
 * Lays out small canvases in a scene harness and checks the numbers that come out: the scaler's
 * factor, the draw commands and the fitted font sizes. Objects are set up first, then step() runs
 * a frame, and only after it are scales, commands and fitted sizes read. Sizes are set in design
 * units while commands are in target pixels, so at 540 x 960 the expected values are halved.
 * Target y grows downwards from the top left corner.
 */
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/testing/SceneHarness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;

void expectPoint(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3);
    EXPECT_NEAR(actual.y, expected.y, 1e-3);
}

TEST(CanvasScaler, FitsTheDesignSizeByWidthOrHeight) {
    struct Case {
        int w, h;
        float match;
        float scale;
    };
    // Match 0 scales by width and 1 by height, against a design size of 1080 x 1920. The 1536 x
    // 2048 target tells them apart: 1536 / 1080 is about 1.42, 2048 / 1920 about 1.07.
    const Case cases[] = {
        {1080, 1920, 0, 1},
        {540, 960, 0, 0.5f},
        {1536, 2048, 0, 1536.0f / 1080},
        {1536, 2048, 1, 2048.0f / 1920},
        {1080, 1800, 1, 1800.0f / 1920},
    };
    for (const auto& c : cases) {
        SceneHarness h(c.w, c.h);
        GameObject& canvas = h.scene().createObject("MainCanvas");
        canvas.addComponent<Canvas>();
        canvas.addComponent<CanvasScaler>().matchWidthOrHeight = c.match;
        h.step();
        EXPECT_NEAR(canvas.transform().localScale().x, c.scale, 1e-4) << c.w << "x" << c.h;
        // The canvas takes the size that fills the target once scaled: at 1536 x 2048 matched by
        // height it is 1440 x 1920 units.
        Vector2 size = canvas.transform().size() * c.scale;
        EXPECT_NEAR(size.x, c.w, 1e-2);
        EXPECT_NEAR(size.y, c.h, 1e-2);
    }
}

TEST(DrawPass, CommandsComeInHierarchyOrderInTargetPixelsWithGroupAlpha) {
    SceneHarness h(540, 960);  // half the design size
    GameObject& canvas = h.scene().createObject("MainCanvas");
    canvas.addComponent<Canvas>();
    canvas.addComponent<CanvasScaler>();
    GameObject& bg = canvas.addChild("bg");
    bg.transform().stretchToParent();
    bg.addComponent<Image>().color = Color::black();
    GameObject& panel = canvas.addChild("panel");
    panel.transform().setSizeDelta({400, 200});
    panel.transform().setAnchoredPosition({100, 0});
    panel.addComponent<CanvasGroup>().alpha = 0.5f;
    auto& img = panel.addComponent<Image>();
    img.color = Color{1, 0, 0, 0.8f};
    GameObject& label = panel.addChild("label");
    label.transform().stretchToParent();
    auto& txt = label.addComponent<Text>();
    txt.text = "Hi";
    txt.fontSize = 40;
    // An inactive object yields no command, which is why three are expected and not four.
    GameObject& hidden = canvas.addChild("hidden");
    hidden.addComponent<Image>();
    hidden.setActive(false);
    h.step();

    const auto& cmds = h.drawList().commands();
    ASSERT_EQ(cmds.size(), 3u);
    expectPoint(cmds[0].quad.corners[0], {0, 0});
    expectPoint(cmds[0].quad.corners[2], {540, 960});
    // 400 x 200 design units at (100, 0) from the centre: 200 x 100 px at (50, 0).
    EXPECT_EQ(cmds[1].kind, DrawKind::Sprite);
    // The target's centre is (270, 480), so this corner is at (220, 430) and the opposite one at
    // (420, 530).
    expectPoint(cmds[1].quad.corners[0], {270 + 50 - 100, 480 - 50});
    expectPoint(cmds[1].quad.corners[2], {270 + 50 + 100, 480 + 50});
    EXPECT_NEAR(cmds[1].color.a, 0.4f, 1e-6) << "tint alpha times group alpha";
    EXPECT_EQ(cmds[2].kind, DrawKind::Text);
    EXPECT_EQ(cmds[2].text.text, "Hi");
    EXPECT_NEAR(cmds[2].text.style.fontSize, 20, 1e-4) << "font size scaled to target pixels";
    EXPECT_NEAR(cmds[2].text.boxSize.x, 200, 1e-3);
    // The label gets the group's 0.5 but not the 0.8 of the panel's own image: a tint does not
    // pass to children, a group's alpha does.
    EXPECT_NEAR(cmds[2].color.a, 0.5f, 1e-6);

    // Rotation turns the quad; a child drawn after its parent.
    panel.transform().setLocalEulerAngles({0, 0, 90});
    h.step();
    // The quad turns counter-clockwise about its centre (320, 480). The top left corner, 100 left
    // and 50 up of it, ends up 50 left and 100 down, at (270, 580).
    expectPoint(h.drawList().commands()[1].quad.corners[0], {270 + 50 - 50, 480 - 100 + 200});
}

TEST(DrawPass, BestFitShrinksATextToItsBoxAndNoFurtherThanItsMinimum) {
    // The harness measures 0.5 em per code point: 12 code points at size 40
    // are 240 units wide.
    struct Case {
        const char* what;
        bool bestFit;
        bool wrap;
        float boxWidth, boxHeight;
        int minFontSize;
        int drawn;  // the fitted size in canvas units
    };
    // The text is 6 x size wide on one line. A 200-unit box allows 200 / 6 = 33.3, so 33; a
    // 60-unit box would need 10 and stops at the minimum of 16. Wrapped at size 30, a 120-unit
    // line holds 8 code points, so two lines fill the 60 units of height exactly.
    const Case cases[] = {
        {"fits already", true, false, 300, 60, 16, 40},
        {"too wide: the largest size that fits", true, false, 200, 60, 16, 33},
        {"never below the minimum", true, false, 60, 60, 16, 16},
        {"without bestFit it overflows", false, false, 200, 60, 16, 40},
        {"wrapped: fitted to the height", true, true, 120, 60, 16, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneHarness h(540, 960);
        GameObject& canvas = h.scene().createObject("MainCanvas");
        canvas.addComponent<Canvas>();
        canvas.addComponent<CanvasScaler>();
        GameObject& label = canvas.addChild("label");
        label.transform().setSizeDelta({c.boxWidth, c.boxHeight});
        auto& txt = label.addComponent<Text>();
        // The first letter takes two bytes but counts as one code point. Measured by its 13 bytes,
        // the text would be fitted to 30 in the 200-unit box instead of 33. The literal is split
        // because "b" is a hex digit.
        txt.text =
            "\xC3\x9C"
            "berspringen";
        txt.fontSize = 40;
        txt.wrap = c.wrap;
        txt.bestFit = c.bestFit;
        txt.minFontSize = c.minFontSize;
        h.step();
        EXPECT_EQ(txt.fittedFontSize(), c.drawn);
        ASSERT_EQ(h.drawList().commands().size(), 1u);
        // The fitted size stays in canvas units; the command carries it at the canvas scale of
        // 0.5.
        EXPECT_NEAR(h.drawList().commands()[0].text.style.fontSize, c.drawn * 0.5f, 1e-4);
        // The box is a promise only above the minimum size, where shrinking could go as far as
        // needed. At the minimum the text may overflow.
        if (c.bestFit && c.drawn > c.minFontSize) {
            if (!c.wrap) {
                EXPECT_LE(txt.preferredWidth(), c.boxWidth);
            }
            EXPECT_LE(txt.preferredHeight(), c.boxHeight);
        }
        // A new text is fitted anew.
        txt.text = "Skip";
        h.step();
        // "Skip" is 2 x size wide, 80 units at size 40, so only the 60-unit box shrinks it, to 30.
        // The other cases must return to 40, which shows that fitting starts from fontSize and not
        // from the last fitted size.
        EXPECT_EQ(txt.fittedFontSize(), c.bestFit && c.boxWidth < 80 ? 30 : 40);
    }
}

}  // namespace
