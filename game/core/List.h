#pragma once

// The game's growable list. It keeps the state a .NET List<T> keeps and
// writes to a save file: the backing store (`Capacity` slots, growing 4, 8,
// 16, ...), the element count and the modification count `Version`. Clear
// does not wipe a store of plain values, so stale slots survive past `Count`
// exactly as they do in the saves the game has always written; reading a
// save restores all three, so a load followed by a save is byte-identical.
//
// Equality compares the elements only (Count and values), not the capacity
// or the version.

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "game/core/DotNetEquality.h"

namespace glintora {

template <class T>
class List {
public:
    List() = default;
    List(std::initializer_list<T> values) {
        for (const T& v : values)
            Add(v);
    }

    // A list restored from a save: `items` is the whole store (its size the
    // capacity), the first `count` slots the elements. The caller checks
    // 0 <= count <= items.size().
    static List FromStore(std::vector<T> items, int count, int version) {
        assert(count >= 0 && static_cast<std::size_t>(count) <= items.size());
        List list;
        list.items_ = std::move(items);
        list.size_ = count;
        list.version_ = version;
        return list;
    }

    int Count() const { return size_; }
    int Capacity() const { return static_cast<int>(items_.size()); }
    int Version() const { return version_; }
    // The whole store, slots past Count included.
    std::span<const T> Store() const { return items_; }

    const T& operator[](int i) const {
        assert(i >= 0 && i < size_);
        return items_[i];
    }
    void Set(int i, T value) {
        assert(i >= 0 && i < size_);
        items_[i] = std::move(value);
        ++version_;
    }

    void Add(T value) {
        if (size_ == Capacity())
            Grow(size_ + 1);
        items_[size_++] = std::move(value);
        ++version_;
    }
    void Insert(int index, T value) {
        assert(index >= 0 && index <= size_);
        if (size_ == Capacity())
            Grow(size_ + 1);
        std::move_backward(items_.begin() + index, items_.begin() + size_,
                           items_.begin() + size_ + 1);
        items_[index] = std::move(value);
        ++size_;
        ++version_;
    }
    void RemoveAt(int index) {
        assert(index >= 0 && index < size_);
        std::move(items_.begin() + index + 1, items_.begin() + size_, items_.begin() + index);
        --size_;
        if constexpr (!std::is_trivially_copyable_v<T>)
            items_[size_] = T{};
        ++version_;
    }
    bool Remove(const T& value) {
        const int i = IndexOf(value);
        if (i < 0)
            return false;
        RemoveAt(i);
        return true;
    }
    void Clear() {
        if constexpr (!std::is_trivially_copyable_v<T>)
            std::fill(items_.begin(), items_.begin() + size_, T{});
        size_ = 0;
        ++version_;
    }

    int IndexOf(const T& value) const {
        for (int i = 0; i < size_; ++i) {
            if (DotNetEquality{}(items_[i], value))
                return i;
        }
        return -1;
    }
    bool Contains(const T& value) const { return IndexOf(value) >= 0; }

    const T* begin() const { return items_.data(); }
    const T* end() const { return items_.data() + size_; }

    friend bool operator==(const List& a, const List& b) {
        return a.size_ == b.size_ && std::equal(a.begin(), a.end(), b.begin());
    }

private:
    void Grow(int min) {
        int capacity = items_.empty() ? 4 : 2 * Capacity();
        if (capacity < min)
            capacity = min;
        items_.resize(static_cast<std::size_t>(capacity));
    }

    std::vector<T> items_;  // size() is the capacity
    int size_ = 0;
    int version_ = 0;
};

}  // namespace glintora
