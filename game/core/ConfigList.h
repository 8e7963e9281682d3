#pragma once

// A read-only table keyed by number, as the compiled-in level and price
// tables are: look-up by key, key test, count, and iteration in ascending key
// order. Rows are stored sorted in one vector; look-up is a binary search.

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

namespace glintora {

template <class Row>
class ConfigList {
public:
    using Entry = std::pair<double, Row>;
    using const_iterator = typename std::vector<Entry>::const_iterator;

    // Rows in ascending key order, each key once; keyOf reads a row's key.
    template <class KeyOf>
    ConfigList(std::initializer_list<Row> rows, KeyOf keyOf) {
        entries_.reserve(rows.size());
        for (const Row& row : rows) {
            assert(entries_.empty() || entries_.back().first < keyOf(row));
            entries_.emplace_back(keyOf(row), row);
        }
    }

    // The row under key, or nullptr.
    const Row* Find(double key) const {
        auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                                   [](const Entry& e, double k) { return e.first < k; });
        return it != entries_.end() && it->first == key ? &it->second : nullptr;
    }
    bool ContainsKey(double key) const { return Find(key) != nullptr; }
    std::size_t Count() const { return entries_.size(); }

    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
};

}  // namespace glintora
