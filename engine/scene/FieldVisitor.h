#pragma once

// Components list their settings once, in visitFields(), and that one list
// serves every tool that needs them: the prefab loader (JSON -> fields), the
// deep copy of Instantiate (fields -> fields, references inside the copied
// tree redirected to the copy) and inspection in tests.
//
// References to other objects are Handles. The visitor sees them through a
// RefSlot, which knows how to point the handle at "this object", at its
// transform, or at one of its components of the handle's type.

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Handle.h"

namespace engine {

class GameObject;
class Material;

// Type-erased access to one Handle<T> field.
class RefSlot {
public:
    virtual ~RefSlot() = default;
    // The object the handle points at (null when unset or gone).
    virtual Object* target() const = 0;
    // Points the handle at `object` itself, its transform or its component of
    // the handle's type; false (handle cleared) when `object` has none.
    virtual bool setFromGameObject(GameObject* object) = 0;
    // Points the handle at `target` if it is of the handle's type.
    virtual bool setTarget(Object* target) = 0;
    // What the handle wants ("GameObject", "Transform" or a component type).
    virtual std::string_view wantedType() const = 0;
    virtual std::unique_ptr<RefSlot> clone() const = 0;
};

// Resolves a GameObject to the T a handle wants; defined in GameObject.h.
template <class T>
T* resolveRefTarget(GameObject* object);
template <class T>
std::string_view refTypeName();

template <class T>
class RefSlotOf final : public RefSlot {
public:
    explicit RefSlotOf(Handle<T>& handle) : handle_(&handle) {}
    Object* target() const override { return handle_->get(); }
    bool setFromGameObject(GameObject* object) override {
        T* t = object ? resolveRefTarget<T>(object) : nullptr;
        handle_->reset(t);
        return t != nullptr || object == nullptr;
    }
    bool setTarget(Object* target) override {
        T* t = dynamic_cast<T*>(target);
        handle_->reset(t);
        return t != nullptr || target == nullptr;
    }
    std::string_view wantedType() const override { return refTypeName<T>(); }
    std::unique_ptr<RefSlot> clone() const override {
        return std::make_unique<RefSlotOf>(*handle_);
    }

private:
    Handle<T>* handle_;
};

// A list of handles.
class RefListSlot {
public:
    virtual ~RefListSlot() = default;
    virtual std::size_t size() const = 0;
    virtual void resize(std::size_t n) = 0;
    virtual std::unique_ptr<RefSlot> at(std::size_t i) = 0;
};

template <class T>
class RefListSlotOf final : public RefListSlot {
public:
    explicit RefListSlotOf(std::vector<Handle<T>>& list) : list_(&list) {}
    std::size_t size() const override { return list_->size(); }
    void resize(std::size_t n) override { list_->resize(n); }
    std::unique_ptr<RefSlot> at(std::size_t i) override {
        return std::make_unique<RefSlotOf<T>>((*list_)[i]);
    }

private:
    std::vector<Handle<T>>* list_;
};

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    virtual void field(std::string_view name, bool& value) = 0;
    virtual void field(std::string_view name, int& value) = 0;
    virtual void field(std::string_view name, float& value) = 0;
    virtual void field(std::string_view name, double& value) = 0;
    virtual void field(std::string_view name, std::string& value) = 0;
    virtual void field(std::string_view name, Vector2& value) = 0;
    virtual void field(std::string_view name, Vector3& value) = 0;
    virtual void field(std::string_view name, Vector4& value) = 0;
    virtual void field(std::string_view name, Color& value) = 0;
    virtual void field(std::string_view name, Sprite& value) = 0;
    virtual void field(std::string_view name, std::vector<float>& value) = 0;
    virtual void field(std::string_view name, std::vector<std::string>& value) = 0;
    virtual void field(std::string_view name, std::vector<Sprite>& value) = 0;
    virtual void field(std::string_view name, std::shared_ptr<Material>& value) = 0;
    // An enumeration stored as its index; `names` spells the values in
    // order, so content can write the name instead of the number.
    virtual void enumField(std::string_view name, int& value,
                           std::span<const std::string_view> names) = 0;
    virtual void ref(std::string_view name, RefSlot& slot) = 0;
    virtual void refList(std::string_view name, RefListSlot& slot) = 0;

    template <class T>
    void field(std::string_view name, Handle<T>& handle) {
        RefSlotOf<T> slot(handle);
        ref(name, slot);
    }
    template <class T>
    void field(std::string_view name, std::vector<Handle<T>>& handles) {
        RefListSlotOf<T> slot(handles);
        refList(name, slot);
    }
    template <class E>
    requires std::is_enum_v<E>
    void field(std::string_view name, E& value, std::span<const std::string_view> names) {
        int v = static_cast<int>(value);
        enumField(name, v, names);
        value = static_cast<E>(v);
    }
};

}  // namespace engine
