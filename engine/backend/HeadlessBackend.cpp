/*
 * Builds and tears down a back end that draws into memory. create() works on an object that
 * already owns each piece it has acquired, so a failure at any step just returns the error and the
 * destructor releases what exists.
 */
#include "engine/backend/HeadlessBackend.h"

#include <SDL.h>

#include "engine/backend/SdlInputTranslator.h"
#include "engine/render/Renderer.h"

namespace engine {

Result<std::unique_ptr<HeadlessBackend>> HeadlessBackend::create(const BackendOptions& options) {
    if (options.width <= 0 || options.height <= 0)
        return makeError("headless back end: size must be positive, got " +
                         std::to_string(options.width) + "x" + std::to_string(options.height));
    std::unique_ptr<HeadlessBackend> b(new HeadlessBackend());
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0)
        return makeError(std::string("headless back end: SDL events: ") + SDL_GetError());
    // Set only after SDL's counted init succeeded, so the destructor's quit matches it.
    b->sdlEvents_ = true;
    b->surface_ = createArgbSurface(options.width, options.height);
    if (!b->surface_)
        return makeError(std::string("headless back end: surface: ") + SDL_GetError());
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(b->surface_.get());
    if (!r)
        return makeError(std::string("headless back end: renderer: ") + SDL_GetError());
    b->attach(r, options, options.sdlSoftwareRenderer ? nullptr : b->surface_.get());
    // Equal sizes make pushed mouse coordinates target pixels, one to one.
    b->input_->setSizes(options.width, options.height, options.width, options.height);
    return b;
}

void HeadlessBackend::present() {
    SDL_RenderFlush(sdlRenderer_);
}

HeadlessBackend::~HeadlessBackend() {
    renderer_.reset();  // its textures belong to the SDL renderer
    // The surface is a member, freed after this body, so it outlives the renderer drawing on it.
    if (sdlRenderer_)
        SDL_DestroyRenderer(sdlRenderer_);
    if (sdlEvents_)
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace engine
