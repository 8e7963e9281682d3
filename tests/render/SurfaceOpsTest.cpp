// Surfaces handed out by createArgbSurface: cleared, ARGB8888 and blended,
// whether their pixel memory is new or came back from a released surface.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/render/SurfaceOps.h"

namespace {

bool allClear(SDL_Surface* s) {
    for (int y = 0; y < s->h; ++y) {
        const auto* p = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if (p[x] != 0)
                return false;
    }
    return true;
}

// A released surface's memory is reused for the next of about its size:
// sizes either side of it, small ones the allocator serves, one larger than
// everything kept, and the same size again. Each must come out cleared
// however the last one left its memory, and hold its whole size.
TEST(SurfaceOps, NewSurfacesAreClearWhateverTheirMemoryHeld) {
    struct Size {
        int w, h;
    };
    const std::vector<Size> sizes = {{300, 300}, {300, 300},   {299, 301}, {310, 290},
                                     {181, 181}, {1, 1},       {64, 64},   {512, 512},
                                     {513, 511}, {4100, 3100}, {512, 512}, {300, 300}};
    void* lastPixels = nullptr;
    for (const Size& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.w << " x " << size.h);
        engine::SurfacePtr s = engine::createArgbSurface(size.w, size.h);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->w, size.w);
        EXPECT_EQ(s->h, size.h);
        EXPECT_EQ(s->format->format, SDL_PIXELFORMAT_ARGB8888);
        EXPECT_GE(s->pitch, size.w * 4);
        SDL_BlendMode mode = SDL_BLENDMODE_NONE;
        SDL_GetSurfaceBlendMode(s.get(), &mode);
        EXPECT_EQ(mode, SDL_BLENDMODE_BLEND);
        EXPECT_TRUE(allClear(s.get()));
        // Left dirty to the last byte for whoever gets this memory next.
        SDL_FillRect(s.get(), nullptr, 0xFFFFFFFFu);
        // The same size straight after: the block just released.
        if (&size != &sizes.front() && (&size)[-1].w == size.w && (&size)[-1].h == size.h) {
            EXPECT_EQ(s->pixels, lastPixels) << "a released block of this size was not reused";
        }
        lastPixels = s->pixels;
    }
}

}  // namespace
