#pragma once

// A listener's delegate field: several engine::Delegates called as one, that
// the game may add to and remove from on the main thread while the SDK calls
// it on its own thread. A call runs the delegates present when it began;
// they run outside the lock, so a delegate may change the field itself.

#include <cstddef>
#include <mutex>
#include <utility>

#include "engine/core/Delegate.h"
#include "engine/core/MulticastDelegate.h"

namespace ZorvelSDK {

template <class Signature>
class ListenerDelegate;

template <class... Args>
class ListenerDelegate<void(Args...)> {
public:
    using Target = engine::Delegate<void(Args...)>;

    ListenerDelegate() = default;
    explicit ListenerDelegate(Target target) { Add(std::move(target)); }

    void Add(Target target) {
        std::lock_guard lock(mutex_);
        targets_.add(std::move(target));
    }
    bool Remove(const Target& target) {
        std::lock_guard lock(mutex_);
        return targets_.remove(target);
    }
    ListenerDelegate& operator+=(Target target) {
        Add(std::move(target));
        return *this;
    }
    ListenerDelegate& operator-=(const Target& target) {
        Remove(target);
        return *this;
    }

    // Whether any delegate is set.
    bool IsSet() const {
        std::lock_guard lock(mutex_);
        return !targets_.empty();
    }
    std::size_t Count() const {
        std::lock_guard lock(mutex_);
        return targets_.size();
    }

    void operator()(Args... args) const {
        engine::MulticastDelegate<void(Args...)> snapshot;
        {
            std::lock_guard lock(mutex_);
            snapshot = targets_;
        }
        snapshot(args...);
    }

private:
    mutable std::mutex mutex_;
    engine::MulticastDelegate<void(Args...)> targets_;
};

}  // namespace ZorvelSDK
