#include "engine/backend/Backend.h"

#include <SDL.h>

#include "engine/audio/AudioDecoder.h"
#include "engine/backend/SdlInputTranslator.h"
#include "engine/platform/Screen.h"
#include "engine/render/PngCodec.h"
#include "engine/render/Renderer.h"
#include "engine/text/TextEngine.h"

namespace engine {

namespace {

// The scene's clips are handed to the audio decode thread as they load; at
// start-up that decoding competed with the first frame for the machine (a
// quarter of a start's instructions). The first back end holds the thread
// until its first frame is drawn, or its second frame's input is read (runs
// that draw no frame), or it closes. Nobody waits meanwhile: a play of a
// clip not yet decoded starts when it is, and a caller that needs a clip's
// length decodes that clip itself.
enum class StartupHold { NotYet, Holding, Done };
StartupHold startupHold = StartupHold::NotYet;
int startupPolls = 0;

void releaseStartupHold() {
    if (startupHold != StartupHold::Holding)
        return;
    startupHold = StartupHold::Done;
    AudioDecoder::setHeld(false);
}

}  // namespace

Backend::Backend() : input_(std::make_unique<SdlInputTranslator>()) {}

Backend::~Backend() {
    releaseStartupHold();
    if (TextMeasurer::current() == text_.get())
        TextMeasurer::setCurrent(nullptr);
}

void Backend::attach(SDL_Renderer* renderer, const BackendOptions& options,
                     SDL_Surface* softwareTarget) {
    if (startupHold == StartupHold::NotYet) {
        startupHold = StartupHold::Holding;
        AudioDecoder::setHeld(true);
    }
    sdlRenderer_ = renderer;
    text_ = std::make_unique<TextEngine>();
    renderer_ = std::make_unique<Renderer>(renderer, *text_, options.contentRoot, softwareTarget);
    TextMeasurer::setCurrent(text_.get());
    SDL_GetRendererOutputSize(renderer, &width_, &height_);
    Screen::setSize(width_, height_);
}

void Backend::pollEvents(std::vector<InputEvent>& out) {
    if (startupHold == StartupHold::Holding && ++startupPolls >= 2)
        releaseStartupHold();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            updateSize();
        input_->translate(e, out);
    }
    input_->update(out);
}

void Backend::renderFrame(const DrawList& list, Color clear) {
    renderer_->beginFrame(clear);
    renderer_->draw(list);
    renderer_->endFrame();
    present();
    releaseStartupHold();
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
