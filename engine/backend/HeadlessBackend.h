#pragma once

// Renders into an off-screen ARGB surface with the engine's software
// compositor (or, when asked, SDL's software renderer): no video driver, no
// display. Input comes only from events pushed into SDL's
// queue (tests push mouse and finger events through the real translation).

#include "engine/backend/Backend.h"

struct SDL_Surface;

namespace engine {

class HeadlessBackend final : public Backend {
public:
    static Result<std::unique_ptr<HeadlessBackend>> create(const BackendOptions& options = {});
    ~HeadlessBackend() override;

    // The frame's pixels, directly (no copy).
    SDL_Surface* surface() const { return surface_.get(); }

private:
    HeadlessBackend() = default;
    // Runs SDL's queued draw commands, so surface() holds the whole frame.
    void present() override;
    SurfacePtr surface_;
    bool sdlEvents_ = false;
};

}  // namespace engine
