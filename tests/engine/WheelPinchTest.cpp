/*
 * Feeds hand-made input events to WheelPinch frame by frame and checks the events that come out:
 * the wheel passed on, a two-finger pinch made from it, or nothing. A callback supplied by the
 * fixture answers whether something under the cursor scrolls, and records each question. Time is a
 * plain number passed in with each frame, so tests can jump it to reach the idle limit. State
 * carries over between frames, which is why landing, spreading and lifting are checked in
 * successive calls.
 */
#include "engine/input/WheelPinch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Screen.h"

namespace {

using namespace engine;

// The wheel's scroll-or-pinch decision on a 400 x 800 screen, where the
// fingers start 100 px apart. `scrolls` stands in for the event system:
// something at a screen point takes the wheel or not.
class WheelPinchTest : public ::testing::Test {
protected:
    bool scrolls = false;
    std::vector<Vector2> asked;  // the screen points the decision was asked about
    // The callback reads scrolls through this at the time of each call, so a test can change the
    // answer between frames.
    WheelPinch pinch{[this](Vector2 p) {
        asked.push_back(p);
        return scrolls;
    }};
    double now = 0;

    // The height matters: target points count y downwards and screen points upwards, so the flip
    // uses 800.
    void SetUp() override { Screen::setSize(400, 800); }

    static InputEvent wheel(Vector2 at, Vector2 steps) {
        InputEvent e;
        e.kind = InputEventKind::Wheel;
        e.position = at;
        e.wheel = steps;
        return e;
    }
    static InputEvent pointer(InputEventKind kind, int id, Vector2 at = {}) {
        InputEvent e;
        e.kind = kind;
        e.pointerId = id;
        e.position = at;
        return e;
    }
    // One frame, 1/60 s after the previous one.
    std::vector<InputEvent> frame(const std::vector<InputEvent>& in = {}) {
        // The clock moves before the events are applied, so even an empty frame costs 1/60 s; the
        // idle test has to allow for that.
        now += 1.0 / 60;
        std::vector<InputEvent> out;
        // out starts empty in each frame, so the result holds just what this frame produced,
        // passed-on events included.
        pinch.apply(in, now, out);
        return out;
    }
    static std::vector<InputEventKind> kinds(const std::vector<InputEvent>& ev) {
        std::vector<InputEventKind> k;
        for (const auto& e : ev)
            k.push_back(e.kind);
        return k;
    }
};

TEST_F(WheelPinchTest, TheWheelScrollsWhatTakesItAndPinchesElsewhere) {
    using K = InputEventKind;
    struct Case {
        std::string name;
        bool scrolls;
        int heldPointer;  // a pointer of the mouse held down first, or -1
        Vector2 steps;
        std::vector<K> out;  // what the wheel turn becomes
    };
    const std::vector<Case> cases = {
        {"over a scroll view: the wheel event", true, -1, {0, 1}, {K::Wheel}},
        {"sideways over a scroll view", true, -1, {2, 0}, {K::Wheel}},
        {"elsewhere: two fingers land", false, -1, {0, 1}, {K::PointerDown, K::PointerDown}},
        {"sideways elsewhere: nothing to pinch", false, -1, {2, 0}, {}},
        {"mouse finger down: nothing", false, 0, {0, 1}, {}},
        {"mouse finger down over a view: nothing", true, 0, {0, 1}, {}},
        {"a button gesture holds fingers: nothing", false, kGesturePointerId, {0, 1}, {}},
        {"a real touch is down: still a pinch", false, 1, {0, 1}, {K::PointerDown, K::PointerDown}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the pinch or held pointer left by the previous case, since no case releases its
        // own.
        pinch.reset();
        scrolls = c.scrolls;
        // The press gets a frame to itself, so the events checked below come from the wheel turn
        // alone.
        if (c.heldPointer >= 0)
            frame({pointer(K::PointerDown, c.heldPointer, {10, 10})});
        const InputEvent turn = wheel({100, 300}, c.steps);
        const auto out = frame({turn});
        EXPECT_EQ(kinds(out), c.out);
        // Position and steps are compared only where the wheel passes through; other cases may
        // produce no event to index.
        if (c.out == std::vector<K>{K::Wheel}) {
            EXPECT_EQ(out[0].position, turn.position);
            EXPECT_EQ(out[0].wheel, turn.wheel);
        }
    }
}

TEST_F(WheelPinchTest, ThePinchIsAroundTheCursorAndAsksInScreenPoints) {
    auto out = frame({wheel({100, 300}, {0, 1})});
    ASSERT_EQ(asked.size(), 1u);
    // 800 - 300 = 500.
    EXPECT_EQ(asked[0], (Vector2{100, 500})) << "target y down, screen y up";
    ASSERT_EQ(out.size(), 2u);
    // The fingers land 100 px apart on a level line, 50 to each side of the cursor at x = 100.
    EXPECT_EQ(out[0].position, (Vector2{50, 300}));
    EXPECT_EQ(out[1].position, (Vector2{150, 300}));
    EXPECT_GE(out[0].pointerId, WheelPinch::kFirstPointerId);
    EXPECT_NE(out[0].pointerId, out[1].pointerId);

    // The notch spreads the fingers once the landing frame is over.
    out = frame();
    ASSERT_EQ(kinds(out), (std::vector{InputEventKind::PointerMove, InputEventKind::PointerMove}));
    // One notch multiplies the 100 px gap by kStep.
    EXPECT_NEAR(out[1].position.x - out[0].position.x, 100 * WheelPinch::kStep, 1e-3f);

    // Under way, the pinch keeps the wheel even where a view would scroll,
    // and nobody is asked.
    scrolls = true;
    // Turned the other way and 4 px aside: neither the reversal nor such a small shift ends the
    // pinch.
    out = frame({wheel({104, 300}, {0, -1})});
    EXPECT_EQ(kinds(out), (std::vector{InputEventKind::PointerMove, InputEventKind::PointerMove}));
    EXPECT_EQ(asked.size(), 1u);
}

TEST_F(WheelPinchTest, TheFingersLiftWhenIdleMovedOffOrPressed) {
    using K = InputEventKind;
    const std::vector<K> lift = {K::PointerCancel, K::PointerCancel};

    frame({wheel({200, 400}, {0, 1})});
    frame();
    // With the frames' own time, the next call comes about kIdleSeconds - 0.07 after the wheel
    // turn, just inside the limit; the further 0.1 s and one more frame take it to about 0.05
    // past.
    now += WheelPinch::kIdleSeconds - 0.1;
    EXPECT_TRUE(frame().empty()) << "still zooming";
    now += 0.1;
    EXPECT_EQ(kinds(frame()), lift);
    EXPECT_FALSE(pinch.pinching());

    frame({wheel({200, 400}, {0, 1})});
    frame();
    // The cursor has moved about 3 px, within the tolerance; the 60 px move below is beyond it,
    // and there the cancels come before the hover that caused them.
    EXPECT_EQ(kinds(frame({pointer(K::PointerHover, 0, {203, 401})})),
              (std::vector{K::PointerHover}))
        << "a tremor keeps the pinch";
    EXPECT_EQ(kinds(frame({pointer(K::PointerHover, 0, {260, 400})})),
              (std::vector{K::PointerCancel, K::PointerCancel, K::PointerHover}));

    frame({wheel({200, 400}, {0, 1})});
    // The press is at the very point of the wheel turn, so it is the press and not any movement
    // that lifts the fingers. They had only landed and not yet spread, and are cancelled all the
    // same.
    const auto out = frame({pointer(K::PointerDown, 0, {200, 400})});
    EXPECT_EQ(kinds(out), (std::vector{K::PointerCancel, K::PointerCancel, K::PointerDown}))
        << "the press comes after the lift, as the mouse's own finger";
}

}  // namespace
