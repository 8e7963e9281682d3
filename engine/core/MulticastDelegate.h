#pragma once

// Several delegates called as one (SDK listener fields, UI events): add,
// remove the first equal one, call all in the order they were added. Adding
// or removing from inside a call follows engine::ListenerList's rule: the
// call reaches the delegates present when it began and still present when
// their turn comes.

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
        if (target)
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
    std::size_t size() const { return list_.size(); }
    bool empty() const { return list_.empty(); }

    // Delegates whose object is gone are skipped.
    void operator()(Args... args) {
        list_.forEach([&](const Target& t) {
            t(args...);
            return true;
        });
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
    ListenerList<Target> list_;
};

}  // namespace engine
