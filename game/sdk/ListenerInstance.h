#pragma once

// The static "most recent listener" of a listener class, which the iOS entry
// points forward to. It holds the listener strongly: on iOS nothing else
// does. Set on the main thread, read from native threads, hence the lock.

#include <memory>
#include <mutex>

namespace ZorvelSDK {

template <class T>
class ListenerInstance {
public:
    void Set(std::shared_ptr<T> listener) {
        std::lock_guard lock(mutex_);
        instance_ = std::move(listener);
    }
    std::shared_ptr<T> Get() const {
        std::lock_guard lock(mutex_);
        return instance_;
    }

private:
    mutable std::mutex mutex_;
    std::shared_ptr<T> instance_;
};

}  // namespace ZorvelSDK
