/*
 * Brings up an SDL window with its renderer, keeps the engine's screen size and density in step
 * with it, and places and switches text input for the focused field. create() builds in stages on
 * a half-made object, so from the window onwards a failure is cleaned up by the destructor.
 * updateSize() feeds the same measurements to Screen and to the input translator, and
 * startTextInput() relies on them to turn target pixels back into window coordinates.
 */
#include "engine/backend/WindowBackend.h"

#include <SDL.h>

#include "engine/backend/SdlInputTranslator.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/Renderer.h"

namespace engine {

Result<std::unique_ptr<WindowBackend>> WindowBackend::create(const BackendOptions& options) {
    // One copy of each contact: the mouse is not turned into fingers and
    // touches are not turned into mouse events (the translator also drops
    // copies that arrive anyway).
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // Compositions longer than a fixed-size event arrive whole.
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return makeError(std::string("window: SDL video: ") + SDL_GetError());
    std::unique_ptr<WindowBackend> b(new WindowBackend());
    b->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, options.width, options.height,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    // The destructor quits the subsystems only when window_ is set, so this path has to do it by
    // hand.
    if (!b->window_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return makeError(std::string("window: ") + SDL_GetError());
    }
    SDL_Renderer* r =
        SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r) {
        Log::info(std::string("window: no accelerated renderer (") + SDL_GetError() +
                  "), using software");
        r = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    // Returning drops b, and its destructor destroys the window and quits the subsystems.
    if (!r)
        return makeError(std::string("window: renderer: ") + SDL_GetError());
    b->attach(r, options);
    // On screen a pinch or zoom keeps drawing while new sizes are made.
    b->renderer().setAsyncRasterizing(true);
    // Needs the renderer and input_ in place, so it runs after attach().
    b->updateSize();
    // Queried before SDL_StopTextInput() below, which itself disables both events; later the saved
    // values would always read as off.
    b->textEventState_ = SDL_EventState(SDL_TEXTINPUT, SDL_QUERY);
    b->editEventState_ = SDL_EventState(SDL_TEXTEDITING, SDL_QUERY);
    // SDL starts typing with the video subsystem; a field starts it when
    // it is focused.
    SDL_StopTextInput();
    // Registered last, so a failed create() never leaves the service pointing at a destroyed back
    // end.
    TextInputService::setPlatform(b.get());
    return b;
}

WindowBackend::~WindowBackend() {
    // Another back end may have registered since; its typing state is then left alone.
    if (TextInputService::platform() == this) {
        TextInputService::setPlatform(nullptr);
        SDL_StopTextInput();
        SDL_EventState(SDL_TEXTINPUT, textEventState_);
        SDL_EventState(SDL_TEXTEDITING, editEventState_);
    }
    // Torn down in reverse order of creation: the engine's renderer, the SDL renderer, then the
    // window.
    renderer_.reset();
    if (sdlRenderer_)
        SDL_DestroyRenderer(sdlRenderer_);
    if (window_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

void WindowBackend::present() {
    SDL_RenderPresent(sdlRenderer_);
}

void WindowBackend::updateSize() {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(sdlRenderer_, &width_, &height_);
    Screen::setSize(width_, height_);
    float ddpi = 0;
    // The display reports dots per point-sized unit, so the value is scaled by pixels per point:
    // 96 dpi with 1600 pixels across an 800-point window gives 192. A zero window width makes the
    // factor 1, and a failed query leaves the previous density in place.
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &ddpi, nullptr, nullptr) == 0 &&
        ddpi > 0)
        Screen::setDpi(ddpi * static_cast<float>(width_) /
                       static_cast<float>(ww > 0 ? ww : width_));
    input_->setSizes(width_, height_, ww, wh);
}

}  // namespace engine

namespace engine {

// Both corners are converted and then subtracted, since toWindow() maps positions: at two pixels
// per point, x 100 and width 200 become 50 and 100. While typing is already on, only the rectangle
// moves.
void WindowBackend::startTextInput(const Rect& area) {
    const Vector2 a = input_->toWindow({area.x, area.y});
    const Vector2 b = input_->toWindow({area.x + area.width, area.y + area.height});
    SDL_Rect r{static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x - a.x),
               static_cast<int>(b.y - a.y)};
    SDL_SetTextInputRect(&r);
    if (!SDL_IsTextInputActive())
        SDL_StartTextInput();
}

void WindowBackend::stopTextInput() {
    SDL_StopTextInput();
}

}  // namespace engine
