#include "tools/levelcheck/LevelShot.h"

#include "engine/backend/HeadlessBackend.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

namespace levelcheck {

engine::Status LevelShot::render(std::string_view prefabPath, const std::string& pngPath,
                                 float scale, engine::Vector2 focus) {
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
        bg->transform().setAnchoredPosition(focus * -scale);
    }
    for (int i = 0; i < 30; ++i)
        runtime.step(1.0f / 60, {});
    backend.value()->renderFrame(runtime.drawList());
    return backend.value()->screenshot(pngPath);
}

}  // namespace levelcheck
