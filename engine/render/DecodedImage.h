#pragma once

// An image file decoded once, by whichever thread first needs its pixels: a
// raster worker making a sprite from it, so the frame thread never waits for
// PNG decoding (in the window the frame draws what is ready and the sprite
// appears when its pixels are). Shared between the renderer and the raster
// jobs that read it; the decoded surface is read only after decoding.

#include <atomic>
#include <mutex>
#include <string>

#include "engine/render/SurfaceOps.h"

namespace engine {

class DecodedImage {
public:
    explicit DecodedImage(std::string file) : file_(std::move(file)) {}

    // The pixels (ARGB8888), decoding them now if nobody has yet; null when
    // the file does not decode. Any thread.
    SDL_Surface* pixels();
    // True once pixels() would not decode (decoded or failed). Any thread.
    bool ready() const { return ready_.load(std::memory_order_acquire); }

    // After ready(): why decoding failed, or empty.
    const std::string& error() const { return error_; }
    // True the first time it is asked after a failure (the renderer logs it
    // once, on its own thread). Main thread.
    bool takeErrorToReport();

private:
    std::string file_;
    std::once_flag once_;
    SurfacePtr surface_;
    std::string error_;
    std::atomic<bool> ready_{false};
    bool reported_ = false;
};

}  // namespace engine
