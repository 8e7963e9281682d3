#pragma once

// Several delegates called as one (SDK listener fields, UI events): add,
// remove the first equal one, call all in the order they were added. Adding
// or removing from inside a call follows engine::ListenerList's rule: the
// call reaches the delegates present when it began and still present when
// their turn comes.
//
// A delegate bound to an object that has since been destroyed is dropped
// (when the event is next called or added to), so a window never has to
// unregister from a widget that outlives it, nor guard its own listener.

#include <cstddef>
#include <utility>

#include "engine/core/Delegate.h"
#include "engine/core/ListenerList.h"

namespace engine {

template <class Signature>
class MulticastDelegate;

template <class... Args>
class MulticastDelegate<void(Args...)> {
public:
    using Target = Delegate<void(Args...)>;

    // An empty delegate is not added.
    void add(Target target) {
        if (!target)
            return;
        dropExpired();
        list_.add(std::move(target));
    }
    template <class T, class M>
    void add(T* object, M method) {
        add(Target(object, method));
    }

    // Removes the first registration equal to target; false when none was.
    bool remove(const Target& target) {
        return list_.removeFirst([&](const Target& t) { return t == target; });
    }
    template <class T, class M>
    bool remove(T* object, M method) {
        return remove(Target(object, method));
    }

    bool contains(const Target& target) const {
        return list_.contains([&](const Target& t) { return t == target; });
    }

    void clear() { list_.clear(); }
    // Registrations, including any whose object is gone and that have not
    // been dropped yet.
    std::size_t size() const { return list_.size(); }
    bool empty() const { return list_.empty(); }

    // Delegates whose object is gone are skipped, and dropped afterwards.
    void operator()(Args... args) {
        bool sawExpired = false;
        list_.forEach([&](const Target& t) {
            if (t.expired())
                sawExpired = true;
            else
                t(args...);
            return true;
        });
        if (sawExpired)
            dropExpired();
    }

    MulticastDelegate& operator+=(Target target) {
        add(std::move(target));
        return *this;
    }
    MulticastDelegate& operator-=(const Target& target) {
        remove(target);
        return *this;
    }

private:
    void dropExpired() {
        list_.removeIf([](const Target& t) { return t.expired(); });
    }

    ListenerList<Target> list_;
};

}  // namespace engine
