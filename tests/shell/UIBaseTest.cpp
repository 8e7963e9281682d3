/*
 * Checks how a window enters and leaves the screen: where an animation starts, when it ends, and
 * when the close callback runs. Most tests go through reopenWith, which opens UIShop once to set
 * its animation kinds and then hides and shows it so that they apply. The test clock is then moved
 * to points before and after the end of the animation, and position, scale and alpha are read from
 * the window. The remaining tests add small window classes of their own to count callbacks and
 * hooks. Where a table is run, the window is destroyed and a frame stepped between rows, so that
 * the next row starts with a new one.
 */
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
        // The animation kinds can only be set once the window exists, hence the first opening.
        // Closing with false hides it without destroying it, so the same object, with the kinds
        // just set, is shown by the second opening.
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
    // Each row gives the state right after opening and the time to arrive. Up is positive y:
    // MoveUpIn starts one screen height below, at -1920, and MoveLeftIn one screen width to the
    // left, at -1080.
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
            // Stops two frames short of the end, then runs those two, which pins the duration from
            // both sides.
            h.advance(c.seconds - 2 * h.frameTime());
            // One of the three being off is enough, because an entrance in this table changes only
            // position, scale or alpha.
            EXPECT_TRUE(content.localPosition() != Vector3{} || content.localScale().x < 1 ||
                        w.canvasGroup->alpha < 1)
                << "still on its way just before the end";
            h.advance(2 * h.frameTime());
        }
        EXPECT_EQ(content.localPosition(), (Vector3{0, 0, 0}));
        EXPECT_EQ(content.localScale(), (Vector3{1, 1, 1}));
        EXPECT_EQ(w.canvasGroup->alpha, 1);
        // True destroys the window, and the step lets that take effect before the next row opens
        // UIShop again.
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
        // FadeOut gets a time far shorter than its real second. If it used AniTime, it would end
        // at 0.05 s and the callback count one frame before the full second would already be 1.
        w.AniTime = c.type == UICloseUIAniType::FadeOut ? 0.05f : 0.3f;  // FadeOut ignores AniTime
        int called = 0;
        w.DoCloseUI([&] { ++called; });
        if (c.seconds == 0) {
            EXPECT_EQ(called, 1) << "no animation: at once";
        } else {
            EXPECT_EQ(called, 0);
            // The end state has to be looked at one frame early, because the finishing frame hides
            // the window and puts position, scale and alpha back.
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
        // With no animation these checks follow DoCloseUI directly, so hiding and resetting happen
        // within the call.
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
    // PopOut shrinks the content, so with the reference cleared there is nothing to animate. The
    // close then neither hides the window nor calls back, even after 1 s, well past the usual 0.3
    // s.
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
    // The fade had 0.5 s left when the window was hidden, so a leftover exit would have finished
    // within this second.
    h.advance(1);
    EXPECT_TRUE(w.gameObject().activeSelf()) << "the stale exit does not hide the reopened window";
}

// Hidden part-way through its exit and shown again, a window rests (full
// size, opaque, in place) and its close callback has run once, at the hide;
// the stale exit never finishes later.
TEST_F(Animations, HiddenDuringItsExitTheWindowRestsAndCallsBackOnce) {
    struct Case {
        UICloseUIAniType type;
        float halfway;
    };
    // The times are half of each exit's length: 0.15 of 0.3 s and 0.5 of 1 s.
    const Case cases[] = {{UICloseUIAniType::PopOut, 0.15f},
                          {UICloseUIAniType::FadeOut, 0.5f},
                          {UICloseUIAniType::MoveUpOut, 0.15f},
                          {UICloseUIAniType::MoveLeftOut, 0.15f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        glintora::UIBase& w = reopenWith(UIOpenUIAniType::None, c.type);
        int called = 0;
        w.DoCloseUI([&] { ++called; });
        h.advance(c.halfway);
        ASSERT_TRUE(w.IsClosing());
        manager->CloseUI("UIShop", false);
        // Checked before any further frame, so the callback must run inside CloseUI as it hides
        // the window.
        EXPECT_EQ(called, 1) << "the close happened: its callback is not dropped";
        EXPECT_FALSE(w.IsClosing());
        ASSERT_TRUE(manager->OpenUI("UIShop", false));
        // The entrance is None, so nothing would animate a half-shrunk, faded or shifted window
        // back. It has to be at rest as soon as it is reopened.
        EXPECT_EQ(w.Content->localScale(), (Vector3{1, 1, 1}));
        EXPECT_EQ(w.Content->localPosition(), (Vector3{0, 0, 0}));
        EXPECT_EQ(w.canvasGroup->alpha, 1);
        // Longer than what was left of any exit in the table, at most 0.5 s.
        h.advance(1.5f);
        EXPECT_EQ(called, 1);
        EXPECT_TRUE(w.gameObject().activeSelf());
        manager->CloseUI("UIShop", true);
        h.step();
    }
}

TEST_F(Animations, ASecondCloseDuringTheExitCallsEachCallbackOnce) {
    struct Closer : glintora::UIBase {
        int closed = 0;
        void Closed() { ++closed; }
    };
    auto& o = main->addChild("UICloser");
    auto& w = o.addComponent<Closer>();
    w.uiCloseUIAniType = UICloseUIAniType::PopOut;
    // A double tap on a close button: the same callback twice.
    w.DoCloseUI({&w, &Closer::Closed});
    h.advance(0.1f);
    w.DoCloseUI({&w, &Closer::Closed});
    int other = 0;
    w.DoCloseUI([&] { ++other; });  // a different one joins
    EXPECT_GT(w.Content->localScale().x, 0.2f) << "no second animation from full size";
    // 0.35 s after the first call: past the 0.3 s exit, but short of the 0.4 s that an exit
    // restarted by the second call would need.
    h.advance(0.25f);
    EXPECT_FALSE(o.activeSelf());
    EXPECT_EQ(w.closed, 1);
    EXPECT_EQ(other, 1);
    h.advance(1);
    EXPECT_EQ(w.closed, 1);

    // Closing without an animation twice: each call is a close of its own.
    w.uiCloseUIAniType = UICloseUIAniType::None;
    // The finished exit left the object inactive, so it is shown again by hand.
    o.setActive(true);
    w.DoCloseUI({&w, &Closer::Closed});
    // Up from 1 to 2: having run for the earlier exit does not keep the same callback from running
    // for a new close.
    EXPECT_EQ(w.closed, 2);
    EXPECT_FALSE(o.activeSelf());
}

TEST_F(Animations, AnExitCutsTheEntranceAndADestroyedWindowCallsNobody) {
    glintora::UIBase& w = reopenWith(UIOpenUIAniType::FadeIn, UICloseUIAniType::PopOut);
    h.advance(0.3f);
    ASSERT_LT(w.canvasGroup->alpha, 1);
    int called = 0;
    w.DoCloseUI([&] { ++called; });
    // Read right after DoCloseUI, with no frame between. A fade-in left at 0.3 s would keep the
    // window partly transparent while it shrinks.
    EXPECT_EQ(w.canvasGroup->alpha, 1) << "the fade-in is finished, not left half-way";
    h.advance(0.4f);
    EXPECT_EQ(called, 1);

    ASSERT_TRUE(manager->OpenUI("UIShop", false));
    w.DoCloseUI([&] { ++called; });
    h.advance(0.1f);
    // Destroyed 0.1 s into the 0.3 s exit. Hiding a window mid-exit runs its callback; destroying
    // it does not, so the count stays at 1.
    manager->DestroyUI("UIShop");
    h.advance(1);
    EXPECT_EQ(called, 1) << "a window destroyed mid-exit does not call back";
}

TEST_F(Animations, CloseHookRunsOnEveryDeactivationAndWidthHeightComeFromTheScreen) {
    struct Counting : glintora::UIBase {
        int opened = 0, closed = 0;
        void OnOpenUI() override { ++opened; }
        void OnCloseUI() override { ++closed; }
    };
    auto& o = main->addChild("UICount");
    auto& c = o.addComponent<Counting>();
    // The parent is active, so the open hook already runs inside addComponent.
    EXPECT_EQ(c.opened, 1);
    EXPECT_EQ(c.width, 1080);
    EXPECT_EQ(c.height, 1920);
    ASSERT_NE(o.getComponent<engine::CanvasGroup>(), nullptr) << "made by OnCreateUI";
    o.setActive(false);
    o.setActive(true);
    o.setActive(false);
    // Adding the component and the one reactivation make two openings; the two deactivations make
    // two closings.
    EXPECT_EQ(c.opened, 2);
    EXPECT_EQ(c.closed, 2);
}

}  // namespace
