#pragma once

// Spare audio-source objects for AudioManager: inactive copies of one
// template, kept as children of the manager's object and handed out on
// request.

#include <vector>

#include "engine/core/Result.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace glintora {

class AudioObjectPool {
public:
    // Fills the pool with `initialSize` copies of `prefab`, each an inactive
    // child of `parent` (null: AudioManager's object).
    AudioObjectPool(engine::GameObject& prefab, int initialSize,
                    engine::GameObject* parent = nullptr);

    // One more inactive copy of the template, appended to the pool.
    void AllLocateInstance();
    // Takes the first pooled object out of the pool and activates it; an
    // error when the pool is empty (or its objects are gone).
    engine::Result<engine::GameObject*> GetInstance();
    // Deactivates `instance` and returns it to the pool.
    void ReleaseInstance(engine::GameObject& instance);

    engine::GameObject* Template() const { return prefab.get(); }
    const std::vector<engine::Handle<engine::GameObject>>& Pool() const { return pool; }

private:
    engine::Handle<engine::GameObject> prefab;
    engine::Handle<engine::GameObject> parent;
    std::vector<engine::Handle<engine::GameObject>> pool;
};

}  // namespace glintora
