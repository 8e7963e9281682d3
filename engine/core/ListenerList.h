#pragma once

// A list of listeners that stays consistent while it is being walked: a
// listener may add or remove listeners (itself included), or walk the list
// again, from inside a walk.
//
// The rule: a walk calls the entries that were registered when it began and
// are still registered when their turn comes. Entries added during a walk
// wait for the next walk; entries removed during a walk are not called by it.
// Removal during a walk leaves a tombstone, swept when the outermost walk
// ends; entries live in a deque, so adding never moves the one being called.

#include <cstddef>
#include <deque>
#include <utility>

namespace engine {

template <class T>
class ListenerList {
public:
    void add(T value) {
        slots_.push_back(Slot{std::move(value), true});
        ++live_;
    }

    // Removes the first live entry for which pred is true.
    template <class Pred>
    bool removeFirst(Pred&& pred) {
        for (auto it = slots_.begin(); it != slots_.end(); ++it) {
            if (!it->live || !pred(it->value))
                continue;
            --live_;
            if (depth_ > 0) {
                it->live = false;
                tombstones_ = true;
            } else {
                slots_.erase(it);
            }
            return true;
        }
        return false;
    }

    // Removes every live entry for which pred is true; returns how many.
    template <class Pred>
    std::size_t removeIf(Pred&& pred) {
        std::size_t removed = 0;
        for (auto& slot : slots_) {
            if (slot.live && pred(slot.value)) {
                slot.live = false;
                ++removed;
            }
        }
        if (removed == 0)
            return 0;
        live_ -= removed;
        if (depth_ > 0)
            tombstones_ = true;
        else
            std::erase_if(slots_, [](const Slot& s) { return !s.live; });
        return removed;
    }

    void clear() {
        live_ = 0;
        if (depth_ > 0) {
            for (auto& slot : slots_)
                slot.live = false;
            tombstones_ = true;
        } else {
            slots_.clear();
        }
    }

    std::size_t size() const { return live_; }
    bool empty() const { return live_ == 0; }
    bool walking() const { return depth_ > 0; }

    template <class Pred>
    bool contains(Pred&& pred) const {
        for (const auto& slot : slots_) {
            if (slot.live && pred(slot.value))
                return true;
        }
        return false;
    }

    // Calls visit(entry) for each entry as described above; stops early when
    // visit returns false. Returns false when it stopped early.
    template <class Visit>
    bool forEach(Visit&& visit) {
        Walk walk(*this);
        const std::size_t count = slots_.size();
        for (std::size_t i = 0; i < count; ++i) {
            const Slot& slot = slots_[i];
            if (!slot.live)
                continue;
            if (!visit(slot.value))
                return false;
        }
        return true;
    }

private:
    struct Slot {
        T value;
        bool live;
    };

    // Restores the depth and sweeps tombstones even when a visit throws.
    class Walk {
    public:
        explicit Walk(ListenerList& list) : list_(list) { ++list_.depth_; }
        ~Walk() {
            if (--list_.depth_ == 0 && list_.tombstones_) {
                std::erase_if(list_.slots_, [](const Slot& s) { return !s.live; });
                list_.tombstones_ = false;
            }
        }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;

    private:
        ListenerList& list_;
    };

    std::deque<Slot> slots_;
    std::size_t live_ = 0;
    int depth_ = 0;
    bool tombstones_ = false;
};

}  // namespace engine
