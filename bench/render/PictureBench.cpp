// A level-sized picture (4000 x 6000 picture pixels, 150 objects: emoji and
// colour shapes, some turned) on a 1080 x 1920 headless target, panned and
// pinched the way a player moves around a find-items level. Each benchmark
// iteration plays a whole gesture and reports its frames: the slowest, the
// 95th percentile, the mean, textures made a frame, the texture cache's peak
// bytes; BM_PictureFirstFrame times one frame on empty caches.
//
// The argument is the compositor's helper thread count: 1 is two render
// threads (the caller and one helper), what a two-core phone has to spare.
// The gestures' second argument turns asynchronous rasterising on (1, what
// the window does) or off (0: each frame waits for its textures, as
// headless captures do). Raster workers: $GLINTORA_RASTER_THREADS (2).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "AllocationCount.h"
#include "FrameLog.h"
#include "RenderThreads.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/render/Renderer.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

constexpr float kPictureW = 4000, kPictureH = 6000;
constexpr float kScreenW = 1080, kScreenH = 1920;
// Zoom 1 shows the picture's whole width.
constexpr float kFit = kScreenW / kPictureW;

struct Object {
    Sprite sprite;
    float x, y, size, degrees;
};

std::vector<Object> pictureObjects() {
    static const char* emoji[] = {"🍎", "🔑",       "🎁",    "⭐", "🐱",    "🌵", "⚽", "🎩",
                                  "📚", "🕯️", "🦆", "🍄", "🧸", "🔔", "🍩", "🐟"};
    static const ShapeKind shapes[] = {ShapeKind::Heart,  ShapeKind::Star,
                                       ShapeKind::Circle, ShapeKind::RoundedRect,
                                       ShapeKind::Ring,   ShapeKind::Triangle};
    std::vector<Object> out;
    for (int i = 0; i < 150; ++i) {
        Object o;
        // A scatter over the whole picture (a fixed sequence, so every run
        // draws the same picture).
        o.x = 100 + static_cast<float>((i * 613) % 3800);
        o.y = 100 + static_cast<float>((i * 1277) % 5800);
        o.size = 90 + static_cast<float>((i * 53) % 310);  // 90 .. 400 picture pixels
        o.degrees = i % 8 == 0 ? static_cast<float>((i * 23) % 60) - 30 : 0;
        if (i % 2 == 0) {
            o.sprite.kind = SpriteKind::Emoji;
            o.sprite.emoji = emoji[(i / 2) % 16];
        } else {
            o.sprite.kind = SpriteKind::Shape;
            o.sprite.shape = shapes[(i / 2) % 6];
            o.sprite.cornerRadius = 24;
            o.sprite.color = {0.3f + 0.1f * static_cast<float>(i % 7), 0.45f,
                              0.9f - 0.08f * static_cast<float>(i % 5), 1};
        }
        out.push_back(std::move(o));
    }
    return out;
}

// The view: zoom (1 = the picture's width on screen) and the picture point
// at the screen's centre.
struct View {
    float zoom = 1;
    float cx = kPictureW / 2, cy = kPictureH / 2;
};

void buildList(const std::vector<Object>& objects, const View& v, DrawList& list) {
    list.clear();
    const float s = kFit * v.zoom;
    auto toScreen = [&](float px, float py) {
        return Vector2{(px - v.cx) * s + kScreenW / 2, (py - v.cy) * s + kScreenH / 2};
    };
    DrawCommand bg;  // the backdrop behind the picture
    bg.sprite.kind = SpriteKind::Panel;
    bg.sprite.color = {0.16f, 0.17f, 0.2f, 1};
    bg.quad = Quad{{{0, 0}, {kScreenW, 0}, {kScreenW, kScreenH}, {0, kScreenH}}};
    list.add(bg);
    DrawCommand paper;  // the picture's own ground
    paper.sprite.kind = SpriteKind::Panel;
    paper.sprite.color = {0.93f, 0.89f, 0.8f, 1};
    paper.quad = Quad{{toScreen(0, 0), toScreen(kPictureW, 0), toScreen(kPictureW, kPictureH),
                       toScreen(0, kPictureH)}};
    list.add(paper);
    for (const Object& o : objects) {
        DrawCommand c;
        c.sprite = o.sprite;
        const float a = o.degrees * 3.14159265f / 180, cs = std::cos(a), sn = std::sin(a);
        const float h = o.size / 2;
        auto corner = [&](float dx, float dy) {
            return toScreen(o.x + dx * cs - dy * sn, o.y + dx * sn + dy * cs);
        };
        c.quad = Quad{{corner(-h, -h), corner(h, -h), corner(h, h), corner(-h, h)}};
        list.add(std::move(c));
    }
}

using benchsupport::FrameLog;
using benchsupport::openBackend;

enum class Gesture { Still, Pan, Pinch };

// Plays `gesture` from a view on warm caches; every frame is timed.
void playGesture(benchmark::State& state, Gesture gesture) {
    const int helpers = static_cast<int>(state.range(0));
    auto backend = openBackend(helpers);
    backend->renderer().setAsyncRasterizing(state.range(1) != 0);
    const auto objects = pictureObjects();
    DrawList list;
    std::vector<View> views;
    switch (gesture) {
        case Gesture::Still:
            views.assign(60, View{});
            break;
        case Gesture::Pan:
            // Zoom 3 across the picture's middle and back: a few screens' travel.
            for (int i = 0; i < 120; ++i) {
                const float t = static_cast<float>(i < 60 ? i : 120 - i) / 60;
                views.push_back(View{3, 1200 + 1600 * t, 2200 + 1600 * t});
            }
            break;
        case Gesture::Pinch: {
            // 1x to 6x and back, 2 % a frame, about a point above the centre.
            View v{1, 2000, 2600};
            const float step = 1.02f;
            while (v.zoom < 6) {
                views.push_back(v);
                v.zoom *= step;
            }
            while (v.zoom > 1) {
                views.push_back(v);
                v.zoom /= step;
            }
            views.push_back(View{1, 2000, 2600});
            break;
        }
    }
    // Warm the caches at the starting view, as a level would after its first frames.
    for (int i = 0; i < 3; ++i) {
        buildList(objects, views.front(), list);
        backend->renderFrame(list);
    }
    FrameLog log;
    log.ms.reserve(views.size() * 4);
    const std::uint64_t allocations = benchsupport::allocationCount();
    for (auto _ : state) {
        for (const View& v : views) {
            const auto t0 = Clock::now();
            buildList(objects, v, list);
            backend->renderFrame(list);
            log.add(std::chrono::duration<double, std::milli>(Clock::now() - t0).count(),
                    backend->renderer());
        }
    }
    const auto frames = static_cast<double>(state.iterations() * views.size());
    log.report(state);
    state.counters["allocs_per_frame"] =
        static_cast<double>(benchsupport::allocationCount() - allocations) / frames;
}

void BM_PictureStill(benchmark::State& state) {
    playGesture(state, Gesture::Still);
}
BENCHMARK(BM_PictureStill)
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({3, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_PicturePan(benchmark::State& state) {
    playGesture(state, Gesture::Pan);
}
BENCHMARK(BM_PicturePan)
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({3, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_PicturePinch(benchmark::State& state) {
    playGesture(state, Gesture::Pinch);
}
BENCHMARK(BM_PicturePinch)
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({3, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The first frame of the picture on a fresh back end: every texture it shows
// made from nothing (the emoji font opened, glyphs drawn, shapes rasterised).
void BM_PictureFirstFrame(benchmark::State& state) {
    const int helpers = static_cast<int>(state.range(0));
    const auto objects = pictureObjects();
    DrawList list;
    buildList(objects, View{}, list);
    FrameLog log;
    for (auto _ : state) {
        state.PauseTiming();
        auto backend = openBackend(helpers);
        state.ResumeTiming();
        const auto t0 = Clock::now();
        backend->renderFrame(list);
        log.add(std::chrono::duration<double, std::milli>(Clock::now() - t0).count(),
                backend->renderer());
        state.PauseTiming();
        backend.reset();
        state.ResumeTiming();
    }
    log.report(state);
}
BENCHMARK(BM_PictureFirstFrame)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
