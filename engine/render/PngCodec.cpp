/*
 * Converts between PNG bytes and SDL surfaces through libpng's simplified png_image interface.
 * Loading reads the file, checks signature and dimensions, and only then allocates a surface that
 * libpng fills directly. Saving runs the other way: the surface is brought to libpng's byte order,
 * compressed into a string and handed to AtomicFile. Failures come back as error values, and the
 * file-level calls prefix them with the file's name.
 */
#include "engine/render/PngCodec.h"

#include <png.h>

#include "engine/platform/AtomicFile.h"

namespace engine {

namespace {

// libpng's four-byte B, G, R, A order is SDL's BGRA32, which is ARGB8888
// on little-endian machines; elsewhere the surface is converted once.
constexpr Uint32 kByteOrderFormat = SDL_PIXELFORMAT_BGRA32;

// Frees libpng's internal state on every return path. The version must be set before the first
// libpng call, which rejects the struct otherwise. Copying is deleted because two guards would
// free the same state.
struct ImageGuard {
    png_image image{};
    ImageGuard() { image.version = PNG_IMAGE_VERSION; }
    ~ImageGuard() { png_image_free(&image); }
    ImageGuard(const ImageGuard&) = delete;
    ImageGuard& operator=(const ImageGuard&) = delete;
};

std::string reason(const png_image& image, const char* fallback) {
    return image.message[0] != '\0' ? std::string(image.message) : std::string(fallback);
}

}  // namespace

Result<SurfacePtr> PngCodec::load(const std::string& file) {
    auto bytes = AtomicFile::read(file);
    if (!bytes.ok())
        return makeError("cannot load image " + file + ": " + bytes.error().message);
    // A read can succeed yet hold no value; that case is reported as a missing file.
    if (!bytes.value())
        return makeError("cannot load image " + file + ": no such file");
    return decode(*bytes.value(), file);
}

Result<SurfacePtr> PngCodec::decode(std::string_view bytes, const std::string& name) {
    auto fail = [&name](const std::string& why) {
        return makeError("cannot load image " + name + ": " + why);
    };
    // The length is tested first because png_sig_cmp reads eight bytes; it returns nonzero on a
    // mismatch.
    if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8))
        return fail("not a PNG file");
    ImageGuard guard;
    png_image& image = guard.image;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return fail(reason(image, "unreadable header"));
    // Widened before multiplying so the product cannot overflow. Both limits apply: 16384 x 2048
    // is exactly kMaxPixels and passes, while 16384 x 2049 is refused although each side is
    // allowed.
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide ||
        image.height > kMaxSide || static_cast<long long>(image.width) * image.height > kMaxPixels)
        return fail("dimensions " + std::to_string(image.width) + " x " +
                    std::to_string(image.height) + " are out of range");
    // Without this flag libpng takes 16-bit samples for linear light and
    // re-encodes them, which darkens every 16-bit image; they are stored
    // with the same curve as 8-bit ones.
    image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    // Set after the header read, which fills in the file's own format; the final read converts to
    // this one.
    image.format = PNG_FORMAT_BGRA;
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(
        0, static_cast<int>(image.width), static_cast<int>(image.height), 32, kByteOrderFormat));
    if (!surface)
        return fail(std::string("out of memory: ") + SDL_GetError());
    // The row stride counts components, which are one byte each in this format, so SDL's pitch in
    // bytes fits unchanged.
    if (!png_image_finish_read(&image, nullptr, surface->pixels, surface->pitch, nullptr))
        return fail(reason(image, "damaged image data"));
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        surface = toArgb(surface.get());
        if (!surface)
            return fail(std::string("cannot convert: ") + SDL_GetError());
    }
    SDL_SetSurfaceBlendMode(surface.get(), SDL_BLENDMODE_BLEND);
    return surface;
}

Result<std::string> PngCodec::encode(SDL_Surface* surface) {
    if (!surface || surface->w <= 0 || surface->h <= 0)
        return makeError("empty surface");
    SurfacePtr converted;
    SDL_Surface* source = surface;
    if (surface->format->format != kByteOrderFormat) {
        converted.reset(SDL_ConvertSurfaceFormat(surface, kByteOrderFormat, 0));
        if (!converted)
            return makeError(std::string("cannot convert: ") + SDL_GetError());
        source = converted.get();
    }
    // No return lies between here and the unlock, so a failed encode still releases the surface.
    if (SDL_MUSTLOCK(source))
        SDL_LockSurface(source);
    ImageGuard guard;
    png_image& image = guard.image;
    image.width = static_cast<png_uint_32>(source->w);
    image.height = static_cast<png_uint_32>(source->h);
    image.format = PNG_FORMAT_BGRA;
    png_alloc_size_t size = 0;
    std::string out;
    // A first pass without a buffer only measures the compressed size; the second writes into a
    // string of that length.
    bool ok = png_image_write_get_memory_size(image, size, 0, source->pixels, source->pitch,
                                              nullptr) != 0;
    if (ok) {
        out.resize(size);
        ok = png_image_write_to_memory(&image, out.data(), &size, 0, source->pixels, source->pitch,
                                       nullptr) != 0;
        // The write stores the byte count it used in size, so the string is cut to that.
        out.resize(size);
    }
    if (SDL_MUSTLOCK(source))
        SDL_UnlockSurface(source);
    if (!ok)
        return makeError(reason(image, "encoder failed"));
    return out;
}

Status PngCodec::save(SDL_Surface* surface, const std::string& file) {
    auto bytes = encode(surface);
    if (!bytes.ok())
        return makeError("cannot save image " + file + ": " + bytes.error().message);
    // Reached only with a complete encoding, so an encoder failure leaves an existing file
    // untouched.
    Status written = AtomicFile::write(file, bytes.value());
    if (!written.ok())
        return makeError("cannot save image " + file + ": " + written.error().message);
    return Status::success();
}

}  // namespace engine
