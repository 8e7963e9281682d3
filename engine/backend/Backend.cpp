/*
 * Joins an SDL renderer to the engine's text, drawing and input objects on behalf of a concrete
 * back end. The subclass creates the SDL renderer and passes it to attach(), which must come
 * before any frame is drawn or read back. A frame then runs through the Renderer and ends in the
 * subclass's present().
 */
#include "engine/backend/Backend.h"

#include <SDL.h>

#include "engine/backend/SdlInputTranslator.h"
#include "engine/platform/Screen.h"
#include "engine/render/PngCodec.h"
#include "engine/render/Renderer.h"
#include "engine/text/TextEngine.h"

namespace engine {

Backend::Backend() : input_(std::make_unique<SdlInputTranslator>()) {}

Backend::~Backend() {
    // Another back end may have installed its own measurer since, so only ours is removed.
    if (TextMeasurer::current() == text_.get())
        TextMeasurer::setCurrent(nullptr);
}

void Backend::attach(SDL_Renderer* renderer, const BackendOptions& options,
                     SDL_Surface* softwareTarget) {
    sdlRenderer_ = renderer;
    // The renderer is built on the text engine, so that comes first.
    text_ = std::make_unique<TextEngine>();
    renderer_ = std::make_unique<Renderer>(renderer, *text_, options.contentRoot, softwareTarget);
    TextMeasurer::setCurrent(text_.get());
    SDL_GetRendererOutputSize(renderer, &width_, &height_);
    Screen::setSize(width_, height_);
}

void Backend::pollEvents(std::vector<InputEvent>& out) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Resizing before the translation lets this and later events use the new size.
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            updateSize();
        input_->translate(e, out);
    }
    // Runs once per poll, after the queue is empty: the translator counts these calls to time its
    // gestures.
    input_->update(out);
}

void Backend::renderFrame(const DrawList& list, Color clear) {
    renderer_->beginFrame(clear);
    renderer_->draw(list);
    renderer_->endFrame();
    present();
}

Result<SurfacePtr> Backend::readPixels() {
    SurfacePtr s = createArgbSurface(width_, height_);
    if (!s)
        return makeError(std::string("readPixels: ") + SDL_GetError());
    if (SDL_RenderReadPixels(sdlRenderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels,
                             s->pitch) != 0)
        return makeError(std::string("readPixels: ") + SDL_GetError());
    return s;
}

Status Backend::screenshot(const std::string& pngPath) {
    auto pixels = readPixels();
    if (!pixels.ok())
        return pixels.error();
    return PngCodec::save(pixels.value().get(), pngPath);
}

}  // namespace engine
