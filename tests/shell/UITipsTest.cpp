/*
 * Shows toasts through the manager's ShowTips and checks them over simulated time. Each test moves
 * the clock with h.advance or h.step, then reads the window's state, the draw list or the rendered
 * pixels. A toast shown for n seconds stays opaque for n, fades for one more and then hides, so
 * the times below are measured against n + 1.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <array>

#include "ShellFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/shell/UITips.h"

namespace {

using namespace shelltest;

class Toast : public ShellTest {};

TEST_F(Toast, ShowsTheTextStaysThenFadesAndHides) {
    ASSERT_FALSE(manager->uiTips);
    ASSERT_TRUE(manager->ShowTips("No advertising", 2));
    ASSERT_TRUE(manager->uiTips) << "created on first use and kept";
    glintora::UITips& tips = *manager->uiTips;
    EXPECT_EQ(tips.gameObject().parent(), main) << "not a pop-up";
    EXPECT_EQ(tips.txtTips->text, "No advertising");
    EXPECT_EQ(tips.bg->color, (engine::Color{0, 0, 0, 1}));

    // With a stay of 2 s the checks fall at 1 s (opaque), 2.5 s (half-way through the fade) and 3
    // s (hidden).
    h.advance(1);
    EXPECT_GT(tips.bg->transform().localPosition().y, 20) << "drifting up";
    EXPECT_EQ(tips.txtTips->color.a, 1);
    h.advance(1.5f);
    EXPECT_GT(tips.txtTips->color.a, 0);
    EXPECT_LT(tips.txtTips->color.a, 1) << "fading after the stay time";
    EXPECT_TRUE(tips.gameObject().activeSelf());
    h.advance(0.5f);
    EXPECT_FALSE(tips.gameObject().activeSelf()) << "hidden once the text has faded (2 s + 1 s)";
    EXPECT_EQ(tips.bg->transform().localPosition().y, 0) << "reset when hidden";
    EXPECT_EQ(tips.txtTips->color.a, 1);

    // A second toast restarts the whole thing on the same window.
    ASSERT_TRUE(manager->ShowTips("Again", 1));
    EXPECT_EQ(manager->uiTips.get(), &tips);
    EXPECT_TRUE(tips.gameObject().activeSelf());
    h.advance(1.5f);
    ASSERT_TRUE(manager->ShowTips("Later", 1));  // mid-fade: starts over
    // This is 1.5 s into the new 2 s run; a fade left over from "Again" would have hidden the
    // window after 0.5 s. The 0.6 s below brings it to 2.1 s, past the end.
    h.advance(1.5f);
    EXPECT_TRUE(tips.gameObject().activeSelf());
    EXPECT_EQ(tips.txtTips->text, "Later");
    h.advance(0.6f);
    EXPECT_FALSE(tips.gameObject().activeSelf());
}

TEST_F(Toast, HidingItStopsItsTweens) {
    ASSERT_TRUE(manager->ShowTips("Gone early", 1));
    glintora::UITips& tips = *manager->uiTips;
    h.advance(1.5f);  // drifting and half faded
    manager->CloseUI("UITips", false);
    EXPECT_FALSE(tips.MoveY || tips.Fadeself || tips.FadeTxt);
    EXPECT_EQ(tips.bg->transform().localPosition().y, 0);
    EXPECT_EQ(tips.txtTips->color.a, 1);

    // Shown again by other means than a new toast: it stays put and shown.
    tips.gameObject().setActive(true);
    // Longer than the whole 1 s + 1 s toast, so a tween that outlived the close would have
    // finished by now.
    h.advance(3);
    EXPECT_TRUE(tips.gameObject().activeSelf()) << "no stale fade hides it";
    EXPECT_EQ(tips.bg->transform().localPosition().y, 0);
    EXPECT_EQ(tips.bg->color.a, 1);
}

TEST_F(Toast, DrawsAboveWindowsOpenedBeforeIt) {
    ASSERT_TRUE(manager->OpenUI("UIShop", false));
    ASSERT_TRUE(manager->ShowTips("On top", 1));
    h.step();
    const auto& cmds = h.drawList().commands();
    ASSERT_FALSE(cmds.empty());
    // Commands are in drawing order, so the last one ends up on top.
    EXPECT_EQ(cmds.back().kind, engine::DrawKind::Text);
    EXPECT_EQ(cmds.back().text.text, "On top");
}

}  // namespace

namespace {

TEST_F(Toast, RendersAsADarkBarWithLightText) {
    ASSERT_TRUE(manager->ShowTips("Saved", 1));
    h.step();
    auto pixels = h.renderPixels();
    ASSERT_TRUE(pixels.ok()) << pixels.error().message;
    SDL_Surface* s = pixels.value().get();
    auto at = [&](int x, int y) {
        // The pitch is a row's length in bytes, so y is applied to a byte pointer before the row
        // is read as 32-bit pixels.
        auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        Uint32 p = reinterpret_cast<const Uint32*>(row)[x];
        return std::array<int, 3>{static_cast<int>((p >> 16) & 0xFF),
                                  static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
    };
    // Inside the bar away from the text: black; the text somewhere on its
    // line: some bright pixels.
    auto bar = at(540 - 380, 960);
    EXPECT_LT(bar[0] + bar[1] + bar[2], 30);
    int bright = 0;
    for (int x = 400; x < 680; ++x)
        if (at(x, 960)[0] > 200)
            ++bright;
    EXPECT_GT(bright, 5) << "the text is drawn";
    testsupport::TempDir out;
    EXPECT_TRUE(h.renderPng((out.path() / "toast.png").string()));
    EXPECT_GT(std::filesystem::file_size(out.path() / "toast.png"), 1000u);
}

}  // namespace
