#include <cmath>

#include "RenderFixture.h"
#include "engine/backend/SdlInputTranslator.h"
#include "engine/input/Input.h"
#include "engine/input/WheelPinch.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"

namespace {

using engine::InputEvent;
using engine::InputEventKind;
using rendertest::RenderTest;

// Pushed SDL events go through the headless back end's real pump.
class InputPumpTest : public RenderTest {
protected:
    void SetUp() override {
        open(400, 800);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x, e.motion.y = y;
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.which = which;
            e.button.button = button;
            e.button.x = x, e.button.y = y;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        }
        SDL_PushEvent(&e);
    }
    void finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 7) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = touch;
        e.tfinger.fingerId = id;
        e.tfinger.x = x, e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    void key(SDL_Keycode k, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        e.key.repeat = repeat;
        SDL_PushEvent(&e);
    }
    void wheel(float notches, int x, int y, Uint32 direction = SDL_MOUSEWHEEL_NORMAL,
               Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.which = which;
        e.wheel.preciseY = notches;
        e.wheel.y = static_cast<Sint32>(notches);
        e.wheel.direction = direction;
        e.wheel.mouseX = x, e.wheel.mouseY = y;
        SDL_PushEvent(&e);
    }
    void keyUp(SDL_Keycode k) {
        SDL_Event e{};
        e.type = SDL_KEYUP;
        e.key.keysym.sym = k;
        SDL_PushEvent(&e);
    }
    std::vector<InputEvent> pump() {
        std::vector<InputEvent> out;
        backend->pollEvents(out);
        return out;
    }
};

TEST_F(InputPumpTest, MouseIsPointerZeroAndItsTouchCopiesAreDropped) {
    mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    finger(SDL_FINGERDOWN, 0, 10 / 400.0f, 20 / 800.0f,
           SDL_MOUSE_TOUCHID);  // SDL's finger copy of the mouse
    mouse(SDL_MOUSEMOTION, 30, 40);
    mouse(SDL_MOUSEMOTION, 30, 40);  // no movement: no event
    finger(SDL_FINGERMOTION, 0, 30 / 400.0f, 40 / 800.0f, SDL_MOUSE_TOUCHID);
    mouse(SDL_MOUSEBUTTONUP, 31, 41);
    mouse(SDL_MOUSEMOTION, 50, 50);                          // hovering: not a finger
    mouse(SDL_MOUSEBUTTONDOWN, 5, 5, 0, SDL_BUTTON_MIDDLE);  // other buttons are not fingers
    const auto ev = pump();
    ASSERT_EQ(ev.size(), 4u);
    EXPECT_EQ(ev[0].kind, InputEventKind::PointerDown);
    EXPECT_EQ(ev[1].kind, InputEventKind::PointerMove);
    EXPECT_EQ(ev[2].kind, InputEventKind::PointerUp);
    EXPECT_EQ(ev[3].kind, InputEventKind::PointerHover);
    for (const auto& e : ev)
        EXPECT_EQ(e.pointerId, 0);
    EXPECT_EQ(ev[0].position, (engine::Vector2{10, 20}));
    EXPECT_EQ(ev[1].position, (engine::Vector2{30, 40}));
    EXPECT_EQ(ev[2].position, (engine::Vector2{31, 41}));
    EXPECT_EQ(ev[3].position, (engine::Vector2{50, 50}));
    // The hover is reported, but Input makes no touch of it.
    engine::Input::reset();
    engine::Input::beginFrame({ev[3]});
    EXPECT_EQ(engine::Input::touchCount(), 0);
    EXPECT_TRUE(engine::Input::pointerEvents().empty());
    engine::Input::reset();
}

TEST_F(InputPumpTest, RealFingersGetTheirOwnIdsAndTheirMouseCopiesAreDropped) {
    finger(SDL_FINGERDOWN, 1001, 0.25f, 0.5f);
    mouse(SDL_MOUSEBUTTONDOWN, 100, 400, SDL_TOUCH_MOUSEID);  // SDL's mouse copy of the touch
    finger(SDL_FINGERDOWN, 1002, 0.75f, 0.25f);
    finger(SDL_FINGERMOTION, 1001, 0.5f, 0.5f);
    mouse(SDL_MOUSEMOTION, 200, 400, SDL_TOUCH_MOUSEID);
    finger(SDL_FINGERUP, 1001, 0.5f, 0.5f);
    mouse(SDL_MOUSEBUTTONUP, 200, 400, SDL_TOUCH_MOUSEID);
    finger(SDL_FINGERDOWN, 1003, 0.1f, 0.1f);   // reuses the lowest free id
    finger(SDL_FINGERMOTION, 999, 0.1f, 0.1f);  // a finger we never saw go down
    const auto ev = pump();
    ASSERT_EQ(ev.size(), 5u);
    EXPECT_EQ(ev[0].kind, InputEventKind::PointerDown);
    EXPECT_EQ(ev[0].pointerId, 1);
    EXPECT_EQ(ev[0].position, (engine::Vector2{100, 400}));  // normalised x, y scaled to the target
    EXPECT_EQ(ev[1].kind, InputEventKind::PointerDown);
    EXPECT_EQ(ev[1].pointerId, 2);
    EXPECT_EQ(ev[2].kind, InputEventKind::PointerMove);
    EXPECT_EQ(ev[2].pointerId, 1);
    EXPECT_EQ(ev[3].kind, InputEventKind::PointerUp);
    EXPECT_EQ(ev[3].pointerId, 1);
    EXPECT_EQ(ev[4].kind, InputEventKind::PointerDown);
    EXPECT_EQ(ev[4].pointerId, 1);
}

TEST_F(InputPumpTest, KeysQuitAndFocusLoss) {
    key(SDLK_ESCAPE);
    key(SDLK_ESCAPE, true);  // auto-repeat is not a second back press
    key(SDLK_AC_BACK);
    key(SDLK_BACKSPACE);
    key(SDLK_a);  // letters arrive as text input, not keys
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "ñ");
    SDL_PushEvent(&text);
    mouse(SDL_MOUSEBUTTONDOWN, 1, 1);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&focus);
    mouse(SDL_MOUSEBUTTONUP, 1, 1);  // the cancelled press has no release
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    const auto ev = pump();
    std::vector<InputEventKind> kinds;
    for (const auto& e : ev)
        kinds.push_back(e.kind);
    EXPECT_EQ(kinds, (std::vector<InputEventKind>{
                         InputEventKind::BackKey, InputEventKind::BackKey, InputEventKind::KeyDown,
                         InputEventKind::TextInput, InputEventKind::PointerDown,
                         InputEventKind::PointerCancel, InputEventKind::Quit}));
    ASSERT_EQ(ev.size(), 7u);
    EXPECT_EQ(ev[2].key, engine::EditKey::Backspace);
    EXPECT_EQ(ev[3].text, "ñ");
}

TEST(InputTranslator, WindowPointsAreScaledToTargetPixels) {
    // A high-density window: 540 x 960 points, 1080 x 1920 pixels.
    engine::SdlInputTranslator t;
    t.setSizes(1080, 1920, 540, 960);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 270, e.button.y = 480;
    std::vector<InputEvent> out;
    t.translate(e, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].position, (engine::Vector2{540, 960}));
}

// Desktop gestures: what the pump delivers goes through a frame driver
// (which decides what the wheel does), frame by frame, and is checked
// through the events the event system gets and the touches game code reads.
class GestureTest : public InputPumpTest {
protected:
    void SetUp() override {
        InputPumpTest::SetUp();  // 400 x 800: the fingers start 100 px apart
        runtime = std::make_unique<engine::Runtime>();
        runtime->setTargetSize(400, 800);
    }
    void TearDown() override { runtime.reset(); }
    // One frame of `seconds`: this poll's events through the frame driver;
    // returns the pointer and wheel events Input accepted (screen points).
    std::vector<InputEvent> frame(float seconds = 1.0f / 60) {
        runtime->step(seconds, pump());
        return engine::Input::pointerEvents();
    }
    std::unique_ptr<engine::Runtime> runtime;
    // Input's two touches, in target pixels (y down), with their distance.
    struct Pair {
        engine::Vector2 a, b;
        float distance() const { return engine::Vector2::distance(a, b); }
        engine::Vector2 middle() const { return (a + b) * 0.5f; }
    };
    Pair touches() const {
        EXPECT_EQ(engine::Input::touchCount(), 2);
        if (engine::Input::touchCount() < 2)
            return {};
        auto toTarget = [](engine::Vector2 s) { return engine::Vector2{s.x, 800 - s.y}; };
        return {toTarget(engine::Input::getTouch(0).position),
                toTarget(engine::Input::getTouch(1).position)};
    }
    static void expectNear(engine::Vector2 got, engine::Vector2 want) {
        EXPECT_NEAR(got.x, want.x, 0.01f);
        EXPECT_NEAR(got.y, want.y, 0.01f);
    }
    static std::vector<InputEventKind> kinds(const std::vector<InputEvent>& ev) {
        std::vector<InputEventKind> k;
        for (const auto& e : ev)
            k.push_back(e.kind);
        return k;
    }
};

TEST_F(GestureTest, WheelPinchesAroundTheCursorAndLiftsWhenIdle) {
    wheel(1, 200, 300);
    auto ev = frame();
    ASSERT_EQ(kinds(ev), (std::vector{InputEventKind::PointerDown, InputEventKind::PointerDown}));
    EXPECT_NE(ev[0].pointerId, ev[1].pointerId);
    EXPECT_NE(ev[0].pointerId, 0);  // not the mouse's own finger
    // The pinch measures its start in the landing frame...
    EXPECT_NEAR(touches().distance(), 100, 0.01f);
    expectNear(touches().middle(), {200, 300});
    // ...and the notch spreads the fingers in the next one.
    frame();
    EXPECT_NEAR(touches().distance(), 110, 0.01f);
    expectNear(touches().middle(), {200, 300});

    wheel(-2, 200, 300);  // towards the player: the fingers close
    frame();
    EXPECT_NEAR(touches().distance(), 110 / (1.1f * 1.1f), 0.01f);
    wheel(-1, 200, 300, SDL_MOUSEWHEEL_FLIPPED);  // a flipped wheel reports the opposite
    frame();
    EXPECT_NEAR(touches().distance(), 100, 0.01f);
    expectNear(touches().middle(), {200, 300});

    EXPECT_TRUE(frame(0.1f).empty());  // still zooming
    EXPECT_EQ(kinds(frame(engine::WheelPinch::kIdleSeconds)),
              (std::vector{InputEventKind::PointerCancel, InputEventKind::PointerCancel}));
    frame();
    EXPECT_EQ(engine::Input::touchCount(), 0);
}

// A scroll view that scrolls by the wheel takes it from the pinch: on the
// 400 x 800 screen it covers target x 0..200, y 300..500.
TEST_F(GestureTest, WheelOverAScrollViewScrollsItInsteadOfPinching) {
    engine::GameObject& canvas = runtime->scene().createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    engine::GameObject& view = canvas.addChild("View");
    view.transform().setSizeDelta({200, 200});
    view.transform().setAnchoredPosition({-100, 0});
    view.addComponent<engine::Image>();
    auto& scroll = view.addComponent<engine::ScrollRect>();
    scroll.content = &view.addChild("Content").transform();
    scroll.scrollSensitivity = 40;

    wheel(1, 100, 400);
    auto ev = frame();
    ASSERT_EQ(kinds(ev), (std::vector{InputEventKind::Wheel}));
    EXPECT_EQ(ev[0].wheel, (engine::Vector2{0, 1}));
    EXPECT_EQ(ev[0].position, (engine::Vector2{100, 400}));
    EXPECT_EQ(engine::Input::touchCount(), 0) << "no fingers for a scroll";

    // Beside the view the wheel pinches; moved onto the view by a few
    // pixels, the running pinch keeps the wheel.
    wheel(1, 204, 400);
    EXPECT_EQ(kinds(frame()),
              (std::vector{InputEventKind::PointerDown, InputEventKind::PointerDown}));
    wheel(1, 198, 400);
    EXPECT_EQ(kinds(frame()),
              (std::vector{InputEventKind::PointerMove, InputEventKind::PointerMove}));
    // Further onto it the pinch lifts and the view scrolls.
    wheel(-1, 100, 400);
    EXPECT_EQ(kinds(frame()), (std::vector{InputEventKind::PointerCancel,
                                           InputEventKind::PointerCancel, InputEventKind::Wheel}));

    // Without wheel sensitivity the view leaves the wheel to the pinch.
    scroll.scrollSensitivity = 0;
    wheel(1, 100, 400);
    EXPECT_EQ(kinds(frame()),
              (std::vector{InputEventKind::PointerDown, InputEventKind::PointerDown}));
}

TEST_F(GestureTest, LongWheelZoomGripsAgainWithFreshFingers) {
    wheel(1, 200, 300);
    frame();
    frame();
    wheel(30, 200, 300);  // far past what fits on the screen
    auto ev = frame();
    ASSERT_EQ(kinds(ev), (std::vector{InputEventKind::PointerCancel, InputEventKind::PointerCancel,
                                      InputEventKind::PointerDown, InputEventKind::PointerDown}));
    // New ids, so the lifting fingers and the landing ones never merge.
    EXPECT_NE(ev[2].pointerId, ev[0].pointerId);
    EXPECT_NE(ev[2].pointerId, ev[1].pointerId);
    EXPECT_NE(ev[3].pointerId, ev[0].pointerId);
    EXPECT_NE(ev[3].pointerId, ev[1].pointerId);
    frame();
    EXPECT_NEAR(touches().distance(), 100, 0.01f);
    wheel(1, 200, 300);
    frame();
    EXPECT_NEAR(touches().distance(), 110, 0.01f);
}

TEST_F(GestureTest, WheelPinchEndsWhenTheCursorMovesOffOrAButtonIsPressed) {
    wheel(1, 200, 300);
    frame();
    frame();
    mouse(SDL_MOUSEMOTION, 202, 301);  // a tremor keeps the pinch
    EXPECT_TRUE(frame().empty());
    mouse(SDL_MOUSEMOTION, 260, 300);
    EXPECT_EQ(kinds(frame()),
              (std::vector{InputEventKind::PointerCancel, InputEventKind::PointerCancel}));

    wheel(1, 100, 100);
    frame();
    mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    auto ev = frame();
    ASSERT_EQ(kinds(ev), (std::vector{InputEventKind::PointerCancel, InputEventKind::PointerCancel,
                                      InputEventKind::PointerDown}));
    EXPECT_EQ(ev[2].pointerId, 0);  // the press is the mouse's finger again
    wheel(1, 100, 100);             // no zoom while the finger is down
    EXPECT_TRUE(frame().empty());
}

TEST_F(GestureTest, RightDragPansWithTwoFingers) {
    mouse(SDL_MOUSEBUTTONDOWN, 200, 400, 0, SDL_BUTTON_RIGHT);
    frame();
    const Pair start = touches();
    EXPECT_NEAR(start.distance(), 100, 0.01f);
    expectNear(start.middle(), {200, 400});
    mouse(SDL_MOUSEMOTION, 230, 380);
    frame();
    frame();
    Pair moved = touches();
    expectNear(moved.a - start.a, {30, -20});  // both fingers move together
    expectNear(moved.b - start.b, {30, -20});
    mouse(SDL_MOUSEMOTION, 250, 390);
    frame();
    moved = touches();
    expectNear(moved.middle(), {250, 390});
    EXPECT_NEAR(moved.distance(), 100, 0.01f);
    mouse(SDL_MOUSEBUTTONDOWN, 10, 10);  // the left button waits for the pan to end
    mouse(SDL_MOUSEBUTTONUP, 250, 390, 0, SDL_BUTTON_RIGHT);
    EXPECT_EQ(kinds(frame()),
              (std::vector{InputEventKind::PointerCancel, InputEventKind::PointerCancel}));
}

TEST_F(GestureTest, CtrlDragPinchesAroundThePressPoint) {
    key(SDLK_LCTRL);
    mouse(SDL_MOUSEBUTTONDOWN, 200, 400);
    auto ev = frame();
    ASSERT_EQ(kinds(ev), (std::vector{InputEventKind::PointerDown, InputEventKind::PointerDown}));
    EXPECT_NE(ev[0].pointerId, 0);
    // A quarter of the height up doubles the spread; back down halves it.
    mouse(SDL_MOUSEMOTION, 210, 200);
    frame();
    frame();
    EXPECT_NEAR(touches().distance(), 200, 0.01f);
    expectNear(touches().middle(), {200, 400});
    mouse(SDL_MOUSEMOTION, 210, 600);
    frame();
    EXPECT_NEAR(touches().distance(), 50, 0.01f);
    expectNear(touches().middle(), {200, 400});
    mouse(SDL_MOUSEBUTTONUP, 210, 600);
    EXPECT_EQ(kinds(frame()),
              (std::vector{InputEventKind::PointerCancel, InputEventKind::PointerCancel}));
    keyUp(SDLK_LCTRL);
    mouse(SDL_MOUSEBUTTONDOWN, 200, 400);  // without Ctrl: a plain press
    ev = frame();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].pointerId, 0);
}

TEST_F(GestureTest, FocusLossCancelsTheGestureFingers) {
    mouse(SDL_MOUSEBUTTONDOWN, 200, 400, 0, SDL_BUTTON_RIGHT);
    frame();
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&focus);
    mouse(SDL_MOUSEMOTION, 250, 400);  // the pan is over: no moves
    EXPECT_EQ(kinds(frame()),
              (std::vector{InputEventKind::PointerCancel, InputEventKind::PointerCancel}));
    mouse(SDL_MOUSEBUTTONUP, 250, 400, 0, SDL_BUTTON_RIGHT);
    EXPECT_TRUE(frame().empty());
}

TEST_F(GestureTest, ATouchScreenIsNotZoomedTwice) {
    // A real touch with SDL's mouse copy of it, and wheel events SDL makes
    // from touch: one pointer, no gesture.
    finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f);
    mouse(SDL_MOUSEBUTTONDOWN, 200, 400, SDL_TOUCH_MOUSEID);
    wheel(1, 200, 400, SDL_MOUSEWHEEL_NORMAL, SDL_TOUCH_MOUSEID);
    auto ev = frame();
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].pointerId, 1);
    EXPECT_EQ(engine::Input::touchCount(), 1);
}

TEST_F(InputPumpTest, ImeCompositionArrivesWithItsCursor) {
    SDL_Event edit{};
    edit.type = SDL_TEXTEDITING;
    std::snprintf(edit.edit.text, sizeof edit.edit.text, "%s", "にほ");
    edit.edit.start = 1;
    SDL_PushEvent(&edit);
    SDL_Event clear{};
    clear.type = SDL_TEXTEDITING;  // committed or cancelled: empty
    SDL_PushEvent(&clear);
    const auto ev = pump();
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[0].kind, InputEventKind::TextComposition);
    EXPECT_EQ(ev[0].text, "にほ");
    EXPECT_EQ(ev[0].compositionCursor, 1);
    EXPECT_EQ(ev[1].kind, InputEventKind::TextComposition);
    EXPECT_EQ(ev[1].text, "");
}

}  // namespace
