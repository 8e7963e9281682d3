#pragma once

// A place to draw a frame and a source of input: the window on a desktop,
// an off-screen surface for tests and screenshots. Both execute the same
// DrawList through the same Renderer, so a screenshot shows what the window
// shows. Main thread only.
//
// SDL stays behind this header: its renderer and surface are opaque here,
// so what includes a back end (the app) needs no SDL headers.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/input/InputEvent.h"
#include "engine/math/Color.h"
#include "engine/render/DrawList.h"
#include "engine/render/SurfaceOps.h"

struct SDL_Renderer;

namespace engine {

class Renderer;
class SdlInputTranslator;
class TextEngine;

struct BackendOptions {
    int width = 1080;  // target pixels (the window's drawable size may differ: see size())
    int height = 1920;
    std::string contentRoot = "content";  // folder of image sprites
    std::string title = "Glintora";
    // Headless only: draw with SDL's software renderer instead of the
    // engine's compositor (the two are compared in tests).
    bool sdlSoftwareRenderer = false;
};

class Backend {
public:
    virtual ~Backend();
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    // Target size in pixels (what the scene lays out for).
    int width() const { return width_; }
    int height() const { return height_; }

    // Appends this frame's input (and a Quit when the window closes).
    virtual void pollEvents(std::vector<InputEvent>& out);
    // Clears, draws `list`, and shows it (the window) or keeps it for
    // readPixels and screenshot (headless).
    void renderFrame(const DrawList& list, Color clear = Color::black());
    // The last frame's pixels (ARGB8888).
    Result<SurfacePtr> readPixels();
    Status screenshot(const std::string& pngPath);

    Renderer& renderer() { return *renderer_; }
    TextEngine& text() { return *text_; }
    SdlInputTranslator& input() { return *input_; }

protected:
    Backend();
    // Called by the subclass once its SDL_Renderer exists; with a
    // `softwareTarget` the renderer draws into it on the CPU itself.
    void attach(SDL_Renderer* renderer, const BackendOptions& options,
                SDL_Surface* softwareTarget = nullptr);
    virtual void present() {}
    virtual void updateSize() {}

    int width_ = 0, height_ = 0;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<TextEngine> text_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<SdlInputTranslator> input_;
};

}  // namespace engine
