/*
 * Builds a small scene in memory, lets it settle and draws one frame of it without a window.
 * capture() puts the prefab under a fresh canvas, zooms and shifts its picture, steps the runtime,
 * then reads back the pixels and works out where the picture's mask lies in them. render() runs
 * capture() and saves only the pixels. Runtime and backend are locals of each call, so no state
 * passes from one shot to the next.
 */
#include "tools/levelcheck/LevelShot.h"

#include <algorithm>
#include <cmath>

#include "engine/backend/HeadlessBackend.h"
#include "engine/render/PngCodec.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

namespace levelcheck {

engine::Result<ShotFrame> LevelShot::capture(std::string_view prefabPath, float scale,
                                             engine::Vector2 focus) {
    engine::Runtime runtime;  // first: it registers the engine's components
    auto prefab = engine::Resources::loadPrefab(prefabPath);
    if (!prefab)
        return prefab.error();
    engine::BackendOptions o;
    o.width = 1080;
    o.height = 1920;
    o.contentRoot = engine::Resources::root().string();
    auto backend = engine::HeadlessBackend::create(o);
    if (!backend)
        return backend.error();
    runtime.setTargetSize(o.width, o.height);
    engine::GameObject& canvas = runtime.scene().createObject("MainCanvas");
    canvas.addComponent<engine::Canvas>();
    canvas.addComponent<engine::CanvasScaler>();
    engine::GameObject& screen = engine::GameObject::instantiate(*prefab.value(), &canvas);
    runtime.step(0, {});
    if (engine::GameObject* bg = screen.find("Content/mask/BG")) {
        bg->transform().setLocalScale({scale, scale, 1});
        // A picture point p lands at position + scale * p, so this cancels the focus: scale 2 and
        // focus (100, 50) give (-200, -100), and 2 * 100 - 200 = 0.
        bg->transform().setAnchoredPosition(focus * -scale);
    }
    // Half a second of simulated time in fixed steps, so the result does not hang on how fast the
    // machine runs.
    for (int i = 0; i < 30; ++i)
        runtime.step(1.0f / 60, {});
    backend.value()->renderFrame(runtime.drawList());
    auto pixels = backend.value()->readPixels();
    if (!pixels)
        return pixels.error();
    ShotFrame frame;
    frame.pixels = std::move(pixels).value();
    // The viewport in pixels: its world corners mapped through the canvas's
    // (the canvas covers the frame).
    if (const engine::GameObject* mask = screen.find("Content/mask")) {
        engine::Vector3 m[4], c[4];
        mask->transform().getWorldCorners(m);
        canvas.transform().getWorldCorners(c);
        const float cw = c[3].x - c[0].x, ch = c[1].y - c[0].y;
        // Without a mask or a canvas area the viewport keeps its zeros, which StageThumbs::write()
        // reports as an error.
        if (cw > 0 && ch > 0) {
            const float sx = static_cast<float>(frame.pixels->w) / cw;
            const float sy = static_cast<float>(frame.pixels->h) / ch;
            frame.viewportX = static_cast<int>(std::lround((m[0].x - c[0].x) * sx));
            frame.viewportW = static_cast<int>(std::lround((m[3].x - m[0].x) * sx));
            // World y grows upwards and frame y downwards, so the top is measured down from the
            // canvas's top corner: 2 units below it at 100 pixels a unit gives 200.
            frame.viewportY = static_cast<int>(std::lround((c[1].y - m[1].y) * sy));
            frame.viewportH = static_cast<int>(std::lround((m[1].y - m[0].y) * sy));
        }
    }
    return frame;
}

engine::Status LevelShot::render(std::string_view prefabPath, const std::string& pngPath,
                                 float scale, engine::Vector2 focus) {
    auto frame = capture(prefabPath, scale, focus);
    if (!frame)
        return frame.error();
    return engine::PngCodec::save(frame.value().pixels.get(), pngPath);
}

}  // namespace levelcheck
