#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "engine/ui/CanvasGroup.h"

namespace {

using namespace shelltest;
using engine::Vector3;
using glintora::UICloseUIAniType;
using glintora::UIOpenUIAniType;

class Animations : public ShellTest {
protected:
    // Opens UIShop, sets its animation kinds, hides it and shows it again so
    // the entrance of `open` plays.
    glintora::UIBase& reopenWith(UIOpenUIAniType open,
                                 UICloseUIAniType close = UICloseUIAniType::None) {
        EXPECT_TRUE(manager->OpenUI("UIShop", false));
        glintora::UIBase& w = *window("UIShop");
        w.uiOpenUIAniType = open;
        w.uiCloseUIAniType = close;
        manager->CloseUI("UIShop", false);
        EXPECT_TRUE(manager->OpenUI("UIShop", false));
        return w;
    }
};

TEST_F(Animations, EntrancesStartOffAndArriveOnTheTestClock) {
    struct Case {
        UIOpenUIAniType type;
        Vector3 startPos;
        float startScale;
        float startAlpha;
        float seconds;
    };
    const Case cases[] = {
        {UIOpenUIAniType::None, {0, 0, 0}, 1, 1, 0},
        {UIOpenUIAniType::PopIn, {0, 0, 0}, 0, 1, 0.3f},
        {UIOpenUIAniType::FadeIn, {0, 0, 0}, 1, 0, 1},
        {UIOpenUIAniType::MoveUpIn, {0, -1920, 0}, 1, 1, 0.3f},
        {UIOpenUIAniType::MoveDownIn, {0, 1920, 0}, 1, 1, 0.3f},
        {UIOpenUIAniType::MoveLeftIn, {-1080, 0, 0}, 1, 1, 0.3f},
        {UIOpenUIAniType::MoveRightIn, {1080, 0, 0}, 1, 1, 0.3f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        glintora::UIBase& w = reopenWith(c.type);
        auto& content = *w.Content;
        EXPECT_EQ(content.localPosition(), c.startPos);
        EXPECT_EQ(content.localScale().x, c.startScale);
        EXPECT_EQ(w.canvasGroup->alpha, c.startAlpha);
        if (c.seconds > 0) {
            h.advance(c.seconds - 2 * h.frameTime());
            EXPECT_TRUE(content.localPosition() != Vector3{} || content.localScale().x < 1 ||
                        w.canvasGroup->alpha < 1)
                << "still on its way just before the end";
            h.advance(2 * h.frameTime());
        }
        EXPECT_EQ(content.localPosition(), (Vector3{0, 0, 0}));
        EXPECT_EQ(content.localScale(), (Vector3{1, 1, 1}));
        EXPECT_EQ(w.canvasGroup->alpha, 1);
        manager->CloseUI("UIShop", true);
        h.step();
    }
}

TEST_F(Animations, ExitsHideThenResetAndCallBack) {
    struct Case {
        UICloseUIAniType type;
        float seconds;
        Vector3 endPos;
        float endScale;
        float endAlpha;
    };
    const Case cases[] = {
        {UICloseUIAniType::None, 0, {0, 0, 0}, 1, 1},
        {UICloseUIAniType::PopOut, 0.3f, {0, 0, 0}, 0, 1},
        {UICloseUIAniType::FadeOut, 1, {0, 0, 0}, 1, 0},
        {UICloseUIAniType::MoveUpOut, 0.3f, {0, 1920, 0}, 1, 1},
        {UICloseUIAniType::MoveDownOut, 0.3f, {0, -1920, 0}, 1, 1},
        {UICloseUIAniType::MoveLeftOut, 0.3f, {-1080, 0, 0}, 1, 1},
        {UICloseUIAniType::MoveRightOut, 0.3f, {1080, 0, 0}, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        glintora::UIBase& w = reopenWith(UIOpenUIAniType::None, c.type);
        w.AniTime = c.type == UICloseUIAniType::FadeOut ? 0.05f : 0.3f;  // FadeOut ignores AniTime
        int called = 0;
        w.DoCloseUI([&] { ++called; });
        if (c.seconds == 0) {
            EXPECT_EQ(called, 1) << "no animation: at once";
        } else {
            EXPECT_EQ(called, 0);
            h.advance(c.seconds - h.frameTime());
            EXPECT_EQ(called, 0);
            EXPECT_TRUE(w.gameObject().activeSelf());
            // Just before the end it is near the end state.
            EXPECT_NEAR(w.Content->localPosition().y, c.endPos.y, 200);
            EXPECT_NEAR(w.Content->localScale().x, c.endScale, 0.2);
            EXPECT_NEAR(w.canvasGroup->alpha, c.endAlpha, 0.2);
            h.advance(h.frameTime());
            EXPECT_EQ(called, 1);
        }
        EXPECT_FALSE(w.gameObject().activeSelf());
        // Reset for the next entrance.
        EXPECT_EQ(w.Content->localPosition(), (Vector3{0, 0, 0}));
        EXPECT_EQ(w.Content->localScale(), (Vector3{1, 1, 1}));
        EXPECT_EQ(w.canvasGroup->alpha, 1);
        manager->CloseUI("UIShop", true);
        h.step();
    }
}

TEST_F(Animations, PopOutWithoutContentDoesNothing) {
    glintora::UIBase& w = reopenWith(UIOpenUIAniType::None, UICloseUIAniType::PopOut);
    w.Content.reset();
    bool called = false;
    w.DoCloseUI([&] { called = true; });
    h.advance(1);
    EXPECT_FALSE(called);
    EXPECT_TRUE(w.gameObject().activeSelf());
}

TEST_F(Animations, ReopeningDuringAnExitIsNotUndoneByIt) {
    glintora::UIBase& w = reopenWith(UIOpenUIAniType::None, UICloseUIAniType::FadeOut);
    w.DoCloseUI();
    h.advance(0.5f);
    manager->CloseUI("UIShop", false);  // hidden half-way through the fade
    ASSERT_TRUE(manager->OpenUI("UIShop", false));
    h.advance(1);
    EXPECT_TRUE(w.gameObject().activeSelf()) << "the stale exit does not hide the reopened window";
}

TEST_F(Animations, CloseHookRunsOnEveryDeactivationAndWidthHeightComeFromTheScreen) {
    struct Counting : glintora::UIBase {
        int opened = 0, closed = 0;
        void OnOpenUI() override { ++opened; }
        void OnCloseUI() override { ++closed; }
    };
    auto& o = main->addChild("UICount");
    auto& c = o.addComponent<Counting>();
    EXPECT_EQ(c.opened, 1);
    EXPECT_EQ(c.width, 1080);
    EXPECT_EQ(c.height, 1920);
    ASSERT_NE(o.getComponent<engine::CanvasGroup>(), nullptr) << "made by OnCreateUI";
    o.setActive(false);
    o.setActive(true);
    o.setActive(false);
    EXPECT_EQ(c.opened, 2);
    EXPECT_EQ(c.closed, 2);
}

}  // namespace
