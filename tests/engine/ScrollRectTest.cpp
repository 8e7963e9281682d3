/*
 * Drives a scroll view frame by frame through a scene harness and checks where its content ends
 * up. A shared builder makes the canvas, viewport, content and button; the tests then queue
 * pointer or wheel input, or set a velocity or normalised position, step frames and read the
 * content's anchored position. Queued input takes effect in a following step, so the order of
 * queueing, stepping and reading matters. Content x falls as the view moves right and y rises as
 * it moves down, with 0 at the top-left; the far edge is the content size less the 400 of the
 * view.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/events/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/SceneHarness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"

namespace {

using namespace engine;
using Movement = ScrollRect::MovementType;

// A 400 x 400 scroll view at the screen centre (target pixels 340..740 x
// 760..1160), its viewport masked, the content anchored at the viewport's
// top-left with a button near that corner. The screen is the design size,
// so one target pixel is one canvas unit.
struct View {
    // Both pointers refer to components owned by the harness's scene, so a View must not be used
    // after its harness is gone.
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    int clicks = 0;

    // The click handler captures this, so a View has to stay at its address while the button can
    // be clicked; do not copy or move one.
    View(SceneHarness& h, Vector2 contentSize, Movement movement) {
        GameObject& canvas = h.scene().createObject("MainCanvas");
        canvas.addComponent<Canvas>();
        canvas.addComponent<CanvasScaler>();
        GameObject& root = canvas.addChild("Scroll");
        root.transform().setSizeDelta({400, 400});
        root.addComponent<Image>();
        GameObject& viewport = root.addChild("Viewport");
        viewport.transform().stretchToParent();
        viewport.addComponent<RectMask2D>();
        GameObject& c = viewport.addChild("Content");
        // With anchors and pivot all at the top-left corner, an anchored position of (0, 0) puts
        // the content's corner on the viewport's, and pos() reads directly as the scroll offset.
        c.transform().setAnchors({0, 1}, {0, 1});
        c.transform().setPivot({0, 1});
        c.transform().setSizeDelta(contentSize);
        c.addComponent<Image>();
        GameObject& b = c.addChild("btnCell");
        b.transform().setAnchors({0, 1}, {0, 1});
        // The centre is 100 units in from the corner and the size is 150, so the button covers
        // target x 365..515 and y 785..935 while the content is unscrolled.
        b.transform().setAnchoredPosition({100, -100});
        b.transform().setSizeDelta({150, 150});
        b.addComponent<Image>();
        b.addComponent<Button>().onClick.add([this] { ++clicks; });
        scroll = &root.addComponent<ScrollRect>();
        scroll->content = &c.transform();
        scroll->viewport = &viewport.transform();
        scroll->movementType = movement;
        content = &c.transform();
        // Runs a frame so that a test starts from a view that has already been laid out.
        h.step();
    }

    Vector2 pos() const { return content->anchoredPosition(); }
};

constexpr const char* kButton = "MainCanvas/Scroll/Viewport/Content/btnCell";
// A point on the content away from the button.
constexpr Vector2 kOnContent{640, 1060};

// Presses at `from`, moves by `delta` in `moves` frames and keeps holding.
void dragAndHold(SceneHarness& h, Vector2 from, Vector2 delta, int moves = 5) {
    // The press gets a frame of its own before any move. Move i lands on from + delta * i / moves,
    // so the last one is exactly from + delta. The caller has to release the pointer.
    h.pointerDown(from);
    h.step();
    for (int i = 1; i <= moves; ++i) {
        h.pointerMove(from + delta * (static_cast<float>(i) / static_cast<float>(moves)));
        h.step();
    }
}

TEST(ScrollRectMotion, ReleasedDragCoastsSlowerEachFrameThenStops) {
    SceneHarness h;
    View v(h, {2000, 2000}, Movement::Elastic);
    dragAndHold(h, kOnContent, {-300, 0});
    // The content follows the pointer from where the drag began (past the
    // 10 px threshold, at the first 60 px move).
    EXPECT_NEAR(v.pos().x, -240, 0.5);
    EXPECT_NEAR(v.pos().y, 0, 1e-3) << "a horizontal drag does not move it vertically";
    h.pointerUp(kOnContent + Vector2{-300, 0});
    h.step();

    float released = v.pos().x;
    std::vector<float> steps;
    for (int i = 0; i < 300; ++i) {
        float before = v.pos().x;
        h.step();
        // Stored as before minus after, so motion to the left counts as positive.
        steps.push_back(before - v.pos().x);
    }
    EXPECT_LT(v.pos().x, released - 100) << "the content coasts on after release";
    // Guards the comparisons below, which mean nothing if the content did not coast at all.
    ASSERT_GT(steps[0], 0);
    // Limited to the early frames: once the content rests the steps are 0, and a strict "less
    // than" would fail.
    for (std::size_t i = 1; i < 30; ++i)
        EXPECT_LT(steps[i], steps[i - 1]) << "frame " << i << ": coasting slows down";
    EXPECT_EQ(steps.back(), 0) << "and stops";
    EXPECT_EQ(v.scroll->velocity(), Vector2{});
    // The edge lies at 400 - 2000 = -1600. Staying short of it means the slowing seen above came
    // from deceleration alone.
    EXPECT_GT(v.pos().x, -1600) << "far from the edge, no spring involved";
}

TEST(ScrollRectMotion, AFingerDownOnACoastingViewStopsIt) {
    SceneHarness h;
    View v(h, {2000, 2000}, Movement::Elastic);
    v.scroll->setVelocity({-1500, 0});
    h.step(10);
    h.pointerDown(kOnContent);
    h.step();
    // Read after the frame that handles the press, since that frame may still move the content.
    // From then on the position must not change at all, hence the exact comparisons.
    float caught = v.pos().x;
    EXPECT_LT(caught, -100);
    h.step(20);
    EXPECT_EQ(v.pos().x, caught);
    h.pointerUp(kOnContent);
    h.step(20);
    EXPECT_EQ(v.pos().x, caught) << "lifting without a drag does not restart it";
}

TEST(ScrollRectMotion, CoastingCoversTheSameDistanceAtAnyFrameRate) {
    // v0 / ln(1 / decelerationRate), less the last half unit before rest.
    const float expected = -1000.0f / std::log(1 / 0.135f);
    // The velocity falls as 1000 * 0.135^t, whose sum over time is 1000 / ln(1 / 0.135), about 499
    // units. Deceleration must therefore scale with elapsed time; a fixed factor per frame would
    // give a different distance at each of these rates.
    for (float fps : {30.0f, 60.0f, 144.0f}) {
        SCOPED_TRACE(fps);
        SceneHarness h(1080, 1920, 1 / fps);
        // Content 4000 wide puts the far edge at -3600, well beyond the 499 units covered, so no
        // edge cuts the motion short.
        View v(h, {4000, 400}, Movement::Elastic);
        v.scroll->setVelocity({-1000, 0});
        h.advance(8);
        EXPECT_NEAR(v.pos().x, expected, 1.0);
        EXPECT_EQ(v.scroll->velocity(), Vector2{});
    }
}

TEST(ScrollRectMotion, PullPastTheStartEdgeByMovementType) {
    // Held and resting positions are given as ranges. Equal bounds demand an exact value, apart
    // from a tolerance of 1e-3 on the held ones.
    struct Case {
        Movement movement;
        float heldMin, heldMax;  // content x while the pointer holds it past the edge
        float restMin, restMax;  // content x once it has settled
    };
    // The pointer pulls 160 units right (200 less the first 40 px move that
    // began the drag).
    const Case cases[] = {
        {Movement::Elastic, 20, 120, -0.5f, 0.5f},      // gives, then springs back
        {Movement::Clamped, 0, 0, 0, 0},                // never leaves the edge
        {Movement::Unrestricted, 160, 160, 161, 1e9f},  // follows, then coasts on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.movement));
        SceneHarness h;
        View v(h, {2000, 2000}, c.movement);
        h.pointerDown(kOnContent);
        h.step();
        // Starts at the edge, x = 0, and follows the furthest position over all frames. The final
        // position alone would miss a clamped view that slipped past the edge and was put back.
        float maxX = 0;
        for (int i = 1; i <= 5; ++i) {
            h.pointerMove(kOnContent + Vector2{40.0f * static_cast<float>(i), 0});
            h.step();
            maxX = std::max(maxX, v.pos().x);
        }
        EXPECT_GE(v.pos().x, c.heldMin - 1e-3);
        EXPECT_LE(v.pos().x, c.heldMax + 1e-3);
        // Releases where the last move ended, so the release adds no motion of its own.
        h.pointerUp(kOnContent + Vector2{200, 0});
        for (int i = 0; i < 120; ++i) {
            h.step();
            maxX = std::max(maxX, v.pos().x);
        }
        EXPECT_GE(v.pos().x, c.restMin);
        EXPECT_LE(v.pos().x, c.restMax);
        if (c.movement == Movement::Clamped) {
            EXPECT_LE(maxX, 1e-3) << "clamped content passed the edge on some frame";
        }
    }
}

TEST(ScrollRectMotion, FlingAtTheFarEdge) {
    // Content 2000 wide in a 400 view: the far edge is at x = -1600.
    for (Movement m : {Movement::Elastic, Movement::Clamped}) {
        SCOPED_TRACE(static_cast<int>(m));
        SceneHarness h;
        View v(h, {2000, 400}, m);
        // Fast enough to reach the edge 1600 units away long before the velocity dies down.
        v.scroll->setVelocity({-20000, 0});
        // Keeps the furthest point reached, because the overshoot is over by the time the loop
        // ends and the resting position is the same for both types.
        float minX = 0;
        for (int i = 0; i < 240; ++i) {
            h.step();
            minX = std::min(minX, v.pos().x);
        }
        EXPECT_NEAR(v.pos().x, -1600, 0.5);
        EXPECT_EQ(v.scroll->velocity(), Vector2{});
        if (m == Movement::Elastic) {
            EXPECT_LT(minX, -1610) << "an elastic view overshoots before springing back";
        } else {
            EXPECT_GE(minX, -1600 - 1e-3) << "a clamped view stops at the edge";
        }
    }
}

TEST(ScrollRectMotion, BoundsFollowAScaledContent) {
    // A pinch-zoomed picture: 1000 units at scale 2 show 2000 wide.
    SceneHarness h;
    View v(h, {1000, 1000}, Movement::Clamped);
    // The size stays at 1000 and only the scale changes, so the limits must come from the scaled
    // extent: 1000 * 2 - 400 = 1600 hidden on each axis. Unscaled, the limit would be 600.
    v.content->setLocalScale({2, 2, 1});
    h.step();
    v.scroll->setHorizontalNormalizedPosition(1);
    EXPECT_NEAR(v.pos().x, -1600, 1e-2);
    // Pushes right from the right edge and down from the top. The x must hold at -1600, while y
    // runs the whole way and stops at 1600.
    v.scroll->setVelocity({-5000, 8000});
    h.advance(2);
    EXPECT_NEAR(v.pos().x, -1600, 1e-2);
    EXPECT_NEAR(v.pos().y, 1600, 1e-2) << "vertical: the bottom edge of the scaled picture";
}

TEST(ScrollRectMotion, AViewPoppingInFromScaleZeroStaysWhereItWas) {
    // A window's pop-in scales its root from nothing: the frame at scale
    // zero must not read as the content pulled past an edge.
    for (Movement movement : {Movement::Elastic, Movement::Clamped}) {
        SCOPED_TRACE(static_cast<int>(movement));
        SceneHarness h;
        View v(h, {2000, 2000}, movement);
        // 1 is the top edge on the vertical axis, so the content rests exactly on a limit, where a
        // wrongly measured view would show up as a pull past the edge.
        v.scroll->setVerticalNormalizedPosition(1);
        h.step();
        const Vector2 rest = v.pos();
        RectTransform& root = v.scroll->transform();
        // Scale zero lasts two frames, so the view is also stepped when the frame before it had no
        // extent either.
        for (float scale : {0.0f, 0.0f, 0.13f, 0.6f, 1.0f}) {
            root.setLocalScale({scale, scale, 1});
            h.step();
        }
        // Leaves time for a spring or a leftover velocity to show itself before the position is
        // compared.
        h.advance(1);
        EXPECT_NEAR(v.pos().x, rest.x, 1e-3);
        EXPECT_NEAR(v.pos().y, rest.y, 1e-3);
        EXPECT_EQ(v.scroll->velocity().y, 0);
        // And a drag still moves it with the finger (less the drag threshold).
        dragAndHold(h, kOnContent, {0, -200});
        // Five moves of 40 px: the first begins the drag and the other four carry the content 160
        // units, just above the 150 asked for. Moving up the screen raises y.
        EXPECT_GT(v.pos().y - rest.y, 150);
    }
}

TEST(ScrollRectPosition, NormalisedPositionRoundTripsOnBothAxes) {
    // Content 1200 x 1000 in 400 x 400: 800 hidden across, 600 down. 0 is
    // the left / bottom edge, 1 the right / top edge.
    struct Case {
        bool horizontal;
        float value;
        float expectedOffset;  // content anchored x, or y
    };
    // Across, the offset is -value * 800, so 0.25 gives -200. Down, it is (1 - value) * 600, so
    // 0.5 gives 300 and 1 gives 0.
    const Case cases[] = {
        {true, 0, 0},    {true, 0.25f, -200}, {true, 1, -800},
        {false, 0, 600}, {false, 0.5f, 300},  {false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.horizontal ? "x " : "y ") << c.value);
        SceneHarness h;
        View v(h, {1200, 1000}, Movement::Clamped);
        std::vector<Vector2> seen;
        v.scroll->onValueChanged.add([&seen](Vector2 p) { seen.push_back(p); });
        if (c.horizontal) {
            v.scroll->setHorizontalNormalizedPosition(c.value);
            EXPECT_NEAR(v.scroll->horizontalNormalizedPosition(), c.value, 1e-4);
            EXPECT_NEAR(v.pos().x, c.expectedOffset, 1e-2);
        } else {
            v.scroll->setVerticalNormalizedPosition(c.value);
            EXPECT_NEAR(v.scroll->verticalNormalizedPosition(), c.value, 1e-4);
            EXPECT_NEAR(v.pos().y, c.expectedOffset, 1e-2);
        }
        // Several frames pass before counting, so a notice repeated on later frames would be
        // caught as well.
        h.step(3);
        Vector2 now = v.scroll->normalizedPosition();
        EXPECT_NEAR(c.horizontal ? now.x : now.y, c.value, 1e-4) << "and it stays there";
        // The view starts at the top-left, which is 0 across and 1 down. Setting those values
        // moves nothing and must give no notice.
        bool moved = c.horizontal ? c.value != 0 : c.value != 1;
        ASSERT_EQ(seen.size(), moved ? 1u : 0u) << "one change notice per move";
        if (moved) {
            // The notice carries the normalised position, not the content's offset.
            EXPECT_NEAR(c.horizontal ? seen[0].x : seen[0].y, c.value, 1e-4);
        }
    }
}

TEST(ScrollRectPosition, ContentSmallerThanTheViewStaysAtItsPivotSide) {
    SceneHarness h;
    View v(h, {300, 300}, Movement::Elastic);
    // With 300 units of content in a 400 view nothing is hidden, so there is no range to divide
    // by; both axes then read 0.
    EXPECT_EQ(v.scroll->normalizedPosition(), (Vector2{0, 0}));
    v.scroll->setNormalizedPosition({0.5f, 0.5f});
    EXPECT_EQ(v.pos(), Vector2{}) << "nothing hidden, nothing to scroll to";
    // The drag may pull the elastic content off its place. What counts is that it has returned
    // after the wait, hence the wider tolerance than for the exact check above.
    h.drag(kButton, {-200, -200});
    h.advance(2);
    EXPECT_NEAR(v.pos().x, 0, 0.5);
    EXPECT_NEAR(v.pos().y, 0, 0.5);
}

TEST(ScrollRectInput, ButtonInContentClicksOnTapButNotAfterADrag) {
    SceneHarness h;
    View v(h, {2000, 2000}, Movement::Elastic);
    ASSERT_TRUE(h.tap(kButton));
    EXPECT_EQ(v.clicks, 1);
    EXPECT_EQ(v.pos(), Vector2{});

    ASSERT_TRUE(h.drag(kButton, {0, -200}));  // upwards on screen
    // The press landed on the button, but the motion went to the scroll view above it in the tree.
    // Such a press must end as a drag or as a click, not both.
    EXPECT_EQ(v.clicks, 1) << "a drag that began on the button does not click it";
    EXPECT_GT(v.pos().y, 100) << "the drag scrolled the view instead";
    h.advance(2);
    // Back in view and at rest, the button still clicks.
    v.scroll->setNormalizedPosition({0, 1});
    // Lets a frame run with the content back at the top-left, so the tap finds the button in its
    // new place.
    h.step();
    ASSERT_TRUE(h.tap(kButton));
    EXPECT_EQ(v.clicks, 2);
}

// Three phases run on one view, each starting from where the last left off, so their order
// matters.
TEST(ScrollRectInput, DisabledAtRunTimeIgnoresDragsAndStopsCoasting) {
    SceneHarness h;
    View v(h, {2000, 2000}, Movement::Elastic);

    v.scroll->setEnabled(false);
    dragAndHold(h, kOnContent, {-300, 0});
    h.pointerUp(kOnContent + Vector2{-300, 0});
    h.step(10);
    EXPECT_EQ(v.pos(), Vector2{}) << "a disabled view ignores drags";
    v.scroll->setEnabled(true);

    // Disabled while coasting: it stops where it is and stays stopped.
    v.scroll->setVelocity({-1000, 0});
    h.step(5);
    v.scroll->setEnabled(false);
    // The position is taken at the moment of disabling. Frames then run both while disabled and
    // after enabling again, so a velocity merely paused would show up as movement.
    float stoppedAt = v.pos().x;
    h.step(10);
    v.scroll->setEnabled(true);
    h.step(10);
    EXPECT_EQ(v.pos().x, stoppedAt);
    EXPECT_EQ(v.scroll->velocity(), Vector2{});

    // Disabled in the middle of a drag (a second finger comes down for a
    // pinch): the rest of that drag does nothing, even once enabled again.
    dragAndHold(h, kOnContent, {-100, 0});
    float heldAt = v.pos().x;
    // Makes sure the drag had really taken hold before it is interrupted; otherwise the rest would
    // pass without testing anything.
    EXPECT_LT(heldAt, stoppedAt);
    v.scroll->setEnabled(false);
    // One move arrives while the view is disabled and another after it is enabled, with the
    // pointer down throughout. Neither may pick the old drag up again, and the release must not
    // start a coast.
    h.pointerMove(kOnContent + Vector2{-200, 0});
    h.step();
    v.scroll->setEnabled(true);
    h.pointerMove(kOnContent + Vector2{-300, 0});
    h.step();
    h.pointerUp(kOnContent + Vector2{-300, 0});
    h.step(30);
    EXPECT_EQ(v.pos().x, heldAt);
}

TEST(ScrollRectInput, OnlyThePointerThatBeganTheDragMovesTheView) {
    SceneHarness h;
    // Unrestricted, so that no edge can hide a stray movement: a clamped view at the top would
    // swallow the second pointer's downward pull.
    View v(h, {2000, 2000}, Movement::Unrestricted);
    // Without inertia the position at release is final, so the last check can compare exactly.
    v.scroll->inertia = false;
    dragAndHold(h, kOnContent, {-100, 0});
    float x = v.pos().x;
    Vector2 second{500, 900};
    // The second argument tells the pointers apart; the calls without it belong to the finger that
    // began the drag.
    h.pointerDown(second, 1);
    h.step();
    h.pointerMove(second + Vector2{0, 300}, 1);
    h.step();
    h.pointerMove(second + Vector2{0, -300}, 1);
    h.step();
    EXPECT_EQ(v.pos().x, x);
    EXPECT_EQ(v.pos().y, 0);
    h.pointerUp(second, 1);
    h.pointerUp(kOnContent + Vector2{-100, 0});
    h.step(5);
    EXPECT_EQ(v.pos().x, x) << "no inertia: it stops on release";
}

TEST(ScrollRectInput, WheelScrollsByTheSensitivityWithinClampedEdges) {
    SceneHarness h;
    View v(h, {400, 1000}, Movement::Clamped);
    v.scroll->horizontal = false;
    v.scroll->scrollSensitivity = 50;
    // Offsets are steps times the sensitivity. -3 * 50 moves the content to 150, the sideways 2 *
    // 50 takes it back to 50, and 5 * 50 would pass the top and is held at 0. The last call asks
    // for 5000 and is held at 1000 - 400 = 600.
    v.scroll->scrollBy({0, -3});
    EXPECT_NEAR(v.pos().y, 150, 1e-3) << "wheel towards the user: further down the content";
    v.scroll->scrollBy({2, 0});
    EXPECT_NEAR(v.pos().y, 50, 1e-3) << "a vertical-only view takes the sideways wheel too";
    v.scroll->scrollBy({0, 5});
    EXPECT_NEAR(v.pos().y, 0, 1e-3) << "clamped at the top";
    v.scroll->scrollBy({0, -100});
    EXPECT_NEAR(v.pos().y, 600, 1e-3) << "clamped at the bottom";
}

TEST(ScrollRectInput, TheWheelReachesTheViewUnderTheCursorWhenItTakesTheWheel) {
    SceneHarness h;
    View v(h, {400, 1000}, Movement::Clamped);
    v.scroll->scrollSensitivity = 40;
    EventSystem& events = h.runtime().eventSystem();
    // Sends the wheel as a queued event, so it goes through the event system's choice of target,
    // unlike the direct scrollBy calls of the test above.
    auto wheel = [&](Vector2 target, Vector2 steps) {
        InputEvent e;
        e.kind = InputEventKind::Wheel;
        e.position = target;
        e.wheel = steps;
        h.queue(e);
        h.step();
    };
    // Worked out once, before any scrolling. The button later moves up by 80, but the point stays
    // inside the view, which is what the later checks need.
    Vector2 overButton = h.targetPointOf(*h.find(kButton));
    EXPECT_TRUE(events.takesWheel(Input::targetToScreen(overButton)))
        << "over a button inside the view the wheel still scrolls it";
    wheel(overButton, {0, -2});
    // Two steps at sensitivity 40 make 80 units.
    EXPECT_NEAR(v.pos().y, 80, 1e-3);

    // The view covers target x 340..740 and y 760..1160, so (100, 100) is well outside it.
    EXPECT_FALSE(events.takesWheel(Input::targetToScreen({100, 100})));
    wheel({100, 100}, {0, -2});
    EXPECT_NEAR(v.pos().y, 80, 1e-3) << "the wheel elsewhere leaves the view alone";

    // A view without wheel sensitivity, or a disabled one, leaves the wheel
    // to whatever else the desktop does with it.
    v.scroll->scrollSensitivity = 0;
    EXPECT_FALSE(events.takesWheel(Input::targetToScreen(overButton)));
    v.scroll->scrollSensitivity = 40;
    v.scroll->setEnabled(false);
    EXPECT_FALSE(events.takesWheel(Input::targetToScreen(overButton)));
    wheel(overButton, {0, -2});
    EXPECT_NEAR(v.pos().y, 80, 1e-3);
}

TEST(ScrollRectCopy, AnInstantiatedViewScrollsItsOwnContent) {
    SceneHarness h;
    View v(h, {2000, 2000}, Movement::Clamped);
    GameObject& original = *h.find("MainCanvas/Scroll");
    GameObject& copy = GameObject::instantiate(original, h.find("MainCanvas"));
    // Moves the copy 500 units up, more than the view's height of 400, so the two do not overlap.
    copy.transform().setAnchoredPosition({0, 500});
    h.step();
    auto* scroll = copy.getComponent<ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    // Both references must lead into the copy. Had they kept pointing at the original, scrolling
    // the copy would move the original's content, which the last check would also reveal.
    EXPECT_EQ(scroll->content.get(), &copy.find("Viewport/Content")->transform());
    EXPECT_EQ(scroll->viewport.get(), &copy.find("Viewport")->transform());
    EXPECT_EQ(scroll->movementType, Movement::Clamped);
    scroll->setHorizontalNormalizedPosition(1);
    EXPECT_NEAR(copy.find("Viewport/Content")->transform().anchoredPosition().x, -1600, 1e-2);
    EXPECT_EQ(v.pos(), Vector2{}) << "the original stays put";
}

}  // namespace
