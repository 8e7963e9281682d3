// Shape rasterising at the sizes a zoomed picture asks for: the renderer's
// rasteriser (distance only near edges) against the per-pixel evaluation it
// must match. Arguments: the shape (ShapeKind), the size in pixels, and 1
// for the renderer's path or 0 for the per-pixel one.

#include <benchmark/benchmark.h>

#include "engine/render/ShapeRasterizer.h"

namespace {

using namespace engine;

void BM_ShapeRasterize(benchmark::State& state) {
    Sprite s;
    s.kind = SpriteKind::Shape;
    s.shape = static_cast<ShapeKind>(state.range(0));
    s.cornerRadius = 24;
    s.color = {0.9f, 0.3f, 0.4f, 1};
    const int size = static_cast<int>(state.range(1));
    const bool fast = state.range(2) != 0;
    for (auto _ : state) {
        SurfacePtr p = fast ? ShapeRasterizer::rasterize(s, size, size)
                            : ShapeRasterizer::rasterizePerPixel(s, size, size);
        benchmark::DoNotOptimize(p.get());
    }
}
BENCHMARK(BM_ShapeRasterize)
    ->ArgsProduct({{static_cast<int>(ShapeKind::Heart), static_cast<int>(ShapeKind::Star),
                    static_cast<int>(ShapeKind::Circle), static_cast<int>(ShapeKind::RoundedRect)},
                   {100, 300, 600},
                   {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
