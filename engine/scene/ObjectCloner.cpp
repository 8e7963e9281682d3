/*
 * Copies a GameObject tree in two passes. The first builds the new objects, transforms and
 * components and notes which copy belongs to which original. The second moves component settings
 * across: a Collector reads the original's fields into a list, and an Applier writes that list
 * into the copy, redirecting references through the noted pairs. The passes can't be merged,
 * because a component may refer to an object that comes later in the tree.
 */
#include "engine/scene/ObjectCloner.h"

#include <unordered_map>
#include <variant>

#include "engine/scene/GameObject.h"

namespace engine {

namespace {

// Settings travel from the original component to the copy as a list of
// values in visit order: both sides are the same type, so the same order.
using FieldValue =
    std::variant<bool, int, float, double, std::string, Vector2, Vector3, Vector4, Color, Sprite,
                 std::vector<float>, std::vector<std::string>, std::vector<Sprite>,
                 std::shared_ptr<Material>, Object*, std::vector<Object*>>;

// Visited fields are only read here, although the visitor interface hands them over as mutable
// references. Names are ignored; a value is identified by its position in the list alone.
class Collector final : public FieldVisitor {
public:
    std::vector<FieldValue> values;

    void field(std::string_view, bool& v) override { values.emplace_back(v); }
    void field(std::string_view, int& v) override { values.emplace_back(v); }
    void field(std::string_view, float& v) override { values.emplace_back(v); }
    void field(std::string_view, double& v) override { values.emplace_back(v); }
    void field(std::string_view, std::string& v) override { values.emplace_back(v); }
    void field(std::string_view, Vector2& v) override { values.emplace_back(v); }
    void field(std::string_view, Vector3& v) override { values.emplace_back(v); }
    void field(std::string_view, Vector4& v) override { values.emplace_back(v); }
    void field(std::string_view, Color& v) override { values.emplace_back(v); }
    void field(std::string_view, Sprite& v) override { values.emplace_back(v); }
    void field(std::string_view, std::vector<float>& v) override { values.emplace_back(v); }
    void field(std::string_view, std::vector<std::string>& v) override { values.emplace_back(v); }
    void field(std::string_view, std::vector<Sprite>& v) override { values.emplace_back(v); }
    void field(std::string_view, std::shared_ptr<Material>& v) override { values.emplace_back(v); }
    // Enums share the int alternative of FieldValue, so Applier::enumField must also take an int.
    void enumField(std::string_view, int& v, std::span<const std::string_view>) override {
        values.emplace_back(v);
    }
    // The original's target is stored unchanged. Remapping waits for the Applier, which holds the
    // maps.
    void ref(std::string_view, RefSlot& slot) override { values.emplace_back(slot.target()); }
    void refList(std::string_view, RefListSlot& slot) override {
        std::vector<Object*> targets;
        for (std::size_t i = 0; i < slot.size(); ++i)
            targets.push_back(slot.at(i)->target());
        values.emplace_back(std::move(targets));
    }
};

// Original-to-copy lookup, filled by copyStructure and complete before the first remap. It owns
// nothing: the copies belong to the tree being built.
struct Maps {
    std::unordered_map<const GameObject*, GameObject*> objects;
    std::unordered_map<const Component*, Component*> components;

    // A reference into the copied tree points at the copy's counterpart;
    // anything else is left pointing where it did.
    Object* remap(Object* target) const {
        if (!target)
            return nullptr;
        if (auto* o = dynamic_cast<GameObject*>(target)) {
            auto it = objects.find(o);
            return it == objects.end() ? target : it->second;
        }
        // Transforms have no map of their own. The owning object is looked up instead, and its
        // copy's transform is the counterpart.
        if (auto* t = dynamic_cast<Transform*>(target)) {
            auto it = objects.find(&t->gameObject());
            return it == objects.end() ? target : &it->second->transform();
        }
        if (auto* c = dynamic_cast<Component*>(target)) {
            auto it = components.find(c);
            return it == components.end() ? target : it->second;
        }
        return target;
    }
};

// Must visit fields in the same order as the Collector that filled `values`. It moves the values
// out, so a collected list serves one copy only.
class Applier final : public FieldVisitor {
public:
    Applier(std::vector<FieldValue>& values, const Maps& maps) : values_(values), maps_(maps) {}

    void field(std::string_view, bool& v) override { take(v); }
    void field(std::string_view, int& v) override { take(v); }
    void field(std::string_view, float& v) override { take(v); }
    void field(std::string_view, double& v) override { take(v); }
    void field(std::string_view, std::string& v) override { take(v); }
    void field(std::string_view, Vector2& v) override { take(v); }
    void field(std::string_view, Vector3& v) override { take(v); }
    void field(std::string_view, Vector4& v) override { take(v); }
    void field(std::string_view, Color& v) override { take(v); }
    void field(std::string_view, Sprite& v) override { take(v); }
    void field(std::string_view, std::vector<float>& v) override { take(v); }
    void field(std::string_view, std::vector<std::string>& v) override { take(v); }
    void field(std::string_view, std::vector<Sprite>& v) override { take(v); }
    void field(std::string_view, std::shared_ptr<Material>& v) override { take(v); }
    void enumField(std::string_view, int& v, std::span<const std::string_view>) override {
        take(v);
    }
    void ref(std::string_view, RefSlot& slot) override {
        Object* target = nullptr;
        take(target);
        slot.setTarget(maps_.remap(target));
    }
    void refList(std::string_view, RefListSlot& slot) override {
        std::vector<Object*> targets;
        take(targets);
        // The list has to reach its final length before the slots are filled, since at(i) is used
        // for every index of `targets`. Null entries stay null and keep their place.
        slot.resize(targets.size());
        for (std::size_t i = 0; i < targets.size(); ++i)
            slot.at(i)->setTarget(maps_.remap(targets[i]));
    }

private:
    // Hands out the next collected value if it has the type the field expects. On a mismatch, or
    // past the end of the list, the field keeps what it had.
    template <class T>
    void take(T& out) {
        if (next_ < values_.size())
            if (auto* v = std::get_if<T>(&values_[next_]))
                out = std::move(*v);
        // Advances even when nothing was taken, so one mismatch doesn't shift the rest: if value 1
        // has the wrong type, the following field still reads value 2.
        ++next_;
    }

    // Both references are borrowed. In clone the collector and the maps outlive the applier.
    std::vector<FieldValue>& values_;
    const Maps& maps_;
    std::size_t next_ = 0;
};

// Works depth first: an object's own components are paired before those of its children. Component
// fields are left as createEmpty made them, to be filled in by clone.
std::unique_ptr<GameObject> copyStructure(const GameObject& src, Maps& maps,
                                          std::vector<std::pair<Component*, Component*>>& pairs) {
    auto dst = std::make_unique<GameObject>(src.name());
    // The raw pointer stays valid when `dst` is later moved into its parent, because only the
    // unique_ptr moves, not the object.
    maps.objects[&src] = dst.get();
    dst->setActive(src.activeSelf());
    dst->transform().copyFrom(src.transform());
    for (const auto& c : src.components()) {
        auto copy = c->createEmpty();
        copy->setEnabled(c->enabled());
        Component& added = dst->addComponent(std::move(copy));
        maps.components[c.get()] = &added;
        pairs.emplace_back(c.get(), &added);
    }
    for (std::size_t i = 0; i < src.childCount(); ++i) {
        dst->addChild(copyStructure(src.child(i), maps, pairs));
    }
    return dst;
}

}  // namespace

// The returned tree has no parent and hasn't been placed in a scene here; Scene::adopt can take it
// as a root.
std::unique_ptr<GameObject> ObjectCloner::clone(const GameObject& original) {
    Maps maps;
    std::vector<std::pair<Component*, Component*>> pairs;
    auto root = copyStructure(original, maps, pairs);
    // All copies exist by now. If a root component refers to a component on a child, its pair
    // comes first in this loop, yet the child's copy is already in the maps.
    for (auto& [src, dst] : pairs) {
        Collector collector;
        src->visitFields(collector);
        Applier applier(collector.values, maps);
        dst->visitFields(applier);
    }
    return root;
}

}  // namespace engine
