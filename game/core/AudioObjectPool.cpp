/*
 * Keeps idle clones of a template object and lends them out, first in, first out. The constructor
 * fills the list, GetInstance takes from the front and ReleaseInstance appends at the back, so an
 * object on loan is not in the list. The parent object in the scene owns the clones; the pool
 * holds only handles.
 */
#include "game/core/AudioObjectPool.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "game/core/AudioManager.h"

namespace glintora {

AudioObjectPool::AudioObjectPool(engine::GameObject& prefab_, int initialSize,
                                 engine::GameObject* parent_)
    : prefab(prefab_) {
    // With no parent given and no manager alive, the parent stays null and each allocation logs an
    // error and adds nothing.
    if (parent_ == nullptr && AudioManager::Instance)
        parent_ = &AudioManager::Instance->gameObject();
    parent.reset(parent_);
    for (int i = 0; i < initialSize; ++i)
        AllLocateInstance();
}

void AudioObjectPool::AllLocateInstance() {
    if (!prefab || !parent) {
        engine::Log::error(std::string("AudioObjectPool: the ") + (prefab ? "parent" : "template") +
                           " object is gone");
        return;
    }
    // The copy is deactivated before it joins the scene, so its source never
    // wakes up as an active one.
    std::unique_ptr<engine::GameObject> copy = prefab->clone();
    copy->setName(prefab->name() + "(Clone)");
    copy->setActive(false);
    pool.emplace_back(parent->addChild(std::move(copy)));
}

engine::Result<engine::GameObject*> AudioObjectPool::GetInstance() {
    // Handles of destroyed objects go first, so the emptiness test counts live objects only and
    // the front entry can be used without a null check.
    std::erase_if(pool, [](const engine::Handle<engine::GameObject>& h) { return !h; });
    if (pool.empty())
        return engine::Error{"AudioObjectPool: GetInstance on an empty pool"};
    engine::GameObject* first = pool.front().get();
    pool.erase(pool.begin());
    first->setActive(true);
    return first;
}

void AudioObjectPool::ReleaseInstance(engine::GameObject& instance) {
    instance.setActive(false);
    // Returning an object twice would hand it out twice.
    if (std::find(pool.begin(), pool.end(), engine::Handle<engine::GameObject>(instance)) ==
        pool.end())
        pool.emplace_back(instance);
}

}  // namespace glintora
