#include <benchmark/benchmark.h>

#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIWalker.h"

namespace {

using namespace engine;

// A scene the size of the heaviest level screen: a canvas with a window
// (canvas group) holding 20 panels of 10 images each, 40 labels, and a
// pop-up canvas; with `openList`, an open drop-down list (a nested canvas
// that overrides sorting, 12 items) inside the window as well.
void buildStressScene(Scene& scene, bool openList) {
    GameObject& main = scene.createObject("MainCanvas");
    main.addComponent<Canvas>();
    main.addComponent<CanvasScaler>();
    GameObject& window = main.addChild("Window");
    window.addComponent<CanvasGroup>().alpha = 0.9f;
    for (int p = 0; p < 20; ++p) {
        GameObject& panel = window.addChild("Panel");
        for (int i = 0; i < 10; ++i)
            panel.addChild("Item").addComponent<Image>();
    }
    for (int t = 0; t < 40; ++t)
        window.addChild("Label").addComponent<Text>().text = "Level";
    if (openList) {
        GameObject& list = window.addChild("Dropdown List");
        auto& c = list.addComponent<Canvas>();
        c.overrideSorting = true;
        c.sortingOrder = 30000;
        list.addComponent<Image>();
        for (int i = 0; i < 12; ++i)
            list.addChild("Item").addComponent<Image>();
    }
    GameObject& pop = scene.createObject("PopCanvas");
    pop.addComponent<Canvas>().sortingOrder = 10;
    pop.addComponent<Image>();
}

// One walk in draw order, as each frame's draw pass and each raycast make.
void BM_UIWalkStressScene(benchmark::State& state) {
    Scene scene;
    buildStressScene(scene, state.range(0) != 0);
    int visits = 0;
    for (auto _ : state) {
        visits = 0;
        UIWalker::walk(scene, [&](const GraphicVisit& v) { visits += v.depth >= 0; });
        benchmark::DoNotOptimize(visits);
    }
    state.counters["graphics"] = visits;
}
BENCHMARK(BM_UIWalkStressScene)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
