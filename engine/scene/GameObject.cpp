/*
 * Keeps the scene tree: who owns each object, how objects move between parents and scenes, and
 * when component hooks run. Moves relink parent_ and scene_ first; setActive and setParent then
 * compare activity before and after to choose runActivation or runDeactivation. Hooks may change
 * the tree while it is being walked, so the walks go over snapshots of handles and look at the
 * state again between calls. Hooks for an object run on entering activity only if it has a scene
 * and each active flag up its parent chain is set.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ObjectCloner.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

// Copies the list as handles, so a hook may add or remove items without invalidating the loop, and
// a freed item reads null. Items added meanwhile are not visited; addComponent and addChild wake
// those themselves.
template <class T>
std::vector<Handle<T>> snapshot(const std::vector<std::unique_ptr<T>>& items) {
    std::vector<Handle<T>> out;
    out.reserve(items.size());
    for (const auto& i : items)
        out.emplace_back(i.get());
    return out;
}

// An object counts as its own ancestor here, so setParent also refuses to put an object under
// itself.
bool isAncestorOf(const GameObject* ancestor, const GameObject* object) {
    for (const GameObject* o = object; o; o = o->parent())
        if (o == ancestor)
            return true;
    return false;
}

}  // namespace

GameObject::GameObject(std::string name)
    : name_(std::move(name)), transform_(std::make_unique<RectTransform>(*this)) {}

GameObject::~GameObject() {
    // Children first, so a child's handles to its parent stay valid while it
    // goes (no hooks run here: teardown already ran them).
    children_.clear();
    // transform_ is destroyed after this body, so it still exists while the components go.
    components_.clear();
}

// Looks at flags only, not at the scene: a detached tree can answer true, which is why callers
// that run hooks test scene_ as well.
bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_)
            return false;
    return true;
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active)
        return;
    ++structureChanges_;
    bool was = scene_ && activeInHierarchy();
    activeSelf_ = active;
    bool now = scene_ && activeInHierarchy();
    // Under an inactive parent the flag changes but both values are false, so no hooks run; the
    // parent's own activation picks up the new flag later.
    if (was == now)
        return;
    if (now)
        runActivation();
    else
        runDeactivation();
}

void GameObject::enableComponent(Component& c) {
    // Set before the hook, so a setEnabled(false) inside onEnable finds the component live and
    // runs onDisable.
    c.live_ = true;
    c.onEnable();
    if (!c.started_ && scene_)
        scene_->queueStart(c);
}

void GameObject::disableComponent(Component& c) {
    c.live_ = false;
    c.onDisable();
}

void GameObject::runActivation() {
    for (auto& h : snapshot(components_)) {
        Component* c = h.get();
        if (!c || c->destroying_)
            continue;
        if (!scene_ || !activeInHierarchy())
            return;  // a hook switched us off again
        if (!c->awoken_) {
            // Marked before the call, so awake cannot run a second time if the hook itself
            // triggers another activation.
            c->awoken_ = true;
            c->awake();
        }
        if (c->enabled_ && !c->live_ && activeInHierarchy() && h.get())
            enableComponent(*c);
    }
    for (auto& h : snapshot(children_)) {
        GameObject* ch = h.get();
        if (ch && ch->scene_ && ch->activeInHierarchy())
            ch->runActivation();
    }
}

void GameObject::runDeactivation() {
    for (auto& h : snapshot(components_)) {
        Component* c = h.get();
        if (c && c->live_)
            disableComponent(*c);
        // Per-component work such as routines ends with the object's
        // activity, even if it comes back.
        if ((c = h.get()))
            Component::runDeactivationHooks(*c);
    }
    for (auto& h : snapshot(children_)) {
        GameObject* ch = h.get();
        // The parent is already inactive, so activeInHierarchy would be false for all children
        // here. The child's own flag tells which subtrees were following the parent; one switched
        // off by itself was deactivated earlier.
        if (ch && ch->activeSelf_)
            ch->runDeactivation();
    }
}

// onDisable runs through the whole active subtree before the first onDestroy, and onDestroy then
// goes from parent to children. The children's own runDeactivation finds live_ already cleared, so
// onDisable is not repeated.
void GameObject::teardown() {
    runDeactivation();
    for (auto& h : snapshot(components_)) {
        Component* c = h.get();
        if (c && c->awoken_) {
            c->awoken_ = false;
            c->onDestroy();
        }
    }
    for (auto& h : snapshot(children_))
        if (GameObject* ch = h.get()) {
            ch->destroying_ = true;
            ch->teardown();
        }
}

// Consumes one step per turn: "BG/Top" gives step "BG" with "Top" left, then step "Top" with
// nothing left. Empty steps are skipped, so "BG//Top" finds the same child, and an empty path
// returns this object.
GameObject* GameObject::find(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view step = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (step.empty())
            continue;
        const GameObject* next = nullptr;
        for (const auto& ch : cur->children_)
            if (ch->name_ == step) {
                next = ch.get();
                break;
            }
        if (!next)
            return nullptr;
        cur = next;
    }
    return const_cast<GameObject*>(cur);
}

std::string GameObject::path() const {
    std::string p = name_;
    for (const GameObject* o = parent_; o; o = o->parent_)
        p = o->name_ + "/" + p;
    return p;
}

GameObject& GameObject::addChild(std::string name) {
    ++structureChanges_;
    auto child = std::make_unique<GameObject>(std::move(name));
    GameObject& ref = *child;
    ref.parent_ = this;
    ref.scene_ = scene_;
    children_.push_back(std::move(child));
    // A new object has no components yet, so there is nothing to wake.
    return ref;
}

GameObject& GameObject::addChild(std::unique_ptr<GameObject> detached) {
    ++structureChanges_;
    GameObject& ref = *detached;
    ref.attachTo(this, scene_, std::move(detached));
    if (ref.scene_ && ref.activeInHierarchy())
        ref.runActivation();
    return ref;
}

std::unique_ptr<GameObject> GameObject::takeChild(std::size_t index) {
    ++structureChanges_;
    // An object in a scene is refused because this path runs no hooks. The child shares its
    // parent's null scene_, so only parent_ needs clearing.
    if (scene_ || index >= children_.size())
        return nullptr;
    std::unique_ptr<GameObject> c = std::move(children_[index]);
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    c->parent_ = nullptr;
    return c;
}

// The list that owns this object. A detached root has neither parent nor scene and no such list,
// so callers must rule that case out first.
std::vector<std::unique_ptr<GameObject>>& GameObject::siblings() {
    if (parent_)
        return parent_->children_;
    return scene_->roots_;
}

// Hands ownership to the caller, who must keep the result or the object is freed. scene_ is left
// as it was, so attachTo can tell whether the scene changes.
std::unique_ptr<GameObject> GameObject::detachFromParent() {
    ++structureChanges_;
    auto& list = siblings();
    auto it =
        std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == this; });
    std::unique_ptr<GameObject> self = std::move(*it);
    list.erase(it);
    parent_ = nullptr;
    return self;
}

void GameObject::setSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& ch : children_)
        ch->setSceneRecursive(scene);
}

// Runs no hooks; callers do that once the links are in place. With a null newParent, scene must
// not be null. The recursive walk is skipped when the scene is the same, since a subtree shares
// one scene_.
void GameObject::attachTo(GameObject* newParent, Scene* scene, std::unique_ptr<GameObject> self) {
    ++structureChanges_;
    parent_ = newParent;
    if (scene_ != scene)
        setSceneRecursive(scene);
    if (newParent)
        newParent->children_.push_back(std::move(self));
    else
        scene->roots_.push_back(std::move(self));
}

void GameObject::setParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_)
        return;
    if (newParent && isAncestorOf(this, newParent)) {
        Log::error("setParent: '" + path() + "' cannot move under its own descendant");
        return;
    }
    if (!parent_ && !scene_) {
        Log::error("setParent: '" + name_ + "' is a detached root; adopt it into a scene first");
        return;
    }
    Scene* targetScene = newParent ? newParent->scene_ : scene_;
    if (!targetScene && !newParent) {
        Log::error("setParent: '" + name_ + "' has no scene to become a root of");
        return;
    }
    // World values must be read before the move, as they depend on the old parent chain.
    Vector3 worldPos = transform_->position();
    float worldRot = transform_->worldRotation();
    Vector3 worldScale = transform_->lossyScale();
    bool was = scene_ && activeInHierarchy();

    attachTo(newParent, targetScene, detachFromParent());

    if (worldPositionStays) {
        Transform* p = transform_->parent();
        Vector3 ps = p ? p->lossyScale() : Vector3::one();
        // Local scale is world scale over the parent's: 2 under a parent of 4 becomes 0.5. A zero
        // parent scale leaves the world value undivided.
        auto div = [](float a, float b) { return b == 0 ? a : a / b; };
        transform_->setLocalScale(
            {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
        Vector3 e = transform_->localEulerAngles();
        // Only z is recomputed: a world rotation of 90 under a parent at 30 becomes 60. x and y
        // keep their local values.
        e.z = worldRot - (p ? p->worldRotation() : 0);
        transform_->setLocalEulerAngles(e);
        transform_->setPosition(worldPos);
    }
    // Hooks come last, so they see the new parent and the final transform. Moving under a parent
    // without a scene counts as becoming inactive.
    bool now = scene_ && activeInHierarchy();
    if (was && !now)
        runDeactivation();
    if (!was && now)
        runActivation();
}

int GameObject::siblingIndex() const {
    if (!parent_ && !scene_)
        return 0;
    auto& list = const_cast<GameObject*>(this)->siblings();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this)
            return static_cast<int>(i);
    return 0;
}

void GameObject::setSiblingIndex(int index) {
    if (!parent_ && !scene_)
        return;
    auto& list = siblings();
    int from = siblingIndex();
    // Out-of-range indices are clamped to the ends, which setAsLastSibling relies on with its huge
    // index.
    int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from == to)
        return;
    ++structureChanges_;
    auto self = std::move(list[from]);
    list.erase(list.begin() + from);
    // The index is the final position, counted after removal: moving A to 2 in A B C D leaves B C
    // D, then gives B C A D.
    list.insert(list.begin() + to, std::move(self));
}

void GameObject::setAsLastSibling() {
    setSiblingIndex(1 << 30);
}
void GameObject::setAsFirstSibling() {
    setSiblingIndex(0);
}

Component& GameObject::addComponent(std::unique_ptr<Component> component) {
    ++structureChanges_;
    Component& c = *component;
    c.gameObject_ = this;
    components_.push_back(std::move(component));
    if (scene_ && activeInHierarchy()) {
        Handle<Component> h(&c);
        c.awoken_ = true;
        c.awake();
        // The handle is tested first, so c is not read if awake led to its removal. live_ may
        // already be set if awake toggled the component.
        if (h && c.enabled_ && !c.live_ && activeInHierarchy())
            enableComponent(c);
    }
    return c;
}

Result<Component*> GameObject::addComponent(std::string_view typeName) {
    auto made = ComponentRegistry::create(typeName);
    if (!made)
        return made.error();
    return &addComponent(std::move(made).value());
}

// In a scene the object is only marked and queued; a child outside any scene is freed right here
// without hooks. A detached root is owned by its holder, so it is refused.
void GameObject::destroy(GameObject* object) {
    if (!object || object->destroying_)
        return;
    if (object->scene_) {
        object->destroying_ = true;
        object->scene_->queueDestroy(*object);
    } else if (object->parent_) {
        object->destroying_ = true;
        object->detachFromParent().reset();
    } else {
        Log::error("destroy: '" + object->name_ + "' is a detached root (a loaded resource?)");
    }
}

void GameObject::destroy(Component* component) {
    ++structureChanges_;
    if (!component || component->destroying_)
        return;
    component->destroying_ = true;
    GameObject& o = *component->gameObject_;
    if (o.scene_) {
        o.scene_->queueDestroy(*component);
    } else {
        auto& list = o.components_;
        list.erase(std::find_if(list.begin(), list.end(),
                                [&](const auto& p) { return p.get() == component; }));
    }
}

std::unique_ptr<GameObject> GameObject::clone() const {
    return ObjectCloner::clone(*this);
}

GameObject& GameObject::instantiate(const GameObject& original, GameObject* parent,
                                    bool worldPositionStays) {
    Vector3 worldPos = original.transform().position();
    auto copy = original.clone();
    copy->setName(original.name() + "(Clone)");
    GameObject& ref = *copy;
    Scene* scene = parent ? parent->scene_ : Scene::current();
    if (!scene && !parent) {
        // Nowhere to live: keep it alive as a root of a scene made current
        // lazily would hide a bug; refuse loudly instead.
        Log::error("instantiate: no current scene for '" + original.name() + "'");
        // This list owns the copy, so the returned reference stays valid, though the copy has no
        // scene and its hooks do not run.
        static std::vector<std::unique_ptr<GameObject>> orphans;
        orphans.push_back(std::move(copy));
        return ref;
    }
    ref.attachTo(parent, scene, std::move(copy));
    // Set after attaching, because the local values that give this world position depend on the
    // new parent.
    if (worldPositionStays)
        ref.transform().setPosition(worldPos);
    if (ref.scene_ && ref.activeInHierarchy())
        ref.runActivation();
    return ref;
}

}  // namespace engine
