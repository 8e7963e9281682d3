#include <gtest/gtest.h>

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
    h.advance(1.5f);
    EXPECT_TRUE(tips.gameObject().activeSelf());
    EXPECT_EQ(tips.txtTips->text, "Later");
    h.advance(0.6f);
    EXPECT_FALSE(tips.gameObject().activeSelf());
}

TEST_F(Toast, DrawsAboveWindowsOpenedBeforeIt) {
    ASSERT_TRUE(manager->OpenUI("UIShop", false));
    ASSERT_TRUE(manager->ShowTips("On top", 1));
    h.step();
    const auto& cmds = h.drawList().commands();
    ASSERT_FALSE(cmds.empty());
    EXPECT_EQ(cmds.back().kind, engine::DrawKind::Text);
    EXPECT_EQ(cmds.back().text.text, "On top");
}

}  // namespace
