// The compositor's scaled copies on their own: one 1080 x 1920 target
// covered by an image drawn at a ratio to its size (what a pinch draws while
// a sprite's exact size is being made), on the caller's thread alone, with
// the eight-at-a-time kernels on or off in the same run.
//
// Arguments: ratio in hundredths (drawn size / image size), what is drawn
// (0 a blended image with translucent and clear texels, 1 a blended opaque
// image, 2 an unblended copy, 3 a faded blended image, 4 the first turned a
// little, as triangles), wide kernels (0/1).

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdint>

#include "engine/render/SoftwareCompositor.h"

namespace {

using engine::SoftImage;
using engine::SoftwareCompositor;

std::shared_ptr<const SoftImage> testImage(int w, int h, bool opaque) {
    engine::SurfacePtr src = engine::createArgbSurface(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // A disc of colour with a soft edge: clear corners, opaque middle.
            const int dx = x - w / 2, dy = y - h / 2;
            const long d2 = static_cast<long>(dx) * dx * 4 / (static_cast<long>(w) * w / 100 + 1) +
                            static_cast<long>(dy) * dy * 4 / (static_cast<long>(h) * h / 100 + 1);
            std::uint32_t a = d2 < 80    ? 255u
                              : d2 < 100 ? static_cast<std::uint32_t>((100 - d2) * 12)
                                         : 0u;
            if (opaque)
                a = 255;
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(src->pixels) +
                                             y * src->pitch)[x] =
                (a << 24) | (static_cast<std::uint32_t>(x * 255 / w) << 16) |
                (static_cast<std::uint32_t>(y * 255 / h) << 8) | 0x60u;
        }
    return SoftImage::adopt(std::move(src), true);
}

void BM_CompositorScaledCopy(benchmark::State& state) {
    const double ratio = static_cast<double>(state.range(0)) / 100;
    const int kind = static_cast<int>(state.range(1));
    if (!SoftwareCompositor::setWideKernels(state.range(2) != 0) && state.range(2) != 0) {
        state.SkipWithError("no AVX2");
        return;
    }
    constexpr int kW = 1080, kH = 1920;
    engine::SurfacePtr target = engine::createArgbSurface(kW, kH);
    const auto image = testImage(static_cast<int>(kW / ratio), static_cast<int>(kH / ratio),
                                 kind == 1 || kind == 2);
    SoftwareCompositor comp(target.get(), 0);
    const SDL_Color mod = kind == 3 ? SDL_Color{255, 255, 255, 160} : SDL_Color{255, 255, 255, 255};
    for (auto _ : state) {
        comp.clear({40, 60, 80, 255});
        // Blended draws need something under them the clear cannot stand in for.
        comp.fillRect({0, 0, kW, kH}, {90, 120, 30, 200}, true);
        if (kind == 4) {
            // Turned by about six degrees about the target's middle, its
            // corners beyond the target's.
            const float c = 0.9945f, s = 0.1045f, hw = kW * 0.6f, hh = kH * 0.6f;
            SDL_Vertex quad[4];
            const float cx[4] = {-hw, hw, hw, -hw}, cy[4] = {-hh, -hh, hh, hh};
            for (int i = 0; i < 4; ++i)
                quad[i] = {{kW / 2 + cx[i] * c - cy[i] * s, kH / 2 + cx[i] * s + cy[i] * c},
                           mod,
                           {cx[i] > 0 ? 1.0f : 0.0f, cy[i] > 0 ? 1.0f : 0.0f}};
            const int fan[6] = {0, 1, 2, 0, 2, 3};
            comp.geometry(image, quad, 4, fan, 6);
        } else {
            comp.copy(image, {0, 0, kW, kH}, mod, kind != 2);
        }
        comp.flush();
        benchmark::DoNotOptimize(target->pixels);
    }
    state.counters["mpix_per_s"] = benchmark::Counter(
        static_cast<double>(kW) * kH * 1e-6 * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
    SoftwareCompositor::setWideKernels(true);
}
BENCHMARK(BM_CompositorScaledCopy)
    ->ArgsProduct({{67, 95, 105, 133, 150, 200}, {0, 1, 2, 3, 4}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
