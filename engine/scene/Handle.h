#pragma once

// A weak handle: the one way to refer to a scene object you do not own.
// It reads null once the object has been destroyed (destruction is deferred
// to the end of the frame, so a handle stays valid within the frame in
// which Destroy was called).

#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/scene/Object.h"

namespace engine {

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}              // NOLINT: implicit by design
    Handle(T* object) { reset(object); }   // NOLINT: implicit by design
    Handle(T& object) { reset(&object); }  // NOLINT: implicit by design
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(
        const Handle<U>& other) {  // NOLINT: implicit upcast
        reset(other.get());
    }

    T* get() const { return life_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    void reset(T* object = nullptr) {
        ptr_ = object;
        life_ =
            object ? static_cast<const Object*>(object)->lifeToken() : std::weak_ptr<const void>{};
    }

    friend bool operator==(const Handle& x, const Handle& y) { return x.get() == y.get(); }
    friend bool operator==(const Handle& x, const T* y) { return x.get() == y; }
    friend bool operator==(const Handle& x, std::nullptr_t) { return x.get() == nullptr; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<const void> life_;
};

}  // namespace engine
