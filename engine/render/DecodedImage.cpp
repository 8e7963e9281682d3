/*
 * Runs the PNG decode at most once per image behind a once-flag, then keeps either the surface or
 * the error text for later readers.
 */
#include "engine/render/DecodedImage.h"

#include "engine/render/PngCodec.h"

namespace engine {

SDL_Surface* DecodedImage::pixels() {
    std::call_once(once_, [this] {
        if (auto loaded = PngCodec::load(file_); loaded.ok())
            surface_ = std::move(loaded).value();
        else
            error_ = loaded.error().message;
        // Stored last with release order, so a thread that sees ready() true also sees surface_ or
        // error_ complete.
        ready_.store(true, std::memory_order_release);
    });
    return surface_.get();
}

bool DecodedImage::takeErrorToReport() {
    if (!ready() || error_.empty() || reported_)
        return false;
    reported_ = true;
    return true;
}

}  // namespace engine
