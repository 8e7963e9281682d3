// Vector images rasterised from several threads at once (the renderer's
// workers do this while the main thread draws): every thread gets the
// pixels a lone rasterisation gives, whether the threads share an image or
// hold different ones, and the first parse may happen on any of them.

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include <SDL.h>

#include "engine/render/VectorImage.h"

namespace {

using engine::SurfacePtr;
using engine::VectorImage;

std::string art(const char* colour) {
    return VectorImage::wrapBody(
        std::string("<circle cx=\"16\" cy=\"16\" r=\"12\" fill=\"") + colour +
            "\"/><rect x=\"4\" y=\"20\" width=\"20\" height=\"6\" fill=\"#123456\"/>",
        0, 0, 32, 32);
}

bool same(const SurfacePtr& a, const SurfacePtr& b) {
    return a && b && a->w == b->w && a->h == b->h && a->pitch == b->pitch &&
           std::memcmp(a->pixels, b->pixels, static_cast<std::size_t>(a->pitch) * a->h) == 0;
}

TEST(VectorImageThreads, ConcurrentRasterisationsMatchALoneOne) {
    const VectorImage referenceRed("red", art("#ff2020"));
    const VectorImage referenceBlue("blue", art("#2020ff"));
    const int sizes[] = {24, 77, 160};
    std::vector<SurfacePtr> expectRed, expectBlue;
    for (int s : sizes) {
        expectRed.push_back(referenceRed.rasterize(s, s));
        expectBlue.push_back(referenceBlue.rasterize(s, s));
    }

    // Fresh images: the first parse races between the threads too.
    const VectorImage red("red", art("#ff2020"));
    const VectorImage blue("blue", art("#2020ff"));
    std::vector<int> mismatches(6, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t)
        threads.emplace_back([&, t] {
            const VectorImage& image = t % 2 ? blue : red;
            const auto& expect = t % 2 ? expectBlue : expectRed;
            for (int round = 0; round < 20; ++round) {
                const int i = (round + t) % 3;
                if (!same(image.rasterize(sizes[i], sizes[i]), expect[i]))
                    ++mismatches[t];
            }
        });
    for (auto& th : threads)
        th.join();
    for (int t = 0; t < 6; ++t)
        EXPECT_EQ(mismatches[t], 0) << "thread " << t;
}

}  // namespace
