/*
 * Opens a window back end and checks both directions of its traffic: a draw list goes in and comes
 * back as pixels, and events pushed onto SDL's queue come out of pollEvents as engine events.
 * Screen, TextMeasurer and TextInputService are reached through static calls, so the tests also
 * check what a live window sets there and that closing it clears the text input platform.
 */
#include <SDL.h>
#include "RenderFixture.h"

#include "engine/backend/WindowBackend.h"
#include "engine/input/TextInputService.h"
#include "engine/platform/Screen.h"

namespace {

// The window back end on SDL's dummy video driver (set by the test runner):
// a real window and renderer without a display.
TEST(WindowBackend, OpensDrawsTheSameFrameAndReportsClose) {
    engine::BackendOptions o;
    o.width = 270;
    o.height = 480;
    auto made = engine::WindowBackend::create(o);
    ASSERT_TRUE(made.ok()) << made.error().message;
    auto& window = *made.value();
    EXPECT_EQ(window.width(), 270);
    EXPECT_EQ(window.height(), 480);
    EXPECT_EQ(engine::Screen::width(), 270);
    EXPECT_EQ(engine::TextMeasurer::current(), &window.text());

    engine::DrawList list;
    list.add(rendertest::panel(rendertest::box(0, 0, 100, 100), {0, 1, 0, 1}));
    window.renderFrame(list);
    auto pixels = window.readPixels();
    ASSERT_TRUE(pixels.ok()) << pixels.error().message;
    SDL_Surface* s = pixels.value().get();
    const auto* row = static_cast<const std::uint32_t*>(s->pixels);
    // The mask drops the top byte, leaving three colour bytes with green in the middle. On row 0,
    // x = 50 lies inside the 100-wide panel and x = 150 outside it, where the background is black.
    EXPECT_EQ(row[50] & 0x00FFFFFFu, 0x0000FF00u);
    EXPECT_EQ(row[150] & 0x00FFFFFFu, 0u);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    std::vector<engine::InputEvent> events;
    window.pollEvents(events);
    ASSERT_FALSE(events.empty());
    // Only the last event is checked, so others may come before the quit.
    EXPECT_EQ(events.back().kind, engine::InputEventKind::Quit);
}

TEST(WindowBackend, TypingIsOnOnlyWhileAFieldAsksForIt) {
    auto made = engine::WindowBackend::create({});
    ASSERT_TRUE(made.ok()) << made.error().message;
    auto window = std::move(made).value();
    EXPECT_FALSE(SDL_IsTextInputActive());  // SDL's own default is off here
    engine::TextInputService::start({10, 20, 300, 80});
    EXPECT_TRUE(SDL_IsTextInputActive());
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "k");
    SDL_PushEvent(&text);
    std::vector<engine::InputEvent> events;
    window->pollEvents(events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].text, "k");
    // Ctrl+V while typing pastes the clipboard as text.
    ASSERT_EQ(SDL_SetClipboardText("pasted \xF0\x9F\x91\x8D"), 0) << SDL_GetError();
    // Only keysym.sym is filled in and the modifier field stays zero, so Ctrl has to arrive as its
    // own key-down before V. The single event expected below means neither key is reported beside
    // the pasted text.
    for (SDL_Keycode k : {SDLK_LCTRL, SDLK_v}) {
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = k;
        SDL_PushEvent(&key);
    }
    events.clear();
    window->pollEvents(events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, engine::InputEventKind::TextInput);
    EXPECT_EQ(events[0].text, "pasted \xF0\x9F\x91\x8D");
    engine::TextInputService::stop();
    EXPECT_FALSE(SDL_IsTextInputActive());
    // Closing the window leaves SDL's text events as it found them.
    window.reset();
    EXPECT_EQ(engine::TextInputService::platform(), nullptr);
    EXPECT_EQ(SDL_EventState(SDL_TEXTINPUT, SDL_QUERY), SDL_ENABLE);
}

}  // namespace
