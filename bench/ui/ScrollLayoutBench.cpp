#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "AllocationCount.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Runtime.h"
#include "engine/testing/FixedTextMeasurer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/ScrollRect.h"

namespace {

using namespace engine;

// The widgets window's scroll band on a canvas of its own: a masked scroll
// view over a 30-cell grid (grid layout + content size fitter), a vertical
// layout beside it and a clamped strip of chips in a horizontal layout.
struct Band {
    Runtime runtime;
    FixedTextMeasurer measurer;
    GameObject* band = nullptr;
    ScrollRect* scroll = nullptr;

    Band() {
        TextMeasurer::setCurrent(&measurer);
        runtime.setTargetSize(1080, 1920);
        GameObject& canvas = runtime.scene().createObject("MainCanvas");
        canvas.addComponent<Canvas>();
        canvas.addComponent<CanvasScaler>();
        auto prefab = Resources::loadPrefab("Prefabs/Demo/WidgetsScroll");
        if (!prefab)
            return;
        band = &GameObject::instantiate(*prefab.value(), &canvas);
        scroll = band->find("svEmoji")->getComponent<ScrollRect>();
        runtime.step(1.0f / 60, {});
    }
    ~Band() { TextMeasurer::setCurrent(nullptr); }
};

// Per frame: layout passes that laid something out (two are asked for each
// frame; one that finds nothing changed does nothing) and heap allocations.
struct FrameCounts {
    std::uint64_t passes = LayoutRebuilder::passesRun();
    std::uint64_t allocations = benchsupport::allocationCount();

    void report(benchmark::State& state) const {
        const auto frames =
            static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
        state.counters["layout_passes_per_frame"] =
            static_cast<double>(LayoutRebuilder::passesRun() - passes) / frames;
        state.counters["allocs_per_frame"] =
            static_cast<double>(benchsupport::allocationCount() - allocations) / frames;
    }
};

// One whole frame (updates, layout passes, scroll motion, draw list) while
// the grid keeps coasting and springing between its edges.
void BM_ScrollBandFrameMoving(benchmark::State& state) {
    Band b;
    if (!b.scroll) {
        state.SkipWithError("band prefab did not load");
        return;
    }
    float direction = 1;
    const FrameCounts counts;
    for (auto _ : state) {
        if (std::abs(b.scroll->velocity().y) < 200) {
            b.scroll->setVelocity({0, 3000 * direction});
            direction = -direction;
        }
        benchmark::DoNotOptimize(b.runtime.step(1.0f / 60, {}).size());
    }
    counts.report(state);
}
BENCHMARK(BM_ScrollBandFrameMoving);

// The same frame at rest: the floor that the motion above adds to.
void BM_ScrollBandFrameAtRest(benchmark::State& state) {
    Band b;
    if (!b.scroll) {
        state.SkipWithError("band prefab did not load");
        return;
    }
    const FrameCounts counts;
    for (auto _ : state)
        benchmark::DoNotOptimize(b.runtime.step(1.0f / 60, {}).size());
    counts.report(state);
}
BENCHMARK(BM_ScrollBandFrameAtRest);

// The frame driver's layout step on its own (canvas scalers, then every
// layout group and fitter of the scene), at rest: what a frame pays for
// layout when nothing has changed.
void BM_ScrollBandLayoutStepAtRest(benchmark::State& state) {
    Band b;
    if (!b.scroll) {
        state.SkipWithError("band prefab did not load");
        return;
    }
    for (auto _ : state)
        b.runtime.layoutCanvases();
}
BENCHMARK(BM_ScrollBandLayoutStepAtRest);

// One immediate layout of the grid content (both axes, 30 cells).
void BM_GridLayoutRebuild30(benchmark::State& state) {
    Band b;
    if (!b.band) {
        state.SkipWithError("band prefab did not load");
        return;
    }
    GameObject& grid = *b.band->find("svEmoji/Viewport/Content");
    for (auto _ : state) {
        LayoutRebuilder::rebuild(grid);
        benchmark::DoNotOptimize(grid.transform().sizeDelta());
    }
}
BENCHMARK(BM_GridLayoutRebuild30);

}  // namespace
