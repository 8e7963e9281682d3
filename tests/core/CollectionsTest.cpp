// List and Dictionary keep the state the save files record: capacity and
// stale slots, enumeration order with slot reuse, HashSize and Version.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <vector>

#include "game/core/Dictionary.h"
#include "game/core/HashPrimes.h"
#include "game/core/List.h"

namespace {

using glintora::Dictionary;
using glintora::List;

// Checks the bookkeeping of List and Dictionary as well as their contents: spare capacity,
// leftover values, slot order and change counts. StoreOf exposes a list's whole backing store,
// including slots past Count, and KeysOf captures a dictionary's enumeration order, so both can be
// compared with exact vectors.
std::vector<double> StoreOf(const List<double>& l) {
    return {l.Store().begin(), l.Store().end()};
}

template <class K, class V>
std::vector<K> KeysOf(const Dictionary<K, V>& d) {
    std::vector<K> keys;
    for (const auto& [k, v] : d)
        keys.push_back(k);
    return keys;
}

TEST(List, GrowsByDoublingAndCountsEveryChange) {
    List<double> l;
    EXPECT_EQ(l.Capacity(), 0);
    std::vector<int> capacities;
    for (int i = 0; i < 9; ++i) {
        l.Add(i);
        capacities.push_back(l.Capacity());
    }
    // The first Add allocates 4 slots; the fifth and the ninth find the store full and double it
    // to 8 and 16.
    EXPECT_EQ(capacities, (std::vector<int>{4, 4, 4, 4, 8, 8, 8, 8, 16}));
    EXPECT_EQ(l.Version(), 9);
    l.Set(0, 7);
    l.Insert(1, 8);
    l.RemoveAt(1);
    EXPECT_FALSE(l.Remove(123));  // a miss changes nothing
    EXPECT_TRUE(l.Remove(7));
    // Nine Adds, then Set, Insert, RemoveAt and the successful Remove make 13.
    EXPECT_EQ(l.Version(), 13);
    EXPECT_EQ(l.Count(), 8);
    EXPECT_EQ(l[0], 1);
}

TEST(List, ClearKeepsStaleValuesInTheStore) {
    List<double> l{1, 2, 3};
    l.Clear();
    EXPECT_EQ(l.Count(), 0);
    // Three elements sit in a capacity of 4, hence the trailing 0.
    EXPECT_EQ(StoreOf(l), (std::vector<double>{1, 2, 3, 0}));
    l.Add(9);
    EXPECT_EQ(StoreOf(l), (std::vector<double>{9, 2, 3, 0}));
    EXPECT_EQ(l.Version(), 5);
    EXPECT_TRUE(l == (List<double>{9}));  // equality sees the elements only
    // The 2 is still in the store at index 1, but Count is 1, so the search must stop before it.
    EXPECT_FALSE(l.Contains(2));
}

TEST(List, ContainsTreatsNaNAsEqualToItself) {
    // Plain == would never match NaN, yet it must still treat -0.0 and 0.0 as equal.
    List<double> l{std::numeric_limits<double>::quiet_NaN(), -0.0};
    EXPECT_TRUE(l.Contains(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_TRUE(l.Contains(0.0));
}

TEST(Dictionary, HashSizeFollowsThePrimeTable) {
    Dictionary<double, int> d;
    EXPECT_EQ(d.HashSize(), 0);
    std::vector<int> sizes;
    for (int i = 1; i <= 200; ++i) {
        d.Add(i, i);
        if (sizes.empty() || sizes.back() != d.HashSize())
            sizes.push_back(d.HashSize());
    }
    // Each size is at least double the last: 7 doubled is 14, giving 17. Doubling 37 gives 74 and
    // then 89, skipping the prime 79, so the sizes come from a table.
    EXPECT_EQ(sizes, (std::vector<int>{3, 7, 17, 37, 89, 197, 431}));
}

TEST(Dictionary, ReusesTheMostRecentlyFreedSlot) {
    Dictionary<double, int> d{{1, 1}, {2, 2}, {3, 3}, {4, 4}};
    EXPECT_TRUE(d.Remove(2));
    EXPECT_TRUE(d.Remove(3));
    d.Add(5, 5);  // takes 3's slot
    d.Add(6, 6);  // takes 2's slot
    d.Add(7, 7);  // appended
    // Enumeration follows slots, not insertion: 6 sits where 2 was and 5 where 3 was.
    EXPECT_EQ(KeysOf(d), (std::vector<double>{1, 6, 5, 4, 7}));
    EXPECT_EQ(d.Count(), 5);
}

TEST(Dictionary, CountsAddsOverwritesRemovesAndClears) {
    Dictionary<double, int> d;
    EXPECT_TRUE(d.Add(1, 1));
    EXPECT_FALSE(d.Add(1, 9));  // present: unchanged
    d.Set(1, 2);                // overwrite
    d.Set(2, 2);                // insert
    EXPECT_TRUE(d.Remove(1));
    EXPECT_FALSE(d.Remove(7));
    // The first Add, both Sets and the successful Remove count; the refused Add and the missed
    // Remove do not.
    EXPECT_EQ(d.Version(), 4);
    d.Clear();
    d.Clear();  // even an empty map counts a Clear
    EXPECT_EQ(d.Version(), 6);
    EXPECT_EQ(d.HashSize(), 3);  // the buckets stay
    EXPECT_EQ(d.Count(), 0);
    EXPECT_TRUE(d.Add(3, 30));
    ASSERT_NE(d.Find(3), nullptr);
    EXPECT_EQ(*d.Find(3), 30);
}

TEST(Dictionary, DoubleKeysCompareLikeTheGameAlwaysDid) {
    Dictionary<double, int> d;
    d.Add(-0.0, 1);
    EXPECT_TRUE(d.ContainsKey(0.0));
    d.Add(std::numeric_limits<double>::quiet_NaN(), 2);
    int value = 0;
    // This NaN has different bits from the stored one, so hashing and comparison must treat all
    // NaNs as one key.
    EXPECT_TRUE(d.TryGetValue(std::bit_cast<double>(std::uint64_t{0xfff8000000000001}), value));
    EXPECT_EQ(value, 2);
}

TEST(Dictionary, FromSavedRestoresCapacityAndRejectsRepeatedKeys) {
    const std::vector<std::pair<double, int>> pairs{{1, 1}, {2, 2}, {3, 3}};
    auto d = Dictionary<double, int>::FromSaved(12345, 1, pairs);
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->HashSize(), 3);  // grown from 1 as the pairs went in
    // The saved version is restored as given; inserting the three pairs adds nothing to it.
    EXPECT_EQ(d->Version(), 12345);
    EXPECT_EQ(KeysOf(*d), (std::vector<double>{1, 2, 3}));
    EXPECT_FALSE((Dictionary<double, int>::FromSaved(
        0, 3, std::vector<std::pair<double, int>>{{1, 1}, {1, 2}})));
    // A negative size is refused even when there are no pairs to insert.
    EXPECT_FALSE(
        (Dictionary<double, int>::FromSaved(0, -1, std::vector<std::pair<double, int>>{})));
}

}  // namespace
