#include "RenderFixture.h"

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
    mouse(SDL_MOUSEMOTION, 50, 50);                         // hovering: not a finger
    mouse(SDL_MOUSEBUTTONDOWN, 5, 5, 0, SDL_BUTTON_RIGHT);  // other buttons are not fingers
    const auto ev = pump();
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[0].kind, InputEventKind::PointerDown);
    EXPECT_EQ(ev[1].kind, InputEventKind::PointerMove);
    EXPECT_EQ(ev[2].kind, InputEventKind::PointerUp);
    for (const auto& e : ev)
        EXPECT_EQ(e.pointerId, 0);
    EXPECT_EQ(ev[0].position, (engine::Vector2{10, 20}));
    EXPECT_EQ(ev[1].position, (engine::Vector2{30, 40}));
    EXPECT_EQ(ev[2].position, (engine::Vector2{31, 41}));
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

}  // namespace
