// The effects of a busy level screen at 1080 x 1920: four particle systems
// holding about 600 star particles between them and 60 animated objects (a
// looping state of scale, rotation and alpha with an event each round).
// One benchmark steps the frame (updates, particles, animators, draw list),
// the other also draws it with the software renderer, with and without the
// animated objects.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/anim/AnimationEventMethods.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace {

using namespace engine;

// Receives the animation event. The name registered here must match the "function" of the event in
// the controller's JSON below.
class Counter : public Component, public AnimationEventReceiver {
    ENGINE_COMPONENT(Counter)
public:
    int hits = 0;
    void Hit() { ++hits; }
    void exposeAnimationEvents(AnimationEventMethods& m) override {
        m.add("Hit", *this, &Counter::Hit);
    }
};

constexpr float kFrame = 1.0f / 60;

// Builds the scene and runs it until the load is steady, so a benchmark can time frames straight
// after construction. The pointers in systems do not own anything: the particle systems belong to
// objects in runtime's scene and are valid as long as it is.
struct EffectsScene {
    Runtime runtime;
    std::vector<ParticleSystem*> systems;

    explicit EffectsScene(bool withAnimators = true) {
        Screen::setSize(1080, 1920);
        GameObject& canvas = runtime.scene().createObject("canvas");
        canvas.addComponent<Canvas>();
        for (int i = 0; i < 4; ++i) {
            GameObject& o = canvas.addChild("fx");
            o.transform().setLocalPosition({-300.0f + 200.0f * static_cast<float>(i), 300, 0});
            // Kept inactive until its fields are set, so the system first becomes active with its
            // seed and emission values in place.
            o.setActive(false);
            auto& p = o.addComponent<ParticleSystem>();
            // Fixed seeds, 11 to 14, make runs repeatable while giving each system its own
            // sequence.
            p.seed = 11 + i;
            // 60 particles a second living 2.5 seconds on average gives about 150 per system, or
            // 600 for the four. Changing the rate or the lifetime changes the load being measured.
            p.emissionRate = 60;
            p.startLifetime = {2, 3};
            p.startSpeed = {80, 260};
            p.startSize = {12, 28};
            p.gravity = {0, -120};
            p.endColor = {1, 1, 1, 0};
            p.sprite.kind = SpriteKind::Shape;
            p.sprite.shape = ShapeKind::Star;
            p.sprite.color = {1, 0.85f, 0.3f, 1};
            o.setActive(true);
            systems.push_back(&p);
        }
        // Each track ends on the value it starts with, so the 1.2 second loop has no jump where it
        // wraps. The event falls on the middle key, once per round.
        auto controller = AnimatorController::parse(nlohmann::json::parse(R"({
            "defaultState": "Pulse", "states": {"Pulse": {"length": 1.2, "loop": true,
              "tracks": [{"property": "scale", "keys": [[0, 1], [0.6, 1.3], [1.2, 1]]},
                         {"property": "rotation", "keys": [[0, -10], [0.6, 10], [1.2, -10]]},
                         {"property": "alpha", "keys": [[0, 1], [0.6, 0.6], [1.2, 1]]}],
              "events": [{"time": 0.6, "function": "Hit"}]}}})"),
                                                    "bench");
        // Without animators the condition fails at once and no item is made. Otherwise the items
        // form a grid of ten columns and six rows: i = 37 is column 7, row 3, at x = -450 + 630 =
        // 180 and y = -700 + 420 = -280.
        for (int i = 0; withAnimators && i < 60; ++i) {
            GameObject& o = canvas.addChild("item");
            o.transform().setSize({80, 80});
            o.transform().setLocalPosition({-450.0f + 90.0f * static_cast<float>(i % 10),
                                            -700.0f + 140.0f * static_cast<float>(i / 10), 0});
            // Inactive while it is put together, so the Counter is already there to receive events
            // when the Animator becomes active.
            o.setActive(false);
            auto& img = o.addComponent<Image>();
            img.sprite.kind = SpriteKind::Shape;
            img.sprite.shape = ShapeKind::Heart;
            img.sprite.color = {1, 0.4f, 0.5f, 1};
            o.addComponent<Counter>();
            o.addComponent<Animator>().setController(controller.value());
            o.setActive(true);
        }
        // Three seconds in: the particle counts have levelled off.
        for (int i = 0; i < 180; ++i)
            runtime.step(kFrame, {});
    }
    int particles() const {
        int n = 0;
        for (auto* s : systems)
            n += s->particleCount();
        return n;
    }
};

// Times Runtime::step alone, with no back end and nothing drawn. The counters are read after the
// loop and describe the last frame.
void BM_EffectsUpdateFrame(benchmark::State& state) {
    EffectsScene scene;
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.runtime.step(kFrame, {}).size());
    state.counters["particles"] = scene.particles();
    state.counters["commands"] = static_cast<double>(scene.runtime.drawList().size());
}
BENCHMARK(BM_EffectsUpdateFrame)->Unit(benchmark::kMicrosecond);

// Argument 0: the particles alone; 1: with the animated objects too.
void BM_EffectsDrawnFrame1080x1920(benchmark::State& state) {
    // The final 0 keeps a value already set in the environment. It has to be set before the back
    // end is created, as SDL reads it when video starts.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    auto backend = std::move(HeadlessBackend::create(BackendOptions{})).value();
    EffectsScene scene(state.range(0) != 0);
    backend->renderFrame(scene.runtime.step(kFrame, {}));  // warm the caches
    double made = 0;
    for (auto _ : state) {
        backend->renderFrame(scene.runtime.step(kFrame, {}));
        // Added up frame by frame, after each draw; kAvgIterations below divides the sum by the
        // iterations, so 30 misses in 100 frames are reported as 0.3.
        made += backend->renderer().stats().textureMisses;
    }
    state.counters["particles"] = scene.particles();
    // Qualified because plain Counter is the component defined above.
    state.counters["texturesMadePerFrame"] =
        benchmark::Counter(made, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EffectsDrawnFrame1080x1920)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
