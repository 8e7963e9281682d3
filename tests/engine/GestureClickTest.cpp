/*
 * Checks that mouse gestures reach a button as the right kind of input. Hand-made SDL events go
 * through SdlInputTranslator, the resulting InputEvents are queued in the harness, and each
 * stepped frame lets the UI react. The only outputs read are the touch count and the number of
 * clicks the fixture's button has counted.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "engine/backend/SdlInputTranslator.h"
#include "engine/input/Input.h"
#include "engine/input/WheelPinch.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/SceneHarness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"

namespace {

using namespace engine;

// The desktop gestures over a button, through the translator, the harness
// and the real event system: a zoom or pan is never a click; a plain
// left click still is.
class GestureClick : public ::testing::Test {
protected:
    SceneHarness h{1080, 1920};
    SdlInputTranslator t;
    int clicks = 0;

    void SetUp() override {
        // Both size pairs are equal, so mouse coordinates arrive unscaled: 540, 960 is the middle
        // of the target and of the button.
        t.setSizes(1080, 1920, 1080, 1920);
        GameObject& canvas = h.scene().createObject("Canvas");
        canvas.addComponent<Canvas>();
        canvas.addComponent<CanvasScaler>();
        GameObject& b = canvas.addChild("btn");
        b.transform().setSizeDelta({400, 200});  // centred: target 340..740, 860..1060
        b.addComponent<Image>();
        b.addComponent<Button>().onClick.add([this] { ++clicks; });
        h.step();
    }
    // One SDL event may turn into several input events; they are all queued before the single
    // step, so they belong to the same frame.
    void feed(const SDL_Event& e) {
        std::vector<InputEvent> out;
        t.translate(e, out);
        for (auto& ev : out)
            h.queue(ev);
        h.step();
    }
    // The translator's held moves go out, then `seconds` of frames pass.
    void settle(float seconds) {
        std::vector<InputEvent> out;
        t.update(out);
        for (auto& ev : out)
            h.queue(ev);
        h.advance(seconds);
    }
    static SDL_Event button(Uint32 type, Uint8 which, int x, int y) {
        // Value-initialised, so the fields not set below are zero rather than leftovers of the
        // union.
        SDL_Event e{};
        e.type = type;
        e.button.button = which;
        e.button.x = x, e.button.y = y;
        return e;
    }
};

TEST_F(GestureClick, WheelZoomOverAButtonDoesNotClickIt) {
    SDL_Event w{};
    w.type = SDL_MOUSEWHEEL;
    w.wheel.preciseY = 1;
    w.wheel.mouseX = 540, w.wheel.mouseY = 960;
    feed(w);
    h.step();
    EXPECT_EQ(Input::touchCount(), 2) << "the wheel pinches over a button";
    // The pinch has no event of its own to end it; it closes once the wheel has been idle for this
    // long. The further step lets the two ended touches leave the list, so the count falls from 2
    // to 0.
    settle(static_cast<float>(WheelPinch::kIdleSeconds));
    h.step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(clicks, 0);
}

TEST_F(GestureClick, RightClickOnAButtonDoesNotClickItALeftClickDoes) {
    feed(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 540, 960));
    feed(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 540, 960));
    // Checked before the left click, so a click wrongly caused by the right button cannot hide in
    // the final count of 1.
    EXPECT_EQ(clicks, 0);
    feed(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 540, 960));
    feed(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 540, 960));
    EXPECT_EQ(clicks, 1);
}

}  // namespace
