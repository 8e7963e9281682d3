/*
 * Owns the root objects and drives their components through a frame: update runs pending starts
 * and then updates, lateUpdate follows, and flushDestroyed frees what was queued for destruction.
 * Hooks may change the scene while it is being walked, so loops that call them work on lists moved
 * out of the members and check a weak handle before touching an entry.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

namespace engine {

// The first scene becomes current by itself; a later one needs makeCurrent while another is
// current.
Scene::Scene() {
    if (!current_)
        current_ = this;
}

Scene::~Scene() {
    clear();
    if (current_ == this)
        current_ = nullptr;
}

GameObject& Scene::createObject(std::string name) {
    ++GameObject::structureChanges_;
    auto o = std::make_unique<GameObject>(std::move(name));
    o->scene_ = this;
    GameObject& ref = *o;
    roots_.push_back(std::move(o));
    return ref;
}

// `object` must not be null. The reference is taken first because attachTo receives the ownership,
// and activation runs only once the tree is attached to the scene.
GameObject& Scene::adopt(std::unique_ptr<GameObject> object) {
    GameObject& ref = *object;
    ref.attachTo(nullptr, this, std::move(object));
    if (ref.activeInHierarchy())
        ref.runActivation();
    return ref;
}

// "/MainCanvas/UIHome/BG" splits into "MainCanvas" and "UIHome/BG". Only the first active root
// with a matching name is searched; later namesakes aren't tried.
GameObject* Scene::find(std::string_view path) const {
    while (!path.empty() && path.front() == '/')
        path.remove_prefix(1);
    std::size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (const auto& r : roots_)
        if (r->name() == first && r->activeSelf())
            return r->find(rest);
    return nullptr;
}

void Scene::collectLive(std::vector<Handle<Component>>& out) const {
    out.clear();
    // Iterative depth-first walk in sibling order (the draw order), on a
    // stack kept between walks (a walk from inside one gets a fresh one).
    std::vector<const GameObject*> stack = std::move(walkStack_);
    stack.clear();
    // Pushed in reverse so the first root is popped first. With roots A and B, and children C and
    // D under A, the visit order is A, C, D, B.
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it)
        stack.push_back(it->get());
    while (!stack.empty()) {
        const GameObject* o = stack.back();
        stack.pop_back();
        // Skips the whole subtree, as the children are never pushed.
        if (!o->activeSelf())
            continue;
        for (const auto& c : o->components())
            if (c->live_)
                out.emplace_back(c.get());
        for (std::size_t i = o->childCount(); i-- > 0;)
            stack.push_back(&o->child(i));
    }
    walkStack_ = std::move(stack);
}

void Scene::update() {
    // Components queued by a start hook land in the emptied queue and wait for the next update.
    auto starts = std::move(startQueue_);
    startQueue_.clear();
    for (auto& h : starts) {
        Component* c = h.get();
        if (c && c->live_ && !c->started_) {
            c->started_ = true;
            c->start();
        }
    }
    collectLive(scratch_);
    auto live = std::move(scratch_);
    for (auto& h : live) {
        Component* c = h.get();
        // A start hook may have made a component live that hasn't started itself; it is in the
        // list but is passed over for now.
        if (c && c->live_ && c->started_)
            c->update();
    }
    // Gives the buffer back so its capacity is reused.
    scratch_ = std::move(live);
}

void Scene::lateUpdate() {
    collectLive(scratch_);
    auto live = std::move(scratch_);
    for (auto& h : live) {
        Component* c = h.get();
        if (c && c->live_ && c->started_)
            c->lateUpdate();
    }
    scratch_ = std::move(live);
}

// Repeats until both queues are empty, because hooks can queue more. Something queued twice is
// freed once: the second handle reads null.
void Scene::flushDestroyed() {
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        auto comps = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& h : comps) {
            Component* c = h.get();
            if (!c)
                continue;
            GameObject& o = *c->gameObject_;
            if (c->live_)
                o.disableComponent(*c);
            if (c->awoken_) {
                // Cleared before the hook, so that onDestroy isn't run again for this component by
                // a nested pass.
                c->awoken_ = false;
                c->onDestroy();
            }
            // The hook may have freed the component, and its object too, so neither may be touched
            // without asking the handle again.
            if (!h)
                continue;
            auto& list = o.components_;
            auto it =
                std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
            if (it != list.end()) {
                list.erase(it);
                ++GameObject::structureChanges_;
            }
        }
        auto objs = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& h : objs) {
            GameObject* o = h.get();
            if (!o)
                continue;
            o->teardown();
            if (!h)
                continue;
            if (o->parent_ || o->scene_)
                o->detachFromParent().reset();
        }
    }
}

void Scene::clear() {
    ++GameObject::structureChanges_;
    // Hooks may create or queue more objects; repeat until nothing is left.
    while (!roots_.empty()) {
        // Roots created by hooks go into the emptied list and are handled by the next round. All
        // trees of a round are torn down before any is freed.
        auto roots = std::move(roots_);
        roots_.clear();
        for (auto& r : roots) {
            r->destroying_ = true;
            r->teardown();
        }
        roots.clear();
    }
    destroyObjects_.clear();
    destroyComponents_.clear();
    startQueue_.clear();
}

}  // namespace engine
