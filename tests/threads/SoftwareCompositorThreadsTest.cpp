// The headless compositor's helper threads: frame after frame on the same
// helpers, each frame's pixels equal to drawing it on the caller alone; and
// helpers that never got a frame shut down cleanly.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "engine/render/SoftwareCompositor.h"

namespace {

using engine::SoftImage;
using engine::SoftwareCompositor;
using engine::SurfacePtr;

// Frame `n`: a clear, a moving translucent panel, a stretched image and a
// triangle, each crossing several tiles.
void drawFrame(SoftwareCompositor& comp, const std::shared_ptr<const SoftImage>& image, int n) {
    const float shift = static_cast<float>(n * 7 % 150);
    comp.clear({20, 30, 40, 255});
    comp.fillRect({shift, 10, 200, 120}, {250, 120, 0, 140}, true);
    comp.copy(image, {300 - shift, 60, 150, 90}, {255, 255, 255, 200}, true);
    const SDL_Vertex tri[3] = {{{10 + shift, 190}, {0, 200, 255, 180}, {0, 0}},
                               {{400, 20}, {255, 255, 255, 255}, {1, 0}},
                               {{380, 199}, {90, 0, 255, 90}, {1, 1}}};
    const int idx[3] = {0, 1, 2};
    comp.geometry(image, tri, 3, idx, 3);
    comp.flush();
}

TEST(SoftwareCompositorThreads, EveryFrameMatchesTheSingleThreadedDraw) {
    SurfacePtr src = engine::createArgbSurface(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            static_cast<std::uint32_t*>(src->pixels)[y * src->pitch / 4 + x] =
                (static_cast<std::uint32_t>(x * 8) << 24) |
                (static_cast<std::uint32_t>(y * 8) << 8);
    const auto image = SoftImage::adopt(std::move(src), true);
    SurfacePtr threaded = engine::createArgbSurface(411, 203);
    SurfacePtr alone = engine::createArgbSurface(411, 203);
    SoftwareCompositor many(threaded.get(), 3);
    SoftwareCompositor one(alone.get(), 0);
    for (int n = 0; n < 40; ++n) {
        drawFrame(many, image, n);
        drawFrame(one, image, n);
        ASSERT_EQ(std::memcmp(threaded->pixels, alone->pixels,
                              static_cast<std::size_t>(alone->pitch) * alone->h),
                  0)
            << "frame " << n;
    }
}

// Made and destroyed at once, or after one frame: the helpers are joined
// whether or not they were ever woken.
TEST(SoftwareCompositorThreads, HelpersStopCleanlyWithOrWithoutAFrame) {
    SurfacePtr target = engine::createArgbSurface(300, 130);
    for (int i = 0; i < 20; ++i) {
        SoftwareCompositor comp(target.get(), 4);
        comp.flush();  // nothing recorded: returns at once
        if (i % 2 == 0)
            continue;
        const std::uint8_t shade = static_cast<std::uint8_t>(i * 10);
        comp.clear({shade, 0, 0, 255});
        comp.flush();
        const auto* px = static_cast<const std::uint32_t*>(target->pixels);
        ASSERT_EQ(px[129 * target->pitch / 4 + 299], 0xFF000000u | (std::uint32_t{shade} << 16))
            << "round " << i;
    }
}

}  // namespace
