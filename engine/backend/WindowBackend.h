#pragma once

// A desktop window: an accelerated renderer where one exists, SDL's software
// renderer otherwise. The target is the window's drawable size in pixels
// (which is larger than its size in points on a high-density screen); the
// scene's canvas scaler fits the design size to it, so text is rasterised at
// the pixels it is shown at. Mouse = finger 0, Esc = the back key, closing
// the window = Quit. Typing is on only while a text input is focused
// (TextInputService), so key presses elsewhere never reach an IME.

#include <cstdint>

#include "engine/backend/Backend.h"
#include "engine/input/TextInputService.h"

struct SDL_Window;

namespace engine {

class WindowBackend final : public Backend, private TextInputService::Platform {
public:
    // options.width/height: the window's initial size in points.
    static Result<std::unique_ptr<WindowBackend>> create(const BackendOptions& options = {});
    ~WindowBackend() override;

    SDL_Window* window() const { return window_; }

private:
    WindowBackend() = default;
    void present() override;
    void updateSize() override;
    void startTextInput(const Rect& area) override;
    void stopTextInput() override;

    SDL_Window* window_ = nullptr;
    // SDL's text event switches as they were before the window, put back
    // when it closes (SDL keeps them across subsystems).
    std::uint8_t textEventState_ = 1;  // SDL_ENABLE
    std::uint8_t editEventState_ = 1;
};

}  // namespace engine
