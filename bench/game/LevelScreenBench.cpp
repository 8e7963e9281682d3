// The game's own level screens with the HUD window ("Prefabs/UI/UIMain")
// over them, updated and drawn on the 1080 x 1920 headless target: the
// heaviest find-items screen (the largest file of "Prefabs/FindItems") and
// the brain-teaser screen UIStrengThenLevel10. A gesture moves the picture
// ("Content/mask/BG") the way the level's pan and pinch do, every frame is
// one update of the whole scene and its draw, and each is timed (the
// figures of FrameLog). BM_LevelOpen times opening a screen: loading its
// file, instantiating it and the HUD, and their first frame, drawn on
// empty texture caches.
//
// The first argument is the compositor's helper thread count (1: two
// render threads); the second turns asynchronous rasterising on (1, what
// the window does) or off. Run with GLINTORA_CONTENT_DIR set to content/;
// with GLINTORA_BENCH_SHOTS set to a folder, each gesture's last frame is
// written there as a PNG (to compare two builds' pixels). Besides FrameLog's
// figures, update_mean_ms is Runtime::step's share of a frame (the rest is
// the draw), allocs_per_frame the heap allocations a frame makes on every
// thread (the renderer's new textures included), update_allocs_per_frame
// those Runtime::step makes on its own thread, and layout_passes_per_frame
// the layout passes that laid something out. With GLINTORA_BENCH_ALLOC_TRACE
// set to a file, the measured frames' allocation stacks are written there
// (AllocationCount.h).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCount.h"
#include "FrameLog.h"
#include "RenderThreads.h"
#include "TempDir.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutRebuilder.h"
#include "game/brainteasers/BrainTeaserComponents.h"
#include "game/opponents/OpponentComponents.h"

namespace {

using namespace engine;
using benchsupport::FrameLog;
using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60;
constexpr const char* kHud = "Prefabs/UI/UIMain";
constexpr const char* kTeaser = "Prefabs/StrengthenLevels/UIStrengThenLevel10";

// The find-items screen with the most in it: the largest file.
const std::string& heaviestLevel() {
    static const std::string path = [] {
        std::string best;
        std::uintmax_t bestSize = 0;
        const auto folder = Resources::root() / "Prefabs/FindItems";
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
            const auto size = entry.file_size(ec);
            if (!ec && entry.path().extension() == ".json" && size > bestSize) {
                bestSize = size;
                best = "Prefabs/FindItems/" + entry.path().stem().string();
            }
        }
        return best;
    }();
    return path;
}

const std::string& screenPath(std::int64_t which) {
    static const std::string teaser = kTeaser;
    return which == 0 ? heaviestLevel() : teaser;
}

// What the game's screens need before one opens: their components, a
// screen size, a data folder for the records the HUD writes.
void prepareGame() {
    static testsupport::TempDir data;
    static const bool done = [] {
        Log::setConsoleLevel(LogLevel::Error);
        glintora::RegisterOpponentComponents();
        glintora::RegisterBrainTeaserComponents();
        Screen::setSize(1080, 1920);
        Application::setDataDirectory(data.path());
        return true;
    }();
    (void)done;
}

// A level screen and the HUD on the main canvas, as the game shows them.
struct LevelScene {
    Runtime runtime;  // first: it registers the engine's components
    std::unique_ptr<HeadlessBackend> backend;
    GameObject* picture = nullptr;  // "Content/mask/BG"
    double loadMs = 0, instantiateMs = 0;

    LevelScene(const std::string& path, int helpers) {
        backend = benchsupport::openBackend(helpers);
        runtime.setTargetSize(1080, 1920);
        GameObject& canvas = runtime.scene().createObject("MainCanvas");
        canvas.addComponent<Canvas>();
        canvas.addComponent<CanvasScaler>();
        const auto t0 = Clock::now();
        auto level = Resources::loadPrefab(path);
        auto hud = Resources::loadPrefab(kHud);
        const auto t1 = Clock::now();
        if (!level || !hud) {
            Log::error("level bench: " + (level ? hud.error() : level.error()).message);
            std::abort();
        }
        GameObject& screen = GameObject::instantiate(*level.value(), &canvas);
        GameObject::instantiate(*hud.value(), &canvas);
        const auto t2 = Clock::now();
        loadMs = std::chrono::duration<double, std::milli>(t1 - t0).count();
        instantiateMs = std::chrono::duration<double, std::milli>(t2 - t1).count();
        picture = screen.find("Content/mask/BG");
        if (!picture) {
            Log::error("level bench: " + path + " has no Content/mask/BG");
            std::abort();
        }
    }

    // One frame: the scene's update, then its draw.
    void frame(float dt) {
        runtime.step(dt, {});
        backend->renderFrame(runtime.drawList());
    }
    // The picture at `zoom` with its point `focus` (picture units from its
    // centre) in the middle of the viewport, as the pinch and pan leave it.
    void view(float zoom, Vector2 focus) {
        picture->transform().setLocalScale({zoom, zoom, 1});
        picture->transform().setAnchoredPosition(focus * -zoom);
    }
};

struct View {
    float zoom = 1;
    Vector2 focus;
};

enum class Gesture { Still, Pan, Pinch };

std::vector<View> gestureViews(Gesture gesture, Vector2 pictureSize) {
    std::vector<View> views;
    switch (gesture) {
        case Gesture::Still:
            views.assign(60, View{});
            break;
        case Gesture::Pan:
            // Zoom 3 from one quarter of the picture to the other and back.
            for (int i = 0; i < 120; ++i) {
                const float t = static_cast<float>(i < 60 ? i : 120 - i) / 60 - 0.5f;
                views.push_back(View{3, pictureSize * (t / 2)});
            }
            break;
        case Gesture::Pinch: {
            // 1x to 6x and back, 2 % a frame, about a point above the centre.
            const Vector2 focus{pictureSize.x * 0.05f, pictureSize.y * 0.1f};
            float zoom = 1;
            while (zoom < 6) {
                views.push_back(View{zoom, focus * ((zoom - 1) / 5)});
                zoom *= 1.02f;
            }
            while (zoom > 1) {
                views.push_back(View{zoom, focus * ((zoom - 1) / 5)});
                zoom /= 1.02f;
            }
            views.push_back(View{});
            break;
        }
    }
    return views;
}

// Args: screen (0 the heaviest find-items screen, 1 the brain teaser),
// helper threads, asynchronous rasterising.
void playGesture(benchmark::State& state, Gesture gesture) {
    prepareGame();
    const std::string& path = screenPath(state.range(0));
    LevelScene scene(path, static_cast<int>(state.range(1)));
    scene.backend->renderer().setAsyncRasterizing(state.range(2) != 0);
    const auto views = gestureViews(gesture, scene.picture->transform().size());
    // The screen's opening (pop-ins, the strip filling) and warm caches at
    // the starting view, as a player sees it a second after it opened.
    scene.view(views.front().zoom, views.front().focus);
    for (int i = 0; i < 60; ++i)
        scene.frame(kFrame);
    FrameLog log;
    log.ms.reserve(views.size() * 4);
    const std::uint64_t allocations = benchsupport::allocationCount();
    double updateMs = 0;                  // Runtime::step's share of the frames
    std::uint64_t updateAllocations = 0;  // made by Runtime::step itself
    const std::uint64_t layoutPasses = LayoutRebuilder::passesRun();
    benchsupport::startAllocationTrace();
    for (auto _ : state) {
        for (const View& v : views) {
            const auto t0 = Clock::now();
            scene.view(v.zoom, v.focus);
            const std::uint64_t before = benchsupport::threadAllocationCount();
            scene.runtime.step(kFrame, {});
            updateAllocations += benchsupport::threadAllocationCount() - before;
            const auto t1 = Clock::now();
            scene.backend->renderFrame(scene.runtime.drawList());
            const auto t2 = Clock::now();
            updateMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
            log.add(std::chrono::duration<double, std::milli>(t2 - t0).count(),
                    scene.backend->renderer());
        }
    }
    // Read before anything below allocates (the report, a screenshot).
    const std::uint64_t allocated = benchsupport::allocationCount() - allocations;
    const std::uint64_t passes = LayoutRebuilder::passesRun() - layoutPasses;
    static const char* const kGestureNames[] = {"still", "pan", "pinch"};
    benchsupport::stopAllocationTrace((path + " " + kGestureNames[static_cast<int>(gesture)] +
                                       " async " + std::to_string(state.range(2)))
                                          .c_str());
    // The last frame as a PNG, to compare two builds' pixels.
    if (const char* dir = std::getenv("GLINTORA_BENCH_SHOTS")) {
        static const char* const kGestures[] = {"still", "pan", "pinch"};
        const std::string name = path.substr(path.rfind('/') + 1) + "_" +
                                 kGestures[static_cast<int>(gesture)] + "_" +
                                 std::to_string(state.range(2)) + ".png";
        if (auto shot = scene.backend->screenshot(std::string(dir) + "/" + name); !shot.ok())
            Log::error("level bench: " + shot.error().message);
    }
    log.report(state);
    state.counters["update_mean_ms"] = updateMs / static_cast<double>(log.ms.size());
    state.SetLabel(path.substr(path.rfind('/') + 1));
    const auto frames = static_cast<double>(state.iterations() * views.size());
    state.counters["allocs_per_frame"] = static_cast<double>(allocated) / frames;
    state.counters["update_allocs_per_frame"] = static_cast<double>(updateAllocations) / frames;
    state.counters["layout_passes_per_frame"] = static_cast<double>(passes) / frames;
    state.counters["draw_commands"] = static_cast<double>(scene.runtime.drawList().size());
}

void BM_LevelStill(benchmark::State& state) {
    playGesture(state, Gesture::Still);
}
BENCHMARK(BM_LevelStill)
    ->Args({0, 1, 1})
    ->Args({1, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_LevelPan(benchmark::State& state) {
    playGesture(state, Gesture::Pan);
}
BENCHMARK(BM_LevelPan)
    ->Args({0, 1, 1})
    ->Args({1, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_LevelPinch(benchmark::State& state) {
    playGesture(state, Gesture::Pinch);
}
BENCHMARK(BM_LevelPinch)
    ->Args({0, 1, 1})
    ->Args({0, 1, 0})
    ->Args({1, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Opening a screen: its file and the HUD's loaded (the resource cache
// cleared first), both instantiated, and the first frame updated and drawn
// on a fresh back end (every texture made). The counters' max/p95/mean_ms
// are that sum (load + instantiate + first frame); the benchmark's own time
// also holds opening the back end. Args: screen, helper threads.
void BM_LevelOpen(benchmark::State& state) {
    prepareGame();
    const std::string& path = screenPath(state.range(0));
    FrameLog log;
    double load = 0, instantiate = 0, first = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Resources::clearCache();
        state.ResumeTiming();
        auto scene = std::make_unique<LevelScene>(path, static_cast<int>(state.range(1)));
        const auto t1 = Clock::now();
        scene->frame(kFrame);
        const double firstMs = std::chrono::duration<double, std::milli>(Clock::now() - t1).count();
        // The open as a player waits for it: the back end and canvas exist already.
        log.add(scene->loadMs + scene->instantiateMs + firstMs, scene->backend->renderer());
        load += scene->loadMs;
        instantiate += scene->instantiateMs;
        first += firstMs;
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    log.report(state);
    const auto n = static_cast<double>(state.iterations());
    state.SetLabel(path.substr(path.rfind('/') + 1));
    state.counters["load_ms"] = load / n;
    state.counters["instantiate_ms"] = instantiate / n;
    state.counters["first_frame_ms"] = first / n;
}
BENCHMARK(BM_LevelOpen)->Args({0, 1})->Args({1, 1})->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
