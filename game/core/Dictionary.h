#pragma once

// The game's hash map. It keeps the state a .NET Dictionary<K, V> keeps and
// writes to a save file: enumeration order (insertion order, except that a
// new key reuses the slot most recently freed by Remove), the bucket-array
// size `HashSize` (0 until the first Add, then 3, 7, 17, 37, ...), and the
// modification count `Version` (Add, overwrite, a successful Remove and every
// Clear count one). Reading a save restores all of it, so a load followed by
// a save is byte-identical.
//
// Equality compares the key/value pairs, in any order.

#include <cassert>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "game/core/DotNetEquality.h"
#include "game/core/HashPrimes.h"

namespace glintora {

template <class K, class V>
class Dictionary {
public:
    struct KeyValue {
        K key;
        V value;
    };

    class Iterator {
    public:
        using value_type = KeyValue;
        using difference_type = std::ptrdiff_t;
        Iterator() = default;
        Iterator(const Dictionary* d, int i) : d_(d), i_(i) { Skip(); }
        const KeyValue& operator*() const { return d_->slots_[i_].kv; }
        const KeyValue* operator->() const { return &d_->slots_[i_].kv; }
        Iterator& operator++() {
            ++i_;
            Skip();
            return *this;
        }
        Iterator operator++(int) {
            Iterator old = *this;
            ++*this;
            return old;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.i_ == b.i_; }

    private:
        void Skip() {
            while (i_ < d_->count_ && !d_->slots_[i_].used)
                ++i_;
        }
        const Dictionary* d_ = nullptr;
        int i_ = 0;
    };

    Dictionary() = default;
    Dictionary(std::initializer_list<KeyValue> values) {
        for (const KeyValue& kv : values)
            Add(kv.key, kv.value);
    }

    int Count() const { return count_ - freeCount_; }
    int Version() const { return version_; }
    // Length of the bucket array: 0 for a map that never held an entry.
    int HashSize() const { return capacity_; }

    // Adds a new key; false (and no change) when the key is present.
    bool Add(const K& key, V value) { return Insert(key, std::move(value), false); }
    // Adds or overwrites.
    void Set(const K& key, V value) { Insert(key, std::move(value), true); }
    bool Remove(const K& key) {
        auto it = index_.find(key);
        if (it == index_.end())
            return false;
        const int i = it->second;
        index_.erase(it);
        slots_[i] = Slot{};
        slots_[i].next = freeList_;
        freeList_ = i;
        ++freeCount_;
        ++version_;
        return true;
    }
    void Clear() {
        if (count_ > 0) {
            index_.clear();
            slots_.clear();
            count_ = 0;
            freeList_ = -1;
            freeCount_ = 0;
        }
        ++version_;
    }

    bool ContainsKey(const K& key) const { return index_.count(key) != 0; }
    const V* Find(const K& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &slots_[it->second].kv.value;
    }
    bool TryGetValue(const K& key, V& value) const {
        const V* found = Find(key);
        if (found == nullptr)
            return false;
        value = *found;
        return true;
    }

    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, count_); }

    // A map restored from a save: a bucket array of `hashSize`, then the pairs
    // added in file order, then the version. Null when `hashSize` is negative
    // or a key repeats.
    template <class Pairs>
    static std::optional<Dictionary> FromSaved(int version, int hashSize, const Pairs& pairs) {
        if (hashSize < 0)
            return std::nullopt;
        Dictionary d;
        d.capacity_ = hashSize;
        for (const auto& [key, value] : pairs) {
            if (!d.Add(key, value))
                return std::nullopt;
        }
        d.version_ = version;
        return d;
    }

    friend bool operator==(const Dictionary& a, const Dictionary& b) {
        if (a.Count() != b.Count())
            return false;
        for (const KeyValue& kv : a) {
            const V* other = b.Find(kv.key);
            if (other == nullptr || !DotNetEquality{}(*other, kv.value))
                return false;
        }
        return true;
    }

private:
    struct Slot {
        KeyValue kv{};
        int next = -1;  // free list
        bool used = false;
    };

    bool Insert(const K& key, V value, bool overwrite) {
        if (auto it = index_.find(key); it != index_.end()) {
            if (!overwrite)
                return false;
            slots_[it->second].kv.value = std::move(value);
            ++version_;
            return true;
        }
        if (capacity_ == 0)
            capacity_ = HashPrimes::GetPrime(0);
        int i;
        if (freeCount_ > 0) {
            i = freeList_;
            freeList_ = slots_[i].next;
            --freeCount_;
        } else {
            if (count_ == capacity_)
                capacity_ = HashPrimes::ExpandPrime(count_);
            i = count_++;
            slots_.emplace_back();
        }
        slots_[i].kv = KeyValue{key, std::move(value)};
        slots_[i].used = true;
        index_.emplace(key, i);
        ++version_;
        return true;
    }

    std::vector<Slot> slots_;  // [0, count_): used or on the free list
    std::unordered_map<K, int, DotNetHash, DotNetEquality> index_;
    int count_ = 0;
    int freeList_ = -1;
    int freeCount_ = 0;
    int version_ = 0;
    int capacity_ = 0;
};

}  // namespace glintora
